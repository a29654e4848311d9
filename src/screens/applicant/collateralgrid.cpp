/*
 * Keeps a collateral row's net value and the three totals under the grid. CollateralRowUpdated
 * writes the net into its cell and ShowCollateralTotals sums what the cells hold, so a changed row
 * has to be updated before the totals are shown. The arithmetic is left to NetCollateralValue and
 * CollateralTotals.
 */
#include "screens/applicant/collateralgrid.h"

#include "entry/gridmodel.h"
#include "rules/values.h"

namespace qv {

namespace {

const QString kValue = QStringLiteral("COLL_MARKET_VALUE");
const QString kDiscount = QStringLiteral("DISCOUNT_FACTOR");
const QString kLien = QStringLiteral("COLL_LIEN");
const QString kPaidOff = QStringLiteral("PAID_WITH_AGY");
const QString kNet = QStringLiteral("NET_COLLATERAL_VALUE");

} // namespace

void CollateralRowUpdated(GridModel &grid, int row, int column)
{
    // The net is worked out afresh whichever cell was written; only the exact text "Yes" counts as
    // paid off.
    Q_UNUSED(column)
    const double net = NetCollateralValue(grid.Number(row, kValue), grid.Number(row, kDiscount),
                                          grid.Number(row, kLien),
                                          grid.Text(row, kPaidOff) == QLatin1String("Yes"));
    grid.WriteComputedCell(row, grid.ColumnIndex(kNet), PlainNumberText(net));
}

QList<TotalDecl> CollateralTotalDecls()
{
    // The second name in each entry is the one SetTotal uses below, so the two must match.
    return {{kValue, QStringLiteral("COLL_VALUE"), QStringLiteral("mskCollValue")},
            {kLien, QStringLiteral("COLL_PRIOR_LIENS"), QStringLiteral("mskCollPriorLiens")},
            {kNet, QStringLiteral("COLL_NET_VALUE"), QStringLiteral("mskCollNetValue")}};
}

CollateralAmounts ShowCollateralTotals(const GridModel &grid, TotalsRow &totals)
{
    QList<CollateralAmounts> rows;
    for (int r = 0; r < grid.DataRowCount(); ++r)
        rows.append({grid.Number(r, kValue), grid.Number(r, kLien), grid.Number(r, kNet)});
    const CollateralAmounts sum = CollateralTotals(rows);
    totals.SetTotal(QStringLiteral("COLL_VALUE"), sum.value);
    totals.SetTotal(QStringLiteral("COLL_PRIOR_LIENS"), sum.lien);
    totals.SetTotal(QStringLiteral("COLL_NET_VALUE"), sum.net);
    return sum;
}

} // namespace qv
