/*
 * Two reciprocal ratios of the same amounts, each guarding its own divisor, so one can be 0 alone.
 */
#include "rules/coveragecalc.h"

namespace qv {

double LoanToValue(double loanAmount, double netCollateralValue)
{
    return netCollateralValue != 0 ? loanAmount / netCollateralValue : 0.0;
}

double CollateralCoverage(double netCollateralValue, double loanAmount)
{
    return loanAmount != 0 ? netCollateralValue / loanAmount : 0.0;
}

} // namespace qv
