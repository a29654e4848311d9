#pragma once
// frmProjMenu, the main menu: 22 picture buttons (cmdMenu_0 .. cmdMenu_21) in three groups, the
// group headings, and a corner picture per button for the section's completeness mark.
#include "rules/sections.h"

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QSpacerItem;

namespace qv {

// A caption as the Navigate menu shows it: trimmed, every run of blanks reduced to one.
QString MenuCaptionOf(const QString &caption);

// A large button with its picture above a word-wrapped caption.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
    // The tile's full size; a smaller scale shrinks the tile, its picture and its caption.
    static constexpr QSize kFullSize{138, 104};
    QSize sizeHint() const override;
    void SetScale(double scale);
    double Scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double scale_ = 1.0;
};

class FrmProjMenu : public QWidget {
    Q_OBJECT
public:
    explicit FrmProjMenu(QWidget *parent = nullptr);

    QAbstractButton *Button(int index) const { return buttons_[index]; }
    QLabel *CheckPicture(int index) const { return checks_[index]; }
    // The agency heading for the user type: bold with "(Internal Use)" exactly for a Lender.
    void ShowUserTypeHeading(int userType);
    // Shrinks the tiles (down to kSmallestTileScale of their size) so that every tile fits in the
    // given height; below that the window around the menu scrolls.
    void FitTilesTo(int height);
    static constexpr double kSmallestTileScale = 0.6;

signals:
    void sectionChosen(int index);
    void firstPainted();
    // The support staff's key combination (Ctrl+Shift+F12) was pressed.
    void userTypeKey();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetTileScale(double scale);

    PictureButton *buttons_[22] = {};
    QSpacerItem *indents_[2] = {}; // the indents of the two shorter rows of tiles
    QLabel *checks_[22] = {};
    QLabel *lblAGCYProcessing_ = nullptr;
    QPixmap background_;
    bool painted_ = false;
};

} // namespace qv
