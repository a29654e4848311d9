#pragma once
// The monthly payment of a proposed loan, as the financing screen computes it for a row of
// LOAN_TERM. Plain functions over numbers.
#include <QString>
#include <optional>

namespace qv {

// The monthly rate of an annual rate for a day basis, in 32-bit float: rate / 12 on 360 days,
// rate / 365 × 30 on 365 days, 0 on any other basis. A rate above 1 is a percentage (8.5 = 8.5 %).
float MonthlyRate(double annualRate, double dayBasis);

// The number of monthly payments of a term in years, rounded half to even; none when it does not
// fit a 16-bit integer.
std::optional<int> PaymentCount(double termYears);

// The payment factor: F = r / (1 − (1 + r)^−n), cut to five decimals and raised by 0.00001.
// None unless r > 0 and n > 0.
std::optional<double> PaymentFactor(float monthlyRate, int payments);

// The program's monthly payment: the payment factor of the monthly rate of the basis times the
// amount. None when there is no factor (a day basis other than 360 / 365, no rate, no payments).
std::optional<double> RulePayment(double amount, double annualRate, double dayBasis, int payments);

// The monthly payment as the "Monthly Payment" cell takes it ("###.##": two decimals at most, no
// grouping), or empty when there is no payment (a day basis other than 360 / 365, no rate, no
// term).
QString MonthlyPaymentText(double amount, double annualRate, double dayBasis, double termYears);

} // namespace qv
