#pragma once
// Loan-to-value ratio and collateral coverage of the agency's collateral screen, measured against
// the project summary's total loan amount. "0" instead of a division by 0.
namespace qv {

// loan amount / net collateral value; 0 when there is no net collateral value.
double LoanToValue(double loanAmount, double netCollateralValue);
// net collateral value / loan amount; 0 when the loan amount is 0.
double CollateralCoverage(double netCollateralValue, double loanAmount);

} // namespace qv
