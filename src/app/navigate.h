#pragma once
// The shell of the running program: the main window and the main menu, the screen dispatcher
// ShowScreen, the command router RunCommand, the Back/Forward history, the enabling rules, the
// screen colouring and the Lender lock (StyleScreen), and the project commands' host.
#include "app/navhistory.h"
#include "entry/shellaccess.h"
#include "project/lifecycle.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>
#include <QSet>

class QMdiSubWindow;
class QWidget;

namespace qv {

class FrmMdi;
class FrmProjMenu;
class ProjectSession;
class RecoveryKeeper;
class UndoManager;

// Section indexes outside the 22 sections.
inline constexpr int kPrintScreen = 30;
inline constexpr int kMainMenu = 31;
inline constexpr int kChooseBorrower = 32;
inline constexpr int kChooseLender = 33;

QString UserTypeName(int userType);

class Shell : public QObject, public LifecycleHost, public ShellAccess {
    Q_OBJECT
public:
    // Loads the main window and the main menu (the menu's load: captions, Navigate submenus,
    // heading, recent files). Only one shell exists at a time.
    Shell();
    ~Shell() override;
    static Shell *Instance();

    FrmMdi *MainWindow() const { return mdi_; }
    FrmProjMenu *MainMenu() const { return menu_; }
    NavHistory &History() { return history_; }
    ProjectSession &Session() { return *session_; }
    ProjectLifecycle &Lifecycle();
    RecoveryKeeper &Recovery();
    UndoManager &Undo();
    QString MainWindowCaption() const;

    // Shows the main window with the main menu in front (end of start-up).
    void ShowMainWindow();

    void ShowScreen(int index, bool fromHistory = false);
    void RequestSection(int sectionIndex) override;
    void SetOpenExistingToolTip(const QString &text) override;
    void RunCommand(const QString &key);
    void UpdateBackForward();
    void EnableProjectCommands(bool enabled) override;
    void StyleScreen(QWidget *screen, bool applyAccess);
    void UnloadPreviousScreen(QMdiSubWindow *window);
    void ShowSectionMarks();
    void RefreshRecentFileMenu();
    // The main menu's activation: no project → commands off and the "No Project Open" question.
    void MainMenuActivated();
    void SwitchUserType();
    // The Developer-only items of the Edit menu.
    void ApplyUserTypeMenus();
    void ShowOptions();
    void ShowAbout();
    void ShowRegulationHelp(int index);
    void OpenRecentItem(int place);
    // A project file named from outside while the program runs (a double click in the file
    // manager): the same save question as Open, then the file, or "File Not Found".
    void OpenProjectFile(const QString &path);

    // The section screen in front (nullptr when the main menu is), and its index.
    QWidget *ActiveScreen() const override;
    // The screen in front settles the texts its fields refused (back to one, or the last good
    // values); false when the user goes back to a field.
    bool MayLeaveActiveScreen();
    // The field a screen opens in: the one it chose, else its first input in the Tab order.
    static QWidget *StartField(QWidget *screen);
    int ActiveScreenIndex() const override { return activeIndex_; }

    // Colour chosen in the shared colour dialog (invalid: none chosen yet).
    QColor sharedDialogColor;

    // LifecycleHost
    QString CurrentProjectPath() const override;
    void SetCurrentProjectPath(const QString &path) override;
    QString DocsPath() const override;
    int RecentFileCount() const override;
    void SetCaption(const QString &caption) override;
    void SetStatus(const QString &text) override;
    void SetBusy(bool busy) override;
    void ShowMainMenu() override { ShowScreen(kMainMenu); }
    void RecentFilesChanged() override { RefreshRecentFileMenu(); }
    void CommitPendingEdits() override;
    void ShowHelp(const QString &page, QWidget *from) override;
    void ProjectBaselineChanged(bool replaced) override;

private:
    bool ConfirmClose();
    void Exit();
    // Keeps the main window's size, position and maximised state for the next start.
    void RememberWindowPlacement();
    void EditCommand(const QString &key);
    void SetBackForward(bool back, bool forward);
    void ShowMainMenuWindow();
    void OpenChooseList(int index, bool applyAccess);
    void OpenSection(int index, bool applyAccess);
    // Shows a child window maximised and makes it the active one.
    void BringToFront(QMdiSubWindow *window);
    // The child window in front (the main menu's or a screen's).
    void SetActiveWindow(QMdiSubWindow *window);
    // The Back/Forward history of a project that was closed or replaced is dropped, and so is
    // the record of the screens looked at in it.
    void ForgetHistory();

    FrmMdi *mdi_ = nullptr;
    FrmProjMenu *menu_ = nullptr;
    QMdiSubWindow *menuWindow_ = nullptr;
    QPointer<QMdiSubWindow> activeWindow_;  // the screen in front, or the main menu's window
    const QObject *activeObject_ = nullptr; // the same window, compared without a cast
    int activeIndex_ = kMainMenu;
    NavHistory history_;
    QSet<int> lookedAt_; // screens opened at least once in the open project
    std::unique_ptr<ProjectSession> session_;
    int busyDepth_ = 0;
    bool tearingDown_ = false;
};

// The dispatcher and the router for screens and other units.
void ShowScreen(int index, bool fromHistory = false);
void RunCommand(const QString &key);
void StyleScreen(QWidget *screen, bool applyAccess);

} // namespace qv
