#include "app/frmprojmenu.h"
#include "app/icons.h"

#include "entry/appstate.h"
#include "app/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {

QString MenuCaptionOf(const QString &caption)
{
    return caption.simplified();
}

namespace {
const QColor kButtonGrey(0xC0, 0xC0, 0xC0);

// The completeness mark keeps its colours on a disabled button (a disabled label would grey it).
class MarkLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), pixmap());
    }
};

QLabel *Heading(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #14305e;"));
    return l;
}
} // namespace

namespace {
constexpr int kFullIcon = 44;
constexpr int kTileSpacing = 12;
constexpr int kRowsOfTiles = 5;
} // namespace

namespace {
// The palette of every tile. One shared palette, not one per tile: the style keeps one picture of
// the raised bevel for every palette it is drawn in, and the tiles are all alike.
const QPalette &TilePalette()
{
    static const QPalette palette = [] {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Button, kButtonGrey);
        return p;
    }();
    return palette;
}
} // namespace

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(kFullIcon, kFullIcon));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize PictureButton::sizeHint() const
{
    return QSize(qRound(kFullSize.width() * scale_), qRound(kFullSize.height() * scale_));
}

void PictureButton::SetScale(double scale)
{
    if (qFuzzyCompare(scale, scale_))
        return;
    scale_ = scale;
    const int icon = qRound(kFullIcon * scale);
    setIconSize(QSize(icon, icon));
    // The caption shrinks less than the tile, so that it stays readable on the smallest tiles.
    QFont f = parentWidget() ? parentWidget()->font() : font();
    if (f.pointSizeF() > 0) {
        f.setPointSizeF(f.pointSizeF() * std::min(1.0, 0.3 + 0.7 * scale));
        setFont(f);
    }
    updateGeometry();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.palette = TilePalette();
    opt.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    const QRect inner = rect().adjusted(6, 8, -6, -6);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pix = icon().pixmap(iconSize(), devicePixelRatio(), mode);
    p.drawPixmap(inner.left() + (inner.width() - iconSize().width()) / 2, inner.top(), pix);
    const QRect textRect = inner.adjusted(0, iconSize().height() + 4, 0, 0);
    // Word wrap does the work of the blank runs; "&&" shows as "&".
    p.drawItemText(textRect,
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                   opt.palette, isEnabled(), MenuCaptionOf(text()), QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
    }
}

FrmProjMenu::FrmProjMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProjMenu"));
    setWindowTitle(QStringLiteral("Main Menu"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE4, 0xE6, 0xEA));
    setPalette(pal);
    background_ = PictureIfPresent(App().appPath + QStringLiteral("/bg800.jpg"));

    for (int i = 0; i < 22; ++i) {
        auto *b = new PictureButton(this);
        b->setObjectName(QStringLiteral("cmdMenu_%1").arg(i));
        b->setText(QLatin1String(kSectionCaptions[i]));
        b->setIcon(ShellIcon(QStringLiteral("section%1").arg(i)));
        b->setPalette(TilePalette());
        connect(b, &QAbstractButton::clicked, this, [this, i] { emit sectionChosen(i); });
        buttons_[i] = b;
        auto *mark = new MarkLabel(b);
        mark->setObjectName(QStringLiteral("picCheck_%1").arg(i));
        mark->setGeometry(5, 5, 22, 22);
        mark->setScaledContents(true);
        mark->hide();
        checks_[i] = mark;
    }

    auto row = [&](std::initializer_list<int> indexes, QSpacerItem **indent = nullptr) {
        auto *h = new QHBoxLayout;
        h->setSpacing(kTileSpacing);
        if (indent) {
            *indent = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            h->addSpacerItem(*indent);
        }
        for (int i : indexes)
            h->addWidget(buttons_[i]);
        h->addStretch();
        return h;
    };
    auto *panel = new QVBoxLayout;
    panel->setSpacing(8);
    panel->addWidget(Heading(QStringLiteral("  Loan Information - Provided By Lender"),
                             QStringLiteral("lblLender"), this));
    panel->addLayout(row({0, 1, 2, 3, 4}));
    panel->addSpacing(10);
    panel->addWidget(Heading(QStringLiteral("  Project Information - Provided By Borrower"),
                             QStringLiteral("lblBorrower"), this));
    panel->addLayout(row({5, 6, 7, 8, 9}));
    panel->addLayout(row({10, 11, 12}, &indents_[0]));
    panel->addSpacing(10);
    lblAGCYProcessing_ = Heading(QString(), QStringLiteral("lblAGCYProcessing"), this);
    // Lined up with the other two headings, whose texts start with two blanks.
    lblAGCYProcessing_->setContentsMargins(
        lblAGCYProcessing_->fontMetrics().horizontalAdvance(QStringLiteral("  ")), 0, 0, 0);
    panel->addWidget(lblAGCYProcessing_);
    panel->addLayout(row({13, 14, 15, 16, 17}));
    panel->addLayout(row({18, 19, 20, 21}, &indents_[1]));

    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->addLayout(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 2);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    ShowUserTypeHeading(App().userType);
    SetTileScale(1.0);
    // The support staff's key works while the menu is in front, also before any tile has the
    // focus (a window shortcut inside a child window waits for the focus to be in it).
    auto *supportKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
    supportKey->setContext(Qt::ApplicationShortcut);
    connect(supportKey, &QShortcut::activated, this, [this] {
        // The child window the keyboard is in, if any: another screen's takes the key from us.
        const auto childWindowOf = [](QWidget *w) -> QWidget * {
            for (QWidget *p = w; p; p = p->parentWidget())
                if (p->windowType() == Qt::SubWindow)
                    return p;
            return nullptr;
        };
        QWidget *focus = QApplication::focusWidget();
        QWidget *keyboardIn = focus ? childWindowOf(focus) : nullptr;
        if (!keyboardIn || keyboardIn == childWindowOf(this))
            emit userTypeKey();
    });
}

void FrmProjMenu::SetTileScale(double scale)
{
    for (auto *b : buttons_)
        b->SetScale(scale);
    // The short rows sit a whole and a half tile to the right, as on the full-size menu.
    const int step = buttons_[0]->sizeHint().width() + kTileSpacing;
    indents_[0]->changeSize(step, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    indents_[1]->changeSize(step / 2, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout()->invalidate();
    layout()->activate();
}

void FrmProjMenu::FitTilesTo(int height)
{
    // The layout's height is a fixed part (headings, gaps, margins) and the rows of tiles; the
    // scale that fits solves fixed + rows × tile height × scale = height. Captions that wrap
    // differently on smaller tiles change the fixed part, so the fit is checked again.
    for (int pass = 0; pass < 4; ++pass) {
        const int tiles = kRowsOfTiles * buttons_[0]->sizeHint().height();
        const int fixed = layout()->totalMinimumSize().height() - tiles;
        const double fits =
            double(height - fixed) / (kRowsOfTiles * PictureButton::kFullSize.height());
        const double wanted = std::clamp(std::floor(fits * 100) / 100, kSmallestTileScale, 1.0);
        if (std::abs(wanted - buttons_[0]->Scale()) < 0.005)
            return;
        SetTileScale(wanted);
    }
}

bool FrmProjMenu::event(QEvent *event)
{
    // The menu sits in a scrolling window: the height to fit is that of the window's view.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QWidget::event(event);
}

bool FrmProjMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FitTilesTo(parentWidget()->height());
    return QWidget::eventFilter(watched, event);
}

void FrmProjMenu::ShowUserTypeHeading(int userType)
{
    const bool lender = userType == kLender;
    lblAGCYProcessing_->setText(lender
                                    ? QStringLiteral("AGCY Processing Information (Internal Use)")
                                    : QStringLiteral("AGCY Processing Information"));
    QFont f = lblAGCYProcessing_->font();
    f.setBold(lender);
    lblAGCYProcessing_->setFont(f);
}

void FrmProjMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 &&
        event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        emit userTypeKey();
        return;
    }
    // Enter opens the section of the tile that has the focus, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        if (auto *tile = qobject_cast<QAbstractButton *>(focusWidget());
            tile && tile->isEnabled()) {
            tile->click();
            return;
        }
    QWidget::keyPressEvent(event);
}

void FrmProjMenu::paintEvent(QPaintEvent *event)
{
    if (!background_.isNull()) {
        QPainter p(this);
        p.drawPixmap(rect(), background_);
    }
    QWidget::paintEvent(event);
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

} // namespace qv
