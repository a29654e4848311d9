/*
 * Builds the main window and turns clicks on its menus and toolbar into the single signal
 * command(key). A menu item and a toolbar button with the same key, such as SAVE, therefore reach
 * the same listener. Items without a key emit nothing here and are looked up by object name
 * through Item. The constructor builds the menus before the toolbar, because the toolbar ties one
 * of its buttons to a menu item. A one-second timer keeps the clock current, and closing the
 * window first goes through the confirmClose callback.
 */
#include "app/frmmdi.h"

#include "app/icons.h"
#include "app/sharedlistsstatus.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace qv {

FrmMdi::FrmMdi(QWidget *parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this))
{
    // The object names set here and in the Build methods are more than labels: Item and Button
    // search by them, so renaming one breaks its lookup.
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("QV Parvane 2000"));
    setWindowIcon(ShellIcon(QStringLiteral("app")));
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(mdiArea_);
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    // The child windows are switched with Ctrl+F6 (Ctrl+Tab moves between the fields of a screen).
    auto *nextWindow = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    connect(nextWindow, &QShortcut::activated, mdiArea_, &QMdiArea::activateNextSubWindow);
    auto *previousWindow = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this);
    connect(previousWindow, &QShortcut::activated, mdiArea_, &QMdiArea::activatePreviousSubWindow);
    resize(1024, 740);
}

QAction *FrmMdi::Item(const QString &name) const
{
    // Searches all descendants, and gives null for an unknown name. The names of whole menus, such
    // as mnuEdit, belong to QMenu objects and are not found here.
    return findChild<QAction *>(name);
}

QAction *FrmMdi::Button(const QString &key) const
{
    // The prefix keeps toolbar actions apart from menu items in the shared name search: SAVE is
    // found as tb_SAVE.
    return findChild<QAction *>(QStringLiteral("tb_") + key);
}

QAction *FrmMdi::AddItem(QMenu *menu, const QString &name, const QString &caption,
                         const QString &key)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    // The key is copied into the lambda, since the argument is gone by the time the user clicks.
    // Without a key the action stays unconnected until someone else connects it.
    if (!key.isEmpty())
        connect(a, &QAction::triggered, this, [this, key] { emit command(key); });
    return a;
}

void FrmMdi::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFileMenu"));
    AddItem(file, QStringLiteral("mnuNew"), QStringLiteral("&New ..."), QStringLiteral("NEW"))
        ->setShortcut(QKeySequence::New);
    AddItem(file, QStringLiteral("mnuOpen"), QStringLiteral("&Open ..."), QStringLiteral("OPEN"))
        ->setShortcut(QKeySequence::Open);
    // The toolbar's "Open Existing" for the keyboard: enabled with the button (BuildToolBar).
    AddItem(file, QStringLiteral("mnuOpenExisting"), QStringLiteral("Open &Existing ..."),
            QStringLiteral("OPEN_EXISTING"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    AddItem(file, QStringLiteral("mnuClose"), QStringLiteral("&Close"), QStringLiteral("CLOSE"));
    file->addSeparator();
    AddItem(file, QStringLiteral("mnuSave"), QStringLiteral("&Save"), QStringLiteral("SAVE"))
        ->setShortcut(QKeySequence::Save);
    AddItem(file, QStringLiteral("mnuSaveAs"), QStringLiteral("Save &As ..."),
            QStringLiteral("SAVEAS"));
    file->addSeparator();
    AddItem(file, QStringLiteral("mnuOptions"), QStringLiteral("Application Op&tions"));
    AddItem(file, QStringLiteral("mnuPrint"), QStringLiteral("&Print"), QStringLiteral("PRINT"))
        ->setShortcut(QKeySequence::Print);
    AddItem(file, QStringLiteral("mnuReview"), QStringLiteral("Package &Review"));
    file->addSeparator();
    // Nine hidden places for recent files, mnuFile1 to mnuFile9, made once so that the menu order
    // stays fixed. They have no text yet and carry no key.
    for (int i = 1; i <= 9; ++i)
        AddItem(file, QStringLiteral("mnuFile%1").arg(i), QString())->setVisible(false);
    // This separator has a name, unlike the others, so it can be found with Item and shown or
    // hidden.
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSeparator"));
    AddItem(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), QStringLiteral("EXIT"));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    AddItem(edit, QStringLiteral("mnuCut1"), QStringLiteral("Cu&t"), QStringLiteral("CUT"));
    AddItem(edit, QStringLiteral("mnuCopy1"), QStringLiteral("&Copy"), QStringLiteral("COPY"));
    AddItem(edit, QStringLiteral("mnuPaste1"), QStringLiteral("&Paste"), QStringLiteral("PASTE"));
    edit->addSeparator();
    // Kept for their place in the menu; nothing shows them.
    AddItem(edit, QStringLiteral("mnuEntryAssist"), QStringLiteral("Entry Assist (EA)"))
        ->setVisible(false);
    for (const auto &[name, caption] :
         {std::pair{"mnuSpellCheck", "Spell Check"}, {"mnuSpellCheckAll", "Spell Check All"}}) {
        QAction *a = AddItem(edit, QLatin1String(name), QLatin1String(caption));
        // Hidden as well as disabled, so neither a click nor a shortcut can trigger them.
        a->setVisible(false);
        a->setEnabled(false);
    }
    edit->addSeparator();
    AddItem(edit, QStringLiteral("mnuShowHelp"),
            QStringLiteral("Show fields that have help defined"));
    AddItem(edit, QStringLiteral("mnuEditHelp"), QStringLiteral("Edit field help"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // The program's own help: the index, and F1 for the page of the screen in front.
    AddItem(help, QStringLiteral("mnuContents"), QStringLiteral("&Contents"));
    AddItem(help, QStringLiteral("mnuScreenHelp"), QStringLiteral("Help on This &Screen"))
        ->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    const char *helpCaptions[] = {"6150A - Guaranteed Loan Making",
                                  "6150B - Guaranteed Loan Making",
                                  "6173 - Instructions for Servicing and Liquidating"};
    // The item names count from 1 and the captions from 0: mnuRegHelp1 takes helpCaptions[0].
    for (int i = 1; i <= 3; ++i)
        AddItem(help, QStringLiteral("mnuRegHelp%1").arg(i), QLatin1String(helpCaptions[i - 1]));
    help->addSeparator();
    AddItem(help, QStringLiteral("mnuAbout"), QStringLiteral("&About"));

    // The eleven empty top-level items between Help and Navigate are left out: they show nothing.
    mnuNavigate_ = menuBar()->addMenu(QStringLiteral("&Navigate"));
    mnuNavigate_->setObjectName(QStringLiteral("mnuNavigate"));
    const char *groups[][2] = {{"mnuLender", "Lender"},
                               {"mnuBorrower", "Borrower"},
                               {"mnuProjectSummary", "AGCY Fieldhaven"}};
    // The order of the rows is the group number that SectionMenu takes, so a new row order would
    // change what callers get. The submenus start empty.
    for (int g = 0; g < 3; ++g) {
        sectionMenus_[g] = mnuNavigate_->addMenu(QLatin1String(groups[g][1]));
        sectionMenus_[g]->setObjectName(QLatin1String(groups[g][0]));
    }
    // This item has no key, so unlike the toolbar's MAIN_MENU button it emits no command.
    AddItem(mnuNavigate_, QStringLiteral("mnuMainMenu"), QStringLiteral("Home"));
    mnuNavigate_->addSeparator();
    AddItem(mnuNavigate_, QStringLiteral("mnuBack"), QStringLiteral("Back"),
            QStringLiteral("BACK"));
    AddItem(mnuNavigate_, QStringLiteral("mnuForward"), QStringLiteral("Forward"),
            QStringLiteral("FORWARD"));
}

void FrmMdi::BuildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    // Each row holds the command key, the caption (also used as the tooltip) and the icon name.
    const char *buttons[][3] = {{"NEW", "New", "new"},
                                {"OPEN", "Open", "open"},
                                {"SAVE", "Save", "save"},
                                {"PRINT", "Print", "print"},
                                {"CUT", "Cut", "cut"},
                                {"COPY", "Copy", "copy"},
                                {"PASTE", "Paste", "paste"},
                                {"CALC", "Calculator", "calc"},
                                {"SPELL_CHECK", "Spell Check", "spell"},
                                {"BACK", "Back", "back"},
                                {"MAIN_MENU", "Main Menu", "home"},
                                {"FORWARD", "Forward", "forward"},
                                {"OPEN_EXISTING", "Open Existing", "existing"}};
    for (const auto &b : buttons) {
        const QString key = QLatin1String(b[0]);
        QAction *a = toolBar_->addAction(ShellIcon(QLatin1String(b[2])), QLatin1String(b[1]));
        a->setObjectName(QStringLiteral("tb_") + key);
        a->setToolTip(QLatin1String(b[1]));
        a->setData(key);
        connect(a, &QAction::triggered, this, [this, key] { emit command(key); });
        // A separator is added after the button just made. Together with the one after PRINT this
        // gives four groups: NEW to PRINT, CUT to PASTE, CALC and SPELL_CHECK, then BACK to
        // OPEN_EXISTING.
        if (key == QLatin1String("PASTE") || key == QLatin1String("SPELL_CHECK"))
            toolBar_->addSeparator();
        if (key == QLatin1String("PRINT"))
            toolBar_->addSeparator();
    }
    QAction *existing = Button(QStringLiteral("OPEN_EXISTING"));
    // Needs BuildMenus to have run, otherwise Item returns null and the next line dereferences it.
    QAction *existingItem = Item(QStringLiteral("mnuOpenExisting"));
    existingItem->setEnabled(existing->isEnabled());
    // The button leads and the menu item follows, in that direction alone. Code that enables or
    // disables the button need not touch the item, and a state set on the item itself is
    // overwritten at the button's next change.
    connect(existing, &QAction::changed, existingItem,
            [existing, existingItem] { existingItem->setEnabled(existing->isEnabled()); });
}

void FrmMdi::BuildStatusBar()
{
    panelStatus_ = new QLabel(this);
    panelStatus_->setObjectName(QStringLiteral("panelStatus"));
    panelStatus_->setTextFormat(Qt::PlainText); // a status may name a file or a table
    panelDate_ = new QLabel(this);
    panelDate_->setObjectName(QStringLiteral("panelDate"));
    panelTime_ = new QLabel(this);
    panelTime_->setObjectName(QStringLiteral("panelTime"));
    // The stretch of 1 gives the status text the free width; the permanent widgets stay at the
    // right, in the order they are added.
    statusBar()->addWidget(panelStatus_, 1);
    statusBar()->addPermanentWidget(new SharedListsStatus(this));
    statusBar()->addPermanentWidget(panelDate_);
    statusBar()->addPermanentWidget(panelTime_);
    // Fills both panels at once; otherwise they would be blank until the timer's first timeout a
    // second later.
    Tick();
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &FrmMdi::Tick);
    clock->start(1000);
}

void FrmMdi::Tick()
{
    // One reading serves both panels, so date and time agree even at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // The locale is fixed, so the desktop's language changes nothing: 3 February 2024 at 15:07
    // shows as 2/3/2024 and 3:07 PM.
    panelDate_->setText(QLocale(QLocale::English, QLocale::UnitedStates)
                            .toString(now.date(), QStringLiteral("M/d/yyyy")));
    panelTime_->setText(QLocale(QLocale::English, QLocale::UnitedStates)
                            .toString(now.time(), QStringLiteral("h:mm AP")));
}

void FrmMdi::SetStatus(const QString &text)
{
    panelStatus_->setText(text);
    // A long task that reports its progress does not return to the event loop, so the label is
    // painted now rather than at the next paint event.
    if (isVisible())
        panelStatus_->repaint();
}

QString FrmMdi::Status() const
{
    return panelStatus_->text();
}

void FrmMdi::closeEvent(QCloseEvent *event)
{
    // The program itself never closes this window (it ends through ExitProgram), so every close
    // event is the user's.
    if (!closing_ && confirmClose && !confirmClose()) {
        // closing_ is still false here, so the next attempt to close asks again.
        event->ignore();
        return;
    }
    closing_ = true; // the application's own quit closes windows again: asked once
    event->accept();
}

} // namespace qv
