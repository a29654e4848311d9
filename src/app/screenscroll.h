#pragma once
// The frame of a screen in its child window: a screen (or the main menu) that does not fit the
// main window scrolls, and the field that takes the focus is scrolled into view. Closing the
// child window closes the screen, so its own closing work runs.
#include <QScrollArea>

namespace qv {

class ScreenScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit ScreenScroll(QWidget *screen, QWidget *parent = nullptr);
    // The screen goes first, while its frame is whole: its closing work may still show a window.
    ~ScreenScroll() override;
    QWidget *Screen() const { return widget(); }

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The screen a child window shows (unwrapping its scroll frame), or nullptr.
QWidget *ScreenIn(QWidget *windowWidget);

} // namespace qv
