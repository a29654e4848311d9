#include "app/navigate.h"
#include "app/focusstyle.h"
#include "app/icons.h"

#include "entry/shellaccess.h"

#include "entry/appstate.h"
#include "app/fatalerror.h"
#include "app/frmabout.h"
#include "app/frmmdi.h"
#include "app/frmoptions.h"
#include "app/frmprojmenu.h"
#include "app/helpwindow.h"
#include "app/programs.h"
#include "app/projectsession.h"
#include "app/recoverykeeper.h"
#include "app/undomanager.h"
#include "app/screenscroll.h"
#include "entry/screenregistry.h"
#include "entry/entryscreen.h"
#include "entry/focuskeys.h"
#include "entry/mnemonics.h"
#include "screens/printing/frmpackagereview.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "db/recentfiles.h"
#include "project/sectionmarks.h"
#include "db/settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace qv {
namespace {

Shell *g_shell = nullptr;

// The two section indexes that open the same funding screen count as one screen.
int ScreenIdentity(int index)
{
    return index == 1 ? 16 : index;
}

// An action's tooltip falls back to its text, so emptying the tooltip empties the text too.
void SetOpenExistingTip(QAction *action, bool shown)
{
    const QString tip = shown ? QStringLiteral("Open Existing") : QString();
    action->setText(tip);
    action->setToolTip(tip);
}

} // namespace

QString UserTypeName(int userType)
{
    switch (userType) {
    case kLender:
        return QStringLiteral("Lender");
    case kAgcyEmployee:
        return QStringLiteral("AGCY Employee");
    default:
        return QStringLiteral("Developer");
    }
}

Shell::Shell()
{
    Q_ASSERT(!g_shell);
    g_shell = this;
    mdi_ = new FrmMdi;
    mdi_->setAttribute(Qt::WA_DeleteOnClose, false);
    mdi_->confirmClose = [this] { return ConfirmClose(); };
    session_ = std::make_unique<ProjectSession>(*this);
    connect(mdi_, &FrmMdi::command, this, &Shell::RunCommand);

    // The main menu: loaded once, never unloaded while the program runs.
    menu_ = new FrmProjMenu;
    menuWindow_ = mdi_->Area()->addSubWindow(new ScreenScroll(menu_),
                                             Qt::SubWindow | Qt::FramelessWindowHint);
    menuWindow_->setObjectName(QStringLiteral("frmProjMenuWindow"));
    SetActiveWindow(menuWindow_);
    connect(menu_, &FrmProjMenu::firstPainted, &Undo(), &UndoManager::InstallLog,
            Qt::QueuedConnection);
    connect(menu_, &FrmProjMenu::sectionChosen, this, [this](int i) { ShowScreen(i); });
    connect(menu_, &FrmProjMenu::userTypeKey, this, &Shell::SwitchUserType);

    // The Navigate submenus take the button captions, blanks collapsed.
    for (int i = 0; i < 22; ++i) {
        const int group = i < 5 ? 0 : i < 13 ? 1 : 2;
        const QString name = group == 0   ? QStringLiteral("mnuLenders%1").arg(i)
                             : group == 1 ? QStringLiteral("mnuBorrowers%1").arg(i - 5)
                                          : QStringLiteral("mnuAGCY%1").arg(i - 13);
        QAction *a =
            mdi_->SectionMenu(group)->addAction(MenuCaptionOf(QLatin1String(kSectionCaptions[i])));
        a->setObjectName(name);
        a->setParent(mdi_); // findChild on the main window finds every item
        connect(a, &QAction::triggered, this, [this, i] { ShowScreen(i); });
    }
    // Alt mnemonics for the Navigate menu and its submenus, none twice in a menu.
    for (QMenu *menu :
         {mdi_->NavigateMenu(), mdi_->SectionMenu(0), mdi_->SectionMenu(1), mdi_->SectionMenu(2)}) {
        QSet<QChar> taken;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                a->setText(WithMnemonic(a->text(), taken));
    }
    connect(mdi_->Item(QStringLiteral("mnuMainMenu")), &QAction::triggered, this,
            [this] { ShowScreen(kMainMenu); });
    connect(mdi_->Item(QStringLiteral("mnuOptions")), &QAction::triggered, this,
            &Shell::ShowOptions);
    connect(mdi_->Item(QStringLiteral("mnuReview")), &QAction::triggered, this,
            [this] { ShowPackageReview(mdi_); });
    connect(mdi_->Item(QStringLiteral("mnuAbout")), &QAction::triggered, this, &Shell::ShowAbout);
    connect(mdi_->Item(QStringLiteral("mnuContents")), &QAction::triggered, this,
            [this] { HelpWindow::Open(HelpPageOf(kMainMenu, true), mdi_); });
    connect(mdi_->Item(QStringLiteral("mnuScreenHelp")), &QAction::triggered, this,
            [this] { HelpWindow::Open(HelpPageOf(activeIndex_, false), mdi_); });
    for (int i = 1; i <= 3; ++i)
        connect(mdi_->Item(QStringLiteral("mnuRegHelp%1").arg(i)), &QAction::triggered, this,
                [this, i] { ShowRegulationHelp(i); });
    for (int i = 1; i <= kMaxRecentFiles; ++i)
        connect(mdi_->Item(QStringLiteral("mnuFile%1").arg(i)), &QAction::triggered, this,
                [this, i] { OpenRecentItem(i); });

    // Screens reach the shell through one interface (choose lists, the "Open Existing" tooltip).
    InstallShellAccess(this);
    InstallScreenFocusKeys(); // Ctrl+Tab leaves a grid for the next field
    InstallFocusRingStyle();

    RefreshRecentFileMenu();
    ApplyUserTypeMenus();
    mdi_->Item(QStringLiteral("mnuShowHelp"))->setEnabled(false); // enabled on section screens only
    mdi_->Item(QStringLiteral("mnuEditHelp"))->setEnabled(false);
    menu_->ShowUserTypeHeading(App().userType);
    UpdateBackForward();
    EnableProjectCommands(session_->Project().IsOpen());
}

Shell::~Shell()
{
    // The windows go now: nothing they signal while being destroyed may reach the shell.
    tearingDown_ = true;
    InstallShellAccess(nullptr);
    session_.reset(); // the program ends normally: nothing to recover next time
    while (busyDepth_ > 0)
        SetBusy(false);
    delete mdi_;
    g_shell = nullptr;
}

Shell *Shell::Instance()
{
    return g_shell;
}

void Shell::ShowMainWindow()
{
    // Where the user left it last time; the first time (or when that no longer fits a screen)
    // fitted to the screen's available area, so the status bar is never cut off and nothing sits
    // small in a corner.
    const QByteArray placement =
        QByteArray::fromBase64(ReadSettingText(setting::kMainWindowPlacement).toLatin1());
    if (!placement.isEmpty() && mdi_->restoreGeometry(placement)) {
        mdi_->show();
    } else {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            mdi_->setGeometry(screen->availableGeometry());
        mdi_->showMaximized();
    }
    BringToFront(menuWindow_);
    MainMenuActivated();
    // Again now that the child windows' area is shown: the field keys come before its own
    // Ctrl+Tab, which would switch windows.
    InstallScreenFocusKeys();
}

void Shell::SetActiveWindow(QMdiSubWindow *window)
{
    activeWindow_ = window;
    activeObject_ = window;
}

void Shell::BringToFront(QMdiSubWindow *window)
{
    window->showMaximized();
    mdi_->Area()->setActiveSubWindow(window);
}

QWidget *Shell::ActiveScreen() const
{
    return activeWindow_ && activeWindow_ != menuWindow_ ? ScreenIn(activeWindow_->widget())
                                                         : nullptr;
}

// ---- The dispatcher
// ------------------------------------------------------------------------------

void Shell::RequestSection(int sectionIndex)
{
    ShowScreen(sectionIndex);
}

void Shell::SetOpenExistingToolTip(const QString &text)
{
    QAction *button = mdi_->Button(QStringLiteral("OPEN_EXISTING"));
    button->setText(text); // an empty tooltip would fall back to the text
    button->setToolTip(text);
}

bool Shell::MayLeaveActiveScreen()
{
    auto *entry = qobject_cast<EntryScreen *>(ActiveScreen());
    return !entry || entry->SettleRefusedFields();
}

void Shell::ShowScreen(int index, bool fromHistory)
{
    ErrorStep = 1100;
    // A text a field refused is not left behind without a word.
    if (!MayLeaveActiveScreen())
        return;
    try {
        const bool menuOrList =
            index == kMainMenu || index == kChooseBorrower || index == kChooseLender;
        if (!fromHistory && !menuOrList)
            history_.Push();
        if (!menuOrList)
            history_.SetCurrent(index);
        UpdateBackForward();
        if (index == kMainMenu && history_.Current() >= 0)
            SetBackForward(
                true,
                history_.CanGoForward()); // from the main menu Back returns to the last screen

        QAction *home = mdi_->Item(QStringLiteral("mnuMainMenu"));
        QAction *mainMenuButton = mdi_->Button(QStringLiteral("MAIN_MENU"));
        QAction *openExisting = mdi_->Button(QStringLiteral("OPEN_EXISTING"));
        mainMenuButton->setEnabled(true);
        home->setEnabled(true);
        openExisting->setEnabled(false);
        SetOpenExistingTip(openExisting, false);
        SetBusy(true);
        App().currentScreen = index;

        bool applyAccess = false;
        if (index == 0 || index == 5) {
            openExisting->setEnabled(true);
            SetOpenExistingTip(openExisting, true);
        }
        if ((index == 10 || index == 11 || index == 12) && !ProjectNeedsMarketSections()) {
            SetBusy(false);
            ShowMessage(
                QStringLiteral(
                    "You only need to complete this section if the following two conditions are "
                    "true. \n\n1) Loan amount is more than $1 million dollars\n2) Increase Direct "
                    "Employment at project completion by 50 or more\n\nTo enter this information "
                    "choose 'General Project Info' button"),
                QStringLiteral("Section Not Needed"), MsgIcon::Information);
            return;
        }
        if (index >= 13 && index <= 21)
            applyAccess = true;
        if (index == kMainMenu)
            mainMenuButton->setEnabled(false);

        if (index == kMainMenu) {
            ShowSectionMarks();
            home->setEnabled(false);
            ShowMainMenuWindow();
        } else if (index == kChooseBorrower || index == kChooseLender) {
            SetBusy(false);
            OpenChooseList(index, applyAccess);
            SetBusy(true);
        } else if (!lookedAt_.contains(ScreenIdentity(index))) {
            // A screen adds the rows it needs the first time it is opened in a project; only
            // looking is no change that the save question should ask about.
            lookedAt_.insert(ScreenIdentity(index));
            Lifecycle().OpenWithoutChange([&] { OpenSection(index, applyAccess); });
        } else {
            OpenSection(index, applyAccess);
        }

        if (App().userType == kLender && index >= 13 && index <= 21)
            ShowMessage(
                QStringLiteral(
                    "The data on this screen is to be entered by a AGCY Loan Officer, you will be "
                    "able to view the screen but will not be able to enter anything."),
                QStringLiteral("Internal Use"), MsgIcon::Information);
        const bool section = App().currentScreen >= 0 && App().currentScreen <= 21;
        mdi_->Item(QStringLiteral("mnuShowHelp"))->setEnabled(section);
        mdi_->Item(QStringLiteral("mnuEditHelp"))->setEnabled(section);
        if (session_) {
            Recovery().ScreenShown();
            Undo().Discard();
        } // what opening the screen wrote is no step to undo
        SetBusy(false);
    } catch (const std::exception &e) {
        ReportFatalError(ErrorStep, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportFatalError(ErrorStep, QStringLiteral("Unexpected error while switching screens"));
    }
}

void Shell::ShowMainMenuWindow()
{
    QMdiSubWindow *previous = activeWindow_;
    SetActiveWindow(menuWindow_);
    activeIndex_ = kMainMenu;
    BringToFront(menuWindow_);
    menu_->update();
    UnloadPreviousScreen(previous);
    if (previous != menuWindow_)
        MainMenuActivated();
}

void Shell::OpenChooseList(int index, bool applyAccess)
{
    QAction *openExisting = mdi_->Button(QStringLiteral("OPEN_EXISTING"));
    openExisting->setEnabled(true);
    SetOpenExistingTip(openExisting, true);
    QWidget *list = CreateScreen(index, mdi_);
    if (!list)
        return;
    StyleScreen(list, applyAccess);
    if (auto *dialog = qobject_cast<QDialog *>(list)) {
        dialog->exec();
        delete dialog;
    } else {
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->setWindowFlag(Qt::Window);
        list->setWindowModality(Qt::ApplicationModal);
        list->show();
    }
}

void Shell::OpenSection(int index, bool applyAccess)
{
    QMdiSubWindow *previous = activeWindow_;
    if (previous && previous != menuWindow_ &&
        ScreenIdentity(activeIndex_) == ScreenIdentity(index)) {
        // The screen already in front is closed; the main menu behind it is seen.
        SetActiveWindow(menuWindow_);
        activeIndex_ = kMainMenu;
        BringToFront(menuWindow_);
        UnloadPreviousScreen(previous);
        return;
    }
    QWidget *screen = CreateScreen(index, nullptr);
    if (!screen)
        return;
    // The field the screen chose to start in; the window's activation below would otherwise
    // leave the focus on the window itself, and the first keys typed would go nowhere.
    const QPointer<QWidget> startField = StartField(screen);
    QMdiSubWindow *window = mdi_->Area()->addSubWindow(new ScreenScroll(screen));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Closed by the user from its own title bar: the main menu behind it is in front again.
    // The window is compared as the plain object it was when opened: while it is destroyed it is no
    // longer a child window, and no pointer to it may be cast.
    const QObject *windowObject = window;
    connect(window, &QObject::destroyed, this, [this, windowObject] {
        if (tearingDown_ || activeObject_ != windowObject)
            return; // another screen is in front already
        SetActiveWindow(menuWindow_);
        activeIndex_ = kMainMenu;
        mdi_->Button(QStringLiteral("MAIN_MENU"))->setEnabled(false);
        mdi_->Item(QStringLiteral("mnuMainMenu"))->setEnabled(false);
    });
    window->setWindowTitle(screen->windowTitle());
    StyleScreen(screen, applyAccess);
    SetActiveWindow(window);
    activeIndex_ = index;
    // Showing the window maximised shows, hides and shows it again; were the area to maximise it
    // once more when it becomes active, it would do so twice. A screen writes nothing while it is
    // being opened.
    auto *entry = qobject_cast<EntryScreen *>(screen);
    if (entry)
        entry->SetBeingOpened(true);
    mdi_->Area()->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    BringToFront(window);
    mdi_->Area()->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    if (entry)
        entry->SetBeingOpened(false);
    screen->update();
    UnloadPreviousScreen(previous);
    if (startField && startField->isVisible() && activeWindow_ == window) {
        // Showing the window hid it once while the field held the focus: the field is given the
        // focus afresh, so it is entered as the user sees it (colours, its whole value).
        if (startField->hasFocus())
            startField->clearFocus();
        startField->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *Shell::StartField(QWidget *screen)
{
    if (QWidget *chosen = screen->focusWidget())
        return chosen;
    // No field chosen by the screen: its first input in the Tab order (a grid too).
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain())
        if (screen->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(screen) &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    return nullptr;
}

void Shell::UnloadPreviousScreen(QMdiSubWindow *window)
{
    if (!window || window == menuWindow_)
        return;
    // Closing lets the screen write its rows back (its close handling).
    window->close();
}

// ---- History and enabling
// ------------------------------------------------------------------------

void Shell::SetBackForward(bool back, bool forward)
{
    mdi_->Item(QStringLiteral("mnuBack"))->setEnabled(back);
    mdi_->Button(QStringLiteral("BACK"))->setEnabled(back);
    mdi_->Item(QStringLiteral("mnuForward"))->setEnabled(forward);
    mdi_->Button(QStringLiteral("FORWARD"))->setEnabled(forward);
}

void Shell::UpdateBackForward()
{
    if (history_.Position() < 0)
        SetBackForward(false, false);
    else
        SetBackForward(history_.CanGoBack(), history_.CanGoForward());
}

void Shell::EnableProjectCommands(bool enabled)
{
    for (int i = 0; i < 22; ++i) {
        const bool on = enabled && IsScreenRegistered(i);
        menu_->Button(i)->setEnabled(on);
        const QString name = i < 5    ? QStringLiteral("mnuLenders%1").arg(i)
                             : i < 13 ? QStringLiteral("mnuBorrowers%1").arg(i - 5)
                                      : QStringLiteral("mnuAGCY%1").arg(i - 13);
        mdi_->Item(name)->setEnabled(on);
    }
    const bool print = enabled && IsScreenRegistered(kPrintScreen);
    mdi_->Item(QStringLiteral("mnuPrint"))->setEnabled(print);
    mdi_->Button(QStringLiteral("PRINT"))->setEnabled(print);
    for (const char *item : {"mnuSave", "mnuSaveAs", "mnuClose", "mnuReview"})
        mdi_->Item(QLatin1String(item))->setEnabled(enabled);
    mdi_->NavigateMenu()->menuAction()->setEnabled(enabled);
    for (const char *key : {"SAVE", "CUT", "COPY", "PASTE"})
        mdi_->Button(QLatin1String(key))->setEnabled(enabled);
    mdi_->Button(QStringLiteral("SPELL_CHECK"))->setEnabled(false);
    // A section screen in front keeps its way home and its place in the history: a save or a
    // failed open while it is shown must not strand the user on it.
    const bool sectionInFront = enabled && ActiveScreen() != nullptr;
    mdi_->Button(QStringLiteral("MAIN_MENU"))->setEnabled(sectionInFront);
    mdi_->Item(QStringLiteral("mnuMainMenu"))->setEnabled(sectionInFront);
    const bool existingList = sectionInFront && (activeIndex_ == 0 || activeIndex_ == 5);
    mdi_->Button(QStringLiteral("OPEN_EXISTING"))->setEnabled(existingList);
    if (sectionInFront)
        UpdateBackForward();
}

void Shell::MainMenuActivated()
{
    if (!session_->Project().IsOpen()) {
        EnableProjectCommands(false);
        if (!App().doNotShowNoProjectOpenMsg &&
            ShowMessage(
                QStringLiteral(
                    "No project is currently open. Choose 'File/New' of 'File/Open' to open a "
                    "project.\n\nDo you wish to show this message in the future?"),
                QStringLiteral("No Project Open"), MsgIcon::Information,
                MsgButtons::YesNo) == MsgAnswer::No) {
            App().doNotShowNoProjectOpenMsg = true;
            WriteSettingBool(setting::kDoNotShowNoProjectOpenMsg, true);
        }
    }
    mdi_->Button(QStringLiteral("MAIN_MENU"))->setEnabled(false);
    menuWindow_->showMaximized();
}

void Shell::ShowSectionMarks()
{
    // The mark in words too: the picture's name, and the description of its section's button, so
    // a screen reader says "Check mark" after the caption.
    const auto show = [](QLabel *mark, const QString &picture, const QString &words) {
        if (!picture.isEmpty()) {
            mark->setPixmap(ShellPixmap(picture, 22));
            mark->setProperty("mark", picture);
        }
        mark->setAccessibleName(words);
        mark->setVisible(!words.isEmpty());
        if (QWidget *tile = mark->parentWidget())
            tile->setAccessibleDescription(words);
    };
    for (int i = 0; i < kSectionCount; ++i) {
        QLabel *mark = menu_->CheckPicture(i);
        switch (MarkPictureOf(SectionMarks()[i])) {
        case MarkPicture::None:
            show(mark, QString(), QString());
            break;
        case MarkPicture::Question:
            show(mark, QStringLiteral("question"), QStringLiteral("Question mark"));
            break;
        case MarkPicture::Check:
            show(mark, QStringLiteral("check"), QStringLiteral("Check mark"));
            break;
        case MarkPicture::Unchanged:
            break;
        }
    }
}

void Shell::RefreshRecentFileMenu()
{
    const QStringList entries = RecentFileMenuEntries(App().recentFileCount);
    bool any = false;
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        QAction *a = mdi_->Item(QStringLiteral("mnuFile%1").arg(i));
        const QString path = entries.value(i - 1);
        // The caption is the place's number (its Alt key) and the full path; "&" in a path must
        // not turn into a shortcut.
        a->setText(QStringLiteral("&%1 ").arg(i) +
                   QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        a->setData(path);
        a->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    if (QAction *sep = mdi_->findChild<QAction *>(QStringLiteral("mnuFileSeparator")))
        sep->setVisible(any);
}

void Shell::ApplyUserTypeMenus()
{
    const bool developer = App().userType == kDeveloper;
    mdi_->Item(QStringLiteral("mnuShowHelp"))->setVisible(developer);
    mdi_->Item(QStringLiteral("mnuEditHelp"))->setVisible(developer);
}

void Shell::SwitchUserType()
{
    App().userType = App().userType == kLender         ? kAgcyEmployee
                     : App().userType == kAgcyEmployee ? kDeveloper
                                                       : kLender;
    menu_->ShowUserTypeHeading(App().userType);
    ShowMessage(QStringLiteral("Switched user type to : ") + UserTypeName(App().userType),
                QStringLiteral("Switch User Type"), MsgIcon::Information);
    WriteSettingNumber(setting::kUserType, App().userType);
    ApplyUserTypeMenus();
}

// ---- Commands --------------------------------------------------------------------------------

void Shell::RunCommand(const QString &key)
{
    if (key == QLatin1String("NEW")) {
        if (Lifecycle().NewProject())
            ForgetHistory();
        ShowSectionMarks();
    } else if (key == QLatin1String("OPEN")) {
        if (Lifecycle().OpenProject())
            ForgetHistory();
        ShowSectionMarks();
    } else if (key == QLatin1String("SAVE")) {
        Lifecycle().SaveProject(false, false);
    } else if (key == QLatin1String("SAVEAS")) {
        Lifecycle().SaveProject(true, false);
    } else if (key == QLatin1String("CLOSE")) {
        // Back and Forward never lead into a project that is gone.
        if (Lifecycle().CloseProject())
            ForgetHistory();
    } else if (key == QLatin1String("PRINT")) {
        if (IsScreenRegistered(kPrintScreen))
            ShowScreen(kPrintScreen);
    } else if (key == QLatin1String("EXIT")) {
        Exit();
    } else if (key == QLatin1String("CUT") || key == QLatin1String("COPY") ||
               key == QLatin1String("PASTE")) {
        EditCommand(key);
    } else if (key == QLatin1String("CALC")) {
        if (!StartFirstProgram(kCalculators))
            ShowMessage(
                QStringLiteral(
                    "No calculator program was found on this computer.\n\nAny of these can be "
                    "used: ") +
                    kCalculators.join(QStringLiteral(", ")),
                QStringLiteral("Calculator"), MsgIcon::Information);
    } else if (key == QLatin1String("MAIN_MENU")) {
        ShowScreen(kMainMenu);
    } else if (key == QLatin1String("OPEN_EXISTING")) {
        // The borrower and lender screens provide the slot openExisting() (see screenregistry.h).
        if (QWidget *screen = ActiveScreen();
            screen && screen->metaObject()->indexOfMethod("openExisting()") >= 0)
            QMetaObject::invokeMethod(screen, "openExisting", Qt::DirectConnection);
    } else if (key == QLatin1String("BACK")) {
        if (const int screen = history_.Back(); screen >= 0)
            ShowScreen(screen, true);
    } else if (key == QLatin1String("FORWARD")) {
        if (const int screen = history_.Forward(); screen >= 0)
            ShowScreen(screen, true);
    }
    // Any other key (SPELL_CHECK) does nothing.
}

void Shell::ForgetHistory()
{
    lookedAt_.clear();
    history_.Reset();
    UpdateBackForward();
}

void Shell::EditCommand(const QString &key)
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        focus = combo->lineEdit();
    const auto run = [&key](auto *editor) {
        if (key == QLatin1String("CUT"))
            editor->cut();
        else if (key == QLatin1String("COPY"))
            editor->copy();
        else
            editor->paste();
    };
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        run(line);
    else if (auto *text = qobject_cast<QTextEdit *>(focus))
        run(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        run(plain);
}

bool Shell::ConfirmClose()
{
    if (!MayLeaveActiveScreen())
        return false;
    if (ShowMessage(QStringLiteral("Are you sure you want to exit?"),
                    QStringLiteral("Exiting QV Parvane 2000"), MsgIcon::Question,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    if (!Lifecycle().OfferToSave())
        return false; // the save question was cancelled: the program goes on
    // The screen in front is unloaded as the program ends, so its closing work runs.
    UnloadPreviousScreen(activeWindow_);
    RememberWindowPlacement();
    session_->End();
    return true;
}

void Shell::Exit()
{
    if (!MayLeaveActiveScreen() || !Lifecycle().OfferToSave())
        return;
    UnloadPreviousScreen(activeWindow_);
    RememberWindowPlacement();
    session_->End();
    ExitProgram(0);
}

void Shell::RememberWindowPlacement()
{
    WriteSettingText(setting::kMainWindowPlacement,
                     QString::fromLatin1(mdi_->saveGeometry().toBase64()));
}

void Shell::CommitPendingEdits()
{
    if (auto *screen = qobject_cast<EntryScreen *>(ActiveScreen()))
        screen->SaveAll();
}

void Shell::ShowOptions()
{
    FrmOptions options(*this, mdi_);
    options.exec();
    if (QWidget *screen = ActiveScreen())
        StyleScreen(screen, false);
}

void Shell::ShowAbout()
{
    FrmAbout about(mdi_);
    about.exec();
}

void Shell::ShowRegulationHelp(int index)
{
    HelpWindow::ShowRegulation(index, mdi_);
}

void Shell::ShowHelp(const QString &page, QWidget *from)
{
    HelpWindow::Open(HelpFilePath(page), from ? from->window() : mdi_);
}

void Shell::OpenRecentItem(int place)
{
    const QString path = mdi_->Item(QStringLiteral("mnuFile%1").arg(place))->data().toString();
    if (!path.isEmpty())
        OpenProjectFile(path);
}

void Shell::OpenProjectFile(const QString &path)
{
    if (Lifecycle().OpenRecentFile(path))
        ForgetHistory();
    ShowSectionMarks();
}

// ---- LifecycleHost -----------------------------------------------------------------------------

ProjectLifecycle &Shell::Lifecycle()
{
    return session_->Lifecycle();
}
RecoveryKeeper &Shell::Recovery()
{
    return session_->Recovery();
}
UndoManager &Shell::Undo()
{
    return session_->Undo();
}

QString Shell::CurrentProjectPath() const
{
    return session_->Project().Text();
}
void Shell::SetCurrentProjectPath(const QString &path)
{
    session_->SetProject(ProjectIdentity::FromText(path));
}
QString Shell::DocsPath() const
{
    return App().docsPath;
}
int Shell::RecentFileCount() const
{
    return App().recentFileCount;
}
void Shell::SetCaption(const QString &caption)
{
    mdi_->setWindowTitle(caption);
}
QString Shell::MainWindowCaption() const
{
    return mdi_->windowTitle();
}

void Shell::ProjectBaselineChanged(bool replaced)
{
    if (session_)
        session_->BaselineChanged(replaced);
}
void Shell::SetStatus(const QString &text)
{
    mdi_->SetStatus(text);
}

void Shell::SetBusy(bool busy)
{
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}

// ---- Free functions
// ------------------------------------------------------------------------------

void ShowScreen(int index, bool fromHistory)
{
    if (g_shell)
        g_shell->ShowScreen(index, fromHistory);
}

void RunCommand(const QString &key)
{
    if (g_shell)
        g_shell->RunCommand(key);
}

void StyleScreen(QWidget *screen, bool applyAccess)
{
    if (g_shell)
        g_shell->StyleScreen(screen, applyAccess);
}

} // namespace qv
