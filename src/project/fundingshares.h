#pragma once
// The stored shares of the funding rows: each Loan_Use row's PERCENT_OF_TOTAL and the three
// column shares of Totals, recomputed from the stored totals. No widgets: the funding screen runs
// it when it opens and when it closes, so the stored shares are always current.
#include <QString>

namespace qv {

// Every stored share recomputed from the stored totals of the working database's Totals row
// (FUND_TOTAL_*): a row's share is TOTAL_AMT / FUND_TOTAL_TOTAL, a column's its total /
// FUND_TOTAL_TOTAL, all 0 when the grand total is not above 0. Only shares that differ from what
// is stored are written (an empty share differs from 0), all in one transaction. Returns an error
// text, empty on success.
QString StoreFundingShares();

} // namespace qv
