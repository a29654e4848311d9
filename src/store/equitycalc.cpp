/*
 * Derives totals, tangible equity and shares of total assets for one year, rounding each result
 * before the next uses it.
 */
#include "store/equitycalc.h"

#include "store/values.h"

#include <cmath>

namespace qv {

double ComputedNumber(double value)
{
    if (!std::isfinite(value))
        return 0;
    // A trip through 15 significant digits drops binary residue: 0.1 + 0.2 comes back as 0.3.
    return QString::number(value, 'g', 15).toDouble();
}

QString ComputedNumberText(double value) { return PlainNumberText(ComputedNumber(value)); }

BalanceSheetAnalysis AnalyseBalanceSheet(const BalanceSheetYear &y)
{
    BalanceSheetAnalysis a;
    // Intangibles leave the total here, so equity and the ratios rest on the reduced figure: 100 +
    // 60 − 10 gives 150.
    a.totalAssets = ComputedNumber(y.currentAssets + y.nonCurrentAssets - y.intangibleAssets);
    a.totalLiabilities = ComputedNumber(y.currentLiabilities + y.nonCurrentLiabilities);
    a.tangibleEquity = ComputedNumber(a.totalAssets - a.totalLiabilities);
    // A zero or negative total is never used as a divisor.
    if (a.totalAssets > 0) {
        const double t = a.totalAssets;
        a.currentAssetRatio = ComputedNumber(y.currentAssets / t);
        a.nonCurrentAssetRatio = ComputedNumber(y.nonCurrentAssets / t);
        a.totalAssetRatio = ComputedNumber(t / t);
        a.currentLiabilityRatio = ComputedNumber(y.currentLiabilities / t);
        a.nonCurrentLiabilityRatio = ComputedNumber(y.nonCurrentLiabilities / t);
        a.totalLiabilityRatio = ComputedNumber(a.totalLiabilities / t);
        a.equityRatio = ComputedNumber(a.tangibleEquity / t);
    }
    return a;
}

} // namespace qv
