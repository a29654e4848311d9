#include "db/outputfile.h"

#include "rules/printabletext.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qv {

namespace {

long PlainWrite(int fd, const void *data, unsigned long size)
{
    return long(::write(fd, data, size));
}

FileWriteCall &WriteCall()
{
    static FileWriteCall call = PlainWrite;
    return call;
}

// The system's reason as the user can act on it: a full disk is named as such.
QString Reason(const QString &systemText)
{
    for (int error : {ENOSPC, EDQUOT})
        if (systemText == QString::fromLocal8Bit(std::strerror(error)))
            return QStringLiteral("the disk is full (%1)").arg(systemText);
    return systemText;
}

QString Failure(const QString &path, const QString &why, bool existed)
{
    return QStringLiteral("Could not write %1: %2; %3")
        .arg(PrintableFileName(path), Reason(why),
             existed ? QStringLiteral("the previous file was kept")
                     : QStringLiteral("no file was written"));
}

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of bytes through the descriptor; returns errno of the failing call, 0 when all was
// written. A call that writes nothing counts as a full disk.
int WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const long n = WriteCall()(fd, data, (unsigned long)left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

} // namespace

FileWriteCall SetFileWriteCall(FileWriteCall call)
{
    return std::exchange(WriteCall(), call ? call : PlainWrite);
}

namespace {

// Why path cannot take a file, as the end of a sentence; empty when it can.
QString TargetProblem(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return {}; // nothing there yet (or not reachable: the write says why)
    if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0)
        return QStringLiteral("it is a link to a file that does not exist");
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}

} // namespace

QString OutputTargetRefusal(const QString &path)
{
    const QString problem = TargetProblem(path);
    if (problem.isEmpty())
        return {};
    return QStringLiteral("Could not write %1: %2; nothing was written")
        .arg(PrintableFileName(path), problem);
}

QString ReplaceFile(const QString &path, const QByteArray &bytes)
{
    if (QString refusal = OutputTargetRefusal(path); !refusal.isEmpty())
        return refusal;
    const bool existed = QFileInfo::exists(path);
    // QSaveFile makes the new file under a name of its own (O_EXCL: never an existing name or a
    // link) and renames it over the target only at commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failure(path, file.errorString(), existed);
    // Written through the descriptor, so the reason of a failure (errno) is the system's own.
    if (const int error = WriteAll(file.handle(), bytes); error != 0) {
        file.cancelWriting();
        return Failure(path, SystemText(error), existed);
    }
    // The data must be on the disk before the new file replaces the old one; QSaveFile ignores a
    // failing flush to disk, so it is done here first. A file system that cannot flush (EINVAL)
    // is no failure.
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL) {
        const int error = errno;
        file.cancelWriting();
        return Failure(path, SystemText(error), existed);
    }
    if (!file.commit())
        return Failure(path, file.errorString(), existed);
    return {};
}

} // namespace qv
