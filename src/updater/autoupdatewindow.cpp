/*
 * Connects two text boxes and a button to an UpdateLogic and shows what it reports. The
 * constructor builds both panels, loads the stored settings and then wires the signals. getUpdate
 * swaps the panels and starts the logic, whose status, progress and finished signals drive the
 * labels, the bar and the closing steps. A close during a run asks the logic to cancel, and
 * m_closed carries that fact over to onFinished, which then emits windowClosed.
 */
#include "autoupdatewindow.h"

#include "messageseam.h"
#include "updatesettings.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QTextStream>
#include <QVBoxLayout>

namespace updater {
namespace {

// Fixed size of both panels; centrePanels computes their position from it, so the two must stay in
// step.
constexpr QSize kPanelSize(520, 300);
const QColor kPanelColour(255, 255, 192); // light yellow

QFrame *makePanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedSize(kPanelSize);
    panel->setFrameShape(QFrame::Box);
    // A child widget does not paint its own background by default, so the palette colour below
    // would not show without this.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    panel->setPalette(palette);
    return panel;
}

// A pointSize of 0 keeps the inherited font size; with bold also false the label's font is left
// untouched.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, qreal pointSize = 0,
                  bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (pointSize > 0 || bold) {
        QFont font = label->font();
        if (pointSize > 0)
            font.setPointSizeF(pointSize);
        font.setBold(bold);
        label->setFont(font);
    }
    return label;
}

QLabel *makeHeading(QWidget *parent)
{
    QLabel *heading =
        makeLabel(parent, "lblTitle", QStringLiteral("QV Parvane Auto Update"), 12, true);
    heading->setAlignment(Qt::AlignHCenter);
    return heading;
}

} // namespace

// m_logic is built from m_options.config, so m_options has to stay declared before m_logic in the
// class; members are initialised in declaration order.
AutoUpdateWindow::AutoUpdateWindow(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)),
      m_logic(new UpdateLogic(m_options.config, this))
{
    setObjectName(QStringLiteral("frmAutoUpdate"));
    setWindowTitle(QStringLiteral("Automatic Update"));

    // Input panel.
    m_input = makePanel(this, "fraInput");
    auto *inputLayout = new QVBoxLayout(m_input);
    inputLayout->setContentsMargins(24, 18, 24, 18);
    inputLayout->addWidget(makeHeading(m_input));
    QLabel *notice = makeLabel(
        m_input, "lblNotice",
        QStringLiteral("This Auto Update is to be used ONLY when instructed you do so AND "
                       "ONLY if you have an Internet Connection.  "));
    notice->setWordWrap(true);
    inputLayout->addSpacing(18);
    inputLayout->addWidget(notice);
    inputLayout->addSpacing(18);
    auto *fields = new QGridLayout;
    fields->addWidget(makeLabel(m_input, "lblFileName", QStringLiteral("File Name:")), 0, 0);
    m_fileName = new QLineEdit(m_input);
    m_fileName->setObjectName(QStringLiteral("txtFileName"));
    fields->addWidget(m_fileName, 0, 1);
    fields->addWidget(makeLabel(m_input, "lblSupportURL", QStringLiteral("Support URL:")), 1, 0);
    m_supportUrl = new QLineEdit(m_input);
    m_supportUrl->setObjectName(QStringLiteral("txtSupportURL"));
    fields->addWidget(m_supportUrl, 1, 1);
    inputLayout->addLayout(fields);
    m_getUpdate = new QPushButton(QStringLiteral("Get Update"), m_input);
    m_getUpdate->setObjectName(QStringLiteral("cmdGetUpdate"));
    inputLayout->addSpacing(10);
    inputLayout->addWidget(m_getUpdate, 0, Qt::AlignHCenter);
    inputLayout->addStretch(1);

    // Progress panel.
    m_progress = makePanel(this, "fraProgress");
    auto *progressLayout = new QVBoxLayout(m_progress);
    progressLayout->setContentsMargins(24, 18, 24, 18);
    progressLayout->addWidget(makeHeading(m_progress));
    QLabel *verifies = makeLabel(
        m_progress, "lblVerifies",
        QStringLiteral(
            "Verifies your system has the latest version of software and support files."));
    verifies->setWordWrap(true);
    progressLayout->addWidget(verifies);
    auto *separator = new QFrame(m_progress);
    separator->setObjectName(QStringLiteral("linSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    progressLayout->addWidget(separator);
    m_status1 = makeLabel(m_progress, "lblStatus1", QStringLiteral("Downloading ..."), 11.25, true);
    QPalette red = m_status1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_status1->setPalette(red);
    m_status1->setWordWrap(true);
    progressLayout->addWidget(m_status1);
    m_status2 = makeLabel(m_progress, "lblStatus2", QString(), 9.75);
    m_status2->setWordWrap(true);
    m_status2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch factor gives this label the spare height, which keeps the bar and the button at
    // the bottom of the panel.
    progressLayout->addWidget(m_status2, 1);
    m_bar = new QProgressBar(m_progress);
    m_bar->setObjectName(QStringLiteral("prgDownload"));
    // Stays hidden until showProgress has a first figure to display.
    m_bar->hide();
    progressLayout->addWidget(m_bar);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_progress);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->hide();
    progressLayout->addWidget(m_cancel, 0, Qt::AlignHCenter);

    m_progress->hide();
    m_input->show();

    // Filling the boxes stores both keys, so they exist after every opening.
    m_fileName->setText(settings::readUpdateFile());
    m_supportUrl->setText(settings::readSupportIP());
    settings::writeUpdateFile(m_fileName->text());
    settings::writeSupportIP(m_supportUrl->text());
    // Connected after the boxes were filled, so from here on each edit is stored as it is typed
    // and closing the window needs no save step.
    connect(m_fileName, &QLineEdit::textChanged, this,
            [](const QString &text) { settings::writeUpdateFile(text); });
    connect(m_supportUrl, &QLineEdit::textChanged, this,
            [](const QString &text) { settings::writeSupportIP(text); });

    connect(m_getUpdate, &QPushButton::clicked, this, &AutoUpdateWindow::getUpdate);
    connect(m_logic, &UpdateLogic::status, this, &AutoUpdateWindow::showStatus);
    connect(m_logic, &UpdateLogic::finished, this, &AutoUpdateWindow::onFinished);
    connect(m_logic, &UpdateLogic::progress, this, &AutoUpdateWindow::showProgress);
    connect(m_cancel, &QPushButton::clicked, m_logic, &UpdateLogic::cancel);
    centrePanels();
}

// Reached from the button and, in an unattended run, from a timer in main. A call while the logic
// is running is ignored, so two runs cannot overlap. The texts are passed as typed.
void AutoUpdateWindow::getUpdate()
{
    if (m_logic->isRunning())
        return;
    m_input->hide();
    m_progress->show();
    // Hides a bar left over from an earlier run; showProgress brings it back.
    m_bar->hide();
    m_cancel->show();
    m_logic->run(m_fileName->text(), m_supportUrl->text());
}

// An unknown total (0 or less) sets the range 0 to 0, which Qt draws as a busy indicator. With a
// total of 5,242,880 bytes the range is 0 to 5120, and 1,048,576 received bytes put the bar at
// 1024.
void AutoUpdateWindow::showProgress(qint64 received, qint64 total)
{
    // Shown in KiB, so a package of any size fits the bar's range.
    m_bar->setRange(0, total > 0 ? int(total / 1024) : 0);
    m_bar->setValue(int(received / 1024));
    m_bar->show();
}

// When idle, windowClosed goes out at once with the last result, which is Cancelled until a run
// has ended. During a run the signal is held back and onFinished sends it.
void AutoUpdateWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (m_logic->isRunning()) {
        // Closing is cancelling: nothing is written or started; the end is reported when the
        // download has stopped.
        m_closed = true;
        // m_closed is set before this call, so onFinished finds it even if the logic reports its
        // end from within cancel().
        m_logic->cancel();
        return;
    }
    emit windowClosed(m_result);
}

void AutoUpdateWindow::showStatus(const QString &first, const QString &second)
{
    m_status1->setText(first);
    m_status2->setText(second);
    // repaint() draws at once instead of waiting for the event loop, so the text appears even when
    // the logic goes straight on with blocking work.
    m_status1->repaint();
    m_status2->repaint();
}

// Stores the result first, because close() below leads into closeEvent, which emits m_result. The
// status labels still hold the last texts from showStatus, and the unattended error output is
// taken from them.
void AutoUpdateWindow::onFinished(UpdateResult result)
{
    m_result = result;
    m_cancel->hide();
    if (result != UpdateResult::Started && m_options.unattended)
        // Nobody reads the window of an unattended run: the reason goes to standard error.
        QTextStream(stderr) << "QVAutoUpdate: " << m_status1->text() << ' ' << m_status2->text()
                            << Qt::endl;
    if (result == UpdateResult::Started) {
        if (m_options.unattended)
            QTextStream(stdout) << "Update Complete" << Qt::endl;
        else
            showMessage(this, {QStringLiteral("Update Complete"), windowTitle(),
                               QMessageBox::NoIcon, QMessageBox::Ok});
        // Reached after the message box has been answered, so the user sees the confirmation
        // before the window goes away.
        close();
    }
    emit updateEnded(result);
    // Sends the windowClosed that closeEvent held back. The flag is cleared first, so the same
    // close is not reported a second time.
    if (m_closed) {
        m_closed = false;
        emit windowClosed(result);
    }
}

void AutoUpdateWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centrePanels();
}

// The panels are in no layout, so they are placed by hand here, after construction and on each
// resize. In a 1920 x 1080 window both go to (700, 390). A window narrower than 520 gives a
// negative offset, for example -60 at width 400, and cuts both sides equally.
void AutoUpdateWindow::centrePanels()
{
    const QPoint topLeft((width() - kPanelSize.width()) / 2, (height() - kPanelSize.height()) / 2);
    m_input->move(topLeft);
    m_progress->move(topLeft);
}

} // namespace updater
