/*
 * Derives one year's repayment figures in a chain: profits lead to the funds available, which are
 * then set against the debt service as margin and coverage. Each result passes through
 * ComputedNumber before the next step uses it.
 */
#include "store/repaymentcalc.h"

namespace qv {

RepaymentAnalysis AnalyseRepayment(const IncomeStatementYear &y)
{
    RepaymentAnalysis a;
    const double revenue = y.grossRevenue;
    // Without positive revenue a ratio is 0.0, which avoids dividing by zero.
    auto share = [revenue](double v) { return revenue > 0 ? ComputedNumber(v / revenue) : 0.0; };
    a.grossProfit = ComputedNumber(revenue - y.costOfGoodsSold);
    a.grossProfitRatio = share(a.grossProfit);
    a.netProfit = ComputedNumber(a.grossProfit - y.operatingExpenses);
    a.netProfitRatio = share(a.netProfit);
    a.fundsAvailable = ComputedNumber(a.netProfit + y.otherAddBack + y.depreciation + y.allInterest - y.lineOfCreditInterest);
    a.fundsAvailableRatio = share(a.fundsAvailable);
    a.debtService = ComputedNumber(y.qvDebtService + y.continuingDebt);
    a.margin = ComputedNumber(a.fundsAvailable - a.debtService);
    a.coverage = a.debtService > 0 ? ComputedNumber(a.fundsAvailable / a.debtService) : 0.0;
    return a;
}

} // namespace qv
