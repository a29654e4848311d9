#include "entry/focuskeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

namespace qv {

namespace {

// The screen a widget belongs to: the widget a child window of the main window holds, or the
// widget's own window.
QWidget *ScreenOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow *>(p->parentWidget()) || p->isWindow())
            return p;
    }
    return nullptr;
}

// The stop a widget is part of: the outermost grid around it, or the widget itself.
QWidget *StopOf(QWidget *w, QWidget *screen)
{
    QWidget *stop = w;
    for (QWidget *p = w; p && p != screen; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            stop = p;
    return stop;
}

bool IsTabStop(QWidget *w, QWidget *screen)
{
    return screen->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
           (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool IsFieldKey(const QKeyEvent *key, bool *forward)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Tab && mods == Qt::ControlModifier) {
        *forward = true;
        return true;
    }
    if ((key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) &&
        mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        *forward = false;
        return true;
    }
    return false;
}

// Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z for redo.
bool IsUndoKey(const QKeyEvent *key, bool *redo)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        *redo = false;
        return true;
    }
    if ((key->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
        (key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        *redo = true;
        return true;
    }
    return false;
}

// True when the box has typing of its own to undo (or redo): a box gets its value put in as it
// is entered, which leaves it nothing to undo until the user types.
bool HasOwnUndo(const QWidget *w, bool redo)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly() && (redo ? line->isRedoAvailable() : line->isUndoAvailable());
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly() &&
               (redo ? plain->document()->isRedoAvailable() : plain->document()->isUndoAvailable());
    if (const auto *rich = qobject_cast<const QTextEdit *>(w))
        return !rich->isReadOnly() &&
               (redo ? rich->document()->isRedoAvailable() : rich->document()->isUndoAvailable());
    return false;
}

bool IsContextMenuKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_F10 &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// The context menu of a widget asked for from the keyboard, where the Menu key opens it: at the
// text cursor or current cell, else in the middle of the widget.
void OpenContextMenu(QWidget *w)
{
    QRect at = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!at.isValid() || !w->rect().intersects(at))
        at = w->rect();
    const QPoint pos = at.center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &menu);
}

class ScreenFocusKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        if (bool redo = false; event->type() == QEvent::ShortcutOverride &&
                               IsUndoKey(static_cast<QKeyEvent *>(event), &redo)) {
            // A box's own typing is undone first; once it has none, the key is the program's
            // Undo (or Redo) of its last step.
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w == QApplication::focusWidget() && !HasOwnUndo(w, redo)) {
                event->ignore();
                return true;
            }
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (const auto *key = static_cast<QKeyEvent *>(event);
            widget && widget == QApplication::focusWidget() && IsContextMenuKey(key)) {
            if (event->type() == QEvent::ShortcutOverride)
                event->accept(); // no shortcut takes it: the key press comes here next
            else
                OpenContextMenu(widget);
            return true;
        }
        bool forward = true;
        if (!widget || widget != QApplication::focusWidget() ||
            !IsFieldKey(static_cast<QKeyEvent *>(event), &forward))
            return false;
        QWidget *next = NextFieldOutside(widget, forward);
        if (!next) {
            // No other field: the key stays on the screen (it never switches windows).
            if (!ScreenOf(widget) || ScreenOf(widget)->isWindow())
                return false;
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // no window switching: the key press comes here next
            return true;
        }
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

QPointer<ScreenFocusKeys> g_keys;

} // namespace

QWidget *NextFieldOutside(QWidget *from, bool forward)
{
    QWidget *screen = from ? ScreenOf(from) : nullptr;
    if (!screen)
        return nullptr;
    QWidget *stop = StopOf(from, screen);
    QWidget *w = stop;
    for (int guard = 0; guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == stop)
            return nullptr;
        if (w != from && !stop->isAncestorOf(w) && IsTabStop(w, screen))
            return StopOf(w, screen);
    }
    return nullptr;
}

void InstallScreenFocusKeys()
{
    if (!qApp)
        return;
    if (!g_keys)
        g_keys = new ScreenFocusKeys(qApp);
    // Installed again, the keys come first among the application's filters.
    qApp->removeEventFilter(g_keys);
    qApp->installEventFilter(g_keys);
}

} // namespace qv
