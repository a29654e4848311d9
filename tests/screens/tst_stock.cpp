// The Equity & Collateral screen typed into: the equity "TOTAL", the collateral rows seeded once
// from code list 3, the net value of each row, and the whole-number totals.
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "entry/totalsrow.h"
#include "screens/applicant/frmstock.h"
#include "screentest.h"
#include "db/codelists.h"
#include "project/collateralseed.h"
#include "rules/format.h"
#include "rules/values.h"

using namespace qv;
using namespace screentest;

namespace {

// Reads one column of the collateral row with this key. Keys start at 1 and grid rows at 0, so
// what is typed into grid row 1 is read back with Coll(2, ...). The column name goes into the SQL
// as it stands.
QVariant Coll(int key, const QString &column)
{
    return Working(
        QStringLiteral("SELECT %1 FROM Collateral WHERE COLL_KEY = %2").arg(column).arg(key));
}
QVariant Totals(const QString &column)
{
    return Working("SELECT " + column + " FROM Totals");
}

// Types into a cell and moves on with Tab, as a user does.

void Pick(GridView *grid, int row, int column, const QString &text)
{
    grid->setCurrentIndex(grid->model()->index(row, column));
    // The text goes straight into the model, without key events or an editor. QVERIFY returns only
    // from this helper, so after a refused value the calling test still runs on.
    QVERIFY(grid->model()->setData(grid->model()->index(row, column), text));
}

} // namespace

class TstStock : public QObject {
    Q_OBJECT
private slots:
    void collateralSeededOnce();
    void equityTotal();
    void netValue_data();
    void netValue();
    void totalsRoundHalfToEven();
    void typedKeysIgnoredInTotals();
    void noRowAddedOrDeleted();
};

void TstStock::collateralSeededOnce()
{
    qvtest::TempAppPath app;
    const QList<CodeEntry> types = CodeList(3);
    QVERIFY(types.size() >= 3);
    {
        // The screen has its own block so that it is closed and destroyed before the second one
        // opens, which can then only show what was stored.
        frmStock screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Collateral();
        QCOMPARE(grid->Model()->DataRowCount(), types.size());
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(grid->Model()->Text(i, 0), QString::number(i + 1));
            QCOMPARE(grid->Model()->Text(i, 1), types[i].text);
        }
        TypeCell(grid, 1, 2, "250000");
        screen.close();
    }
    {
        // Opening again creates no rows; the typed value is kept.
        frmStock screen;
        QVERIFY(ShowActive(&screen));
        QCOMPARE(Working("SELECT COUNT(*) FROM Collateral").toInt(), types.size());
        QCOMPARE(Coll(2, "COLL_MARKET_VALUE").toDouble(), 250000.0);
        QCOMPARE(Coll(2, "COLLATERAL_TYPE").toString(), types[1].text);
        screen.close();
    }
    QVERIFY(SeedCollateralRows().isEmpty());
    QCOMPARE(Working("SELECT COUNT(*) FROM Collateral").toInt(), types.size());
    // The count alone would not notice rows deleted and created again under new keys. With the
    // highest key still equal to the count, no key beyond the first seeding was used.
    QCOMPARE(Working("SELECT MAX(COLL_KEY) FROM Collateral").toInt(), types.size());
}

void TstStock::equityTotal()
{
    qvtest::TempAppPath app;
    {
        frmStock screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "mskCommonStock"), "1000");
        TypeInto(Child<QLineEdit>(&screen, "mskPrefStock"), "2000");
        TypeInto(Child<QLineEdit>(&screen, "mskCptlSurplus"), "500");
        TypeInto(Child<QLineEdit>(&screen, "mskOther"), "0");
        // Moving to another field ends the entry in mskOther before the total is read. The sum is
        // 1000 + 2000 + 500 + 0 = 3500, with mskRetEarnings left untouched.
        LeaveTo(Child<QLineEdit>(&screen, "mskCommonStock"));
        QCOMPARE(Child<QLineEdit>(&screen, "mskTotal")->text(), QStringLiteral("$3,500"));
        QCOMPARE(Child<QLineEdit>(&screen, "mskPrefStock")->text(), QStringLiteral("$2,000"));
        QCOMPARE(Working("SELECT EQUITY_TOTAL FROM Project").toDouble(), 3500.0);
        QCOMPARE(Working("SELECT EQUITY_PREF_STOCK FROM Project").toDouble(), 2000.0);
        // An untouched field is stored as NULL, not 0, and the total above must still come out
        // with it.
        QVERIFY(Working("SELECT EQUITY_RET_EARNINGS FROM Project").isNull());
        // A deficit shown in brackets stays negative when it is read back.
        TypeInto(Child<QLineEdit>(&screen, "mskRetEarnings"), "-750");
        LeaveTo(Child<QLineEdit>(&screen, "mskCommonStock"));
        QCOMPARE(Child<QLineEdit>(&screen, "mskRetEarnings")->text(), QStringLiteral("($750)"));
        QCOMPARE(Child<QLineEdit>(&screen, "mskTotal")->text(), QStringLiteral("$2,750"));
        LeaveTo(Child<QLineEdit>(&screen, "mskOther"));
        QCOMPARE(Working("SELECT EQUITY_RET_EARNINGS FROM Project").toDouble(), -750.0);
        QCOMPARE(Working("SELECT EQUITY_TOTAL FROM Project").toDouble(), 2750.0);
        screen.close();
    }
    frmStock again;
    QVERIFY(ShowActive(&again));
    QCOMPARE(Child<QLineEdit>(&again, "mskTotal")->text(), QStringLiteral("$2,750"));
}

// The net value is the market value times the discount, less the lien unless that is paid off:
// 100000 x 80% - 20000 = 60000, or 80000 with Yes. The discount is thus the share that is kept. An
// empty discount counts the full value, an empty paid-off cell works like No, and the net may be
// negative: 30000 x 50% - 40000 = -25000.
void TstStock::netValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("lien");
    QTest::addColumn<QString>("paidOff");
    QTest::addColumn<double>("storedDiscount");
    QTest::addColumn<double>("net");
    QTest::newRow("discounted, lien stays") << "100000"
                                            << "80"
                                            << "20000"
                                            << "No" << 0.8 << 60000.0;
    QTest::newRow("discounted, lien paid off") << "100000"
                                               << "80"
                                               << "20000"
                                               << "Yes" << 0.8 << 80000.0;
    QTest::newRow("no discount, lien stays") << "50000"
                                             << ""
                                             << "10000"
                                             << "" << 0.0 << 40000.0;
    QTest::newRow("no discount, lien paid off") << "50000"
                                                << ""
                                                << "10000"
                                                << "Yes" << 0.0 << 50000.0;
    QTest::newRow("lien above the discounted value") << "30000"
                                                     << "50"
                                                     << "40000"
                                                     << "No" << 0.5 << -25000.0;
}

void TstStock::netValue()
{
    QFETCH(QString, value);
    QFETCH(QString, discount);
    QFETCH(QString, lien);
    QFETCH(QString, paidOff);
    QFETCH(double, storedDiscount);
    QFETCH(double, net);
    qvtest::TempAppPath app;
    frmStock screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Collateral();
    TypeCell(grid, 0, 2, value);
    if (!discount.isEmpty())
        TypeCell(grid, 0, 4, discount);
    TypeCell(grid, 0, 5, lien);
    if (!paidOff.isEmpty())
        Pick(grid, 0, 6, paidOff);
    QCOMPARE(Coll(1, "DISCOUNT_FACTOR").toDouble(), storedDiscount);
    if (!discount.isEmpty())
        QCOMPARE(grid->model()->data(grid->model()->index(0, 4)).toString(), discount + "%");
    QCOMPARE(Coll(1, "NET_COLLATERAL_VALUE").toDouble(), net);
    QCOMPARE(NumberFromText(grid->Model()->Text(0, 7)), net);
    // The other rows hold no values, so the grand total equals the net value of this one row. The
    // second part of the format puts a negative total in brackets, as in ($25,000.00).
    QCOMPARE(Child<QLineEdit>(&screen, "mskCollNetValue")->text(),
             FormatNumber(net, "$#,##0.00;($#,##0.00)"));
    screen.close();
    QCOMPARE(Totals("COLL_NET_VALUE").toDouble(), net);
    QCOMPARE(Totals("COLL_VALUE").toDouble(), NumberFromText(value));
    // The total of prior liens takes the lien in full even when it is marked as paid off; only the
    // net value leaves it out then.
    QCOMPARE(Totals("COLL_PRIOR_LIENS").toDouble(), NumberFromText(lien));
}

void TstStock::totalsRoundHalfToEven()
{
    qvtest::TempAppPath app;
    frmStock screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Collateral();
    TypeCell(grid, 0, 2, "1234.5");
    // A half goes to the even neighbour: 1234.5 becomes 1234 here, and 1235.5 in the next row
    // becomes 1236.
    QCOMPARE(screen.Totals()->Total("COLL_VALUE"), 1234.0);
    QCOMPARE(screen.Totals()->Total("COLL_NET_VALUE"), 1234.0);
    TypeCell(grid, 1, 2, "1235.5");
    QCOMPARE(screen.Totals()->Total("COLL_VALUE"), 1234.0 + 1236.0);
    TypeCell(grid, 1, 5, "0.5");
    QCOMPARE(screen.Totals()->Total("COLL_PRIOR_LIENS"), 0.0); // 0.5 counts as 0
    // Each row is rounded before adding, from its exact net value: 1235.5 - 0.5 = 1235, so 1234 +
    // 1235 = 2469. Rounding only the sum 2469.5 would give 2470, and subtracting the rounded
    // figures of row 1 would give 1236 for it.
    QCOMPARE(screen.Totals()->Total("COLL_NET_VALUE"), 1234.0 + 1235.0);
    screen.close();
    QCOMPARE(Totals("COLL_VALUE").toDouble(), 2470.0);
    QCOMPARE(Totals("COLL_NET_VALUE").toDouble(), 2469.0);
}

void TstStock::typedKeysIgnoredInTotals()
{
    qvtest::TempAppPath app;
    frmStock screen;
    QVERIFY(ShowActive(&screen));
    for (const char *name : {"mskTotal", "mskCollValue", "mskCollPriorLiens", "mskCollNetValue"}) {
        auto *field = Child<QLineEdit>(&screen, name);
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // The text is taken after the focus events have run, so a change of display on entering
        // the field is not mistaken for an effect of the keys.
        const QString before = field->text();
        QTest::keyClicks(field, "999");
        QCOMPARE(field->text(), before);
    }
}

void TstStock::noRowAddedOrDeleted()
{
    qvtest::TempAppPath app;
    frmStock screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Collateral();
    const int rows = grid->Model()->DataRowCount();
    QCOMPARE(grid->model()->rowCount(), rows); // no empty row for new entries
    // The whole row is selected first, so that Delete is aimed at the row and not at one cell.
    // Both the model and the table must keep their counts.
    grid->selectRow(0);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->Model()->DataRowCount(), rows);
    QCOMPARE(Working("SELECT COUNT(*) FROM Collateral").toInt(), rows);
}

QTEST_MAIN(TstStock)
#include "tst_stock.moc"
