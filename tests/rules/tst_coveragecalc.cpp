// Loan-to-value and coverage of the agency's collateral screen, with the net values and
// whole-number totals they are measured on.
#include "rules/collateralcalc.h"
#include "rules/coveragecalc.h"

#include <QTest>

using namespace qv;

// The _data slot fills a table that Qt Test feeds to the slot of the same name, one run per row,
// while agencyRowsToRatios carries made-up rows through net value, totals and ratios in one go.
class TstCoverageCalc : public QObject {
    Q_OBJECT
private slots:
    void ratios_data();
    void ratios();
    void agencyRowsToRatios();
};

void TstCoverageCalc::ratios_data()
{
    QTest::addColumn<double>("loan");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("ltv");
    QTest::addColumn<double>("coverage");
    QTest::newRow("worked example") << 1000000.0 << 1250000.0 << 0.8 << 1.25;
    // Coverage would divide by the zero loan here, so 0 is expected in place of infinity.
    QTest::newRow("no loan amount") << 0.0 << 1250000.0 << 0.0 << 0.0;
    // This time the loan-to-value has the zero divisor, and it too must give 0.
    QTest::newRow("no net collateral") << 1000000.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("both zero") << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("under-secured") << 900000.0 << 600000.0 << 1.5 << 600000.0 / 900000.0;
    // A negative divisor is still divided by: 100,000 / -25,000 = -4, and the inverse is -0.25.
    QTest::newRow("negative net value") << 100000.0 << -25000.0 << -4.0 << -0.25;
}

void TstCoverageCalc::ratios()
{
    QFETCH(double, loan);
    QFETCH(double, net);
    QFETCH(double, ltv);
    QFETCH(double, coverage);
    QCOMPARE(LoanToValue(loan, net), ltv);
    QCOMPARE(CollateralCoverage(net, loan), coverage);
}

void TstCoverageCalc::agencyRowsToRatios()
{
    // Value 200,000, discount 80 %, prior lien 50,000: 110,000 kept, 160,000 when paid off.
    const double kept = NetCollateralValue(200000, 0.8, 50000, false);
    const double paid = NetCollateralValue(200000, 0.8, 50000, true);
    QCOMPARE(kept, 110000.0);
    QCOMPARE(paid, 160000.0);
    // Nine rows (a longer list than eight) all count.
    QList<CollateralAmounts> rows;
    // Row nine alone carries the paid-off net, so a total that stopped at eight rows would give
    // 880,000 instead of 1,040,000.
    for (int i = 0; i < 9; ++i)
        rows.append({200000, 50000, i == 8 ? paid : kept});
    const CollateralAmounts t = CollateralTotals(rows);
    QCOMPARE(t.value, 1800000.0);
    QCOMPARE(t.lien, 450000.0);
    QCOMPARE(t.net, 8 * 110000.0 + 160000.0);
    // The two functions take loan and net in opposite order.
    QCOMPARE(LoanToValue(1040000, t.net), 1.0);
    QCOMPARE(CollateralCoverage(t.net, 1040000), 1.0);
}

QTEST_APPLESS_MAIN(TstCoverageCalc)
#include "tst_coveragecalc.moc"
