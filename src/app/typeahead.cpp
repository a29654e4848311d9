#include "app/typeahead.h"

#include <QApplication>
#include <QCoreApplication>

namespace qv {

TypeAheadGuard::TypeAheadGuard(QWidget *window)
    : window_(window), aimed_(QApplication::focusWidget())
{
    shown_.start();
    qApp->installEventFilter(this);
}

TypeAheadGuard::~TypeAheadGuard()
{
    qApp->removeEventFilter(this);
    if (!aimed_)
        return;
    // Posted, not sent: they arrive after the window has closed and in the order typed, into the
    // widget they were aimed at, wherever the focus is sent back meanwhile.
    for (const HeldKey &k : held_)
        QCoreApplication::postEvent(aimed_, new QKeyEvent(k.type, k.key, k.modifiers, k.text));
}

bool TypeAheadGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!window_ || !target || target == aimed_ ||
        (target != window_ && !window_->isAncestorOf(target)))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // A release of a key pressed before the window: no answer either.
    const bool early = shown_.elapsed() < kGuardMs;
    if (!early && !(event->type() == QEvent::KeyRelease && !held_.isEmpty() &&
                    held_.last().key == key->key() && held_.last().type == QEvent::KeyPress))
        return false;
    held_.append({event->type(), key->key(), key->modifiers(), key->text()});
    return true;
}

} // namespace qv
