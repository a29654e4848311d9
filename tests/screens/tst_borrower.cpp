// The Borrower screen typed into: the Borrower row it writes, the choice codes, the ID masks, the
// saved-borrower list and its chooser.
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "screens/registration.h"
#include "screens/applicant/frmborrower.h"
#include "office/savedlists.h"
#include "screentest.h"
#include "project/choicedefaults.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace qv;
using namespace screentest;

namespace {

// The column name is pasted into the SQL, so pass a literal name. This reads the project's working
// database; Global() in the tests reads the saved list, whose table is also named Borrower.
QVariant Borrower(const QString &column)
{
    return Working("SELECT " + column + " FROM Borrower");
}

// Adds an entry to the saved list in the global database. Apart from key, name and state code the
// values are fixed, and tests count on them: chooserYes() looks for M, T, 169 and 123456789, and
// chooserFindsOrdersAndMerges() for Salina.
void SaveGlobalBorrower(int key, const QString &name, const QString &stateCode)
{
    QVERIFY(
        RunSql(GlobalDb(),
               "INSERT INTO Borrower (BORR_KEY, BORR_NAME, BORR_ADDRESS, BORR_CITY, BORR_STATE, "
               "BORR_ID_TYPE, "
               "MARITAL_STATUS, VETERAN_YN, STATE_CODE, COUNTY_CODE, BORR_DUNS_NO) "
               "VALUES (?, ?, '1 Main St', 'Salina', 'KS', 'T', 'M', 'Y', ?, '169', '123456789')",
               {key, name, stateCode})
            .isEmpty());
}

} // namespace

// Two tables named Borrower take part: the project's own row in the working database and the saved
// list in the global one. Closing the screen writes the first and, when a name is given, the
// second; the chooser copies from the list back into the project. Each test starts with its own
// TempAppPath, so no row carries over.
class TstBorrower : public QObject {
    Q_OBJECT
private slots:
    void newProjectDefaults();
    void typingWritesTheRow();
    void idMasks_data();
    void idMasks();
    void hiddenChoices();
    void bankruptcyClickSaves();
    void savedListOnClose();
    void emptyNameLeavesListAlone();
    void chooserYes();
    void chooserNo();
    void chooserDeletes();
    void chooserFindsOrdersAndMerges();
    void emptyListMessage();
    void openExistingCommand();
    void closedAsChildWindow();
};

// The stored defaults preselect Social Security as the ID type, while the eight buttons listed
// below stay unchecked. Opening and closing the untouched screen must leave one row with the same
// answers.
void TstBorrower::newProjectDefaults()
{
    qvtest::TempAppPath app;
    // What File ▸ New stores, as a new project starts.
    QCOMPARE(StoreNewProjectChoiceDefaults(), QString());
    {
        frmBorrower screen;
        QVERIFY(ShowActive(&screen));
        QVERIFY(Child<QRadioButton>(&screen, "optNumSocialSecurity")->isChecked());
        for (const char *name : {"optMSMarried", "optMSSeparated", "optMSUnmarried", "optMSNA",
                                 "optVeteranYes", "optVeteranNo", "optBKYes", "optBKNo"})
            QVERIFY2(!Child<QRadioButton>(&screen, name)->isChecked(), name);
        QVERIFY(Child<QLineEdit>(&screen, "txtName")->text().isEmpty());
        screen.close();
    }
    QCOMPARE(Working("SELECT COUNT(*) FROM Borrower").toInt(), 1);
    QCOMPARE(Borrower("BORR_ID_TYPE").toString(), QStringLiteral("S"));
    // toString() gives empty text for NULL too, so an unanswered choice may be stored either way.
    QCOMPARE(Borrower("MARITAL_STATUS").toString(), QString());
    QCOMPARE(Borrower("VETERAN_YN").toString(), QString());
    QCOMPARE(Borrower("BANKRUPT_YN").toString(), QString());
}

// A field is written when the focus leaves it, and the row is read between edits to show this. The
// apostrophe in the name must come through the SQL unchanged.
void TstBorrower::typingWritesTheRow()
{
    qvtest::TempAppPath app;
    frmBorrower screen;
    QVERIFY(ShowActive(&screen));
    auto *name = Child<QLineEdit>(&screen, "txtName");
    auto *state = Child<QLineEdit>(&screen, "txtState");
    auto *phone = Child<QLineEdit>(&screen, "mskPhone");
    TypeInto(name, "O'Neil Farms");
    // The field has the focus colours while it is edited.
    QCOMPARE(name->palette().color(QPalette::Base), QColor(255, 0, 0));
    LeaveTo(state);
    QCOMPARE(Borrower("BORR_NAME").toString(), QStringLiteral("O'Neil Farms"));
    QVERIFY(name->palette().color(QPalette::Base) != QColor(255, 0, 0));
    // LeaveTo() has already put the focus in this field, so the text is typed without entering it
    // again. The lower-case letters must have become KS, in the field and in the row, once it is
    // left.
    Type(state, "ks");
    LeaveTo(phone);
    QCOMPARE(state->text(), QStringLiteral("KS"));
    QCOMPARE(Borrower("BORR_STATE").toString(), QStringLiteral("KS"));
    Type(phone, "(785) 555-0100");
    // Entering the contact name takes the focus from the phone field, and that stores the phone
    // number checked next.
    TypeInto(Child<QLineEdit>(&screen, "txtContactName"), "Ann Lee");
    QCOMPARE(Borrower("BORR_PHONE").toString(), QStringLiteral("(785) 555-0100"));
    // A field still being edited when the screen closes is written too.
    TypeInto(Child<QLineEdit>(&screen, "txtCity"), "Salina");
    screen.close();
    QCOMPARE(Borrower("BORR_CITY").toString(), QStringLiteral("Salina"));
    QCOMPARE(Borrower("BORR_CONTACT_NAME").toString(), QStringLiteral("Ann Lee"));
}

// Both rows type the same nine digits; the mask decides where the dashes fall, 12-3456789 or
// 123-45-6789.
void TstBorrower::idMasks_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::newRow("tax id") << "optNumTaxIDNumber"
                            << "00-0000000;_"
                            << "12-3456789";
    QTest::newRow("social security") << "optNumSocialSecurity"
                                     << "000-00-0000;_"
                                     << "123-45-6789";
}

// The mask depends on the ID type, so the type is chosen before the field is entered. The mask is
// in place while the field has the focus and is removed on leaving, with the dashes kept as part
// of the text.
void TstBorrower::idMasks()
{
    QFETCH(QString, choice);
    QFETCH(QString, mask);
    QFETCH(QString, stored);
    qvtest::TempAppPath app;
    frmBorrower screen;
    QVERIFY(ShowActive(&screen));
    QTest::mouseClick(Child<QRadioButton>(&screen, choice.toLatin1().constData()), Qt::LeftButton);
    auto *id = Child<QLineEdit>(&screen, "mskTaxId");
    Enter(id);
    QCOMPARE(id->inputMask(), mask);
    Type(id, "123456789");
    LeaveTo(Child<QLineEdit>(&screen, "txtName"));
    QVERIFY(id->inputMask().isEmpty());
    QCOMPARE(id->text(), stored);
    QCOMPARE(Borrower("BORR_TAX_ID").toString(), stored);
    QCOMPARE(Borrower("BORR_ID_TYPE").toString(),
             choice.contains("Tax") ? QStringLiteral("T") : QStringLiteral("S"));
}

// optVeteranNA is not visible, yet the veteran code A is kept and saved back. The marital code X
// matches no choice, so it reads as empty and the save replaces it with nothing.
void TstBorrower::hiddenChoices()
{
    qvtest::TempAppPath app;
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Borrower (BORR_NAME, VETERAN_YN, MARITAL_STATUS, "
                                "BANKRUPT_YN, BORR_ID_TYPE) "
                                "VALUES ('Smith', 'A', 'X', 'N', 'T')")
                .isEmpty());
    frmBorrower screen;
    QVERIFY(ShowActive(&screen));
    QCOMPARE(screen.Veteran()->Code(), QStringLiteral("A"));
    QVERIFY(!Child<QRadioButton>(&screen, "optVeteranNA")->isVisible());
    QCOMPARE(screen.MaritalStatus()->Code(), QString());
    QVERIFY(Child<QRadioButton>(&screen, "optBKNo")->isChecked());
    QVERIFY(Child<QRadioButton>(&screen, "optNumTaxIDNumber")->isChecked());
    screen.SaveBorrowerScreen();
    QCOMPARE(Borrower("VETERAN_YN").toString(), QStringLiteral("A"));
    QCOMPARE(Borrower("MARITAL_STATUS").toString(), QString());
    QCOMPARE(Borrower("BANKRUPT_YN").toString(), QStringLiteral("N"));
}

// Both checks run while the screen is still open and no save is called, so the clicks alone must
// store the codes.
void TstBorrower::bankruptcyClickSaves()
{
    qvtest::TempAppPath app;
    frmBorrower screen;
    QVERIFY(ShowActive(&screen));
    QTest::mouseClick(Child<QRadioButton>(&screen, "optMSMarried"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(&screen, "optBKYes"), Qt::LeftButton);
    QCOMPARE(Borrower("BANKRUPT_YN").toString(), QStringLiteral("Y"));
    QCOMPARE(Borrower("MARITAL_STATUS").toString(), QStringLiteral("M"));
}

// Closing the screen twice under the same name must update the saved entry, not add a second: one
// row remains, with the city of the second round.
void TstBorrower::savedListOnClose()
{
    qvtest::TempAppPath app;
    // What File ▸ New stores, as a new project starts.
    QCOMPARE(StoreNewProjectChoiceDefaults(), QString());
    for (const char *city : {"Salina", "Abilene"}) {
        frmBorrower screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "txtName"), "O'Neil Farms");
        TypeInto(Child<QLineEdit>(&screen, "txtCity"), city);
        screen.close();
    }
    QCOMPARE(Global("SELECT COUNT(*) FROM Borrower").toInt(), 1);
    QCOMPARE(Global("SELECT BORR_CITY FROM Borrower").toString(), QStringLiteral("Abilene"));
    QCOMPARE(Global("SELECT BORR_NAME FROM Borrower").toString(), QStringLiteral("O'Neil Farms"));
    QCOMPARE(Global("SELECT BORR_ID_TYPE FROM Borrower").toString(), QStringLiteral("S"));
}

// Entries in the saved list are matched by name, so a city alone must not create one.
void TstBorrower::emptyNameLeavesListAlone()
{
    qvtest::TempAppPath app;
    {
        frmBorrower screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "txtCity"), "Salina");
        screen.close();
    }
    QCOMPARE(Global("SELECT COUNT(*) FROM Borrower").toInt(), 0);
}

// With Yes as the answer to the question, selecting an entry copies it over the project's Borrower
// row and refreshes the open screen from it.
void TstBorrower::chooserYes()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    SaveGlobalBorrower(7, "Prairie Mills", "20");
    frmBorrower screen;
    QVERIFY(ShowActive(&screen));
    // The callback takes the place of opening the chooser: it records the screen index it is
    // handed, which must be 32. The start value -1 tells a missed call apart.
    int shown = -1;
    QVERIFY(ChooseExistingBorrower([&shown](int index) { shown = index; }));
    QCOMPARE(shown, 32);
    frmChooseBorrower chooser(&screen);
    chooser.show();
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Choose Existing Borrower"));
    QCOMPARE(chooser.Grid()->Model()->DataRowCount(), 1);
    // Column 1 holds the name; making its cell current picks the entry that cmdSelect acts on.
    chooser.Grid()->setCurrentIndex(chooser.Grid()->model()->index(0, 1));
    Child<QPushButton>(&chooser, "cmdSelect")->click();
    // The global holds the entry's BORR_KEY, not its row in the grid, which is 0.
    QCOMPARE(ChosenBorrowerKey, 7);
    QCOMPARE(messages.Texts(), QStringList{"You Have Selected Prairie Mills to Insert Into This "
                                           "Record.  Do You Wish to Continue"});
    QCOMPARE(messages.Titles(), QStringList{"Borrower Selection"});
    // Every column is copied, the project summary's codes included; the screen shows the copy.
    QCOMPARE(Borrower("BORR_NAME").toString(), QStringLiteral("Prairie Mills"));
    QCOMPARE(Borrower("STATE_CODE").toString(), QStringLiteral("20"));
    QCOMPARE(Borrower("COUNTY_CODE").toString(), QStringLiteral("169"));
    QCOMPARE(Borrower("BORR_DUNS_NO").toString(), QStringLiteral("123456789"));
    QCOMPARE(Child<QLineEdit>(&screen, "txtName")->text(), QStringLiteral("Prairie Mills"));
    QCOMPARE(screen.MaritalStatus()->Code(), QStringLiteral("M"));
    QCOMPARE(screen.IdType()->Code(), QStringLiteral("T"));
}

// Answering No must leave the project row alone and say so; after Cancel, ChosenBorrowerKey must
// be -1.
void TstBorrower::chooserNo()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::No);
    SaveGlobalBorrower(3, "Prairie Mills", "20");
    frmBorrower screen;
    QVERIFY(ShowActive(&screen));
    TypeInto(Child<QLineEdit>(&screen, "txtName"), "Mine");
    // Ends the edit, so that the typed name is stored before the chooser opens.
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    frmChooseBorrower chooser(&screen);
    chooser.show();
    chooser.Grid()->setCurrentIndex(chooser.Grid()->model()->index(0, 1));
    Child<QPushButton>(&chooser, "cmdSelect")->click();
    QCOMPARE(messages.Texts().last(), QStringLiteral("No Information Will Be Inserted"));
    QCOMPARE(Borrower("BORR_NAME").toString(), QStringLiteral("Mine"));
    // Cancel asks nothing and changes nothing.
    messages.Clear();
    frmChooseBorrower again(&screen);
    again.show();
    Child<QPushButton>(&again, "cmdCancel")->click();
    QCOMPARE(ChosenBorrowerKey, -1);
    QVERIFY(messages.Texts().isEmpty());
}

// Pressing Delete on a selected row removes the entry from the global table and from the grid at
// once; Second is left in both.
void TstBorrower::chooserDeletes()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    SaveGlobalBorrower(1, "First", "20");
    SaveGlobalBorrower(2, "Second", "20");
    frmChooseBorrower chooser;
    QVERIFY(ShowActive(&chooser));
    chooser.Grid()->selectRow(0);
    QTest::keyClick(chooser.Grid(), Qt::Key_Delete);
    QVERIFY(messages.Texts().isEmpty()); // no question
    QCOMPARE(Global("SELECT COUNT(*) FROM Borrower").toInt(), 1);
    QCOMPARE(Global("SELECT BORR_NAME FROM Borrower").toString(), QStringLiteral("Second"));
    QCOMPARE(chooser.Grid()->Model()->DataRowCount(), 1);
}

// The find box keeps the entries holding its text (letter case aside), a column's caption orders
// them, and two selected entries merge into the one clicked last, which takes the other's empty
// fields; a deleted entry stays gone when the find box changes.
void TstBorrower::chooserFindsOrdersAndMerges()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    SaveGlobalBorrower(1, "Prairie Mills", "20");
    SaveGlobalBorrower(2, "Birch Bakery", "20");
    SaveGlobalBorrower(3, "prairie Feed", "20");
    // Entry 3 gets a phone number, which entry 1 lacks, and a blank city, so the merge below has
    // one field to fill and one to leave.
    QVERIFY(RunSql(GlobalDb(), "UPDATE Borrower SET BORR_CITY = ' ', BORR_PHONE = '785-555-0101' "
                               "WHERE BORR_KEY = 3")
                .isEmpty());
    frmChooseBorrower chooser;
    QVERIFY(ShowActive(&chooser));
    GridView *grid = chooser.Grid();
    auto *find = Child<QLineEdit>(&chooser, "txtFind");
    find->setText(QStringLiteral("PRAIRIE"));
    QCOMPARE(grid->Model()->DataRowCount(), 2);
    // Ordering ignores letter case: by character code the capital P of Prairie Mills would come
    // before the small p of prairie Feed.
    grid->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(grid->Model()->Text(0, 1), QStringLiteral("prairie Feed"));
    QCOMPARE(grid->Model()->Text(1, 1), QStringLiteral("Prairie Mills"));
    // Clearing the find text brings back the third entry and keeps the order by name: Birch Bakery
    // comes first although it was stored second.
    find->clear();
    QCOMPARE(grid->Model()->DataRowCount(), 3);
    QCOMPARE(grid->Model()->Text(0, 1), QStringLiteral("Birch Bakery"));

    // Prairie Mills (row 2) kept, prairie Feed (row 1) merged into it.
    grid->selectionModel()->clearSelection();
    grid->selectRow(1);
    // Select without Clear adds row 2 to the selection and makes it current. Both rows stay
    // selected, and the current one is the entry that is kept.
    grid->selectionModel()->setCurrentIndex(
        grid->model()->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Child<QPushButton>(&chooser, "cmdMerge")->click();
    QCOMPARE(messages.Titles(), QStringList{"Merge Saved Entries"});
    QCOMPARE(Global("SELECT COUNT(*) FROM Borrower").toInt(), 2);
    // Entry 1 had no phone and takes the one of entry 3; its own city, Salina, stays.
    QCOMPARE(Global("SELECT BORR_PHONE FROM Borrower WHERE BORR_KEY = 1").toString(),
             QStringLiteral("785-555-0101"));
    QCOMPARE(Global("SELECT BORR_CITY FROM Borrower WHERE BORR_KEY = 1").toString(),
             QStringLiteral("Salina"));
    QCOMPARE(grid->Model()->DataRowCount(), 2);

    grid->selectRow(0);
    QTest::keyClick(grid, Qt::Key_Delete);
    // Birch Bakery, deleted just above as row 0, contains an "a" as well, so it would be listed
    // again here if the find box still worked from the entries read before the deletion.
    find->setText(QStringLiteral("a"));
    QCOMPARE(grid->Model()->DataRowCount(), 1);
    QCOMPARE(grid->Model()->Text(0, 1), QStringLiteral("Prairie Mills"));
}

// With an empty saved list the function returns false after a message, and the callback is not
// run.
void TstBorrower::emptyListMessage()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    bool shown = false;
    QVERIFY(!ChooseExistingBorrower([&shown](int) { shown = true; }));
    QVERIFY(!shown);
    QCOMPARE(messages.Texts(), QStringList{"No Other Borrower Information Exist in This System"});
}

void TstBorrower::openExistingCommand()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    RegisterBorrowerScreens();
    SaveGlobalBorrower(12, "Prairie Mills", "20");
    frmBorrower screen;
    QVERIFY(ShowActive(&screen));
    bool seen = false;
    // The slot does not return until the chooser closes, so the clicks are queued beforehand: the
    // zero timer fires inside the chooser's own event loop.
    QTimer::singleShot(0, [&seen] {
        auto *chooser = qobject_cast<frmChooseBorrower *>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        seen = true;
        // The current row is selected when the list opens.
        QVERIFY(chooser->Grid()->selectionModel()->isRowSelected(0, {}));
        chooser->Grid()->setCurrentIndex(chooser->Grid()->model()->index(0, 1));
        Child<QPushButton>(chooser, "cmdSelect")->click();
    });
    // The command router calls the screen's slot.
    QVERIFY(QMetaObject::invokeMethod(&screen, "openExisting", Qt::DirectConnection));
    // The flag is set once the chooser has been found, so this fails if the slot returned without
    // opening one.
    QVERIFY(seen);
    QCOMPARE(Child<QLineEdit>(&screen, "txtName")->text(), QStringLiteral("Prairie Mills"));
}

void TstBorrower::closedAsChildWindow()
{
    // As the dispatcher shows and unloads it: a child window of the main window's area.
    qvtest::TempAppPath app;
    QMdiArea area;
    area.resize(900, 700);
    // Made with new because the sub-window takes ownership; a screen on the stack would be deleted
    // a second time.
    auto *screen = new frmBorrower;
    QMdiSubWindow *window = area.addSubWindow(screen);
    // Closing the sub-window then destroys it together with the screen inside it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(ShowActive(&area));
    window->showMaximized();
    auto *name = Child<QLineEdit>(screen, "txtName");
    Enter(name);
    Type(name, "Child Window Farms");
    window->close();
    // close() merely posts the deletion, and no event loop runs here to carry it out. Sending it
    // now destroys the screen before the checks, so screen, name and window must not be used from
    // here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Borrower("BORR_NAME").toString(), QStringLiteral("Child Window Farms"));
    // The saved list must be filled on this path too, where the sub-window is closed and not the
    // screen itself.
    QCOMPARE(Global("SELECT BORR_NAME FROM Borrower").toString(),
             QStringLiteral("Child Window Farms"));
}

QTEST_MAIN(TstBorrower)
#include "tst_borrower.moc"
