// Every screen by keyboard alone: Tab reaches every control and comes round again (out of every
// grid, stopping on no computed cell); a row is deleted and entry assist is opened with keys;
// Ctrl+Tab stays on the screen; Open Existing and the support key are reached without a mouse.
#include "app/frmmdi.h"
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "entry/choiceset.h"
#include "entry/focuskeys.h"
#include "entry/gridview.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "screens/registration.h"
#include "samplesession.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

using namespace qv;

namespace {

// A control a user reaches: the grid it is in, the choice set it answers, or itself.
QWidget *ControlOf(QWidget *w, QWidget *screen)
{
    QWidget *control = w;
    for (QWidget *p = w; p && p != screen; p = p->parentWidget())
        if (qobject_cast<GridView *>(p) || qobject_cast<ChoiceSet *>(p))
            control = p;
    return control;
}

// The controls of a screen that Tab must reach.
QList<QWidget *> TabControls(QWidget *screen)
{
    QList<QWidget *> controls;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0 ||
            w->objectName().startsWith(QLatin1String("qt_")) || w->focusProxy())
            continue;
        QWidget *control = ControlOf(w, screen);
        if (!controls.contains(control))
            controls.append(control);
    }
    return controls;
}

struct Walk {
    QSet<QWidget *> reached;
    QStringList computedStops; // grid cells Tab stopped on that take no typing
    bool cameRound = false;
    QString end; // where the walk ended when it did not come round
};

Walk TabRound(QWidget *screen)
{
    Walk walk;
    QStringList places; // in the order of the walk
    QList<QWidget *> controls;
    for (int presses = 0; presses < 4000; ++presses) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !screen->isAncestorOf(focus)) {
            walk.end = focus ? QStringLiteral("left the screen for ") + focus->objectName() +
                                   QLatin1Char(' ') + focus->metaObject()->className()
                             : QStringLiteral("no focus");
            break;
        }
        walk.end = QStringLiteral("still at ") + focus->objectName();
        QString place = QString::number(quintptr(focus));
        if (auto *grid = qobject_cast<GridView *>(focus)) {
            const QModelIndex cell = grid->currentIndex();
            place += QStringLiteral("@%1,%2").arg(cell.row()).arg(cell.column());
            if (cell.isValid() && !(grid->model()->flags(cell) & Qt::ItemIsEditable) &&
                !grid->Model()->Def().readOnly)
                walk.computedStops.append(QStringLiteral("%1 (%2, %3)")
                                              .arg(grid->objectName())
                                              .arg(cell.row())
                                              .arg(cell.column()));
        }
        if (const qsizetype again = places.indexOf(place); again >= 0) {
            // A stop seen before: the walk goes round. It came round the screen when the round
            // holds every control reached, not one grid's cells only.
            const QSet<QWidget *> round(controls.begin() + again, controls.end());
            walk.cameRound = round == walk.reached && round.size() > 1;
            if (!walk.cameRound)
                walk.end = QStringLiteral("going round inside ") + focus->objectName();
            break;
        }
        places.append(place);
        controls.append(ControlOf(focus, screen));
        walk.reached.insert(ControlOf(focus, screen));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return walk;
}

} // namespace

class TstKeyboardWalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }
    void init() { session_ = std::make_unique<shelltest::SampleSession>(); }
    void cleanup() { session_.reset(); }
    void everyControlReached_data();
    void everyControlReached();
    void rowDeletedByKeyboard();
    void entryAssistByKeyboard();
    void ctrlTabStaysOnTheScreen();
    void openExistingFromTheMenu();
    void supportKeyBeforeAnyTile();

private:
    std::unique_ptr<shelltest::SampleSession> session_;
};

void TstKeyboardWalk::everyControlReached_data()
{
    QTest::addColumn<int>("section");
    for (int i = 0; i < 22; ++i)
        if (IsScreenRegistered(i))
            QTest::addRow("section %d", i) << i;
    QTest::addRow("print") << int(kSecPrint);
}

// Tab from the screen's first field goes round the whole screen: every control on the way, in
// and out of every grid, no computed cell a stop.
void TstKeyboardWalk::everyControlReached()
{
    QFETCH(int, section);
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QWidget *screen = session_->Open(section);
    QVERIFY(screen);
    if (!QApplication::focusWidget() || !screen->isAncestorOf(QApplication::focusWidget()))
        TabControls(screen).value(0, screen)->setFocus(Qt::TabFocusReason);
    QVERIFY(QApplication::focusWidget());
    const Walk walk = TabRound(screen);
    QStringList missed;
    for (QWidget *control : TabControls(screen))
        if (!walk.reached.contains(control))
            missed.append(control->objectName().isEmpty() ? control->metaObject()->className()
                                                          : control->objectName());
    session_->Shell().ShowScreen(kSecMainMenu);
    QVERIFY2(walk.cameRound,
             qPrintable(QStringLiteral("Tab did not come round to the first field: ") + walk.end));
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not reached: ") + missed.join(' ')));
    QVERIFY2(walk.computedStops.isEmpty(), qPrintable(walk.computedStops.join(' ')));
}

// Proposed Financing: Ctrl+Delete on a cell deletes its row (after the question), and Shift+F10
// offers the same in the grid's menu.
void TstKeyboardWalk::rowDeletedByKeyboard()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QWidget *screen = session_->Open(kSecFinancing);
    QVERIFY(screen);
    GridView *grid = nullptr;
    for (GridView *g : screen->findChildren<GridView *>())
        if (g->isVisible() && g->Model()->Def().allowDelete && g->Model()->DataRowCount() > 0)
            grid = g;
    QVERIFY(grid);
    const int rows = grid->Model()->DataRowCount();
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->Model()->index(0, grid->Model()->Def().firstEditableColumn));
    QStringList offered;
    QTimer::singleShot(100, [&offered] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *a : menu->actions())
                offered.append(a->text());
            menu->close();
        }
    });
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(offered.contains(QStringLiteral("Delete Row")));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(grid->Model()->DataRowCount(), rows - 1);
    session_->Shell().ShowScreen(kSecMainMenu);
}

// Loan Information: F4 in the purpose box asks for entry assist (with nothing kept yet, the
// program says so).
void TstKeyboardWalk::entryAssistByKeyboard()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Ok);
    QWidget *screen = session_->Open(kSecLoanInfo);
    QVERIFY(screen);
    auto *box = screen->findChild<QPlainTextEdit *>(QStringLiteral("txtGuaranteePurpose"));
    QVERIFY(box);
    box->setFocus(Qt::TabFocusReason);
    messages.Clear();
    QTest::keyClick(box, Qt::Key_F4);
    QTRY_VERIFY(messages.Texts().contains(QStringLiteral(
                    "No existing data is available at this time for copying for this field")) ||
                session_->modalTitles.contains(QStringLiteral("Entry Assist")));
    session_->Shell().ShowScreen(kSecMainMenu);
}

// Ctrl+Tab on a screen's last field goes to its first, never to another window.
void TstKeyboardWalk::ctrlTabStaysOnTheScreen()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QWidget *screen = session_->Open(kSecBorrower);
    QVERIFY(screen);
    QMdiSubWindow *window = session_->Shell().MainWindow()->Area()->activeSubWindow();
    const QList<QWidget *> controls = TabControls(screen);
    QVERIFY(!controls.isEmpty());
    QWidget *last = QApplication::focusWidget();
    for (int i = 0; i < 400 && last; ++i) {
        QWidget *next = NextFieldOutside(last, true);
        if (!next || next == controls.first() || ControlOf(next, screen) == controls.first())
            break;
        last = next;
    }
    last->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab, Qt::ControlModifier);
        QWidget *now = QApplication::focusWidget();
        QVERIFY2(screen->isAncestorOf(now), qPrintable(from->objectName() + QStringLiteral(" -> ") +
                                                       (now ? now->objectName() + QLatin1Char(' ') +
                                                                  now->metaObject()->className()
                                                            : QStringLiteral("nothing"))));
        QCOMPARE(session_->Shell().MainWindow()->Area()->activeSubWindow(), window);
    }
    session_->Shell().ShowScreen(kSecMainMenu);
}

void TstKeyboardWalk::openExistingFromTheMenu()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QVERIFY(session_->Open(kSecBorrower));
    QAction *item = session_->Shell().MainWindow()->Item(QStringLiteral("mnuOpenExisting"));
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    QVERIFY(item->isEnabled());
    session_->Shell().ShowScreen(kSecMainMenu);
    QVERIFY(!item->isEnabled());
}

// Ctrl+Shift+F12 on the main menu before any tile has the focus.
void TstKeyboardWalk::supportKeyBeforeAnyTile()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    FrmProjMenu *menu = static_cast<FrmProjMenu *>(session_->Open(kSecMainMenu));
    QVERIFY(menu);
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    QApplication::setActiveWindow(session_->Shell().MainWindow());
    QVERIFY(QTest::qWaitForWindowActive(session_->Shell().MainWindow()));
    QVERIFY(menu->isVisible());
    QSignalSpy asked(menu, &FrmProjMenu::userTypeKey);
    QTest::keyClick(session_->Shell().MainWindow(), Qt::Key_F12,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(asked.count(), 1);
}

QTEST_MAIN(TstKeyboardWalk)
#include "tst_keyboard_walk.moc"
