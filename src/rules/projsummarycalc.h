#pragma once
// The project summary's three recomputations, from the values on the screen. Each result is the
// plain double (no rounding: the display format rounds for showing).
namespace qv {

// Total loan amount per job; 0 when there are no jobs (no division).
double LoanToJobRatio(double totalLoanAmount, double jobs);
// Total loan amount × guarantee fraction (0.8 for 80 %).
double GuaranteedPortion(double totalLoanAmount, double guaranteeFraction);
// Guaranteed portion × fee rate fraction (0.02 for 2 %).
double GuaranteeFee(double guaranteedPortion, double feeRate);

} // namespace qv
