#pragma once
// The amortization schedule of one loan: payment number, date, payment, interest, principal and
// balance of every monthly payment. Plain functions over whole cents, so the principal column
// adds up to the loan amount exactly and the last balance is exactly 0.00.
//
// Rules:
// - Interest of a payment is the balance times the monthly rate the payment rule assumes for the
//   day basis (store/financecalc): rate ÷ 12 on the 360-day basis, rate ÷ 365 × 30 on the 365-day
//   basis. So the program's payment pays the loan off at the term: a loan without a balloon never
//   ends in a hidden one.
// - Interest is rounded to the cent on every line, halves away from zero.
// - The payment is the given one, else the program's payment over the amortization payments
//   (the payment factor times the amount, rounded to the cent; the amount ÷ the payments at a
//   zero rate).
// - A schedule is refused, with the reason in error, when its figures cannot make one: an amount
//   or a payment above $999,999,999,999.99, a rate below 0 or above 100 % a year, a payment that
//   does not cover the first month's interest (the balance would never come down).
// - Payment k falls on the first payment date plus k − 1 months (the 31st becomes the month's last
//   day without moving the later dates).
// - The last payment (at the term, or earlier when the balance is paid off sooner) settles the
//   balance: it is the balance plus that period's interest. On a balloon loan it is the balance
//   still due at the term.
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace qv {

struct ScheduleTerms {
    qint64 amountCents = 0;
    double annualRate = 0; // a fraction (0.05); a rate above 1 is a percentage (5 = 5 %)
    int dayBasis = 360;    // 360 or 365
    int payments = 0;      // payments to the term (the last one settles the balance)
    int amortPayments = 0; // payments the payment is figured over (0: payments)
    std::optional<qint64> paymentCents; // the loan's own payment; none: the program's payment
    bool interestOnly = false; // every payment is the period's interest; the principal at the term
    QDate firstDate;
};

struct ScheduleLine {
    int number = 0;
    QDate date;
    qint64 payment = 0;
    qint64 interest = 0;
    qint64 principal = 0;
    qint64 balance = 0;
};

struct ScheduleTotals {
    qint64 payment = 0;
    qint64 interest = 0;
    qint64 principal = 0;
};

// The totals of one loan year (payments 12·(year − 1) + 1 to 12·year).
struct LoanYearTotals {
    int year = 0;
    ScheduleTotals totals;
};

struct Schedule {
    QList<ScheduleLine> lines;
    qint64 payment = 0;           // the regular payment used
    bool computedPayment = false; // true when it is the program's payment, not the loan's own
    QString error;                // why there is no schedule; empty when there is one
    bool Ok() const { return error.isEmpty(); }
};

// Rounds a fraction numerator / denominator (denominator > 0) to the nearest whole number,
// halves away from zero.
qint64 RoundedQuotient(__int128 numerator, __int128 denominator);

// A rate as a whole number of 10^-10 (0.05 → 500000000); a rate above 1 is a percentage first.
qint64 ScaledRate(double annualRate);

// The largest amount and payment a schedule takes: $999,999,999,999.99.
inline constexpr qint64 kMaxScheduleCents = 99999999999999LL;

// The level payment of a calculator's annuity formula, A · r / (1 − (1 + r)^−n) with
// r = rate ÷ 12, rounded to the cent; A ÷ n at a zero rate. None unless amount > 0 and n > 0.
// Only for comparison: the program's payment is RulePaymentCents.
std::optional<qint64> LevelPaymentCents(qint64 amountCents, double annualRate, int payments);

// The program's monthly payment (store/financecalc, the payment factor cut to five decimals and
// raised by 0.00001) in cents, rounded by the one rounding rule; A ÷ n, rounded to the cent, when
// the monthly rate is 0. None unless amount > 0 and n > 0.
std::optional<qint64> RulePaymentCents(qint64 amountCents, double annualRate, int dayBasis,
                                       int payments);

// One month's interest in cents, rounded half away from zero.
qint64 PeriodInterestCents(qint64 balanceCents, qint64 scaledRate, int dayBasis);

Schedule ComputeSchedule(const ScheduleTerms &terms);

ScheduleTotals TotalsOf(const QList<ScheduleLine> &lines);
QList<LoanYearTotals> LoanYears(const QList<ScheduleLine> &lines);
// The total of the first twelve payments (all of them on a shorter schedule): the annual debt
// service.
qint64 FirstYearPayments(const QList<ScheduleLine> &lines);

// Cents as a plain amount with two decimals, no separators ("-12.05", "1610.46").
QString CentsText(qint64 cents);
// Cents in the money format "$#,##0.00;($#,##0.00)".
QString CentsMoney(qint64 cents);
// Money read from a stored value or a typed text, in whole cents by the one rounding rule
// (store/format: 15 significant digits, then half away from zero). Beyond what cents can hold:
// the largest (smallest) number of cents.
qint64 CentsOf(double amount);

} // namespace qv
