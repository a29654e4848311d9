/*
 * Works out loan payments and repayment schedules in whole cents. ComputeSchedule checks the
 * terms, settles the regular payment, then walks the periods, taking interest on the open balance
 * and carrying the rest of the payment to principal. Interest is rounded to a cent in every
 * period, and the closing line takes up what rounding leaves. The totals functions only add up
 * finished lines.
 */
#include "store/amortizationcalc.h"

#include "store/format.h"

#include <cmath>

namespace qv {

namespace {

constexpr qint64 kRateScale = 10000000000LL; // rates in 10^-10

} // namespace

// Rounds halves away from zero by working on the magnitude: 5/2 gives (10 + 2) / 4 = 3, and -5/2
// gives -3. The denominator must be above 0.
qint64 RoundedQuotient(__int128 numerator, __int128 denominator)
{
    const bool negative = numerator < 0;
    const __int128 n = negative ? -numerator : numerator;
    const __int128 q = (2 * n + denominator) / (2 * denominator);
    return static_cast<qint64>(negative ? -q : q);
}

// A rate above 1 is read as a percentage, so 5 and 0.05 both give 500000000. Exactly 1 counts as a
// fraction, that is 100 %.
qint64 ScaledRate(double annualRate)
{
    const double rate = annualRate > 1 ? annualRate / 100 : annualRate;
    return std::llround(rate * double(kRateScale));
}

std::optional<qint64> LevelPaymentCents(qint64 amountCents, double annualRate, int payments)
{
    if (amountCents <= 0 || payments <= 0)
        return std::nullopt;
    const qint64 scaled = ScaledRate(annualRate);
    // At a zero rate the formula below would divide 0 by 0, so the amount is just split evenly.
    if (scaled == 0)
        return RoundedQuotient(amountCents, payments);
    const long double r = static_cast<long double>(scaled) / kRateScale / 12;
    const long double payment =
        amountCents * r / (1 - std::pow(1 + r, -static_cast<long double>(payments)));
    return std::llround(payment);
}

// Only a basis of 365 uses the days; any other takes a twelfth of the yearly interest. For 1000000
// cents at 6 % over 31 days that is 5096 against 5000. The 128-bit product keeps large balances
// from overflowing.
qint64 PeriodInterestCents(qint64 balanceCents, qint64 scaledRate, int dayBasis, int days)
{
    if (dayBasis == 365)
        return RoundedQuotient(__int128(balanceCents) * scaledRate * days,
                               __int128(kRateScale) * 365);
    return RoundedQuotient(__int128(balanceCents) * scaledRate, __int128(kRateScale) * 12);
}

Schedule ComputeSchedule(const ScheduleTerms &terms)
{
    Schedule s;
    if (terms.amountCents <= 0)
        s.error = QStringLiteral("The loan has no amount.");
    else if (terms.payments <= 0)
        s.error = QStringLiteral("The loan has no term.");
    else if (!terms.firstDate.isValid())
        s.error = QStringLiteral("The loan has no first payment date.");
    else if (terms.paymentCents && *terms.paymentCents <= 0 && !terms.interestOnly)
        s.error = QStringLiteral("The payment is not above 0.");
    if (!s.Ok())
        return s;
    const qint64 rate = ScaledRate(terms.annualRate);
    if (terms.interestOnly) {
        s.payment = 0;
    } else if (terms.paymentCents) {
        s.payment = *terms.paymentCents;
    } else {
        // The checks above rule out the empty result. When amortPayments is longer than payments,
        // the level payment does not clear the loan and the last line carries the remainder.
        s.payment =
            *LevelPaymentCents(terms.amountCents, terms.annualRate,
                               terms.amortPayments > 0 ? terms.amortPayments : terms.payments);
        s.levelPayment = true;
    }
    qint64 balance = terms.amountCents;
    // The first period is taken to start one month before the first payment.
    QDate before = terms.firstDate.addMonths(-1);
    s.lines.reserve(terms.payments);
    for (int k = 1; k <= terms.payments && balance > 0; ++k) {
        ScheduleLine line;
        line.number = k;
        // Counted from the first date, not the line before, so a loan due on the 31st returns to
        // the 31st after a shorter month.
        line.date = terms.firstDate.addMonths(k - 1);
        line.interest =
            PeriodInterestCents(balance, rate, terms.dayBasis, int(before.daysTo(line.date)));
        const qint64 regular = terms.interestOnly ? line.interest : s.payment;
        // The last line, or one where the regular payment covers everything owed, clears the loan:
        // 5000 owed plus 25 interest against a payment of 8000 pays 5025 and ends the loop.
        if (k == terms.payments || balance + line.interest <= regular) {
            line.payment = balance + line.interest;
            line.principal = balance;
        } else {
            line.payment = regular;
            line.principal = regular - line.interest;
            // The payment does not cover the interest, so the balance grows on this line.
            if (line.principal < 0)
                s.negativeAmortization = true;
        }
        balance -= line.principal;
        line.balance = balance;
        s.lines.append(line);
        before = line.date;
    }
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
    // The sign is set apart because -5 / 100 is 0 and would lose it; -5 gives "-0.05".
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
    // Rounds because a product can fall just short: 0.29 * 100 is slightly under 29 and would be
    // cut to 28.
    return std::llround(amount * 100);
}

} // namespace qv
