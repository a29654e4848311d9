// The Lender screen typed into: the Lender row, the program choice, the lender type's code, the
// two grids, the saved-lender list with its previous loans, and the chooser.
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "screens/registration.h"
#include "screens/applicant/frmlender.h"
#include "office/savedlists.h"
#include "screentest.h"
#include "project/choicedefaults.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace qv;
using namespace screentest;

namespace {

// Reads the project's lender without a WHERE, relying on the working database holding at most one
// Lender row. The global database has a Lender table of its own for the saved lenders, read
// through Global.
QVariant Lender(const QString &column)
{
    return Working("SELECT " + column + " FROM Lender");
}

// Types a text into a grid cell as a user does: the cell is made current, the keys open the
// editor, and moving to another cell commits it.

} // namespace

// Two databases are involved: Working reads the open project and Global the saved lists. Both have
// tables named Lender and Lender_Prev_Loans, so check which one a query means before changing it.
class TstLender : public QObject {
    Q_OBJECT
private slots:
    void newProjectStoresNone();
    void statusClickSaves();
    void typingWritesTheRow();
    void lenderTypeCode();
    void prevLoansGrid();
    void relationsGrid();
    void closingWhileEditingCell();
    void savedListReplacesPrevLoans();
    void chooserRenumbersPrevLoans();
    void chooserWithoutPrevLoans();
    void chooserNoAndDelete();
};

void TstLender::newProjectStoresNone()
{
    qvtest::TempAppPath app;
    // What File ▸ New stores, as a new project starts.
    QCOMPARE(StoreNewProjectChoiceDefaults(), QString());
    {
        frmLender screen;
        QVERIFY(ShowActive(&screen));
        // The stored default has to reach the option buttons when the screen loads; the check
        // after closing then shows that opening and closing left "N" in place.
        QVERIFY(Child<QRadioButton>(&screen, "optStatusNone")->isChecked());
        // The supervision field is kept but not shown.
        QVERIFY(!Child<QLineEdit>(&screen, "txtSupervision")->isVisible());
        screen.close();
    }
    QCOMPARE(Lender("LEND_PROGRAM").toString(), QStringLiteral("N"));
}

void TstLender::statusClickSaves()
{
    qvtest::TempAppPath app;
    frmLender screen;
    QVERIFY(ShowActive(&screen));
    QTest::mouseClick(Child<QRadioButton>(&screen, "optStatusCertifiedLenderProgram"),
                      Qt::LeftButton);
    // Read while the screen is still open and the focus has not moved: the click alone stores the
    // code.
    QCOMPARE(Lender("LEND_PROGRAM").toString(), QStringLiteral("C"));
}

void TstLender::typingWritesTheRow()
{
    qvtest::TempAppPath app;
    frmLender screen;
    QVERIFY(ShowActive(&screen));
    auto *taxId = Child<QLineEdit>(&screen, "mskTaxId");
    Enter(taxId);
    // The digits have to start at the first position of the field. They are typed without the
    // hyphen, and the value is stored with it, as 48-1234567.
    taxId->setCursorPosition(0);
    Type(taxId, "481234567");
    // The apostrophe would end an SQL text literal early if the name were put into a statement
    // unescaped.
    TypeInto(Child<QLineEdit>(&screen, "txtName"), "First O'Neil Bank");
    // Typed in small letters, stored in capitals.
    TypeInto(Child<QLineEdit>(&screen, "txtState"), "ks");
    TypeInto(Child<QLineEdit>(&screen, "mskExt"), "12345");
    // Moves the focus off mskExt, the last field typed into, so that its value is committed before
    // the row is read.
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    QCOMPARE(Lender("LEND_TAX_ID").toString(), QStringLiteral("48-1234567"));
    QCOMPARE(Lender("LEND_NAME").toString(), QStringLiteral("First O'Neil Bank"));
    QCOMPARE(Lender("LEND_STATE").toString(), QStringLiteral("KS"));
    QCOMPARE(Lender("LEND_CONTACT_EXT").toString(), QStringLiteral("1234")); // at most 4 characters
}

void TstLender::lenderTypeCode()
{
    qvtest::TempAppPath app;
    {
        frmLender screen;
        QVERIFY(ShowActive(&screen));
        auto *combo = Child<QComboBox>(&screen, "sscboLenderType");
        combo->setFocus();
        const int i = combo->findText("Credit Union");
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only when a user chooses an
        // entry, so the test sends it itself.
        emit combo->activated(i);
        LeaveTo(Child<QLineEdit>(&screen, "txtName"));
        // The code goes into the table, not the text. The second screen must translate "4" back
        // into "Credit Union".
        QCOMPARE(Lender("LENDER_TYPE_CODE").toString(), QStringLiteral("4"));
        screen.close();
    }
    frmLender again;
    QVERIFY(ShowActive(&again));
    QCOMPARE(Child<QComboBox>(&again, "sscboLenderType")->currentText(),
             QStringLiteral("Credit Union"));
}

void TstLender::prevLoansGrid()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmLender screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.PrevLoans();
    TypeCell(grid, 0, 1, "Prairie Mills");
    TypeCell(grid, 0, 3, "250000");
    TypeCell(grid, 1, 1, "Sunflower Feed");
    // Two rows typed give two stored rows, so the grid's empty row for new entries is not counted.
    // Their keys are 1 and 2 in the order of typing.
    QCOMPARE(Working("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 2);
    QCOMPARE(
        Working("SELECT FULL_LOAN_AMT FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1").toDouble(),
        250000.0);
    QCOMPARE(Working("SELECT BORR_NAME FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 2").toString(),
             QStringLiteral("Sunflower Feed"));
    // An impossible closing date is cleared when the cell is left.
    TypeCell(grid, 0, 5, "02/30/02");
    // February 30 has the right form but does not exist, so the check must go beyond the pattern
    // of digits. The cell is stored as NULL, unlike the date box of the environmental checklist,
    // which keeps a refused text.
    QCOMPARE(messages.Texts().last(), QStringLiteral("02/30/02 is not a valid date format. Please "
                                                     "Enter a Valid Date (mm/dd/yy or m/d/yyyy)"));
    QVERIFY(Working("SELECT CLOSING_DATE FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1").isNull());
    TypeCell(grid, 0, 5, "06/05/02");
    // The month comes first and the two-digit year 02 becomes 2002.
    QCOMPARE(
        Working("SELECT CLOSING_DATE FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1").toString(),
        QStringLiteral("2002-06-05"));
    // The Delete key acts on a selected row, so the whole row is selected and not just a cell.
    grid->selectRow(0);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(Working("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 1);
    // The remaining loan keeps key 2: deleting does not renumber, whereas choosing a saved lender
    // does.
    QCOMPARE(Working("SELECT PREV_LOAN_KEY FROM Lender_Prev_Loans").toInt(), 2);
}

void TstLender::relationsGrid()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmLender screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Relations();
    TypeCell(grid, 0, 1, "J. O'Neil");
    TypeCell(grid, 0, 3, "Director -- owns 10%");
    QVERIFY(messages.Texts().isEmpty()); // no key filter on text columns
    QCOMPARE(
        Working("SELECT RELATION_NAME FROM Lender_Proj_Relation WHERE PROJ_REL_KEY = 1").toString(),
        QStringLiteral("J. O'Neil"));
    // There is only one relation row, so no key is needed here.
    QCOMPARE(Working("SELECT RELATION_INT FROM Lender_Proj_Relation").toString(),
             QStringLiteral("Director -- owns 10%"));
}

void TstLender::closingWhileEditingCell()
{
    qvtest::TempAppPath app;
    {
        frmLender screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.PrevLoans();
        // The grid needs the focus and a current cell before the keys are sent, because typing is
        // what opens the editor.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        Type(grid, "Still typing");
        // Makes sure that the text is still in an open editor. If it were already committed,
        // closing the screen would prove nothing.
        QVERIFY(grid->Delegate()->OpenEditor());
        screen.close();
    }
    // No other cell was entered, so the close itself must have committed the editor and stored the
    // row.
    QCOMPARE(Working("SELECT BORR_NAME FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1").toString(),
             QStringLiteral("Still typing"));
}

// Closes the screen twice for the same lender, with one more loan the second time. Each close
// writes the project's lender and its previous loans to the saved lists.
void TstLender::savedListReplacesPrevLoans()
{
    qvtest::TempAppPath app;
    for (int round = 0; round < 2; ++round) {
        frmLender screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "txtName"), "Quillvale State Bank");
        GridView *grid = screen.PrevLoans();
        // The row equals the round: "Alpha" goes into row 0, and by the second round that row is
        // taken, so "Beta" goes into row 1.
        TypeCell(grid, round, 1, round == 0 ? "Alpha" : "Beta");
        TypeCell(grid, round, 2, "B&I");
        TypeCell(grid, round, 3, "1000");
        TypeCell(grid, round, 4, "800");
        TypeCell(grid, round, 5, "1/5/2000");
        screen.close();
        // The key stays 1 in the second round, so the saved lender is found again and not added as
        // number 2.
        QCOMPARE(ChosenLenderKey, 1);
    }
    QCOMPARE(Global("SELECT COUNT(*) FROM Lender").toInt(), 1);
    // The saved previous loans are the project's: both rows, all five columns.
    QCOMPARE(Global("SELECT COUNT(*) FROM Lender_Prev_Loans WHERE Lend_Key = 1").toInt(), 2);
    QCOMPARE(Global("SELECT GROUP_CONCAT(BORR_NAME) FROM Lender_Prev_Loans").toString(),
             QStringLiteral("Alpha,Beta"));
    QCOMPARE(
        Global("SELECT CLOSING_DATE FROM Lender_Prev_Loans WHERE BORR_NAME = 'Beta'").toString(),
        QStringLiteral("2000-01-05"));
    // The two amounts differ, 1000 and 800, so swapped columns would show here.
    QCOMPARE(
        Global("SELECT GUAR_LOAN_AMT FROM Lender_Prev_Loans WHERE BORR_NAME = 'Beta'").toDouble(),
        800.0);
    QCOMPARE(
        Global("SELECT PROGRAM_TYPE FROM Lender_Prev_Loans WHERE BORR_NAME = 'Beta'").toString(),
        QStringLiteral("B&I"));
}

void TstLender::chooserRenumbersPrevLoans()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    // The keys are chosen apart: lender 5 has the loans 40 and 41, and the project has its own
    // loan 9. A key carried over by mistake would therefore be seen.
    QVERIFY(RunSql(GlobalDb(), "INSERT INTO Lender (Lend_Key, LEND_NAME, LEND_PROGRAM, "
                               "LENDER_TYPE_CODE, LEND_CONG_DISTRICT) "
                               "VALUES (5, 'Plains Bank', 'R', '2', 4)")
                .isEmpty());
    QVERIFY(
        RunSql(
            GlobalDb(),
            "INSERT INTO Lender_Prev_Loans VALUES (40, 5, 'Saved A', 'B&I', 100, 80, '2001-02-03')")
            .isEmpty());
    QVERIFY(RunSql(GlobalDb(),
                   "INSERT INTO Lender_Prev_Loans VALUES (41, 5, 'Saved B', 'B&I', 200, 160, NULL)")
                .isEmpty());
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Lender_Prev_Loans (PREV_LOAN_KEY, BORR_NAME) VALUES (9, 'Old')")
                .isEmpty());
    // Relations belong to the project and not to the saved lender, so this row must outlast the
    // choice.
    QVERIFY(
        RunSql(WorkingDb(),
               "INSERT INTO Lender_Proj_Relation (PROJ_REL_KEY, RELATION_NAME) VALUES (3, 'Stays')")
            .isEmpty());
    // The screen is open before the lender is chosen, so the checks at the end show that it is
    // filled again from the copied row.
    frmLender screen;
    QVERIFY(ShowActive(&screen));
    // True because a saved lender exists; with none, the call gives a message and returns false.
    QVERIFY(ChooseExistingLender({}));
    frmChooseLender chooser(&screen);
    chooser.show();
    // cmdSelect works on the current row, so one has to be made current before the click.
    chooser.Grid()->setCurrentIndex(chooser.Grid()->model()->index(0, 1));
    Child<QPushButton>(&chooser, "cmdSelect")->click();
    QCOMPARE(messages.Titles(), QStringList{"Lender Selection"});
    QCOMPARE(
        messages.Texts(),
        QStringList{
            "You Have Selected Plains Bank to Insert Into This Record.  Do You Wish to Continue"});
    QCOMPARE(Lender("LEND_NAME").toString(), QStringLiteral("Plains Bank"));
    QCOMPARE(Lender("LEND_CONG_DISTRICT").toInt(), 4);
    // The saved loans 40 and 41 arrive as 1 and 2, and the project's own loan 9 is gone: the list
    // is replaced, not extended.
    QCOMPARE(
        Working("SELECT GROUP_CONCAT(PREV_LOAN_KEY || ':' || BORR_NAME) FROM Lender_Prev_Loans")
            .toString(),
        QStringLiteral("1:Saved A,2:Saved B"));
    QCOMPARE(
        Working("SELECT CLOSING_DATE FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1").toString(),
        QStringLiteral("2001-02-03"));
    QCOMPARE(Working("SELECT COUNT(*) FROM Lender_Proj_Relation").toInt(), 1);
    // The screen shows the copy.
    QCOMPARE(Child<QLineEdit>(&screen, "txtName")->text(), QStringLiteral("Plains Bank"));
    // The copied codes must show as a choice and as a text: "R" selects the program and type "2"
    // appears as its description.
    QCOMPARE(screen.Status()->Code(), QStringLiteral("R"));
    QCOMPARE(screen.LenderType()->currentText(), QStringLiteral("State Chartered Commercial Bank"));
    QCOMPARE(screen.PrevLoans()->Model()->DataRowCount(), 2);
}

void TstLender::chooserWithoutPrevLoans()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QVERIFY(RunSql(GlobalDb(), "INSERT INTO Lender (Lend_Key, LEND_NAME) VALUES (2, 'Bare Bank')")
                .isEmpty());
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Lender_Prev_Loans (PREV_LOAN_KEY, BORR_NAME) VALUES (1, 'Old')")
                .isEmpty());
    frmLender screen;
    QVERIFY(ShowActive(&screen));
    // The old loan is on the screen first, so the later count of 0 shows a real refresh and not a
    // grid that was empty from the start.
    QCOMPARE(screen.PrevLoans()->Model()->DataRowCount(), 1);
    // Sets the chosen key directly and loads it, which leaves the chooser window out of the test.
    ChosenLenderKey = 2;
    LoadNewLender();
    // The project's loans are deleted even though the saved lender has none to put in their place.
    // Otherwise "Old" would be left standing under a different lender.
    QCOMPARE(Working("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 0);
    QCOMPARE(screen.PrevLoans()->Model()->DataRowCount(), 0);
}

void TstLender::chooserNoAndDelete()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::No);
    // No lender is saved yet, so the call gives its message and returns false.
    QVERIFY(!ChooseExistingLender({}));
    QCOMPARE(messages.Texts(), QStringList{"No Other Lender Information Exist in This System"});
    // Cleared so that the next checks see only the messages that follow.
    messages.Clear();
    QVERIFY(RunSql(GlobalDb(), "INSERT INTO Lender (Lend_Key, LEND_NAME) VALUES (2, 'Bare Bank')")
                .isEmpty());
    QVERIFY(
        RunSql(GlobalDb(), "INSERT INTO Lender_Prev_Loans VALUES (1, 2, 'Kept', 'B&I', 1, 1, NULL)")
            .isEmpty());
    ChosenLenderKey = 2;
    LoadNewLender();
    QCOMPARE(messages.Texts().last(), QStringLiteral("No Informtion Will Be Inserted"));
    // Answering No stops before anything is written. No lender screen was opened in this test, so
    // the table must still be empty.
    QCOMPARE(Working("SELECT COUNT(*) FROM Lender").toInt(), 0);
    messages.Clear();
    frmChooseLender chooser;
    QVERIFY(ShowActive(&chooser));
    chooser.Grid()->selectRow(0);
    QTest::keyClick(chooser.Grid(), Qt::Key_Delete);
    // Deleting from the chooser asks no question. The scripted answer is No, so a question would
    // have shown up here.
    QVERIFY(messages.Texts().isEmpty());
    QCOMPARE(Global("SELECT COUNT(*) FROM Lender").toInt(), 0);
    QCOMPARE(Global("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 1); // the saved loans stay
}

QTEST_MAIN(TstLender)
#include "tst_lender.moc"
