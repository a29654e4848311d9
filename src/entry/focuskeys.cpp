#include "entry/focuskeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>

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

class ScreenFocusKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        bool forward = true;
        if (!widget || widget != QApplication::focusWidget() ||
            !IsFieldKey(static_cast<QKeyEvent *>(event), &forward))
            return false;
        QWidget *next = NextFieldOutside(widget, forward);
        if (!next)
            return false;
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
    if (g_keys || !qApp)
        return;
    g_keys = new ScreenFocusKeys(qApp);
    qApp->installEventFilter(g_keys);
}

} // namespace qv
