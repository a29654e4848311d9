#pragma once
// The amortization schedule of one loan: payment number, date, payment, interest, principal and
// balance of every monthly payment. Plain functions over whole cents, so the principal column
// adds up to the loan amount exactly and the last balance is exactly 0.00.
//
// Rules:
// - Interest of a payment on the 360-day basis: balance × rate ÷ 12; on the 365-day basis:
//   balance × rate × the actual days of the period ÷ 365. The period of a payment runs from the
//   payment date before it (for the first payment: one month before it) to its own date.
// - Interest is rounded to the cent on every line, halves away from zero.
// - The payment is the given one, else the level payment of the standard annuity formula over the
//   amortization payments, rounded to the cent.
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
    int amortPayments = 0; // payments the level payment is figured over (0: payments)
    std::optional<qint64> paymentCents; // the loan's own payment; none: the level payment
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
    qint64 payment = 0;        // the regular payment used
    bool levelPayment = false; // true when it is the annuity's level payment, not the loan's own
    bool negativeAmortization = false; // the regular payment does not cover a period's interest
    QString error;                     // why there is no schedule; empty when there is one
    bool Ok() const { return error.isEmpty(); }
};

// Rounds a fraction numerator / denominator (denominator > 0) to the nearest whole number,
// halves away from zero.
qint64 RoundedQuotient(__int128 numerator, __int128 denominator);

// A rate as a whole number of 10^-10 (0.05 → 500000000); a rate above 1 is a percentage first.
qint64 ScaledRate(double annualRate);

// The level payment of the standard annuity formula, A · r / (1 − (1 + r)^−n) with r = rate ÷ 12,
// rounded to the cent; A ÷ n at a zero rate. None unless amount > 0 and n > 0.
std::optional<qint64> LevelPaymentCents(qint64 amountCents, double annualRate, int payments);

// One period's interest in cents, rounded half away from zero.
qint64 PeriodInterestCents(qint64 balanceCents, qint64 scaledRate, int dayBasis, int days);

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
// Money read from a stored value or a typed text, in whole cents (half away from zero).
qint64 CentsOf(double amount);

} // namespace qv
