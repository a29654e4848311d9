#include "app/programlock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    : QObject(parent), appPath_(appPath)
{}

ProgramLock::~ProgramLock()
{
    if (server_)
        server_->close();
    if (fd_ >= 0) {
        // Removed while still locked: a start that opened the file meanwhile finds it gone when
        // it compares it with the name, and makes a new one.
        ::unlink(QFile::encodeName(LockFilePath(appPath_)).constData());
        ::close(fd_);
    }
}

ProgramLock::Outcome ProgramLock::Lock()
{
    const QByteArray path = QFile::encodeName(LockFilePath(appPath_));
    auto unusable = [this](const QString &why) {
        error_ = why;
        return Outcome::FolderUnusable;
    };
    // A few tries: a lock file replaced between opening and locking it is opened again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Never through a link, and never waiting on a pipe.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        struct stat opened {};
        if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            const int error = fd < 0 ? errno : 0;
            if (fd >= 0)
                ::close(fd);
            // A link, a pipe or a device of the lock's name is not a lock: it goes, once.
            struct stat named {};
            if (attempt == 0 && ::lstat(path.constData(), &named) == 0 && !S_ISREG(named.st_mode) &&
                !S_ISDIR(named.st_mode) && ::unlink(path.constData()) == 0)
                continue;
            return unusable(error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                       : QStringLiteral("it is not a regular file"));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Outcome::HeldByAnother;
            return unusable(QString::fromLocal8Bit(std::strerror(error)));
        }
        struct stat named {};
        if (::stat(path.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino) {
            ::close(fd); // the holder removed it as it ended: the next try makes a new one
            continue;
        }
        // For people who look: which process holds the folder.
        const QByteArray holder = QByteArray::number(qint64(::getpid())) + "\nQV2000\n";
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, holder.constData(), size_t(holder.size()), 0) != ssize_t(holder.size())) {
            const int error = errno;
            ::close(fd);
            return unusable(QString::fromLocal8Bit(std::strerror(error)));
        }
        fd_ = fd;
        return Outcome::Acquired;
    }
    return unusable(QStringLiteral("it keeps being replaced"));
}

ProgramLock::Outcome ProgramLock::Acquire()
{
    const Outcome outcome = Lock();
    if (outcome != Outcome::Acquired)
        return outcome;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ServerName(appPath_);
    // A socket file left by a killed program would refuse the name; the lock says it is not ours.
    QLocalServer::removeServer(name);
    server_->listen(name); // without it the second start still stays away, only without the raise
    connect(server_, &QLocalServer::newConnection, this, &ProgramLock::AnswerConnection);
    return outcome;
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
