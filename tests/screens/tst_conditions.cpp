// The conditions screen: the office's boiler plate copied once per project on the first visit of
// an agency user (never for a Lender), "Save as Your Default", the sample window, the two saves.
#include "entry/appstate.h"
#include "entry/modalwindow.h"
#include "entry/textfilter.h"
#include "screens/agency/frmconditions.h"
#include "screentest.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

using namespace qv;
using namespace screentest;

namespace {

// The line break is CR LF, as the text is stored. QPlainTextEdit::toPlainText() returns a bare LF
// instead, so the tests that compare both forms convert between them.
const QString kBoilerPlate =
    QStringLiteral("1. Evidence of hazard insurance.\r\n2. Lender's appraisal of the real estate.");
// Compared in full with the message shown, so the two spaces before the blank line count as well.
const QString kDefaultText =
    QStringLiteral("Your default conditions were loaded and will be saved for this project. You "
                   "will need to modify the conditions "
                   "before using them in this project.  \n\nThis occurred because this is the "
                   "first time you visited this screen for "
                   "this project.");

// NULL and empty mean different things here: NULL is a project that has had no copy yet, while an
// empty text is one that was visited and must not be filled again. Tests therefore check isNull as
// well as the string.
QVariant Conditions()
{
    return Working("SELECT Conditions FROM AGCY_PROJ_SUMMARY");
}

// Deleting first leaves exactly one office row, even when a test calls this twice.
// Default_Conditions is what a first visit copies; CONDITION_LIST fills the sample window.
void SetBoilerPlate(const QString &text)
{
    QVERIFY(RunSql(GlobalDb(), "DELETE FROM AGCY_GLOBAL").isEmpty());
    QVERIFY(RunSql(GlobalDb(),
                   "INSERT INTO AGCY_GLOBAL (Default_Conditions, CONDITION_LIST) VALUES (?, ?)",
                   {text, QStringLiteral("A. Sample condition one.\r\nB. Sample condition two.")})
                .isEmpty());
}

} // namespace

class TstConditions : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before every test function and every data row. The user type lives in
    // shared application state, so this undoes the Lender set by lenderCopiesNothing.
    void init() { App().userType = kAgcyEmployee; }
    void copiedOncePerProject();
    void emptiedTextIsNotCopiedAgain();
    void lenderCopiesNothing();
    void saveAsYourDefault();
    void sampleWindow();
    void sampleListByKeyboard();
    void insertGoesToTheCaretOrTheEnd_data();
    void insertGoesToTheCaretOrTheEnd();
    void sampleWindowThroughModalSeam();
};

void TstConditions::copiedOncePerProject()
{
    qvtest::TempAppPath app;
    SetBoilerPlate(kBoilerPlate);
    qvtest::ScriptedMessages messages;
    {
        // The scope ends the first visit before the office text is changed and the second screen
        // is built.
        frmConditions screen;
        QVERIFY(ShowActive(&screen));
        QCOMPARE(messages.Texts(), QStringList{kDefaultText});
        QCOMPARE(messages.Titles(), QStringList{"Default Conditions"});
        QCOMPARE(Child<MemoEdit>(&screen, "txtConditions")->StoredText(), kBoilerPlate);
        QVERIFY(Child<QLabel>(&screen, "lblNotice")->isVisible());
        // The copy is already in the table while the screen is still open; it does not wait for
        // closing.
        QCOMPARE(Conditions().toString(), kBoilerPlate);
        // No other box is entered after this one, so it is closing the screen that has to store
        // the 90.
        TypeInto(Child<QLineEdit>(&screen, "mskNumDays"), "90");
        screen.close();
    }
    QCOMPARE(Working("SELECT NUM_DAYS FROM AGCY_PROJ_SUMMARY").toInt(), 90);
    messages.Clear();
    // A different office text makes a second copy visible: if the second visit copied again, the
    // box would show this text instead of the first one.
    SetBoilerPlate(QStringLiteral("A newer boiler plate"));
    frmConditions again;
    QVERIFY(ShowActive(&again));
    QVERIFY(messages.Texts().isEmpty());
    QVERIFY(!Child<QLabel>(&again, "lblNotice")->isVisible());
    QCOMPARE(Child<MemoEdit>(&again, "txtConditions")->StoredText(), kBoilerPlate);
}

// A user who deletes the copied text has made a choice, and the next visit must respect it. The
// emptied box is stored as an empty text, which is not NULL and so does not count as a first
// visit.
void TstConditions::emptiedTextIsNotCopiedAgain()
{
    qvtest::TempAppPath app;
    SetBoilerPlate(kBoilerPlate);
    qvtest::ScriptedMessages messages;
    {
        frmConditions screen;
        QVERIFY(ShowActive(&screen));
        auto *box = Child<MemoEdit>(&screen, "txtConditions");
        Enter(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        screen.close();
    }
    QVERIFY(!Conditions().isNull());
    QCOMPARE(Conditions().toString(), QString());
    messages.Clear();
    // Building the screen without showing it is enough, because the copy and its message come with
    // construction, as the end of lenderCopiesNothing shows.
    frmConditions again;
    QVERIFY(messages.Texts().isEmpty());
    QVERIFY(Child<MemoEdit>(&again, "txtConditions")->StoredText().isEmpty());
}

void TstConditions::lenderCopiesNothing()
{
    qvtest::TempAppPath app;
    SetBoilerPlate(kBoilerPlate);
    qvtest::ScriptedMessages messages;
    // Set before the screen is built, since construction is when the copy is made or skipped.
    App().userType = kLender;
    {
        frmConditions screen;
        QVERIFY(ShowActive(&screen));
        QVERIFY(Child<MemoEdit>(&screen, "txtConditions")->StoredText().isEmpty());
        screen.close();
    }
    QVERIFY(messages.Texts().isEmpty());
    // The column must still be NULL after the Lender's screen has closed. An empty text stored
    // here would make the later agency visit look like a second one.
    QVERIFY(Conditions().isNull());
    // The first later visit of an agency user copies it.
    App().userType = kAgcyEmployee;
    frmConditions agency;
    QCOMPARE(messages.Titles(), QStringList{"Default Conditions"});
    QCOMPARE(Conditions().toString(), kBoilerPlate);
}

void TstConditions::saveAsYourDefault()
{
    qvtest::TempAppPath app;
    // Without an office row the button has to create one, which is the case the row count below
    // checks.
    QVERIFY(RunSql(GlobalDb(), "DELETE FROM AGCY_GLOBAL").isEmpty());
    qvtest::ScriptedMessages messages;
    frmConditions screen;
    QVERIFY(ShowActive(&screen));
    // No office row: the project gets an empty text, still with the notice.
    QCOMPARE(messages.Titles(), QStringList{"Default Conditions"});
    // Clears the notice from the first visit, so the lists compared below hold only what the
    // button reports.
    messages.Clear();
    auto *box = Child<MemoEdit>(&screen, "txtConditions");
    Enter(box);
    Type(&screen, "Borrower's equity of 20%");
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdSaveDefault"), Qt::LeftButton);
    QCOMPARE(messages.Texts(), QStringList{"These Comments Have Been Saved as Your Default"});
    QCOMPARE(messages.Titles(), QStringList{"Saved"});
    // One row in each table: saving the default adds the absent office row and does not add a
    // second row for the project.
    QCOMPARE(Working("SELECT COUNT(*) FROM AGCY_PROJ_SUMMARY").toInt(), 1);
    QCOMPARE(Global("SELECT COUNT(*) FROM AGCY_GLOBAL").toInt(), 1);
    QCOMPARE(Global("SELECT Default_Conditions FROM AGCY_GLOBAL").toString(),
             QStringLiteral("Borrower's equity of 20%"));
}

void TstConditions::sampleWindow()
{
    qvtest::TempAppPath app;
    SetBoilerPlate(kBoilerPlate);
    qvtest::ScriptedMessages messages;
    frmConditions screen;
    QVERIFY(ShowActive(&screen));
    QString shown;
    QString title;
    // The click on cmdCopyList does not return until the window closes, so the checks are queued
    // beforehand and run inside the window's own event loop. If no window is up, the lambda
    // returns, title and shown stay empty, and the comparisons at the end fail.
    QTimer::singleShot(100, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        title = w->windowTitle();
        shown = Child<QPlainTextEdit>(w, "txtConditionList")->toPlainText();
        QVERIFY(Child<QPlainTextEdit>(w, "txtConditionList")->isReadOnly());
        // Closing the window is what lets the click below return.
        QTest::mouseClick(Child<QPushButton>(w, "cmdDone"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdCopyList"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Sample Conditions for Conditional Commitment"));
    QCOMPARE(shown, QStringLiteral("A. Sample condition one.\nB. Sample condition two."));
}

// The sample list has a caret the arrows move and Shift selects with; "Insert" puts the selection,
// or without one the line of the caret, at the cursor of the conditions box, each on a line of
// its own.
void TstConditions::sampleListByKeyboard()
{
    qvtest::TempAppPath app;
    SetBoilerPlate(kBoilerPlate);
    qvtest::ScriptedMessages messages;
    frmConditions screen;
    QVERIFY(ShowActive(&screen));
    auto *box = Child<QPlainTextEdit>(&screen, "txtConditions");
    Enter(box);
    // The caret is put on a new empty line after condition 2. The first insertion fills that line,
    // which is why the expected text has no blank line.
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    // A failed QVERIFY inside the lambda leaves only the lambda. The flag is set on its last line,
    // so checking it afterwards proves the whole sequence ran.
    bool ran = false;
    QTimer::singleShot(100, [&] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        auto *list = Child<QPlainTextEdit>(w, "txtConditionList");
        QVERIFY(list->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        list->setFocus();
        list->moveCursor(QTextCursor::Start);
        QTest::keyClick(list, Qt::Key_Down);
        // Block numbers start at 0, so 1 is the second line of the list, condition B.
        QCOMPARE(list->textCursor().blockNumber(), 1);
        QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(list->textCursor().selectedText(), QStringLiteral("B. Sample condition two."));
        QTest::mouseClick(Child<QPushButton>(w, "cmdInsert"), Qt::LeftButton);
        // Up without Shift drops the selection and moves the caret to condition A. The second
        // Insert therefore covers the other case, taking the whole line of the caret.
        QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(!list->textCursor().hasSelection());
        auto *insert = Child<QPushButton>(w, "cmdInsert");
        QCOMPARE(insert->text(), QStringLiteral("&Insert")); // Alt+I
        QTest::mouseClick(insert, Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(w, "cmdDone"), Qt::LeftButton);
        ran = true;
    });
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdCopyList"), Qt::LeftButton);
    QVERIFY(ran);
    // B comes before A because the conditions follow the order in which they were inserted, not
    // their order in the list.
    const QString expected = QStringLiteral(
        "1. Evidence of hazard insurance.\n2. Lender's appraisal of the real estate.\n"
        "B. Sample condition two.\nA. Sample condition one.");
    QCOMPARE(box->toPlainText(), expected);
    screen.SaveScreen();
    // replace() changes the string it is called on, so it works on a copy of the constant.
    QCOMPARE(Conditions().toString(),
             QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// "Insert" puts a condition at the caret the user placed in the conditions box (a click, Tab or a
// key), on a line of its own; while the box has no caret of the user's it goes to the end, never
// before condition 1. Further conditions follow the one inserted.
void TstConditions::insertGoesToTheCaretOrTheEnd_data()
{
    QTest::addColumn<QString>("how");  // how the caret was placed before "Insert"
    QTest::addColumn<int>("position"); // where the caret is put in the box's text
    QTest::addColumn<QString>("expected");
    const QString one = QStringLiteral("1. Evidence of hazard insurance.");
    const QString two = QStringLiteral("2. Lender's appraisal of the real estate.");
    const QString a = QStringLiteral("A. Sample condition one.");
    const QString b = QStringLiteral("B. Sample condition two.");
    const QString lf = QStringLiteral("\n");
    // This row and the next put the caret at 0, as the tab row does, but expect the end. What
    // differs is how the focus came: a caret the user did not place is ignored.
    QTest::newRow("no caret: the end") << "none" << 0 << one + lf + two + lf + a + lf + b;
    QTest::newRow("opened with the focus: the end")
        << "screen" << 0 << one + lf + two + lf + a + lf + b;
    // Condition 1 has 32 characters, at positions 0 to 31, and its line break is at 32. Position
    // 33, one.size() + 1, is thus the start of condition 2.
    QTest::newRow("clicked before condition 2")
        << "click" << int(one.size() + 1) << one + lf + a + lf + b + lf + two;
    QTest::newRow("tabbed in, at the start") << "tab" << 0 << a + lf + b + lf + one + lf + two;
    // Position 2 lies between "1." and the space after it. The line is split there, and the rest,
    // with its leading space, follows the inserted conditions on a line of its own.
    QTest::newRow("clicked inside condition 1")
        << "click" << 2
        << QStringLiteral("1.") + lf + a + lf + b + lf +
               QStringLiteral(" Evidence of hazard insurance.") + lf + two;
}

void TstConditions::insertGoesToTheCaretOrTheEnd()
{
    QFETCH(QString, how);
    QFETCH(int, position);
    QFETCH(QString, expected);
    qvtest::TempAppPath app;
    SetBoilerPlate(kBoilerPlate);
    qvtest::ScriptedMessages messages;
    frmConditions screen;
    QVERIFY(ShowActive(&screen));
    auto *box = Child<QPlainTextEdit>(&screen, "txtConditions");
    QTextCursor caret = box->textCursor();
    caret.setPosition(position);
    if (how == QLatin1String("screen")) {
        box->setFocus(Qt::OtherFocusReason); // as a screen focuses its first field
    } else if (how == QLatin1String("tab")) {
        box->setFocus(Qt::TabFocusReason);
    } else if (how == QLatin1String("click")) {
        // cursorRect() gives viewport coordinates, and the viewport is the widget that takes the
        // mouse in a QPlainTextEdit. The check after it confirms the click hit the intended
        // character, without which the expected text would mean nothing.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->cursorRect(caret).center());
        QCOMPARE(box->textCursor().position(), position);
    }
    // In the other cases the caret is set by code, after any focus change. For "none" the box is
    // never given the focus here, so its caret is not one the user placed.
    if (how != QLatin1String("click"))
        box->setTextCursor(caret);
    QCoreApplication::processEvents();
    // The sample window takes the focus; "Insert" twice, with the caret on each condition.
    const ModalRunner previous = SetModalRunner([](QDialog &window) {
        auto *list = Child<QPlainTextEdit>(&window, "txtConditionList");
        for (int line : {0, 1}) {
            // A cursor built from a block stands at its start with no selection, so Insert takes
            // the whole line: A on the first pass, B on the second.
            QTextCursor c(list->document()->findBlockByNumber(line));
            list->setTextCursor(c);
            QTest::mouseClick(Child<QPushButton>(&window, "cmdInsert"), Qt::LeftButton);
        }
        QVERIFY(Child<QLabel>(&window, "lblInstruction")
                    ->text()
                    .contains(QStringLiteral("Or click \"Insert\"")));
    });
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdCopyList"), Qt::LeftButton);
    // The runner outlives the test function unless it is put back, and would then handle the modal
    // windows of whichever test comes next.
    SetModalRunner(previous);
    QCOMPARE(box->toPlainText(), expected);
    screen.SaveScreen();
    QCOMPARE(Conditions().toString(),
             QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// main() needs only the class declaration above, so a slot defined further down still runs with
// the others.
QTEST_MAIN(TstConditions)
// The sample window is one of the screen's modal windows: it opens through the modal seam, where
// a runner reads and closes it (no timer racing the window).
void TstConditions::sampleWindowThroughModalSeam()
{
    qvtest::TempAppPath app;
    SetBoilerPlate(kBoilerPlate);
    qvtest::ScriptedMessages messages;
    frmConditions screen;
    QVERIFY(ShowActive(&screen));
    QStringList opened;
    // The runner stands in for the user: it notes the name of the window and rejects it, so the
    // click below returns without a timer.
    const ModalRunner previous = SetModalRunner([&opened](QDialog &window) {
        opened << window.objectName();
        window.reject();
    });
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdCopyList"), Qt::LeftButton);
    SetModalRunner(previous);
    // Comparing the whole list proves that exactly one window came through the runner.
    QCOMPARE(opened, QStringList{QStringLiteral("frmSampleConditions")});
}

#include "tst_conditions.moc"
