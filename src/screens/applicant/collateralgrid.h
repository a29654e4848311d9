#pragma once
// The collateral rows as both collateral screens edit them (the applicant's equity and collateral
// screen and the agency's collateral screen): one rule for a row's net value and one for the
// three totals under the grid.
#include "entry/totalsrow.h"
#include "rules/collateralcalc.h"

#include <QList>

namespace qv {

class GridModel;

// After a cell of a collateral row was written: a discount typed as a percentage becomes its
// fraction (the row is written again and this runs with the fraction), then the row's net value
// follows its value, discount, prior lien and "Paid Off With Loan?" and is written with the row.
void CollateralRowUpdated(GridModel &grid, int row, int column);

// The totals row under the collateral grid: "Value", "Amount of Prior Lien" and "Net Collateral
// Value" summed into COLL_VALUE, COLL_PRIOR_LIENS and COLL_NET_VALUE of Totals.
QList<TotalDecl> CollateralTotalDecls();
// The three totals over every row of the grid (each amount rounded half to even), shown in the
// totals row (stored by the screen's next save). Returns them.
CollateralAmounts ShowCollateralTotals(const GridModel &grid, TotalsRow &totals);

} // namespace qv
