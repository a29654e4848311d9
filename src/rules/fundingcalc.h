#pragma once
// The funding screen's computations: a row's total, the column totals over every funding row
// (each amount rounded to a whole number, halves to even, before it is summed), the shares of the
// grand total and the debt-service savings of a refinance. No division when the grand total is 0.
#include <QList>

namespace qv {

struct FundingAmounts {
    double borrower = 0; // borrower contribution
    double agency = 0;   // guaranteed loan
    double other = 0;    // other funds
    double total = 0;    // the row total (or the grand total of the totals)
};

// Borrower contribution + guaranteed loan + other funds of one row.
double FundingRowTotal(double borrower, double agency, double other);
// Column totals over every row: each of the four amounts rounded half to even, then summed.
FundingAmounts FundingColumnTotals(const QList<FundingAmounts> &rows);
// part / grandTotal when the grand total is above 0, else 0.
double FundingShare(double part, double grandTotal);

struct FundingShares {
    double borrower = 0;
    double agency = 0;
    double other = 0;
};
// The three column shares of the grand total (all 0 when the grand total is not above 0).
FundingShares FundingColumnShares(const FundingAmounts &totals);

// Annual debt service before the refinance minus after it.
double DebtServiceSavings(double before, double after);

} // namespace qv
