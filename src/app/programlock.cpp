#include "app/programlock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace qv {
namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kRaised = QByteArrayLiteral("raised\n");
// "open " + the project file's path in UTF-8 + "\n" (a path holding a line feed is not handed
// over).
const QByteArray kOpen = QByteArrayLiteral("open ");

QString CanonicalFolder(const QString &appPath)
{
    const QString canonical = QDir(appPath).canonicalPath();
    return canonical.isEmpty() ? QDir(appPath).absolutePath() : canonical;
}

} // namespace

QString ProgramLock::LockFilePath(const QString &appPath)
{
    return appPath + QStringLiteral("/QV2000.lock");
}

QString ProgramLock::ServerName(const QString &appPath)
{
    // Short and free of path characters, the same for every spelling of the folder.
    return QStringLiteral("QV2000-") +
           QString::fromLatin1(
               QCryptographicHash::hash(CanonicalFolder(appPath).toUtf8(), QCryptographicHash::Sha1)
                   .toHex()
                   .left(24));
}

ProgramLock::ProgramLock(const QString &appPath, QObject *parent)
    : QObject(parent), appPath_(appPath), lock_(LockFilePath(appPath))
{
    // Stale only when the process named in the lock no longer runs: a program that runs for days
    // keeps its folder.
    lock_.setStaleLockTime(0);
}

ProgramLock::~ProgramLock()
{
    if (server_)
        server_->close();
    lock_.unlock();
}

bool ProgramLock::Acquire()
{
    if (!lock_.tryLock(0))
        return false;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ServerName(appPath_);
    // A socket file left by a killed program would refuse the name; the lock says it is not ours.
    QLocalServer::removeServer(name);
    server_->listen(name); // without it the second start still stays away, only without the raise
    connect(server_, &QLocalServer::newConnection, this, &ProgramLock::AnswerConnection);
    return true;
}

void ProgramLock::AnswerConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            if (line == kRaise) {
                emit raiseRequested();
                socket->write(kRaised);
                socket->flush();
            } else if (line.startsWith(kOpen) && line.endsWith('\n')) {
                socket->write(kRaised);
                socket->flush();
                // Later, not inside this socket's handler: opening may ask the save question.
                const QString file = QString::fromUtf8(line.mid(kOpen.size()).chopped(1));
                QMetaObject::invokeMethod(
                    this, [this, file] { emit openRequested(file); }, Qt::QueuedConnection);
            }
            socket->disconnectFromServer();
        });
    }
}

bool ProgramLock::AskHolderToRaise(int timeoutMs) const
{
    return AskHolder(kRaise, timeoutMs);
}

bool ProgramLock::AskHolderToOpen(const QString &projectFile, int timeoutMs) const
{
    if (projectFile.contains(QLatin1Char('\n')))
        return false;
    return AskHolder(kOpen + projectFile.toUtf8() + '\n', timeoutMs);
}

bool ProgramLock::AskHolder(const QByteArray &request, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(appPath_));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine() == kRaised;
}

void BringWindowToFront(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace qv
