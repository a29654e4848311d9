// Net collateral value and the whole-number totals, with the worked examples of both collateral
// screens.
#include "rules/collateralcalc.h"

#include <QTest>

using namespace qv;

class TstCollateralCalc : public QObject {
    Q_OBJECT
private slots:
    void netValue_data();
    void netValue();
    void roundHalfEven_data();
    void roundHalfEven();
    void totalsRoundEachRowFirst();
};

void TstCollateralCalc::netValue_data()
{
    // Names and types must match the QFETCH calls in netValue, hence literals such as 0.0 instead
    // of 0.
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("lien");
    QTest::addColumn<bool>("paidOff");
    QTest::addColumn<double>("net");
    // 100000 * 0.8 - 20000 = 60000; with the lien paid off it is not subtracted, leaving 80000.
    QTest::newRow("discounted, lien stays") << 100000.0 << 0.8 << 20000.0 << false << 60000.0;
    QTest::newRow("discounted, lien paid off") << 100000.0 << 0.8 << 20000.0 << true << 80000.0;
    // A discount of 0 means none is applied, not a factor of zero: 50000 - 10000 = 40000.
    QTest::newRow("no discount, lien stays") << 50000.0 << 0.0 << 10000.0 << false << 40000.0;
    QTest::newRow("no discount, lien paid off") << 50000.0 << 0.0 << 10000.0 << true << 50000.0;
    QTest::newRow("agency example") << 200000.0 << 0.8 << 50000.0 << false << 110000.0;
    QTest::newRow("agency example paid off") << 200000.0 << 0.8 << 50000.0 << true << 160000.0;
    // 30000 * 0.5 - 40000 = -25000: a negative result is kept, not raised to zero.
    QTest::newRow("lien above the value") << 30000.0 << 0.5 << 40000.0 << false << -25000.0;
}

void TstCollateralCalc::netValue()
{
    QFETCH(double, value);
    QFETCH(double, discount);
    QFETCH(double, lien);
    QFETCH(bool, paidOff);
    QFETCH(double, net);
    // QCOMPARE compares doubles with a small tolerance, so products with 0.8 need not be exact.
    QCOMPARE(NetCollateralValue(value, discount, lien, paidOff), net);
}

void TstCollateralCalc::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // Halves are exact in binary, so these rows are true ties.
    QTest::newRow("half down to even") << 1234.5 << 1234.0;
    QTest::newRow("half up to even") << 1235.5 << 1236.0;
    QTest::newRow("below half") << 10.49 << 10.0;
    QTest::newRow("negative half") << -2.5 << -2.0;
}

void TstCollateralCalc::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TstCollateralCalc::totalsRoundEachRowFirst()
{
    // Only net tells the order of rounding: 1234.5 + 0.4 = 1234.9 would round to 1235, but row by
    // row it is 1234 + 0. Value and lien catch rounding halves up, which would give 2471 and 3
    // instead of 2470 and 2.
    const CollateralAmounts t = CollateralTotals({{1234.5, 0.5, 1234.5}, {1235.5, 1.5, 0.4}});
    QCOMPARE(t.value, 1234.0 + 1236.0);
    QCOMPARE(t.lien, 0.0 + 2.0);
    QCOMPARE(t.net, 1234.0 + 0.0);
}

QTEST_MAIN(TstCollateralCalc)
#include "tst_collateralcalc.moc"
