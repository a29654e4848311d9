#pragma once
// The repayment analysis of one income-statement year: profits, the funds available for debt
// service, margin and coverage. Each step reads the stored value of the steps before it (see
// ComputedNumber in equitycalc.h).
#include "rules/equitycalc.h"

namespace qv {

struct IncomeStatementYear {
    double grossRevenue = 0;
    double costOfGoodsSold = 0;
    double operatingExpenses = 0;
    double depreciation = 0;
    double allInterest = 0;
    double lineOfCreditInterest = 0;
    double otherAddBack = 0; // the row the officer labels himself
    double qvDebtService = 0;
    double continuingDebt = 0;
};

struct RepaymentAnalysis {
    double grossProfit = 0;
    double grossProfitRatio = 0; // fractions of gross revenue; 0 without gross revenue
    double netProfit = 0;
    double netProfitRatio = 0;
    double fundsAvailable = 0;
    double fundsAvailableRatio = 0;
    double debtService = 0;
    double margin = 0;
    double coverage = 0; // a multiple of the debt service; 0 without debt service
};

RepaymentAnalysis AnalyseRepayment(const IncomeStatementYear &year);

// The year's inputs of the repayment analysis (AGCY_Feasibility, year 1-6), and its result
// columns with their values (see SheetNumber in equitycalc.h).
IncomeStatementYear IncomeStatementYearOf(const SheetNumber &number, int year);
SheetResults RepaymentResults(const RepaymentAnalysis &analysis, int year);

} // namespace qv
