/*
 * Works out the loan figures; GuaranteedPortion's result feeds GuaranteeFee: 100000 at 0.8 and
 * 0.02 gives 80000, then 1600.
 */
#include "rules/projsummarycalc.h"

namespace qv {

double LoanToJobRatio(double totalLoanAmount, double jobs)
{
    return jobs > 0 ? totalLoanAmount / jobs : 0.0;
}

double GuaranteedPortion(double totalLoanAmount, double guaranteeFraction)
{
    return totalLoanAmount * guaranteeFraction;
}

double GuaranteeFee(double guaranteedPortion, double feeRate)
{
    return guaranteedPortion * feeRate;
}

} // namespace qv
