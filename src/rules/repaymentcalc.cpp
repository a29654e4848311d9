/*
 * Turns one year's income-statement columns into repayment figures. IncomeStatementYearOf fetches
 * the inputs through a caller's lookup, AnalyseRepayment computes from them, and RepaymentResults
 * pairs each figure with its column name for the same year. The computing step knows no column
 * names, so a renamed column touches only the other two.
 */
#include "rules/repaymentcalc.h"

namespace qv {

RepaymentAnalysis AnalyseRepayment(const IncomeStatementYear &y)
{
    RepaymentAnalysis a;
    const double revenue = y.grossRevenue;
    // Zero or negative revenue gives a ratio of 0, not a division.
    auto share = [revenue](double v) { return revenue > 0 ? ComputedNumber(v / revenue) : 0.0; };
    a.grossProfit = ComputedNumber(revenue - y.costOfGoodsSold);
    a.grossProfitRatio = share(a.grossProfit);
    a.netProfit = ComputedNumber(a.grossProfit - y.operatingExpenses);
    a.netProfitRatio = share(a.netProfit);
    // All interest is added back and the line-of-credit part taken off again: 100 of interest with
    // 30 on the line of credit adds 70.
    a.fundsAvailable = ComputedNumber(a.netProfit + y.otherAddBack + y.depreciation +
                                      y.allInterest - y.lineOfCreditInterest);
    a.fundsAvailableRatio = share(a.fundsAvailable);
    a.debtService = ComputedNumber(y.qvDebtService + y.continuingDebt);
    a.margin = ComputedNumber(a.fundsAvailable - a.debtService);
    // Funds of 150 against a debt service of 100 give a margin of 50 and a coverage of 1.5.
    a.coverage = a.debtService > 0 ? ComputedNumber(a.fundsAvailable / a.debtService) : 0.0;
    return a;
}

IncomeStatementYear IncomeStatementYearOf(const SheetNumber &number, int year)
{
    // The year replaces %1, so year 3 reads "CGS_3".
    auto n = [&](const char *pattern) { return number(QString::fromLatin1(pattern).arg(year)); };
    IncomeStatementYear y;
    y.grossRevenue = n("Gross_Revenue_%1");
    y.costOfGoodsSold = n("CGS_%1");
    y.operatingExpenses = n("Operating_%1");
    y.depreciation = n("Dep_%1");
    y.allInterest = n("Int_%1");
    y.lineOfCreditInterest = n("LOCInt_%1");
    y.otherAddBack = n("Rent_%1");
    y.qvDebtService = n("QV_DS_%1");
    y.continuingDebt = n("Other_DS_%1");
    return y;
}

SheetResults RepaymentResults(const RepaymentAnalysis &a, int year)
{
    auto c = [year](const char *pattern) { return QString::fromLatin1(pattern).arg(year); };
    return {
        {c("Gross_Profit_%1"), a.grossProfit},   {c("Gross_Profit_Ratio_%1"), a.grossProfitRatio},
        {c("Net_Profit_%1"), a.netProfit},       {c("Net_Profit_Ratio_%1"), a.netProfitRatio},
        {c("Funds_Avail_%1"), a.fundsAvailable}, {c("Funds_Avail_Ratio_%1"), a.fundsAvailableRatio},
        {c("Tot_DS_%1"), a.debtService},         {c("Margin_%1"), a.margin},
        {c("Coverage_%1"), a.coverage}};
}

} // namespace qv
