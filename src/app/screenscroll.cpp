/*
 * Wraps a screen in a scroll area that follows the focus and ties the closing and deletion of the
 * two together.
 */
#include "app/screenscroll.h"

#include <QApplication>
#include <QCloseEvent>

namespace qv {

ScreenScroll::ScreenScroll(QWidget *screen, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("scr") + screen->objectName());
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the frame around a screen is no tab stop of its own
    setWidgetResizable(true);
    setWidget(screen);
    setWindowTitle(screen->windowTitle());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now, 12, 12);
    });
}

ScreenScroll::~ScreenScroll()
{
    delete widget();
}

void ScreenScroll::closeEvent(QCloseEvent *event)
{
    // A screen that refuses to close keeps its frame open as well.
    if (widget() && !widget()->close()) {
        event->ignore();
        return;
    }
    QScrollArea::closeEvent(event);
}

QWidget *ScreenIn(QWidget *windowWidget)
{
    if (auto *scroll = qobject_cast<ScreenScroll *>(windowWidget))
        return scroll->Screen();
    // Without a frame the widget is itself the screen; nullptr also ends here, because
    // qobject_cast of nullptr gives nullptr.
    return windowWidget;
}

} // namespace qv
