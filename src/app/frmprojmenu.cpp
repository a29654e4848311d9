#include "app/frmprojmenu.h"

#include "entry/appstate.h"
#include "app/startup.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace qv {

QString MenuCaptionOf(const QString &caption) { return caption.simplified(); }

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

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(44, 44));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    const QRect inner = rect().adjusted(6, 8, -6, -6);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pix = icon().pixmap(iconSize(), devicePixelRatio(), mode);
    p.drawPixmap(inner.left() + (inner.width() - iconSize().width()) / 2, inner.top(), pix);
    const QRect textRect = inner.adjusted(0, iconSize().height() + 4, 0, 0);
    // Word wrap does the work of the blank runs; "&&" shows as "&".
    p.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, opt.palette,
                   isEnabled(), MenuCaptionOf(text()), QPalette::ButtonText);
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
        b->setIcon(QIcon(QStringLiteral(":/icons/section%1.svg").arg(i)));
        QPalette bp = b->palette();
        bp.setColor(QPalette::Button, kButtonGrey);
        b->setPalette(bp);
        connect(b, &QAbstractButton::clicked, this, [this, i] { emit sectionChosen(i); });
        buttons_[i] = b;
        auto *mark = new MarkLabel(b);
        mark->setObjectName(QStringLiteral("picCheck_%1").arg(i));
        mark->setGeometry(5, 5, 22, 22);
        mark->setScaledContents(true);
        mark->hide();
        checks_[i] = mark;
    }

    const int step = buttons_[0]->sizeHint().width() + 12;
    auto row = [&](std::initializer_list<int> indexes, int shift) {
        auto *h = new QHBoxLayout;
        h->setSpacing(12);
        h->addSpacing(shift);
        for (int i : indexes)
            h->addWidget(buttons_[i]);
        h->addStretch();
        return h;
    };
    auto *panel = new QVBoxLayout;
    panel->setSpacing(8);
    panel->addWidget(Heading(QStringLiteral("  Loan Information - Provided By Lender"), QStringLiteral("lblLender"), this));
    panel->addLayout(row({0, 1, 2, 3, 4}, 0));
    panel->addSpacing(10);
    panel->addWidget(
        Heading(QStringLiteral("  Project Information - Provided By Borrower"), QStringLiteral("lblBorrower"), this));
    panel->addLayout(row({5, 6, 7, 8, 9}, 0));
    panel->addLayout(row({10, 11, 12}, step));
    panel->addSpacing(10);
    lblAGCYProcessing_ = Heading(QString(), QStringLiteral("lblAGCYProcessing"), this);
    // Lined up with the other two headings, whose texts start with two blanks.
    lblAGCYProcessing_->setContentsMargins(lblAGCYProcessing_->fontMetrics().horizontalAdvance(QStringLiteral("  ")), 0, 0, 0);
    panel->addWidget(lblAGCYProcessing_);
    panel->addLayout(row({13, 14, 15, 16, 17}, 0));
    panel->addLayout(row({18, 19, 20, 21}, step / 2));

    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->addLayout(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 2);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    ShowUserTypeHeading(App().userType);
}

void FrmProjMenu::ShowUserTypeHeading(int userType)
{
    const bool lender = userType == kLender;
    lblAGCYProcessing_->setText(lender ? QStringLiteral("AGCY Processing Information (Internal Use)")
                                       : QStringLiteral("AGCY Processing Information"));
    QFont f = lblAGCYProcessing_->font();
    f.setBold(lender);
    lblAGCYProcessing_->setFont(f);
}

void FrmProjMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        emit userTypeKey();
        return;
    }
    // Enter opens the section of the tile that has the focus, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        if (auto *tile = qobject_cast<QAbstractButton *>(focusWidget()); tile && tile->isEnabled()) {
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
