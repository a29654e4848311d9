// The income-statement analysis of one year: profits, funds available, margin and coverage.
#include "rules/repaymentcalc.h"

#include <QTest>

using namespace qv;

using Figures = QList<double>;

class TstRepaymentCalc : public QObject {
    Q_OBJECT
private slots:
    void analysis_data();
    void analysis();
};

// Input: gross revenue, cost of goods sold, operating expenses, depreciation, all interest,
// line-of-credit interest, other add-back, QV debt service, continuing debt. Expected: gross
// profit and its ratio, net profit and its ratio, funds available and its ratio, debt service,
// margin, coverage.
void TstRepaymentCalc::analysis_data()
{
    QTest::addColumn<Figures>("in");
    QTest::addColumn<Figures>("out");
    QTest::newRow("worked example") << Figures{1000, 550, 300, 40, 30, 10, 6, 60, 20}
                                    << Figures{450, 0.45, 150, 0.15, 216, 0.216, 80, 136, 2.7};
    QTest::newRow("no debt service") << Figures{1000, 550, 300, 40, 30, 10, 6, 0, 0}
                                     << Figures{450, 0.45, 150, 0.15, 216, 0.216, 0, 216, 0};
    QTest::newRow("a year without revenue") << Figures{0, 20, 30, 10, 5, 0, 0, 40, 0}
                                            << Figures{-20, 0, -50, 0, -35, 0, 40, -75, -0.875};
    QTest::newRow("losses") << Figures{500, 400, 250, 20, 10, 5, 0, 50, 25}
                            << Figures{
                                   100, 0.2, -150, -0.3, -125, -0.25, 75, -200, -1.66666666666667};
    QTest::newRow("line-of-credit interest only")
        << Figures{800, 600, 100, 0, 0, 30, 0, 70, 0}
        << Figures{200, 0.25, 100, 0.125, 70, 0.0875, 70, 0, 1};
    QTest::newRow("thirds stop at 15 digits")
        << Figures{300, 200, 0, 0, 0, 0, 0, 30, 0}
        << Figures{100, 0.333333333333333, 100, 0.333333333333333, 100, 0.333333333333333, 30,
                   70,  3.33333333333333};
}

void TstRepaymentCalc::analysis()
{
    QFETCH(Figures, in);
    QFETCH(Figures, out);
    IncomeStatementYear y;
    y.grossRevenue = in[0];
    y.costOfGoodsSold = in[1];
    y.operatingExpenses = in[2];
    y.depreciation = in[3];
    y.allInterest = in[4];
    y.lineOfCreditInterest = in[5];
    y.otherAddBack = in[6];
    y.qvDebtService = in[7];
    y.continuingDebt = in[8];
    const RepaymentAnalysis a = AnalyseRepayment(y);
    const Figures got{a.grossProfit,    a.grossProfitRatio, a.netProfit,
                      a.netProfitRatio, a.fundsAvailable,   a.fundsAvailableRatio,
                      a.debtService,    a.margin,           a.coverage};
    for (int i = 0; i < out.size(); ++i)
        QCOMPARE(ComputedNumberText(got[i]), ComputedNumberText(out[i]));
    QCOMPARE(got, out);
}

QTEST_APPLESS_MAIN(TstRepaymentCalc)
#include "tst_repaymentcalc.moc"
