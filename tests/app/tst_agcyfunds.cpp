// The funding screen typed into: the uses of funds seeded once, row and column totals,
// "Calculate Percents", shares stored on unloading, a longer code list, the refinance block and
// the other-funds grid; and the screen's two doors in the shell for a Lender.
#include "screens/registration.h"
#include "entry/appstate.h"
#include "app/navigate.h"
#include "app/shelltest.h"
#include "entry/screenregistry.h"
#include "entry/gridview.h"
#include "entry/textfilter.h"
#include "screens/agency/frmagcyfunds.h"
#include "screens/screentest.h"
#include "project/sectionmarks.h"

#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QPushButton>
#include <QTableView>

using namespace qv;
using namespace screentest;

namespace {

// Reads one column of the Totals table from the working database. No row is chosen, so it relies
// on the table holding a single row, which seededOnce checks. The column name is pasted into the
// SQL text and must be a plain identifier.
QVariant Totals(const QString &column)
{
    return Working("SELECT " + column + " FROM Totals");
}
// Reads one column of a single Loan_Use row. Keys count from 1 while grid rows count from 0, so
// what a test types into grid row 0 is read back here with key 1, and row 9 with key 10.
QVariant Use(int key, const QString &column)
{
    return Working(
        QStringLiteral("SELECT %1 FROM Loan_Use WHERE Loan_Use_Key = %2").arg(column).arg(key));
}

// Every stored figure of the funding rows and the totals, as one text.
QString StoredFigures()
{
    // The figures are joined in a fixed order so that two snapshots can be compared as plain
    // strings. A NULL is written as "null", which keeps a share that was never computed distinct
    // from a stored 0.
    QStringList figures;
    QSqlQuery q(WorkingDb());
    for (const char *sql : {"SELECT Loan_Use_Key, APPL_AMT, AGY_AMT, OTHER_AMT, TOTAL_AMT, "
                            "PERCENT_OF_TOTAL FROM Loan_Use ORDER BY Loan_Use_Key",
                            "SELECT * FROM Totals"}) {
        q.exec(QLatin1String(sql));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                figures.append(q.value(i).isNull() ? QStringLiteral("null")
                                                   : q.value(i).toString());
    }
    return figures.join(QLatin1Char('|'));
}

// A clean settings store and application state for the shell.
QString Shown(QWidget *screen, const char *name)
{
    // This is the text as displayed, so expected values carry the currency or percent format, such
    // as "$100,000.00" or "16.67%". Unformatted stored values are read through Totals() and Use().
    return Child<QLineEdit>(screen, name)->text();
}

} // namespace

// Each test creates its own TempAppPath before any screen or shell, so the screen or shell is
// destroyed first and the path outlives it. No test depends on rows left by another.
class TstAgcyFunds : public QObject {
    Q_OBJECT
private slots:
    // The shell finds a screen by its section index in the registry, so twoDoorsForALender needs
    // this. The other tests construct frmAGCYFunds directly.
    void initTestCase() { RegisterAllScreens(); }
    void seededOnce();
    void workedExample();
    void sharesStoredOnUnloading();
    void allZeroNoDivision();
    void lookingStoresNothingNew();
    void tenUsesOfFunds();
    void refinanceSavings();
    void otherFundsKeys();
    void twoDoorsForALender_data();
    void twoDoorsForALender();
};

// Opens the screen twice over the same application path. The first visit fills the empty table
// with eight uses; the second must find those rows and add none, or the count would grow past 8.
void TstAgcyFunds::seededOnce()
{
    qvtest::TempAppPath app;
    for (int visit = 0; visit < 2; ++visit) {
        frmAGCYFunds screen;
        QVERIFY(ShowActive(&screen));
        QCOMPARE(screen.FundGrid()->Model()->DataRowCount(), 8);
        screen.close();
    }
    QCOMPARE(Working("SELECT COUNT(*) FROM Loan_Use").toInt(), 8);
    QCOMPARE(Use(1, "LOAN_TYPE").toString(), QStringLiteral("Land"));
    QCOMPARE(Use(8, "LOAN_TYPE").toString(), QStringLiteral("Other Uses"));
    QCOMPARE(Use(4, "Loan_Type_Key").toInt(), 4);
    QCOMPARE(Working("SELECT COUNT(*) FROM Totals").toInt(), 1);
}

// Follows one row of amounts from typing through the button to the stored totals. The 40 cents are
// there on purpose: they show which figures keep cents and which are whole dollars.
void TstAgcyFunds::workedExample()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmAGCYFunds screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.FundGrid();
    TypeCell(grid, 0, "APPL_AMT", "100000.40");
    TypeCell(grid, 0, "AGY_AMT", "500000");
    TypeCell(grid, 0, "OTHER_AMT", "0");
    // The row total keeps its cents: 100000.40 + 500000 + 0 = 600000.40.
    QCOMPARE(Use(1, "TOTAL_AMT").toDouble(), 600000.40);
    // The column totals are in whole dollars, so 100000.40 shows as $100,000.00 and the grand
    // total as $600,000.00.
    QCOMPARE(Shown(&screen, "mskFundTotalBorrCont"), QStringLiteral("$100,000.00"));
    QCOMPARE(Shown(&screen, "mskFundTotalAgcyFunds"), QStringLiteral("$500,000.00"));
    QCOMPARE(Shown(&screen, "mskFundTotalOtherFunds"), QStringLiteral("$0.00"));
    QCOMPARE(Shown(&screen, "mskFundTotalTotal"), QStringLiteral("$600,000.00"));
    // The shares wait for the button.
    QVERIFY(Shown(&screen, "mskFundPerBorrCont").isEmpty());
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdCalcPercents"), Qt::LeftButton);
    // Shares are taken from the rounded totals: 100000 / 600000 is 16.67% and 500000 / 600000 is
    // 83.33%.
    QCOMPARE(Shown(&screen, "mskFundPerBorrCont"), QStringLiteral("16.67%"));
    QCOMPARE(Shown(&screen, "mskFundPerAgcyFunds"), QStringLiteral("83.33%"));
    QCOMPARE(Shown(&screen, "mskFundPerOtherFunds"), QStringLiteral("0.00%"));
    const QModelIndex share =
        grid->model()->index(0, grid->Model()->ColumnIndex("PERCENT_OF_TOTAL"));
    QCOMPARE(grid->model()->data(share).toString(), QStringLiteral("100.00%"));
    // The row's share divides its unrounded total by the rounded grand total, giving slightly more
    // than 1 (about 1.0000007), which still displays as 100.00%.
    QCOMPARE(Use(1, "PERCENT_OF_TOTAL").toDouble(), 600000.40 / 600000.0);
    screen.SaveScreen();
    QCOMPARE(Totals("FUND_TOTAL_TOTAL").toDouble(), 600000.0);
    QCOMPARE(Totals("FUND_PER_BORR_CONT").toDouble(), 100000.0 / 600000.0);
    QVERIFY(messages.Texts().isEmpty());
}

void TstAgcyFunds::sharesStoredOnUnloading()
{
    qvtest::TempAppPath app;
    {
        frmAGCYFunds screen;
        QVERIFY(ShowActive(&screen));
        TypeCell(screen.FundGrid(), 0, "APPL_AMT", "50000");
        TypeCell(screen.FundGrid(), 2, "AGY_AMT", "150000");
        screen.close();
    }
    QCOMPARE(Totals("FUND_TOTAL_TOTAL").toDouble(), 200000.0);
    QCOMPARE(Totals("FUND_PER_BORR_CONT").toDouble(), 0.25);
    QCOMPARE(Totals("FUND_PER_AGCY_FUNDS").toDouble(), 0.75);
    QCOMPARE(Totals("FUND_PER_OTHER_FUNDS").toDouble(), 0.0);
    QCOMPARE(Use(1, "PERCENT_OF_TOTAL").toDouble(), 0.25);
    QCOMPARE(Use(3, "PERCENT_OF_TOTAL").toDouble(), 0.75);
    QCOMPARE(Use(2, "PERCENT_OF_TOTAL").toDouble(), 0.0);
}

// With no amounts entered the grand total is zero. Both the button and the closing must then give
// shares of 0, without a message.
void TstAgcyFunds::allZeroNoDivision()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    {
        frmAGCYFunds screen;
        QVERIFY(ShowActive(&screen));
        QTest::mouseClick(Child<QPushButton>(&screen, "cmdCalcPercents"), Qt::LeftButton);
        QCOMPARE(Shown(&screen, "mskFundPerAgcyFunds"), QStringLiteral("0.00%"));
        screen.close();
    }
    // In SQL a NULL never equals 0, so a count of 8 proves that every row had a zero stored.
    QCOMPARE(Working("SELECT COUNT(*) FROM Loan_Use WHERE PERCENT_OF_TOTAL = 0").toInt(), 8);
    QCOMPARE(Totals("FUND_PER_BORR_CONT").toDouble(), 0.0);
    // A NULL also converts to 0.0, so the comparison above would pass on an empty column; this
    // line tells the two apart.
    QVERIFY(!Totals("FUND_PER_BORR_CONT").isNull());
    QVERIFY(messages.Texts().isEmpty());
}

// The screen opened and closed without typing stores nothing new, also over rows whose totals and
// shares were never computed (empty) or are out of date: opening makes them current, as closing
// would, so that leaving the screen is no change of the project.
void TstAgcyFunds::lookingStoresNothingNew()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    {
        frmAGCYFunds screen; // the rows seeded
        QVERIFY(ShowActive(&screen));
        screen.close();
    }
    // Key 1 gets a share that was never computed, key 2 a share that is out of date, and Totals a
    // wrong grand total with an empty share.
    QVERIFY(RunSql(WorkingDb(), "UPDATE Loan_Use SET APPL_AMT = 30000, TOTAL_AMT = 30000, "
                                "PERCENT_OF_TOTAL = NULL WHERE Loan_Use_Key = 1")
                .isEmpty());
    QVERIFY(RunSql(WorkingDb(), "UPDATE Loan_Use SET AGY_AMT = 90000, TOTAL_AMT = 90000, "
                                "PERCENT_OF_TOTAL = 0.2 WHERE Loan_Use_Key = 2")
                .isEmpty());
    QVERIFY(RunSql(WorkingDb(), "UPDATE Totals SET FUND_TOTAL_TOTAL = 50000, "
                                "FUND_PER_BORR_CONT = NULL")
                .isEmpty());
    frmAGCYFunds screen;
    QVERIFY(ShowActive(&screen));
    screen.SaveAll(); // what the shell does once a screen is open
    // The snapshot is taken after opening and saving, not before, because opening may correct
    // stale figures. What is tested is that closing changes nothing further.
    const QString opened = StoredFigures();
    // 30000 + 90000 = 120000, which makes the shares 0.25 and 0.75.
    QCOMPARE(Totals("FUND_TOTAL_TOTAL").toDouble(), 120000.0);
    QCOMPARE(Use(1, "PERCENT_OF_TOTAL").toDouble(), 0.25);
    QCOMPARE(Use(2, "PERCENT_OF_TOTAL").toDouble(), 0.75);
    QCOMPARE(Totals("FUND_PER_BORR_CONT").toDouble(), 0.25);
    screen.close();
    QCOMPARE(StoredFigures(), opened);
    QVERIFY(messages.Texts().isEmpty());
}

void TstAgcyFunds::tenUsesOfFunds()
{
    qvtest::TempAppPath app;
    // The two codes must be added before the screen first opens, since the uses of funds are
    // seeded from this list at that point. Numbers 9 and 10 extend the eight uses to ten rows.
    QVERIFY(RunSql(CodeDb(), "INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 9, "
                             "'Start-up Costs')")
                .isEmpty());
    QVERIFY(
        RunSql(
            CodeDb(),
            "INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 10, 'Contingency')")
            .isEmpty());
    {
        frmAGCYFunds screen;
        QVERIFY(ShowActive(&screen));
        QCOMPARE(screen.FundGrid()->Model()->DataRowCount(), 10);
        TypeCell(screen.FundGrid(), 0, "APPL_AMT", "30000");
        TypeCell(screen.FundGrid(), 9, "OTHER_AMT", "10000");
        QCOMPARE(Shown(&screen, "mskFundTotalOtherFunds"), QStringLiteral("$10,000.00"));
        QCOMPARE(Shown(&screen, "mskFundTotalTotal"), QStringLiteral("$40,000.00"));
        screen.close();
    }
    QCOMPARE(Use(10, "LOAN_TYPE").toString(), QStringLiteral("Contingency"));
    // 10000 of 40000 is 0.25, for the row as well as for the other-funds column, because row 9
    // holds that column's only amount.
    QCOMPARE(Use(10, "PERCENT_OF_TOTAL").toDouble(), 0.25);
    QCOMPARE(Totals("FUND_PER_OTHER_FUNDS").toDouble(), 0.25);
}

void TstAgcyFunds::refinanceSavings()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmAGCYFunds screen;
    QVERIFY(ShowActive(&screen));
    auto *before = Child<QLineEdit>(&screen, "mskDSBeforeRefin");
    TypeInto(before, "50000");
    // Each key is saved at once.
    QCOMPARE(Totals("DS_BEFORE_REFIN").toDouble(), 50000.0);
    // The letter is refused with one message and the digits around it stay, leaving 38000.
    TypeInto(Child<QLineEdit>(&screen, "mskDSAfterRefin"), "38x000");
    QCOMPARE(messages.Titles(), QStringList{"Data Input Mistake"});
    auto *comments = Child<MemoEdit>(&screen, "txtDSComments");
    Enter(comments);
    // The apostrophe would end a quoted SQL literal, so the text read back below also shows that
    // it is stored intact.
    Type(&screen, "Refinance the mill's note");
    LeaveTo(before);
    // Savings are the debt service before less the one after: 50000 - 38000 = 12000.
    QCOMPARE(Shown(&screen, "mskDSSavings"), QStringLiteral("$12,000.00"));
    QCOMPARE(Totals("DS_SAVINGS").toDouble(), 12000.0);
    QCOMPARE(Totals("DS_AFTER_REFIN").toDouble(), 38000.0);
    QCOMPARE(Totals("DS_COMMENTS").toString(), QStringLiteral("Refinance the mill's note"));
}

// Typing into rows 0 and 1 of the empty grid must create records with keys 1 and 2. The second has
// only a source, so a row is stored without an amount too.
void TstAgcyFunds::otherFundsKeys()
{
    qvtest::TempAppPath app;
    frmAGCYFunds screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.OtherGrid();
    TypeCell(grid, 0, "Source", "County revolving loan fund");
    TypeCell(grid, 0, "Amount", "75000");
    TypeCell(grid, 1, "Source", "Owner's savings");
    QCOMPARE(Working("SELECT Amount FROM AGCY_Other_Funds WHERE OTHER_FUNDS_KEY = 1").toDouble(),
             75000.0);
    QCOMPARE(Working("SELECT Source FROM AGCY_Other_Funds WHERE OTHER_FUNDS_KEY = 2").toString(),
             QStringLiteral("Owner's savings"));
}

// Two section indexes open the same form: through 1 a Lender may edit it, through 16 it is locked.
void TstAgcyFunds::twoDoorsForALender_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("locked");
    QTest::newRow("Proposed Funding") << 1 << false;
    QTest::newRow("Funding / Source Of Funding") << 16 << true;
}

void TstAgcyFunds::twoDoorsForALender()
{
    QFETCH(int, section);
    QFETCH(bool, locked);
    qvtest::TempAppPath app;
    shelltest::ResetState(app.Path());
    // This has to follow ResetState, which replaces the whole application state and would clear
    // the flag.
    App().doNotShowNoProjectOpenMsg = true;
    Shell shell;
    shell.ShowMainWindow();
    qvtest::ScriptedMessages messages(MsgAnswer::No);
    shell.RunCommand(QStringLiteral("NEW"));
    App().userType = kLender;
    // Drops whatever creating the project reported, so the checks below see only messages from
    // opening the section.
    messages.Clear();
    shell.ShowScreen(section);
    auto *screen = qobject_cast<frmAGCYFunds *>(shell.ActiveScreen());
    QVERIFY(screen);
    QCOMPARE(messages.Titles().contains(QStringLiteral("Internal Use")), locked);
    QVERIFY2(!messages.Texts().join(' ').contains(QStringLiteral("Control Not Known")),
             qPrintable(messages.Texts().join('|')));
    // Counting the controls keeps the loop from passing without having checked anything, for
    // instance if the name prefixes no longer matched.
    int inputs = 0;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.startsWith(QLatin1String("msk")) || name.startsWith(QLatin1String("txt")) ||
            name.startsWith(QLatin1String("ssg")) || name.startsWith(QLatin1String("cmd"))) {
            ++inputs;
            QCOMPARE(w->isEnabled(), !locked);
        }
    }
    QVERIFY(inputs >= 12);
    if (!locked) {
        // Enabled controls alone do not prove that editing works, so an amount is typed into row 1
        // and read back under key 2.
        TypeCell(screen->FundGrid(), 1, "APPL_AMT", "25000");
        QCOMPARE(Use(2, "APPL_AMT").toDouble(), 25000.0);
    }
}

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstAgcyFunds)
#include "tst_agcyfunds.moc"
