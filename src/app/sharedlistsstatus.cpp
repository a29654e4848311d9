/*
 * Shows the state of the shared lists and checks the server in a loop: the single-shot timer calls
 * CheckNow, a worker thread runs the probe, and its answer comes back on the window's thread to
 * ProbeAnswered, which updates the connection, then the label, then emits stateChanged. After the
 * first start only that signal starts the timer again, so a finished check must emit it.
 */
#include "app/sharedlistsstatus.h"

#include "office/sharedlists.h"

#include <QThread>
#include <QTimer>
#include <memory>

namespace qv {

namespace {

// How often the server is asked while it answers, and while it does not.
constexpr int kCheckWhileUpMs = 10000;
constexpr int kCheckWhileDownMs = 3000;

} // namespace

SharedListsStatus::SharedListsStatus(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("panelSharedLists"));
    setTextFormat(Qt::PlainText);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &SharedListsStatus::CheckNow);
    connect(this, &SharedListsStatus::stateChanged, this, [this, timer] {
        timer->start(SharedListsUnavailable() ? kCheckWhileDownMs : kCheckWhileUpMs);
    });
    Refresh();
    timer->start(SharedListsUnavailable() ? kCheckWhileDownMs : kCheckWhileUpMs);
}

SharedListsStatus::~SharedListsStatus()
{
    if (probe_)
        probe_->wait(); // at most the server's connect timeout
}

void SharedListsStatus::Refresh()
{
    setVisible(SharedListsOnServer());
    if (!SharedListsOnServer())
        return;
    const QString where = ServerDescription(SharedListsServer());
    if (SharedListsUnavailable()) {
        setText(QStringLiteral("Shared lists: not available, reconnecting"));
        setToolTip(where + QStringLiteral(":\n") + SharedListsReason());
    } else {
        setText(SharedListsReadOnly() ? QStringLiteral("Shared lists: connected (read only)")
                                      : QStringLiteral("Shared lists: connected"));
        setToolTip(where);
    }
}

void SharedListsStatus::CheckNow()
{
    if (!SharedListsOnServer()) {
        Refresh();
        // Emitted without a server too, so the timer goes on and notices when the lists move to
        // one.
        emit stateChanged();
        return;
    }
    // The running probe emits stateChanged when it ends, so the timer need not be started here.
    if (probe_)
        return; // one question at a time
    auto reason = std::make_shared<QString>();
    // Read on the window's thread; the worker uses its own copy.
    const ServerLocation where = SharedListsServer();
    probe_ = QThread::create([reason, where] { *reason = ProbeServer(where); });
    connect(probe_, &QThread::finished, this, [this, reason] {
        probe_->deleteLater();
        probe_ = nullptr;
        ProbeAnswered(*reason);
    });
    probe_->start();
}

void SharedListsStatus::ProbeAnswered(const QString &reason)
{
    KeepSharedListsConnected(reason);
    Refresh();
    emit stateChanged();
}

} // namespace qv
