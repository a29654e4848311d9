/*
 * Works out a loan's payment schedule in whole cents, so that the lines add up exactly to the
 * amount lent. ComputeSchedule() first refuses terms it cannot use, then settles the regular
 * payment and walks month by month, taking interest on the remaining balance and the rest of the
 * payment as principal. Rates are turned into scaled integers once, and the interest of each line
 * is integer arithmetic rounded a single time. The totals functions only read finished lines, and
 * the text and conversion helpers at the end carry amounts between cents, dollars and print.
 */
#include "rules/amortizationcalc.h"

#include "rules/financecalc.h"
#include "rules/format.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

constexpr qint64 kRateScale = 10000000000LL; // rates in 10^-10
// Payments a schedule holds: what a term of a 16-bit number of payments gives.
constexpr int kMaxPayments = 32767;

} // namespace

// Rounds halves away from zero by adding half the denominator before dividing: 5/2 becomes
// (10+2)/4 = 3, and -5/2 becomes -3. The denominator must be above 0; only the numerator's sign is
// handled.
qint64 RoundedQuotient(__int128 numerator, __int128 denominator)
{
    const bool negative = numerator < 0;
    const __int128 n = negative ? -numerator : numerator;
    const __int128 q = (2 * n + denominator) / (2 * denominator);
    return static_cast<qint64>(negative ? -q : q);
}

// A rate above 1 is read as a percentage: 5 and 0.05 both give 500000000, while 1 itself means
// 100%. The negated comparison also catches NaN, which gets the positive limit instead of reaching
// llround.
qint64 ScaledRate(double annualRate)
{
    const double rate = annualRate > 1 ? annualRate / 100 : annualRate;
    // Rates a schedule refuses stay within what the scale holds.
    if (!(std::abs(rate) < 1e6))
        return rate < 0 ? -kRateScale * 1000000 : kRateScale * 1000000;
    return std::llround(rate * double(kRateScale));
}

std::optional<qint64> LevelPaymentCents(qint64 amountCents, double annualRate, int payments)
{
    if (amountCents <= 0 || payments <= 0)
        return std::nullopt;
    const qint64 scaled = ScaledRate(annualRate);
    // At rate 0 the formula below would divide 0 by 0, so the amount is split evenly: 1200000
    // cents over 12 payments gives 100000.
    if (scaled == 0)
        return RoundedQuotient(amountCents, payments);
    const long double r = static_cast<long double>(scaled) / kRateScale / 12;
    // The annuity formula with a month as one twelfth of a year: 100000 cents at 12% over 2
    // payments gives 50751.
    const long double payment =
        amountCents * r / (1 - std::pow(1 + r, -static_cast<long double>(payments)));
    return std::llround(payment);
}

std::optional<qint64> RulePaymentCents(qint64 amountCents, double annualRate, int dayBasis,
                                       int payments)
{
    if (amountCents <= 0 || payments <= 0)
        return std::nullopt;
    // RulePayment works in dollars, so cents are converted on the way in and out. When it gives no
    // value, the amount is split evenly: 100000 cents over 3 payments gives 33333.
    if (const std::optional<double> payment =
            RulePayment(double(amountCents) / 100, annualRate, dayBasis, payments))
        return RoundedScaled(*payment, 2);
    return RoundedQuotient(amountCents, payments);
}

// Basis 365 counts each month as 30 days of 365, and other values give a twelfth of a year:
// 300,000.00 at 5% bears 1,232.88 or 1,250.00. The product needs 128 bits, since 10,000,000.00 at
// 10% times 30 is 3e19, beyond a 64-bit integer.
qint64 PeriodInterestCents(qint64 balanceCents, qint64 scaledRate, int dayBasis)
{
    if (dayBasis == 365)
        return RoundedQuotient(__int128(balanceCents) * scaledRate * 30,
                               __int128(kRateScale) * 365);
    return RoundedQuotient(__int128(balanceCents) * scaledRate, __int128(kRateScale) * 12);
}

namespace {

// Why terms make no schedule (empty when they make one), before the payment is known.
QString TermsError(const ScheduleTerms &terms)
{
    // Reads the rate as ScaledRate() does, so 1.5 is one and a half percent and only an entry
    // above 100 is refused as too high.
    const double rate = terms.annualRate > 1 ? terms.annualRate / 100 : terms.annualRate;
    if (terms.amountCents <= 0)
        return QStringLiteral("The loan has no amount.");
    if (terms.amountCents > kMaxScheduleCents)
        return QStringLiteral("The loan amount is above %1.").arg(CentsMoney(kMaxScheduleCents));
    if (terms.payments <= 0)
        return QStringLiteral("The loan has no term.");
    if (terms.payments > kMaxPayments || terms.amortPayments > kMaxPayments)
        return QStringLiteral("The loan has more than %1 monthly payments.")
            .arg(FormatNumber(kMaxPayments, kCountFormat));
    if (!terms.firstDate.isValid())
        return QStringLiteral("The loan has no first payment date.");
    if (std::isnan(rate) || rate < 0)
        return QStringLiteral("The interest rate is below 0.");
    if (rate > 1)
        return QStringLiteral("The interest rate is above 100% a year.");
    // An interest-only loan ignores a given payment, so a bad one is no reason to refuse it.
    if (terms.paymentCents && !terms.interestOnly) {
        if (*terms.paymentCents <= 0)
            return QStringLiteral("The payment is not above 0.");
        if (*terms.paymentCents > kMaxScheduleCents)
            return QStringLiteral("The payment is above %1.").arg(CentsMoney(kMaxScheduleCents));
    }
    return {};
}

} // namespace

Schedule ComputeSchedule(const ScheduleTerms &terms)
{
    Schedule s;
    s.error = TermsError(terms);
    if (!s.Ok())
        return s;
    const qint64 rate = ScaledRate(terms.annualRate);
    if (terms.interestOnly) {
        s.payment = 0;
    } else if (terms.paymentCents) {
        s.payment = *terms.paymentCents;
    } else {
        // The zero amount and term for which RulePaymentCents() gives no value were refused above.
        // Amortizing over more payments than the term lowers the payment and leaves a balance for
        // the last line to clear.
        s.payment =
            *RulePaymentCents(terms.amountCents, terms.annualRate, terms.dayBasis,
                              terms.amortPayments > 0 ? terms.amortPayments : terms.payments);
        s.computedPayment = true;
    }
    // A payment that does not go beyond the interest never brings the balance down: the "last
    // payment" would be the whole loan and more.
    const qint64 firstInterest = PeriodInterestCents(terms.amountCents, rate, terms.dayBasis);
    // The first month's interest is the highest, as the balance only falls afterwards, so one
    // comparison covers the whole term. At 300,000.00 and 5%, on a basis other than 365, 1,250.00
    // is refused and 1,250.01 passes. A single payment clears the loan whatever its size.
    if (!terms.interestOnly && terms.payments > 1 && s.payment <= firstInterest) {
        s.error = QStringLiteral("The payment of %1 does not cover the first month's interest of "
                                 "%2: the loan would never be paid off.")
                      .arg(CentsMoney(s.payment), CentsMoney(firstInterest));
        return s;
    }
    qint64 balance = terms.amountCents;
    s.lines.reserve(terms.payments);
    for (int k = 1; k <= terms.payments && balance > 0; ++k) {
        ScheduleLine line;
        line.number = k;
        // Counted from the first date, not from the line before: January 31 gives February 28 and
        // then March 31, where chained steps would stay on the 28th.
        line.date = terms.firstDate.addMonths(k - 1);
        line.interest = PeriodInterestCents(balance, rate, terms.dayBasis);
        const qint64 regular = terms.interestOnly ? line.interest : s.payment;
        // The closing line pays exactly what is owed, either because the term ends or because the
        // regular payment would cover it: 500.00 left with 2.08 interest and a payment of 1,611.00
        // closes at 502.08. Rounding left over from earlier months ends up here too.
        if (k == terms.payments || balance + line.interest <= regular) {
            line.payment = balance + line.interest;
            line.principal = balance;
        } else {
            line.payment = regular;
            line.principal = regular - line.interest;
        }
        balance -= line.principal;
        line.balance = balance;
        s.lines.append(line);
    }
    // Interest-only loans had 0 as payment until now; the first line's is reported. With a term of
    // one payment that includes the whole amount.
    if (terms.interestOnly && !s.lines.isEmpty())
        s.payment = s.lines.first().payment;
    return s;
}

ScheduleTotals TotalsOf(const QList<ScheduleLine> &lines)
{
    ScheduleTotals t;
    for (const ScheduleLine &l : lines) {
        t.payment += l.payment;
        t.interest += l.interest;
        t.principal += l.principal;
    }
    return t;
}

QList<LoanYearTotals> LoanYears(const QList<ScheduleLine> &lines)
{
    QList<LoanYearTotals> years;
    for (const ScheduleLine &l : lines) {
        // Loan years count payments, not calendar years: payment 12 falls in year 1 and 13 in year
        // 2. Lines must come in number order, since only the last year opened is compared.
        const int year = (l.number - 1) / 12 + 1;
        if (years.isEmpty() || years.last().year != year)
            years.append(LoanYearTotals{year, ScheduleTotals{}});
        ScheduleTotals &t = years.last().totals;
        t.payment += l.payment;
        t.interest += l.interest;
        t.principal += l.principal;
    }
    return years;
}

qint64 FirstYearPayments(const QList<ScheduleLine> &lines)
{
    qint64 total = 0;
    for (const ScheduleLine &l : lines)
        if (l.number <= 12)
            total += l.payment;
    return total;
}

QString CentsText(qint64 cents)
{
    // The sign is taken off first because -5 / 100 is 0 and would lose it; -5 comes out as -0.05.
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString CentsMoney(qint64 cents)
{
    // The formatter rounds doubles; whole cents divided by 100 always land on the right cent.
    return FormatNumber(double(cents) / 100, kMoneyFormat);
}

qint64 CentsOf(double amount)
{
    if (const std::optional<qint64> cents = RoundedScaled(amount, 2))
        return *cents;
    // Without a rounded value, NaN counts as 0 and other amounts go to the limit on their side.
    if (std::isnan(amount))
        return 0;
    return amount > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace qv
