// The agency's collateral screen typed into: rows seeded from the code list, net values with the
// discount typed as a percentage, whole-number totals, loan-to-value and coverage against the
// summary's loan amount (0 instead of a division by 0), the Totals save, the notes grid.
#include "entry/gridview.h"
#include "entry/totalsrow.h"
#include "screens/agency/frmagcycoll.h"
#include "project/collateralseed.h"
#include "screentest.h"

using namespace qv;
using namespace screentest;

namespace {

// Takes the first row of Totals without a filter, so it relies on the table holding a single
// record.
QVariant Totals(const QString &column)
{
    return Working("SELECT " + column + " FROM Totals");
}
// Looks a row up by its key, which starts at 1, whereas grid rows start at 0: an edit in grid row
// 0 is read back here with key 1.
QVariant Coll(int key, const QString &column)
{
    return Working(
        QStringLiteral("SELECT %1 FROM Collateral WHERE COLL_KEY = %2").arg(column).arg(key));
}

// An UPDATE on an empty table changes nothing and reports no error, so the row is ensured first.
// Both calls return an empty result on success. Call this before opening the screen, as the tests
// here do.
void SetLoanAmount(double amount)
{
    QVERIFY(EnsureOneRow(WorkingDb(), "AGCY_PROJ_SUMMARY").isEmpty());
    QVERIFY(RunSql(WorkingDb(), "UPDATE AGCY_PROJ_SUMMARY SET Total_Loan_Amount = ?", {amount})
                .isEmpty());
}

QString Shown(QWidget *screen, const char *name)
{
    return Child<QLineEdit>(screen, name)->text();
}

} // namespace

// Edits go in through the grids, and results are read from two sides: the formatted totals on the
// screen and the raw numbers in the tables. The two differ on purpose, for example 80.00% against
// 0.8.
class TstAgcyColl : public QObject {
    Q_OBJECT
private slots:
    void seededOnce();
    void netValues();
    void ratios_data();
    void ratios();
    void notesGrid();
};

// Opens and closes the screen twice in one database. The second visit must find the eight rows of
// the first instead of adding eight more.
void TstAgcyColl::seededOnce()
{
    qvtest::TempAppPath app;
    for (int visit = 0; visit < 2; ++visit) {
        frmAGCYColl screen;
        QVERIFY(ShowActive(&screen));
        QCOMPARE(screen.CollateralGrid()->Model()->DataRowCount(), 8);
        screen.close();
    }
    QCOMPARE(Working("SELECT COUNT(*) FROM Collateral").toInt(), 8);
    QCOMPARE(Coll(1, "COLLATERAL_TYPE").toString(), QStringLiteral("Land"));
    QCOMPARE(Coll(8, "COLLATERAL_TYPE").toString(), QStringLiteral("Other Assets"));
    // Calls the seeding directly on a table already filled: it must succeed and leave the count at
    // 8.
    QVERIFY(SeedCollateralRows().isEmpty());
    QCOMPARE(Working("SELECT COUNT(*) FROM Collateral").toInt(), 8);
}

void TstAgcyColl::netValues()
{
    qvtest::TempAppPath app;
    SetLoanAmount(0);
    // In place before the screen opens, so that a message raised at any point of the test is
    // recorded for the last check.
    qvtest::ScriptedMessages messages;
    frmAGCYColl screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.CollateralGrid();
    TypeCell(grid, 0, "COLL_MARKET_VALUE", "200000");
    TypeCell(grid, 0, "DISCOUNT_FACTOR", "80");
    TypeCell(grid, 0, "COLL_LIEN", "50000");
    QCOMPARE(Coll(1, "DISCOUNT_FACTOR").toDouble(), 0.8);
    // The typed 80 is stored as 0.8, and the net is 200000 * 0.8 - 50000 = 110000.
    QCOMPARE(Coll(1, "NET_COLLATERAL_VALUE").toDouble(), 110000.0);
    QCOMPARE(Shown(&screen, "mskCollNetValue"), QStringLiteral("$110,000.00"));
    // Set through the model instead of by keys; the row must still be recalculated and written at
    // once. With Yes the lien is no longer deducted, so the net becomes 200000 * 0.8 = 160000.
    grid->Model()->SetCellText(0, grid->Model()->ColumnIndex("PAID_WITH_AGY"), "Yes");
    QCOMPARE(Coll(1, "PAID_WITH_AGY").toString(), QStringLiteral("Yes"));
    QCOMPARE(Coll(1, "NET_COLLATERAL_VALUE").toDouble(), 160000.0);
    grid->Model()->SetCellText(0, grid->Model()->ColumnIndex("VALUE_TYPE"), "Appraised Value");
    QCOMPARE(Coll(1, "VALUE_TYPE").toString(), QStringLiteral("Appraised Value"));
    // No discount: value less lien; a half rounds to even in the totals.
    TypeCell(grid, 1, "COLL_MARKET_VALUE", "50000.5");
    TypeCell(grid, 1, "COLL_LIEN", "10000");
    QCOMPARE(Coll(2, "NET_COLLATERAL_VALUE").toDouble(), 40000.5);
    // The sum of 250000.5 is shown as 250,000, the even neighbour. Liens add up to 60,000, with
    // the first row's 50,000 still counted although its net ignores it. The net is 160000 +
    // 40000.5 = 200000.5, again rounded down to the even number.
    QCOMPARE(Shown(&screen, "mskCollValue"), QStringLiteral("$250,000.00"));
    QCOMPARE(Shown(&screen, "mskCollPriorLiens"), QStringLiteral("$60,000.00"));
    QCOMPARE(Shown(&screen, "mskCollNetValue"), QStringLiteral("$200,000.00"));
    // No loan amount: coverage 0; loan-to-value 0 / net.
    QCOMPARE(Shown(&screen, "mskCoverage"), QStringLiteral("0.00"));
    screen.close();
    // The rounded totals are what gets stored, not the exact sums, while the single rows keep
    // their halves.
    QCOMPARE(Totals("COLL_VALUE").toDouble(), 250000.0);
    QCOMPARE(Totals("COLL_PRIOR_LIENS").toDouble(), 60000.0);
    QCOMPARE(Totals("COLL_NET_VALUE").toDouble(), 200000.0);
    QCOMPARE(Totals("COVERAGE").toDouble(), 0.0);
    QVERIFY(messages.Texts().isEmpty());
}

void TstAgcyColl::ratios_data()
{
    QTest::addColumn<double>("loan");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("ltvShown");
    QTest::addColumn<QString>("coverageShown");
    QTest::addColumn<double>("ltv");
    QTest::addColumn<double>("coverage");
    // Loan-to-value is 1000000 / 1250000 = 0.8 and coverage is the inverse, 1250000 / 1000000 =
    // 1.25. Each divides by what the other has on top, so the next two rows make one divisor zero
    // at a time.
    QTest::newRow("worked example") << 1000000.0 << "1250000"
                                    << "80.00%"
                                    << "1.25" << 0.8 << 1.25;
    QTest::newRow("no loan amount") << 0.0 << "1250000"
                                    << "0.00%"
                                    << "0.00" << 0.0 << 0.0;
    // The empty value leaves the grid as seeded, so the net is 0 and loan-to-value has no divisor;
    // it must come out as 0.
    QTest::newRow("no collateral") << 1000000.0 << ""
                                   << "0.00%"
                                   << "0.00" << 0.0 << 0.0;
}

void TstAgcyColl::ratios()
{
    QFETCH(double, loan);
    QFETCH(QString, value);
    QFETCH(QString, ltvShown);
    QFETCH(QString, coverageShown);
    QFETCH(double, ltv);
    QFETCH(double, coverage);
    qvtest::TempAppPath app;
    SetLoanAmount(loan);
    {
        frmAGCYColl screen;
        QVERIFY(ShowActive(&screen));
        // The value goes into a row without discount or lien, so the net equals the typed amount.
        if (!value.isEmpty())
            TypeCell(screen.CollateralGrid(), 1, "COLL_MARKET_VALUE", value);
        QCOMPARE(Shown(&screen, "mskLoanToValue"), ltvShown);
        QCOMPARE(Shown(&screen, "mskCoverage"), coverageShown);
        // A click on a totals field saves the screen.
        QTest::mouseClick(Child<QLineEdit>(&screen, "mskCoverage"), Qt::LeftButton);
        // Read while the screen is still open, so the click must have done the saving. The same
        // check after the block shows that destroying the screen leaves the stored ratio alone.
        QCOMPARE(Totals("LOAN_TO_VALUE").toDouble(), ltv);
        QCOMPARE(Totals("COVERAGE").toDouble(), coverage);
    }
    QCOMPARE(Totals("LOAN_TO_VALUE").toDouble(), ltv);
}

// Typing into the first two grid rows must create records with keys 1 and 2. The share of the
// total is typed as 100 and stored as the fraction 1.0, like the discount on the collateral grid.
void TstAgcyColl::notesGrid()
{
    qvtest::TempAppPath app;
    frmAGCYColl screen;
    QVERIFY(ShowActive(&screen));
    GridView *notes = screen.NotesGrid();
    TypeCell(notes, 0, "NOTE_NUM", "1");
    TypeCell(notes, 0, "Lend_Note_Num", "FPB-2291");
    TypeCell(notes, 0, "Face_Amount", "1000000");
    TypeCell(notes, 0, "Per_of_Total", "100");
    notes->Model()->SetCellText(0, notes->Model()->ColumnIndex("ATTACHED_INSTRUMENT"), "Yes");
    QCOMPARE(Working("SELECT Lend_Note_Num FROM AGCY_Notes WHERE AGCY_NOTES_KEY = 1").toString(),
             QStringLiteral("FPB-2291"));
    QCOMPARE(Working("SELECT Per_of_Total FROM AGCY_Notes WHERE AGCY_NOTES_KEY = 1").toDouble(),
             1.0);
    QCOMPARE(
        Working("SELECT ATTACHED_INSTRUMENT FROM AGCY_Notes WHERE AGCY_NOTES_KEY = 1").toString(),
        QStringLiteral("Yes"));
    TypeCell(notes, 1, "NOTE_NUM", "2");
    QCOMPARE(Working("SELECT NOTE_NUM FROM AGCY_Notes WHERE AGCY_NOTES_KEY = 2").toInt(), 2);
}

// Runs the slots in the order they are declared; they do not depend on it, as each one sets up its
// own database.
QTEST_MAIN(TstAgcyColl)
#include "tst_agcycoll.moc"
