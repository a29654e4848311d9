// The dispatcher and the router: the history worked example, "Section Not Needed" taking a
// history entry, the market-section rule at the loan-amount boundary, the Lender lock and the
// "Internal Use" notice, the user-type key, the enabling rules, Cut/Copy/Paste and Open Existing.
#include "app/frmabout.h"
#include "app/frmmdi.h"
#include "app/helpwindow.h"
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "entry/mnemonics.h"
#include "shelltest.h"
#include "db/moddb.h"
#include "db/settings.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;
using shelltest::TestScreen;

namespace {

// Title of the refusal message. Tests compare it against the full list of captured titles, so an
// extra message would fail them as well as a missing one.
const QString kNotNeeded = QStringLiteral("Section Not Needed");

// Reads the toolbar button. The menu entry is a separate object with its own enabled state, which
// is why MenuBackOn() checks it separately.
bool BackOn(Shell &s)
{
    return s.MainWindow()->Button(QStringLiteral("BACK"))->isEnabled();
}
bool ForwardOn(Shell &s)
{
    return s.MainWindow()->Button(QStringLiteral("FORWARD"))->isEnabled();
}
bool MenuBackOn(Shell &s)
{
    return s.MainWindow()->Item(QStringLiteral("mnuBack"))->isEnabled();
}
bool MenuForwardOn(Shell &s)
{
    return s.MainWindow()->Item(QStringLiteral("mnuForward"))->isEnabled();
}

// Gives the index of the test screen in front, or -1. The cast yields null both when no screen is
// active and when the active one is not a TestScreen, so -1 also stands for being back at the main
// menu.
int ShownIndex(Shell &s)
{
    auto *screen = qobject_cast<TestScreen *>(s.ActiveScreen());
    return screen ? screen->Index() : -1;
}

void SetProject(const QVariant &amount, const QVariant &employees)
{
    // Emptying the table first leaves exactly one row, so a row left from an earlier call cannot
    // decide the outcome.
    RunSql(WorkingDb(), QStringLiteral("DELETE FROM Project"));
    RunSql(WorkingDb(),
           QStringLiteral("INSERT INTO Project (PROJ_LOAN_AMT, Num_Employees) VALUES (?, ?)"),
           {amount, employees});
}

} // namespace

// Each test function gets a shell and an application folder of its own from init(), so the tests
// do not depend on the order they run in. The QtTest macros return from the function on the first
// failure, so later steps may rely on the earlier checks having held.
class TstShellNavigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shelltest::RegisterTestScreens(); }

    // The order matters: the temporary folder must exist before its path goes to ResetState(), and
    // the global state is set before the Shell is built on top of it.
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        // A failure here returns from init() before a Shell is created.
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        shelltest::ResetState(app_->Path());
        App().currentProjectPath = QStringLiteral("New");
        App().doNotShowNoProjectOpenMsg = true;
        shell_ = std::make_unique<Shell>();
        shell_->ShowMainWindow();
    }

    // Takes things down in the reverse order of init(), so the folder outlives the shell that was
    // working with it.
    void cleanup()
    {
        shell_.reset();
        app_.reset();
        // Catches leaked screens: once the shell is gone, no TestScreen may still be counted as
        // alive.
        QCOMPARE(TestScreen::alive, 0);
    }

    // Walks through screens 0 and 5. The history becomes [0, 5], and Position() moves between 0
    // and 1 as Back and Forward are used, while the enabled state of both commands is checked at
    // each stop.
    void historyWorkedExample()
    {
        Shell &s = *shell_;
        ScriptedMessages messages;
        QVERIFY(!BackOn(s) && !ForwardOn(s));
        s.MainMenu()->Button(0)->click(); // Lender
        QCOMPARE(ShownIndex(s), 0);
        // The first screen sits at position 0 with nothing on either side of it, so neither
        // direction is offered.
        QVERIFY(!BackOn(s) && !ForwardOn(s));
        s.MainWindow()
            ->Item(QStringLiteral("mnuBorrowers0"))
            ->trigger(); // Borrower from the Navigate menu
        QCOMPARE(ShownIndex(s), 5);
        QCOMPARE(s.History().Position(), 1);
        // BackAt() gives the position that Back would move to from the given one: there is none
        // before 0, hence -1, and position 1 leads to 0.
        QCOMPARE(s.History().BackAt(0), -1);
        QCOMPARE(s.History().BackAt(1), 0);
        QVERIFY(BackOn(s) && MenuBackOn(s) && !ForwardOn(s));
        // Waits with the event loop running, because the replaced screen need not be gone the
        // moment the new one is shown.
        QTRY_COMPARE(TestScreen::alive, 1); // the Lender screen was unloaded

        s.RunCommand(QStringLiteral("BACK"));
        QCOMPARE(ShownIndex(s), 0);
        QCOMPARE(s.History().Position(), 0);
        QVERIFY(!BackOn(s) && ForwardOn(s) && MenuForwardOn(s));

        s.RunCommand(QStringLiteral("FORWARD"));
        QCOMPARE(ShownIndex(s), 5);
        QCOMPARE(s.History().Position(), 1);
        QVERIFY(BackOn(s) && !ForwardOn(s));

        // From the main menu with position 1, Back goes to Lender ...
        s.RunCommand(QStringLiteral("MAIN_MENU"));
        QVERIFY(!s.ActiveScreen());
        // Going to the main menu leaves the history position alone. It is still 1, so the next
        // Back steps to position 0, which is Lender.
        QVERIFY(BackOn(s));
        QVERIFY(!s.MainWindow()->Button(QStringLiteral("MAIN_MENU"))->isEnabled());
        s.RunCommand(QStringLiteral("BACK"));
        QCOMPARE(ShownIndex(s), 0);
        // ... and with position 0 it shows the current screen again.
        s.RunCommand(QStringLiteral("MAIN_MENU"));
        // Position 0 disables Back while a screen is in front, but from the main menu it must stay
        // enabled, since it then returns to the current entry instead of an earlier one.
        QVERIFY(BackOn(s));
        s.RunCommand(QStringLiteral("BACK"));
        QCOMPARE(ShownIndex(s), 0);
        QCOMPARE(s.History().Position(), 0);
        QVERIFY(messages.Seen().isEmpty());
    }

    // Checks the same return path with only one history entry, and that the toolbar button and the
    // menu item for the main menu switch together.
    void firstScreenThenMainMenu()
    {
        Shell &s = *shell_;
        s.ShowScreen(7);
        QVERIFY(!BackOn(s) && !ForwardOn(s));
        QVERIFY(s.MainWindow()->Button(QStringLiteral("MAIN_MENU"))->isEnabled());
        QVERIFY(s.MainWindow()->Item(QStringLiteral("mnuMainMenu"))->isEnabled());
        s.MainWindow()->Item(QStringLiteral("mnuMainMenu"))->trigger(); // Home
        QVERIFY(BackOn(s));
        QVERIFY(!s.MainWindow()->Item(QStringLiteral("mnuMainMenu"))->isEnabled());
        s.RunCommand(QStringLiteral("BACK"));
        QCOMPARE(ShownIndex(s), 7);
    }

    // A refused section is recorded in the history although no screen opens. After 0, 10 and 3 the
    // entries are [0, 10, 3], so Back from 3 lands on 10 and a second Back is needed to reach 0.
    void sectionNotNeededTakesAHistoryEntry()
    {
        Shell &s = *shell_;
        ScriptedMessages messages;
        s.ShowScreen(0);
        s.ShowScreen(10); // no Project row: not needed
        QCOMPARE(messages.Titles(), QStringList{kNotNeeded});
        QCOMPARE(
            messages.Texts().first(),
            QStringLiteral(
                "You only need to complete this section if the following two conditions are true. "
                "\n\n1) Loan amount is more than $1 million dollars\n2) Increase Direct Employment "
                "at project completion by 50 or more\n\nTo enter this information choose 'General "
                "Project Info' button"));
        QCOMPARE(s.History().Position(), 1);
        // The history and the display differ on purpose here: the current entry is 10 while screen
        // 0 remains in front.
        QCOMPARE(s.History().Current(), 10);
        QCOMPARE(ShownIndex(s), 0); // nothing else happened
        s.ShowScreen(3);
        QCOMPARE(s.History().Position(), 2);
        // Back onto the refused section shows the refusal again.
        messages.Clear();
        s.RunCommand(QStringLiteral("BACK"));
        QCOMPARE(messages.Titles(), QStringList{kNotNeeded});
        QCOMPARE(s.History().Position(), 1);
        s.RunCommand(QStringLiteral("BACK"));
        QCOMPARE(ShownIndex(s), 0);
        messages.Clear();
        // Forward from position 0 reaches the refused entry again, so the rule is evaluated on
        // each visit and not just on the first.
        s.RunCommand(QStringLiteral("FORWARD"));
        QCOMPARE(messages.Titles(), QStringList{kNotNeeded});
    }

    // Each row varies one side of the rule. The limit is strict: exactly 1000000 is refused and
    // 1000000.01 is accepted. In the employees column 1 means "50 or More" and 0 "Less Than 50",
    // so 3000000 with 0 is still refused.
    void marketSections_data()
    {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("employees");
        QTest::addColumn<bool>("opens");
        QTest::newRow("1000000 with 50 or More") << QVariant(1000000) << QVariant(1) << false;
        QTest::newRow("1000000.01 with 50 or More") << QVariant(1000000.01) << QVariant(1) << true;
        QTest::newRow("3000000 with Less Than 50") << QVariant(3000000) << QVariant(0) << false;
    }
    void marketSections()
    {
        QFETCH(QVariant, amount);
        QFETCH(QVariant, employees);
        QFETCH(bool, opens);
        // The row has to be stored before any button is clicked, because the decision depends on
        // what the project table holds.
        SetProject(amount, employees);
        for (int index : {10, 11, 12}) {
            // Declared inside the loop so that each section starts with an empty record. Otherwise
            // the second refusal would be compared against two titles.
            ScriptedMessages messages;
            // Starting from the main menu makes a refusal visible as -1. Without this step, the
            // screen opened in the previous pass would still be in front.
            shell_->RunCommand(QStringLiteral("MAIN_MENU"));
            shell_->MainMenu()->Button(index)->click();
            QCOMPARE(ShownIndex(*shell_), opens ? index : -1);
            QCOMPARE(messages.Titles(), opens ? QStringList() : QStringList{kNotNeeded});
        }
    }

    // The lock depends on how the screen is reached, not only on the user type: a Lender gets it
    // read-only through button 16 or the Navigate menu, and editable through button 1.
    void lenderLockAndInternalUse()
    {
        Shell &s = *shell_;
        App().userType = kLender;
        ScriptedMessages messages;
        s.MainMenu()->Button(16)->click(); // Funding / Source Of Funding
        QWidget *screen = s.ActiveScreen();
        QVERIFY(screen);
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Internal Use")});
        QCOMPARE(messages.Texts().first(),
                 QStringLiteral("The data on this screen is to be entered by a AGCY Loan Officer, "
                                "you will be able to "
                                "view the screen but will not be able to enter anything."));
        // Inputs and command buttons are disabled and the input gets a grey base colour, while
        // labels stay enabled so the screen remains readable.
        auto *text = screen->findChild<QLineEdit *>(QStringLiteral("txtInput_0"));
        QVERIFY(!text->isEnabled());
        QCOMPARE(text->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("cmdGo"))->isEnabled());
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("lblName"))->isEnabled());

        // "Proposed Funding" opens the same screen editable, without the notice.
        messages.Clear();
        s.RunCommand(QStringLiteral("MAIN_MENU"));
        s.MainMenu()->Button(1)->click();
        QVERIFY(
            s.ActiveScreen()->findChild<QLineEdit *>(QStringLiteral("txtInput_0"))->isEnabled());
        QVERIFY(messages.Seen().isEmpty());

        // From the Navigate menu: the same lock.
        s.MainWindow()->Item(QStringLiteral("mnuAGCY0"))->trigger();
        QVERIFY(
            !s.ActiveScreen()->findChild<QLineEdit *>(QStringLiteral("txtInput_0"))->isEnabled());
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Internal Use")});
    }

    // Calls StyleScreen() directly with the lock on. The kind of a control is taken from the first
    // three letters of its object name; an unknown one such as "fra" is reported and left enabled,
    // and the remaining controls are still locked.
    void unknownControlOnALockedScreen()
    {
        App().userType = kLender;
        // The screen lives on the stack and owns its child widgets through Qt parenting, so
        // nothing has to be deleted by hand.
        QWidget screen;
        screen.setWindowTitle(QStringLiteral("Agency"));
        auto *frame = new QWidget(&screen);
        frame->setObjectName(QStringLiteral("fraNotes"));
        auto *mask = new QLineEdit(&screen);
        mask->setObjectName(QStringLiteral("mskDate"));
        ScriptedMessages messages;
        shell_->StyleScreen(&screen, true);
        QCOMPARE(messages.Texts(),
                 QStringList{QStringLiteral("Control Not Known : fraNotes  - FRA")});
        QCOMPARE(messages.Titles(), QStringList{QString()});
        QVERIFY(frame->isEnabled());
        QVERIFY(!mask->isEnabled());
    }

    // The chosen colour goes to the Window role of the screen and its frames, but to the Button
    // role of a grid. Changing either role in StyleScreen() has to be matched here.
    void screenColours()
    {
        App().screenBackColor = QColor(0xC0, 0xFF, 0xC0);
        QWidget screen;
        screen.setWindowTitle(QStringLiteral("Borrower"));
        auto *frame = new QWidget(&screen);
        frame->setObjectName(QStringLiteral("fraAddress"));
        auto *grid = new QWidget(&screen);
        grid->setObjectName(QStringLiteral("ssgrdOwners"));
        auto *text = new QLineEdit(&screen);
        text->setObjectName(QStringLiteral("txtName"));
        shell_->StyleScreen(&screen, false);
        QCOMPARE(screen.palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(frame->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(grid->palette().color(QPalette::Button), QColor(0xC0, 0xFF, 0xC0));
        QVERIFY(text->isEnabled());
        // Without a chosen colour: the system's button face.
        App().screenBackColor = QColor();
        // Styling the same widget a second time shows that the earlier colour is replaced and does
        // not linger once the setting is an invalid QColor.
        shell_->StyleScreen(&screen, false);
        QCOMPARE(screen.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
    }

    void userTypeCycling()
    {
        Shell &s = *shell_;
        ScriptedMessages messages;
        QLabel *heading = s.MainMenu()->findChild<QLabel *>(QStringLiteral("lblAGCYProcessing"));
        // The cycle is traced from 3, so the three presses give 1, 2 and 3 again. The loop relies
        // on this start value.
        QCOMPARE(App().userType, 3);
        const QStringList names{QStringLiteral("Lender"), QStringLiteral("AGCY Employee"),
                                QStringLiteral("Developer")};
        for (int step = 0; step < 3; ++step) {
            // Pressed on a button of the main menu: the key reaches the menu.
            QTest::keyClick(s.MainMenu()->Button(4), Qt::Key_F12,
                            Qt::ControlModifier | Qt::ShiftModifier);
            const int expected = step + 1;
            QCOMPARE(App().userType, expected);
            // The new type must also be written to the settings, not just held in memory.
            QCOMPARE(ReadSettingText(setting::kUserType), QString::number(expected));
            QCOMPARE(messages.Texts().last(),
                     QStringLiteral("Switched user type to : ") + names[step]);
            QCOMPARE(messages.Titles().last(), QStringLiteral("Switch User Type"));
            // Only type 1 gets the bold heading with "(Internal Use)", and only type 3 sees the
            // mnuShowHelp item. Going through all three values also proves that both are undone
            // again.
            QCOMPARE(heading->font().bold(), expected == 1);
            QCOMPARE(heading->text(),
                     expected == 1 ? QStringLiteral("AGCY Processing Information (Internal Use)")
                                   : QStringLiteral("AGCY Processing Information"));
            QCOMPARE(s.MainWindow()->Item(QStringLiteral("mnuShowHelp"))->isVisible(),
                     expected == 3);
        }
        QCOMPARE(messages.Seen().size(), 3);
        // Other keys change nothing.
        QTest::keyClick(s.MainMenu(), Qt::Key_F12);
        QTest::keyClick(s.MainMenu(), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(App().userType, 3);
        QCOMPARE(messages.Seen().size(), 3);
    }

    // Captions are compared in two forms: PlainCaption() gives the text without the mnemonic
    // marker, while text() shows which letter carries the "&".
    void navigateCaptions()
    {
        FrmMdi *mdi = shell_->MainWindow();
        // The captions as the user reads them; each carries its Alt key.
        const auto shown = [mdi](const char *name) {
            return PlainCaption(mdi->Item(QLatin1String(name))->text());
        };
        QCOMPARE(shown("mnuLenders0"), QStringLiteral("Lender Information"));
        QCOMPARE(shown("mnuBorrowers0"), QStringLiteral("Borrower Information"));
        QCOMPARE(shown("mnuAGCY6"), QStringLiteral("Loan Closing Civil Rights Impact"));
        QCOMPARE(shown("mnuAGCY4"), QStringLiteral("Feasibility and Other Discussions"));
        QCOMPARE(mdi->Item(QStringLiteral("mnuLenders0"))->text(),
                 QStringLiteral("&Lender Information"));
        QCOMPARE(mdi->Item(QStringLiteral("mnuLenders3"))->text(),
                 QStringLiteral("Proposed &Financing"));
        QCOMPARE(mdi->SectionMenu(0)->actions().size(), 5);
        QCOMPARE(mdi->SectionMenu(1)->actions().size(), 8);
        QCOMPARE(mdi->SectionMenu(2)->actions().size(), 9);
        // In Qt button text a doubled ampersand displays as one literal "&" and does not define an
        // Alt key.
        QCOMPARE(shell_->MainMenu()->Button(2)->text(),
                 QStringLiteral("Equity && Collateral Info"));
    }

    // Each toolbar action carries its command key in data(). Comparing the whole list pins the
    // order of the buttons as well as their presence, so a new button has to be added to both
    // lists at the same position.
    void toolbarKeysAndTooltips()
    {
        const QStringList keys{"NEW",       "OPEN",    "SAVE",         "PRINT",       "CUT",
                               "COPY",      "PASTE",   "CALC",         "SPELL_CHECK", "BACK",
                               "MAIN_MENU", "FORWARD", "OPEN_EXISTING"};
        const QStringList tips{"New",       "Open",    "Save",         "Print",       "Cut",
                               "Copy",      "Paste",   "Calculator",   "Spell Check", "Back",
                               "Main Menu", "Forward", "Open Existing"};
        QStringList seen;
        for (QAction *a : shell_->MainWindow()->ToolBar()->actions())
            if (!a->isSeparator())
                seen.append(a->data().toString());
        QCOMPARE(seen, keys);
        for (int i = 0; i < keys.size(); ++i) {
            QAction *a = shell_->MainWindow()->Button(keys[i]);
            QVERIFY(!a->icon().isNull());
            // This tooltip is left out because it changes with the active screen; enablingRules()
            // checks that it is empty where the command is not available.
            if (keys[i] != QLatin1String("OPEN_EXISTING"))
                QCOMPARE(a->toolTip(), tips[i]);
        }
    }

    // Two influences are checked together: EnableProjectCommands() switches the project commands
    // as a group, while the screen in front decides about the main menu, Open Existing and Edit
    // Help.
    void enablingRules()
    {
        Shell &s = *shell_;
        FrmMdi *mdi = s.MainWindow();
        s.EnableProjectCommands(true);
        for (const char *key : {"SAVE", "PRINT", "CUT", "COPY", "PASTE", "NEW", "OPEN", "CALC"})
            QVERIFY2(mdi->Button(QLatin1String(key))->isEnabled(), key);
        // These stay off even with project commands enabled, because no section screen is in front
        // yet.
        for (const char *key : {"MAIN_MENU", "SPELL_CHECK", "OPEN_EXISTING"})
            QVERIFY2(!mdi->Button(QLatin1String(key))->isEnabled(), key);
        QVERIFY(mdi->NavigateMenu()->menuAction()->isEnabled());
        s.ShowScreen(5);
        QVERIFY(mdi->Button(QStringLiteral("OPEN_EXISTING"))->isEnabled());
        QCOMPARE(mdi->Button(QStringLiteral("OPEN_EXISTING"))->toolTip(),
                 QStringLiteral("Open Existing"));
        QVERIFY(mdi->Item(QStringLiteral("mnuEditHelp"))->isEnabled());
        // Screen 6 does not offer Open Existing, so moving there from 5 must disable the button
        // and clear its tooltip.
        s.ShowScreen(6);
        QVERIFY(!mdi->Button(QStringLiteral("OPEN_EXISTING"))->isEnabled());
        QCOMPARE(mdi->Button(QStringLiteral("OPEN_EXISTING"))->toolTip(), QString());
        s.RunCommand(QStringLiteral("PRINT"));
        // Print is itself a screen, number 30, and it has no Edit Help.
        QCOMPARE(ShownIndex(s), 30);
        QVERIFY(!mdi->Item(QStringLiteral("mnuEditHelp"))->isEnabled());
        s.EnableProjectCommands(false);
        for (const char *key : {"SAVE", "PRINT", "CUT", "COPY", "PASTE"})
            QVERIFY2(!mdi->Button(QLatin1String(key))->isEnabled(), key);
        QVERIFY(!s.MainMenu()->Button(0)->isEnabled());
        QVERIFY(!mdi->Item(QStringLiteral("mnuSaveAs"))->isEnabled());
        QVERIFY(!mdi->NavigateMenu()->menuAction()->isEnabled());
        // New has to remain available without project commands, as it is a way to get a project in
        // the first place.
        QVERIFY(mdi->Button(QStringLiteral("NEW"))->isEnabled());
    }

    // A save while a section screen is in front leaves the way home and the history as they were.
    void saveKeepsHomeAndHistory()
    {
        Shell &s = *shell_;
        FrmMdi *mdi = s.MainWindow();
        ScriptedMessages messages(MsgAnswer::Yes);
        // Supplies the file names that Save As would otherwise ask for. There are two paths
        // because the test saves twice.
        shelltest::ScriptedFiles files;
        files.script << app_->Path() + QStringLiteral("/first.qv2")
                     << app_->Path() + QStringLiteral("/second.qv2");
        // True only when the menu item and the toolbar button are both enabled, so the final
        // negated check does not prove that both are off.
        const auto homeOn = [mdi] {
            return mdi->Item(QStringLiteral("mnuMainMenu"))->isEnabled() &&
                   mdi->Button(QStringLiteral("MAIN_MENU"))->isEnabled();
        };
        s.ShowScreen(0);
        s.ShowScreen(5);
        // Saved at the last history entry [0, 5], so afterwards only Back may be enabled. The
        // second save happens at position 0, where only Forward may be.
        s.RunCommand(QStringLiteral("SAVEAS"));
        QCOMPARE(App().currentProjectPath, app_->Path() + QStringLiteral("/first.qv2"));
        QCOMPARE(ShownIndex(s), 5);
        QVERIFY(homeOn());
        QVERIFY(BackOn(s) && MenuBackOn(s));
        QVERIFY(!ForwardOn(s) && !MenuForwardOn(s));
        QVERIFY(mdi->Button(QStringLiteral("OPEN_EXISTING"))
                    ->isEnabled()); // still on the borrower screen

        s.RunCommand(QStringLiteral("BACK"));
        QCOMPARE(ShownIndex(s), 0);
        s.RunCommand(QStringLiteral("SAVEAS"));
        QVERIFY(homeOn());
        QVERIFY(!BackOn(s) && !MenuBackOn(s));
        QVERIFY(ForwardOn(s) && MenuForwardOn(s));
        s.RunCommand(QStringLiteral("FORWARD"));
        QCOMPARE(ShownIndex(s), 5);
        mdi->Item(QStringLiteral("mnuMainMenu"))->trigger();
        QCOMPARE(ShownIndex(s), -1);
        QVERIFY(!homeOn());
    }

    // The menu item mnuBorrowers3 belongs to screen 8, the one already in front. Choosing it acts
    // as a toggle and leads to the main menu instead of opening a second copy.
    void choosingTheActiveScreenClosesIt()
    {
        Shell &s = *shell_;
        s.ShowScreen(8);
        QCOMPARE(ShownIndex(s), 8);
        s.MainWindow()->Item(QStringLiteral("mnuBorrowers3"))->trigger();
        QVERIFY(!s.ActiveScreen());
        QTRY_COMPARE(TestScreen::alive, 0);
    }

    // Closing through the window bypasses the command dispatcher, so the shell has to notice it by
    // itself and return to its main menu state.
    void screenClosedFromItsTitleBar()
    {
        Shell &s = *shell_;
        s.ShowScreen(9);
        s.MainWindow()->Area()->activeSubWindow()->close();
        QTRY_VERIFY(!s.ActiveScreen());
        QCOMPARE(s.ActiveScreenIndex(), kMainMenu);
        QVERIFY(!s.MainWindow()->Button(QStringLiteral("MAIN_MENU"))->isEnabled());
        s.ShowScreen(9); // opens again
        QCOMPARE(ShownIndex(s), 9);
    }

    void cutCopyPasteOnTheFocusedEditor()
    {
        Shell &s = *shell_;
        s.ShowScreen(5);
        auto *edit = s.ActiveScreen()->findChild<QLineEdit *>(QStringLiteral("txtInput_0"));
        s.MainWindow()->activateWindow();
        QApplication::setActiveWindow(s.MainWindow());
        edit->setFocus();
        // The edit commands act on the widget with the keyboard focus, so the test waits until the
        // focus has really arrived.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        edit->setText(QStringLiteral("Ashby Mills"));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Removes any selection, so that Copy and Cut have nothing to act on and must leave the
        // clipboard at "before".
        edit->deselect();
        s.RunCommand(QStringLiteral("COPY")); // nothing selected: nothing changes
        s.RunCommand(QStringLiteral("CUT"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(edit->text(), QStringLiteral("Ashby Mills"));
        // Selects the five characters "Ashby". Cutting them leaves " Mills" with its leading
        // space.
        edit->setSelection(0, 5);
        s.RunCommand(QStringLiteral("CUT"));
        QCOMPARE(edit->text(), QStringLiteral(" Mills"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Ashby"));
        // Moves the cursor behind " Mills", so the paste appends and gives " MillsAshby".
        edit->setCursorPosition(edit->text().size());
        s.RunCommand(QStringLiteral("PASTE"));
        QCOMPARE(edit->text(), QStringLiteral(" MillsAshby"));
    }

    void openExistingGoesToTheActiveScreen()
    {
        Shell &s = *shell_;
        // The counter is static and shared by all test screens, so it is reset before counting.
        TestScreen::openExistingCalls = 0;
        s.RunCommand(QStringLiteral("OPEN_EXISTING")); // main menu: nothing
        QCOMPARE(TestScreen::openExistingCalls, 0);
        s.ShowScreen(0);
        s.RunCommand(QStringLiteral("OPEN_EXISTING"));
        QCOMPARE(TestScreen::openExistingCalls, 1);
    }

    void calculatorMissing()
    {
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        // With an empty folder as the search path no calculator program can be found, which forces
        // the error message on any machine.
        qputenv("PATH", empty.path().toLocal8Bit());
        ScriptedMessages messages;
        shell_->RunCommand(QStringLiteral("CALC"));
        // Restored before the checks, because a failing check returns at once and would leave the
        // changed path to later tests.
        qputenv("PATH", path);
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Calculator")});
        QVERIFY(messages.Texts().first().contains(QStringLiteral("gnome-calculator")));
        messages.Clear();
        shell_->RunCommand(QStringLiteral("SPELL_CHECK"));
        QVERIFY(messages.Seen().isEmpty());
    }

    void helpAndAbout()
    {
        QDir::setCurrent(QDir::tempPath()); // the program's folder counts, not the current one
        shell_->MainWindow()->Item(QStringLiteral("mnuRegHelp2"))->trigger();
        // Fetches the shared help window, so the page and visibility checked next are those set by
        // the menu item.
        HelpWindow *help = HelpWindow::Instance(nullptr);
        QCOMPARE(help->CurrentPage(), app_->Path() + QStringLiteral("/help/6150b.html"));
        QVERIFY(help->isVisible());
        help->close();

        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toLocal8Bit());
        ScriptedMessages messages;
        FrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("QV Parvane 2000"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(),
                 QStringLiteral("Version 1.1.8"));
        about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();
        qputenv("PATH", path);
        QCOMPARE(messages.Texts(),
                 QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
    }

private:
    // Declared before shell_, so that implicit destruction also removes the shell first, as
    // cleanup() does.
    std::unique_ptr<qvtest::TempAppPath> app_;
    std::unique_ptr<Shell> shell_;
};

// Provides main() with the application object and runs the private slots. The generated moc file
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TstShellNavigation)
#include "tst_shell_navigation.moc"
