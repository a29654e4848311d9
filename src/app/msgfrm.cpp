#include "app/msgfrm.h"
#include "app/typeahead.h"

#include "entry/appstate.h"
#include "app/startup.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

QFont ItalicBold(int points)
{
    QFont f = QApplication::font();
    f.setPointSize(points);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

QWidget *OwnerWindow()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow"))
            return w;
    return nullptr;
}

MsgAnswer ShowBox(const Message &m)
{
    QMessageBox box(OwnerWindow());
    box.setWindowTitle(m.title.isEmpty() ? QStringLiteral("QV Parvane 2000") : m.title);
    // Messages carry names from the project and the saved lists: shown as typed, never as HTML.
    box.setTextFormat(Qt::PlainText);
    // A text too long for the screen (a report of many lines) shows its first lines; the whole
    // text is under the box's details, where it scrolls.
    constexpr int kShownLines = 14; // long report lines wrap: 14 of them fill a 768-pixel screen
    const QStringList lines = m.text.split(QLatin1Char('\n'));
    if (lines.size() > kShownLines + 4) {
        box.setText(lines.mid(0, kShownLines).join(QLatin1Char('\n')) +
                    QStringLiteral("\n... and %1 more lines (see the details)")
                        .arg(lines.size() - kShownLines));
        box.setDetailedText(m.text);
    } else {
        box.setText(m.text);
    }
    switch (m.icon) {
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::None:
        break;
    }
    switch (m.buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The title is never cut: the box is at least as wide as its title bar needs (the title, the
    // window buttons and the margins).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 6 / 5 + 140;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    QApplication::setOverrideCursor(
        Qt::ArrowCursor); // a question is never answered under a busy pointer
    int r = 0;
    {
        const TypeAheadGuard typedAhead(&box); // keys typed before it showed are not its answer
        r = box.exec();
    }
    QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        return m.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
}

MsgAnswer ShowMsgFrm(const Message &m)
{
    MsgFrm frm(OwnerWindow());
    frm.Prepare(m);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        const TypeAheadGuard typedAhead(&frm);
        frm.exec();
    }
    QApplication::restoreOverrideCursor();
    return frm.Answer();
}

QPointer<MsgFrm> &OpenNotice()
{
    static QPointer<MsgFrm> notice;
    return notice;
}

} // namespace

MsgFrm::MsgFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), lblMessage_(new QLabel(this)),
      lblSecond_(new QLabel(this)), cmdYes_(new QPushButton(QStringLiteral("&Yes"), this)),
      cmdOK_(new QPushButton(QStringLiteral("&OK"), this)),
      cmdNo_(new QPushButton(QStringLiteral("&No"), this))
{
    setObjectName(QStringLiteral("MsgFrm"));
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblSecond_->setObjectName(QStringLiteral("lblSecond"));
    cmdYes_->setObjectName(QStringLiteral("cmdYes"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdNo_->setObjectName(QStringLiteral("cmdNo"));

    // White, with the optional picture beside the program as background.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x50));
    if (const QPixmap picture = PictureIfPresent(App().appPath + QStringLiteral("/msgbox.jpg"));
        !picture.isNull())
        pal.setBrush(QPalette::Window, QBrush(picture));
    setPalette(pal);
    setAutoFillBackground(true);
    setFrameStyle();

    for (QLabel *l : {lblMessage_, lblSecond_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText); // a message may carry names from the project
    }
    lblMessage_->setFont(ItalicBold(18));
    lblSecond_->setFont(ItalicBold(12));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdYes_, cmdOK_, cmdNo_}) {
        b->setMinimumWidth(90);
        b->hide();
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->addStretch();
    layout->addWidget(lblMessage_);
    layout->addWidget(lblSecond_);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumSize(460, 170);

    connect(cmdYes_, &QPushButton::clicked, this, [this] { Press(MsgAnswer::Yes); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { Press(MsgAnswer::Ok); });
    connect(cmdNo_, &QPushButton::clicked, this, [this] { Press(MsgAnswer::No); });
}

void MsgFrm::setFrameStyle()
{
    // No control box: a thin border drawn by the style sheet instead of a title bar.
    setStyleSheet(QStringLiteral("qv--MsgFrm { border: 2px solid #1f3f7a; }"));
}

void MsgFrm::Prepare(const Message &m)
{
    // The window has no title bar; its title names it to a screen reader.
    setWindowTitle(m.title.isEmpty() ? QStringLiteral("QV Parvane 2000") : m.title);
    lblMessage_->setText(m.text);
    QFont f = lblMessage_->font();
    f.setPointSize(m.fontPoint > 0 ? m.fontPoint : 18);
    lblMessage_->setFont(f);
    lblSecond_->setText(m.secondLine);
    lblSecond_->setVisible(!m.secondLine.isEmpty());
    const bool yesNo = m.buttons == MsgButtons::YesNo || m.buttons == MsgButtons::YesNoCancel;
    cmdYes_->setVisible(yesNo);
    cmdNo_->setVisible(yesNo);
    cmdOK_->setVisible(m.buttons == MsgButtons::Ok || m.buttons == MsgButtons::OkCancel);
    (yesNo ? cmdYes_ : cmdOK_)->setDefault(true);
    adjustSize();
    if (QWidget *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
}

void MsgFrm::keyPressEvent(QKeyEvent *event)
{
    if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        for (QPushButton *b : {cmdYes_, cmdOK_, cmdNo_})
            if (b->isVisible() && !b->shortcut().isEmpty() &&
                b->shortcut()[0].key() == Qt::Key(event->key())) {
                b->click();
                return;
            }
    QDialog::keyPressEvent(event);
}

void MsgFrm::Press(MsgAnswer answer)
{
    answer_ = answer;
    accept();
}

void InstallScreenMessageResponders()
{
    SetMessageResponder([](const Message &m) {
        return m.window == MsgWindow::MsgFrm ? ShowMsgFrm(m) : ShowBox(m);
    });
    SetNoticeResponder([](const Message &m, bool open) {
        QPointer<MsgFrm> &notice = OpenNotice();
        delete notice.data();
        if (!open)
            return;
        notice = new MsgFrm(OwnerWindow());
        Message shown = m;
        shown.buttons = MsgButtons::Ok;
        notice->Prepare(shown);
        notice->findChild<QPushButton *>(QStringLiteral("cmdOK"))->hide();
        notice->show();
        // Pending screen updates are let through once, so the notice is seen before work starts.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace qv
