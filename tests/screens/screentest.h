#pragma once
// Helpers of the screen tests: real typing into a shown screen, moving the focus on, reading the
// working and global databases.
#include "entry/gridview.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace screentest {

// Shows a screen as the dispatcher does and waits until it is the active window.
inline bool ShowActive(QWidget *screen)
{
    screen->resize(900, 760);
    screen->show();
    QApplication::setActiveWindow(screen->window());
    return QTest::qWaitForWindowActive(screen->window());
}

// Clicks into a field (it gets the focus as a user's click gives it).
inline void Enter(QWidget *field)
{
    field->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

// Moves the focus to another widget, as a click elsewhere does.
inline void LeaveTo(QWidget *next)
{
    next->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

// Types into the widget that has the focus, key by key.
inline void Type(QWidget *window, const QString &text)
{
    for (QChar c : text) {
        QWidget *target =
            window->window()->focusWidget() ? window->window()->focusWidget() : window;
        QTest::keyClick(target, c.toLatin1());
    }
}

inline void TypeInto(QWidget *field, const QString &text)
{
    Enter(field);
    if (auto *e = qobject_cast<QLineEdit *>(field); e && e->inputMask().isEmpty())
        e->selectAll();
    Type(field, text);
}

// Types into a grid cell as a user does: a click into the grid, the cell made current, the keys,
// then Tab to leave the cell.
inline void TypeCell(qv::GridView *grid, int row, int column, const QString &text)
{
    Enter(grid);
    grid->setCurrentIndex(grid->model()->index(row, column));
    Type(grid, text);
    QTest::keyClick(grid->window()->focusWidget(), Qt::Key_Tab);
}

inline void TypeCell(qv::GridView *grid, int row, const QString &column, const QString &text)
{
    TypeCell(grid, row, grid->Model()->ColumnIndex(column), text);
}

// Picks a drop-down entry as the user does: the cell's editor opens, the entry is chosen, Tab.
inline void PickCell(qv::GridView *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    grid->edit(grid->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(grid->Delegate()->OpenEditor());
    QVERIFY(combo);
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    QTest::keyClick(combo, Qt::Key_Tab);
}

template <typename T = QWidget>
T *Child(QWidget *screen, const char *name)
{
    T *w = screen->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

inline QVariant Working(const QString &sql)
{
    return qvtest::Scalar(qv::kWorkingDb, sql);
}
inline QVariant Global(const QString &sql)
{
    return qvtest::Scalar(qv::kGlobalDb, sql);
}

} // namespace screentest
