#pragma once
// Keys typed ahead of a message window: a message raised as a field is left (Tab, then the next
// field's text already on its way) must not take the keys that were pressed before it was shown,
// or within a moment after, as its answer. The guard holds them back from the window while it
// lives and hands them, in order, to the widget they were aimed at (the one that had the keyboard
// when the window opened) once the window is gone. The window is answered only by a key pressed
// after the guard time, or by a click.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qv {

class TypeAheadGuard : public QObject {
public:
    // How long after the window is shown a key still counts as typed ahead (milliseconds).
    static constexpr int kGuardMs = 500;

    explicit TypeAheadGuard(QWidget *window);
    ~TypeAheadGuard() override;

    // The keys held back so far.
    int HeldKeys() const { return int(held_.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldKey {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QPointer<QWidget> window_;
    QPointer<QWidget> aimed_;
    QElapsedTimer shown_;
    QList<HeldKey> held_;
};

} // namespace qv
