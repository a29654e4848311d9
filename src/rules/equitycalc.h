#pragma once
// The equity analysis of one balance-sheet year: totals, tangible equity and the shares of total
// assets. Plain numbers in, plain numbers out; every result is the value of the text the sheet
// stores for it (a double to 15 significant digits), so later steps read earlier results back as
// the sheet does.
#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace qv {

// A computed figure as the sheets store it: the plain decimal text of a double to 15 significant
// digits ("0.216", "-150", "0.333333333333333").
QString ComputedNumberText(double value);
// The value that text reads back as.
double ComputedNumber(double value);

struct BalanceSheetYear {
    double currentAssets = 0;
    double nonCurrentAssets = 0;
    double intangibleAssets = 0;
    double currentLiabilities = 0;
    double nonCurrentLiabilities = 0;
};

struct BalanceSheetAnalysis {
    double totalAssets = 0;
    double totalLiabilities = 0;
    double tangibleEquity = 0;
    // Fractions of total assets; all 0 when total assets are 0 or negative.
    double currentAssetRatio = 0;
    double nonCurrentAssetRatio = 0;
    double totalAssetRatio = 0;
    double currentLiabilityRatio = 0;
    double nonCurrentLiabilityRatio = 0;
    double totalLiabilityRatio = 0;
    double equityRatio = 0;
};

BalanceSheetAnalysis AnalyseBalanceSheet(const BalanceSheetYear &year);

// A sheet's columns of one year (1-6) and the results computed for them. number reads a column's
// figure ("Curr_Assets_2"); the results come as (column, value) pairs ("Total_Assets_2", …).
using SheetNumber = std::function<double(const QString &column)>;
using SheetResults = QList<std::pair<QString, double>>;
// The year's inputs of the equity analysis (AGCY_Equity).
BalanceSheetYear BalanceSheetYearOf(const SheetNumber &number, int year);
// The AGCY_Equity result columns of that year with their values.
SheetResults BalanceSheetResults(const BalanceSheetAnalysis &analysis, int year);

} // namespace qv
