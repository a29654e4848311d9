/*
 * Adds up the funding rows and divides the column sums by the grand total, all in plain doubles
 * with no shared state.
 */
#include "rules/fundingcalc.h"

#include "rules/collateralcalc.h"

namespace qv {

double FundingRowTotal(double borrower, double agency, double other)
{
    return borrower + agency + other;
}

FundingAmounts FundingColumnTotals(const QList<FundingAmounts> &rows)
{
    FundingAmounts sum;
    for (const FundingAmounts &r : rows) {
        // Each amount is rounded by itself, so a row of 0.5 + 0.5 with total 1 adds 0, 0 and 1:
        // the total column can differ from the sum of the others.
        sum.borrower += RoundHalfEven(r.borrower);
        sum.agency += RoundHalfEven(r.agency);
        sum.other += RoundHalfEven(r.other);
        sum.total += RoundHalfEven(r.total);
    }
    return sum;
}

double FundingShare(double part, double grandTotal)
{
    return grandTotal > 0 ? part / grandTotal : 0.0;
}

FundingShares FundingColumnShares(const FundingAmounts &totals)
{
    return {FundingShare(totals.borrower, totals.total), FundingShare(totals.agency, totals.total),
            FundingShare(totals.other, totals.total)};
}

double DebtServiceSavings(double before, double after)
{
    return before - after;
}

} // namespace qv
