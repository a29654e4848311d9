// The project summary's recomputations: loan-to-job ratio, guaranteed portion, guarantee fee.
#include "rules/projsummarycalc.h"

#include <QTest>

using namespace qv;

// Rows of figures are run through the three calculation functions and their results compared with
// expected values. Qt Test calls recompute once per row of recompute_data, pairing the two by the
// _data suffix. The portion computed in the test, not the expected one, goes into the fee, so
// those two functions are checked as a chain.
class TstProjSummaryCalc : public QObject {
    Q_OBJECT
private slots:
    void recompute_data();
    void recompute();
};

void TstProjSummaryCalc::recompute_data()
{
    QTest::addColumn<double>("loan");
    QTest::addColumn<double>("jobs");
    QTest::addColumn<double>("guarantee");
    QTest::addColumn<double>("feeRate");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("portion");
    QTest::addColumn<double>("fee");
    // Shares and rates are fractions, not percentages: 1000000 / 40 = 25000, 1000000 * 0.8 =
    // 800000, 800000 * 0.02 = 16000.
    QTest::newRow("worked example")
        << 1000000.0 << 40.0 << 0.8 << 0.02 << 25000.0 << 800000.0 << 16000.0;
    QTest::newRow("no jobs: no division")
        << 1000000.0 << 0.0 << 0.8 << 0.02 << 0.0 << 800000.0 << 16000.0;
    QTest::newRow("negative jobs count as none")
        << 500000.0 << -3.0 << 0.9 << 0.01 << 0.0 << 450000.0 << 4500.0;
    QTest::newRow("unrounded ratio")
        << 1000000.0 << 3.0 << 0.7 << 0.0 << 1000000.0 / 3.0 << 700000.0 << 0.0;
    QTest::newRow("nothing entered") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("cents kept") << 1250000.5 << 25.0 << 0.75 << 0.015 << 50000.02 << 937500.375
                                << 14062.505625;
}

void TstProjSummaryCalc::recompute()
{
    QFETCH(double, loan);
    QFETCH(double, jobs);
    QFETCH(double, guarantee);
    QFETCH(double, feeRate);
    QFETCH(double, ratio);
    QFETCH(double, portion);
    QFETCH(double, fee);
    // QCOMPARE allows doubles a tiny relative difference, but an expected 0 has to be met exactly.
    QCOMPARE(LoanToJobRatio(loan, jobs), ratio);
    const double p = GuaranteedPortion(loan, guarantee);
    QCOMPARE(p, portion);
    QCOMPARE(GuaranteeFee(p, feeRate), fee);
}

QTEST_APPLESS_MAIN(TstProjSummaryCalc)
#include "tst_projsummarycalc.moc"
