/*
 * Takes one year's five figures from the sheet through a caller's reader, computes totals, equity
 * and ratios, and hands them back under that year's column names. The steps run in that order, and
 * each result is cut to 15 digits before a later one uses it. Nothing is kept between calls.
 */
#include "rules/equitycalc.h"

#include "rules/values.h"

#include <cmath>

namespace qv {

double ComputedNumber(double value)
{
    // An infinite or NaN figure becomes 0, so it cannot spread into the results computed from it.
    if (!std::isfinite(value))
        return 0;
    return QString::number(value, 'g', 15).toDouble();
}

QString ComputedNumberText(double value)
{
    return PlainNumberText(ComputedNumber(value));
}

BalanceSheetAnalysis AnalyseBalanceSheet(const BalanceSheetYear &y)
{
    BalanceSheetAnalysis a;
    // Intangibles are taken out here, so equity is already tangible. Assets of 100 and 60 with 10
    // intangible give 150; liabilities of 60 then leave equity of 90 and an equity ratio of 0.6.
    a.totalAssets = ComputedNumber(y.currentAssets + y.nonCurrentAssets - y.intangibleAssets);
    a.totalLiabilities = ComputedNumber(y.currentLiabilities + y.nonCurrentLiabilities);
    a.tangibleEquity = ComputedNumber(a.totalAssets - a.totalLiabilities);
    if (a.totalAssets > 0) {
        const double t = a.totalAssets;
        // The divisor excludes intangibles but the two asset parts do not, so their ratios can add
        // up to more than 1.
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

BalanceSheetYear BalanceSheetYearOf(const SheetNumber &number, int year)
{
    auto n = [&](const char *pattern) { return number(QString::fromLatin1(pattern).arg(year)); };
    BalanceSheetYear y;
    y.currentAssets = n("Curr_Assets_%1");
    y.nonCurrentAssets = n("Non_Curr_Assets_%1");
    y.intangibleAssets = n("InTang_Assets_%1");
    y.currentLiabilities = n("Curr_Liab_%1");
    y.nonCurrentLiabilities = n("Non_Curr_Liab_%1");
    return y;
}

SheetResults BalanceSheetResults(const BalanceSheetAnalysis &a, int year)
{
    auto c = [year](const char *pattern) { return QString::fromLatin1(pattern).arg(year); };
    return {{c("Total_Assets_%1"), a.totalAssets},
            {c("Total_Liab_%1"), a.totalLiabilities},
            {c("Equity_%1"), a.tangibleEquity},
            {c("Curr_Asset_Ratio_%1"), a.currentAssetRatio},
            {c("Non_Curr_Asset_Ratio_%1"), a.nonCurrentAssetRatio},
            {c("Total_Asset_Ratio_%1"), a.totalAssetRatio},
            {c("Curr_Liab_Ratio_%1"), a.currentLiabilityRatio},
            {c("Non_Curr_Liab_Ratio_%1"), a.nonCurrentLiabilityRatio},
            {c("Total_Liab_Ratio_%1"), a.totalLiabilityRatio},
            {c("Equity_Ratio_%1"), a.equityRatio}};
}

} // namespace qv
