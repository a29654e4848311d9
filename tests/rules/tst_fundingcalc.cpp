// The funding computations: row totals, whole-number column totals over every row (ten rows too),
// shares without a division by 0, and debt-service savings.
#include "rules/fundingcalc.h"

#include <QTest>

using namespace qv;

// The rows column holds whole lists in a QVariant, which needs this registration outside any
// namespace.
Q_DECLARE_METATYPE(QList<qv::FundingAmounts>)

namespace {
// The row total comes from the function under test and keeps its cents, so rounding is left to the
// column totals.
FundingAmounts Row(double b, double a, double o)
{
    return {b, a, o, FundingRowTotal(b, a, o)};
}
} // namespace

// In the totals test the column totals feed the column shares, and the unrounded total of the
// first row is then measured against the rounded grand total.
class TstFundingCalc : public QObject {
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void savings_data();
    void savings();
};

void TstFundingCalc::totals_data()
{
    QTest::addColumn<QList<FundingAmounts>>("rows");
    QTest::addColumn<double>("borrower");
    QTest::addColumn<double>("agency");
    QTest::addColumn<double>("other");
    QTest::addColumn<double>("grand");
    QTest::addColumn<double>("borrowerShare");
    QTest::addColumn<double>("agencyShare");
    QTest::addColumn<double>("otherShare");
    QTest::addColumn<double>("firstRowShare");

    // Only the column totals are rounded: 100,000.40 counts as 100,000, but the row keeps
    // 600,000.40, so its share of 600,000 is slightly above 1.
    QList<FundingAmounts> worked{Row(100000.40, 500000, 0)};
    for (int i = 1; i < 8; ++i)
        worked.append(Row(0, 0, 0));
    QTest::newRow("worked example")
        << worked << 100000.0 << 500000.0 << 0.0 << 600000.0 << 100000.0 / 600000.0
        << 500000.0 / 600000.0 << 0.0 << 600000.40 / 600000.0;
    // A grand total of 0 must give shares of 0, not a division result that is no number.
    QTest::newRow("all zero: no division") << QList<FundingAmounts>(8, Row(0, 0, 0)) << 0.0 << 0.0
                                           << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("no rows") << QList<FundingAmounts>{} << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                             << 0.0 << 0.0;
    // Halves go to the even neighbour, each amount rounded before it is summed.
    QTest::newRow("halves to even")
        << QList<FundingAmounts>{Row(1234.5, 1235.5, 0.5), Row(0.5, 0, 2.5)} << 1234.0 << 1236.0
        << 2.0 << 2473.0 << 1234.0 / 2473.0 << 1236.0 / 2473.0 << 2.0 / 2473.0 << 2470.5 / 2473.0;
    // A code list of ten uses: the ninth and tenth rows count as well.
    QList<FundingAmounts> ten;
    // The last two rows are the ones with 7000 in other. Stopping after eight would give a grand
    // total of 24,000 instead of 8 × 3,000 + 2 × 10,000 = 44,000.
    for (int i = 0; i < 10; ++i)
        ten.append(Row(1000, 2000, i >= 8 ? 7000 : 0));
    QTest::newRow("ten funding rows")
        << ten << 10000.0 << 20000.0 << 14000.0 << 44000.0 << 10000.0 / 44000.0 << 20000.0 / 44000.0
        << 14000.0 / 44000.0 << 3000.0 / 44000.0;
}

void TstFundingCalc::totals()
{
    QFETCH(QList<FundingAmounts>, rows);
    QFETCH(double, borrower);
    QFETCH(double, agency);
    QFETCH(double, other);
    QFETCH(double, grand);
    QFETCH(double, borrowerShare);
    QFETCH(double, agencyShare);
    QFETCH(double, otherShare);
    QFETCH(double, firstRowShare);
    const FundingAmounts t = FundingColumnTotals(rows);
    QCOMPARE(t.borrower, borrower);
    QCOMPARE(t.agency, agency);
    QCOMPARE(t.other, other);
    QCOMPARE(t.total, grand);
    const FundingShares s = FundingColumnShares(t);
    QCOMPARE(s.borrower, borrowerShare);
    QCOMPARE(s.agency, agencyShare);
    QCOMPARE(s.other, otherShare);
    // The check for an empty list comes first because first() may not be called on one.
    QCOMPARE(FundingShare(rows.isEmpty() ? 0 : rows.first().total, t.total), firstRowShare);
}

void TstFundingCalc::savings_data()
{
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::addColumn<double>("saved");
    QTest::newRow("worked example") << 50000.0 << 38000.0 << 12000.0;
    // Savings are before minus after, with cents kept and no floor at 0: 20,000 - 26,500.50 =
    // -6,500.50.
    QTest::newRow("costs more after") << 20000.0 << 26500.5 << -6500.5;
    QTest::newRow("nothing entered") << 0.0 << 0.0 << 0.0;
}

void TstFundingCalc::savings()
{
    QFETCH(double, before);
    QFETCH(double, after);
    QFETCH(double, saved);
    QCOMPARE(DebtServiceSavings(before, after), saved);
}

QTEST_APPLESS_MAIN(TstFundingCalc)
#include "tst_fundingcalc.moc"
