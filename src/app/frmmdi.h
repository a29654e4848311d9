#pragma once
// frmMDI, the main window: the menus, the toolbar with its keyed buttons, the status bar with the
// progress panel and the clock, and the multiple-document area that holds the main menu and the
// section screens. It only builds and shows things; the shell (navigate.h) decides what they do.
#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace qv {

class FrmMdi : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMdi(QWidget *parent = nullptr);

    QMdiArea *Area() const { return mdiArea_; }
    // A menu item by its control name ("mnuSave", "mnuFile3", "mnuRegHelp1", "mnuLenders0" ...).
    QAction *Item(const QString &name) const;
    // A toolbar button by its key ("NEW" ... "OPEN_EXISTING").
    QAction *Button(const QString &key) const;
    QToolBar *ToolBar() const { return toolBar_; }
    QMenu *NavigateMenu() const { return mnuNavigate_; }
    // The three Navigate submenus: 0 Lender, 1 Borrower, 2 AGCY Fieldhaven.
    QMenu *SectionMenu(int group) const { return sectionMenus_[group]; }
    void SetStatus(const QString &text);
    QString Status() const;
    // Asked when the user closes the window; false keeps it open. Not asked when the program
    // itself ends.
    std::function<bool()> confirmClose;

signals:
    void command(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *AddItem(QMenu *menu, const QString &name, const QString &caption,
                     const QString &key = {});
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void Tick();

    QMdiArea *mdiArea_;
    QToolBar *toolBar_ = nullptr;
    QMenu *mnuNavigate_ = nullptr;
    QMenu *sectionMenus_[3] = {};
    QLabel *panelStatus_ = nullptr;
    QLabel *panelDate_ = nullptr;
    QLabel *panelTime_ = nullptr;
    bool closing_ = false;
};

} // namespace qv
