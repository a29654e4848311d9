// The collateral rows on both screens that edit them, the applicant's equity and collateral screen
// and the agency's collateral screen: the same net value and totals from the same typing, one undo
// step for a typed discount and all that follows it, and a net value the table refuses reported
// the same way on both.
#include "entry/gridview.h"
#include "entry/undoaction.h"
#include "screens/agency/frmagcycoll.h"
#include "screens/applicant/frmstock.h"
#include "screentest.h"

#include <memory>

using namespace qv;
using namespace screentest;

namespace {

std::unique_ptr<EntryScreen> Open(const QString &screen)
{
    if (screen == QLatin1String("applicant"))
        return std::make_unique<frmStock>();
    return std::make_unique<frmAGCYColl>();
}

QVariant Coll(const QString &column)
{
    return Working("SELECT " + column + " FROM Collateral WHERE COLL_KEY = 1");
}

QString Shown(QWidget *screen, const char *name)
{
    return Child<QLineEdit>(screen, name)->text();
}

} // namespace

class TstCollateralGrid : public QObject {
    Q_OBJECT
private slots:
    void sameRowRule_data() { BothScreens(); }
    void sameRowRule();
    void refusedNetValue_data() { BothScreens(); }
    void refusedNetValue();

private:
    static void BothScreens()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("applicant") << "applicant";
        QTest::newRow("agency") << "agency";
    }
};

void TstCollateralGrid::sameRowRule()
{
    QFETCH(QString, screen);
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    const std::unique_ptr<EntryScreen> s = Open(screen);
    QVERIFY(ShowActive(s.get()));
    auto *grid = Child<GridView>(s.get(), "ssgrdEquity");
    TypeCell(grid, 0, "COLL_MARKET_VALUE", "100000");
    TypeCell(grid, 0, "COLL_LIEN", "20000");
    QStringList steps;
    const ActionHandler before = SetActionHandler([&](const QString &name) { steps.append(name); });
    TypeCell(grid, 0, "DISCOUNT_FACTOR", "80");
    SetActionHandler(before);
    QCOMPARE(steps, QStringList{"Discount Factor"});
    QCOMPARE(Coll("DISCOUNT_FACTOR").toDouble(), 0.8);
    QCOMPARE(Coll("NET_COLLATERAL_VALUE").toDouble(), 60000.0);
    QCOMPARE(grid->Model()->Number(0, "NET_COLLATERAL_VALUE"), 60000.0);
    QCOMPARE(Shown(s.get(), "mskCollNetValue"), QStringLiteral("$60,000.00"));
    // The lien paid off with the loan: the discounted value.
    grid->Model()->SetCellText(0, grid->Model()->ColumnIndex("PAID_WITH_AGY"), "Yes");
    QCOMPARE(Coll("NET_COLLATERAL_VALUE").toDouble(), 80000.0);
    QCOMPARE(Shown(s.get(), "mskCollValue"), QStringLiteral("$100,000.00"));
    QCOMPARE(Shown(s.get(), "mskCollPriorLiens"), QStringLiteral("$20,000.00"));
    QCOMPARE(Shown(s.get(), "mskCollNetValue"), QStringLiteral("$80,000.00"));
    s->close();
    QCOMPARE(Working("SELECT COLL_NET_VALUE FROM Totals").toDouble(), 80000.0);
    QVERIFY(messages.Texts().isEmpty());
}

void TstCollateralGrid::refusedNetValue()
{
    QFETCH(QString, screen);
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    const std::unique_ptr<EntryScreen> s = Open(screen);
    QVERIFY(ShowActive(s.get()));
    QVERIFY(RunSql(WorkingDb(), "CREATE TRIGGER refuse BEFORE UPDATE OF NET_COLLATERAL_VALUE ON "
                                "Collateral WHEN NEW.NET_COLLATERAL_VALUE = 100000 "
                                "BEGIN SELECT RAISE(ABORT, 'net value refused'); END")
                .isEmpty());
    auto *grid = Child<GridView>(s.get(), "ssgrdEquity");
    TypeCell(grid, 0, "COLL_MARKET_VALUE", "100000");
    QCOMPARE(Coll("COLL_MARKET_VALUE").toDouble(), 100000.0); // the typed value is kept
    QVERIFY(Coll("NET_COLLATERAL_VALUE").isNull());
    // The grid and the totals show what the table holds.
    QVERIFY(grid->Model()->Text(0, "NET_COLLATERAL_VALUE").isEmpty());
    QCOMPARE(Shown(s.get(), "mskCollNetValue"), QStringLiteral("$0.00"));
    QCOMPARE(messages.Titles(), QStringList{"Grid Error"});
    QVERIFY(messages.Texts().first().startsWith("The row could not be saved to Collateral:\n"));
    QVERIFY(messages.Texts().first().contains("net value refused"));
    s->close();
}

QTEST_MAIN(TstCollateralGrid)
#include "tst_collateralgrid.moc"
