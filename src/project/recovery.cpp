#include "project/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace qv {

namespace {

// The record is a series of files QV2000.recovery-<n>; the one with the largest n that reads is
// the record. A new record is a new file, and the older one is removed after it: the file system
// is never asked to replace a file (on ext4 a rename over a file, or a file emptied and written
// again, makes the write wait for the disk).
const QString kPrefix = QStringLiteral("QV2000.recovery-");

QList<qint64> RecordNumbers(const QString &appPath)
{
    QList<qint64> numbers;
    for (const QString &name : QDir(appPath).entryList({kPrefix + QLatin1Char('*')}, QDir::Files)) {
        bool ok = false;
        const qint64 n = name.mid(kPrefix.size()).toLongLong(&ok);
        if (ok && n > 0)
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end(), std::greater<qint64>());
    return numbers;
}

QString RecordFile(const QString &appPath, qint64 n)
{
    return appPath + QLatin1Char('/') + kPrefix + QString::number(n);
}

// When a process started (clock ticks since boot, /proc/PID/stat field 22); 0 when unknown.
qint64 ProcessStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.read(4096);
    // After the command name in parentheses (which may hold anything) come fields 3, 4, ...
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

// The number of the record written last by this program, per folder.
QHash<QString, qint64> &LastWritten()
{
    static QHash<QString, qint64> last;
    return last;
}

} // namespace

bool RecoveryRecordExists(const QString &appPath)
{
    return !RecordNumbers(appPath).isEmpty();
}

QString WriteRecoveryRecord(const QString &appPath, const RecoveryRecord &record)
{
    QJsonObject o;
    o.insert(QStringLiteral("projectPath"), record.projectPath);
    o.insert(QStringLiteral("caption"), record.caption);
    o.insert(QStringLiteral("screen"), record.screen);
    o.insert(QStringLiteral("savedDigest"), QString::fromLatin1(record.savedDigest.toHex()));
    o.insert(QStringLiteral("fileDigest"), QString::fromLatin1(record.fileDigest.toHex()));
    o.insert(QStringLiteral("writerPid"), qint64(::getpid()));
    static const qint64 ownStart = ProcessStart(::getpid());
    o.insert(QStringLiteral("writerStart"), ownStart);
    o.insert(QStringLiteral("fieldScreen"), record.fieldScreen);
    o.insert(QStringLiteral("fieldName"), record.fieldName);
    o.insert(QStringLiteral("fieldText"), record.fieldText);
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);

    qint64 &last = LastWritten()[appPath];
    if (last == 0) {
        const QList<qint64> numbers = RecordNumbers(appPath);
        last = numbers.isEmpty() ? 0 : numbers.first();
    }
    const qint64 previous = last;
    // After the largest number the series starts again at 1, and every other file goes.
    const bool restart = previous == std::numeric_limits<qint64>::max();
    const qint64 next = restart ? 1 : previous + 1;
    // A whole new file in one call (no sync to the disk: that would cost more than leaving a
    // field may; a killed program loses nothing the system holds). Plain system calls: this runs
    // each time a typed field is left.
    const QByteArray path = QFile::encodeName(RecordFile(appPath, next));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(path.constData());
        return QString::fromLocal8Bit(std::strerror(error));
    }
    last = next;
    if (restart) {
        for (qint64 n : RecordNumbers(appPath))
            if (n != next)
                ::unlink(QFile::encodeName(RecordFile(appPath, n)).constData());
    } else if (previous > 0) {
        ::unlink(QFile::encodeName(RecordFile(appPath, previous)).constData());
    }
    return {};
}

RecoveryReading ReadRecovery(const QString &appPath)
{
    RecoveryReading reading;
    for (qint64 n : RecordNumbers(appPath)) {
        QFile file(RecordFile(appPath, n));
        // Only a regular file of a record's size is read (never a pipe, never waited on).
        const QFileInfo info(file.fileName());
        QJsonDocument doc;
        if (info.isFile() && !info.isSymLink() && info.size() < (qint64(64) << 20) &&
            file.open(QIODevice::ReadOnly))
            doc = QJsonDocument::fromJson(file.readAll());
        const QJsonObject o = doc.object();
        RecoveryRecord r;
        r.projectPath = o.value(QStringLiteral("projectPath")).toString();
        // A project path is either "New" or a file path: anything shorter names no project.
        if (!doc.isObject() ||
            (r.projectPath != QLatin1String("New") && r.projectPath.size() < 5)) {
            reading.damaged.append(info.fileName()); // cut short: the one before it is the record
            continue;
        }
        r.caption = o.value(QStringLiteral("caption")).toString();
        r.screen = o.value(QStringLiteral("screen")).toInt(-1);
        r.savedDigest =
            QByteArray::fromHex(o.value(QStringLiteral("savedDigest")).toString().toLatin1());
        r.fileDigest =
            QByteArray::fromHex(o.value(QStringLiteral("fileDigest")).toString().toLatin1());
        r.fieldScreen = o.value(QStringLiteral("fieldScreen")).toInt(-1);
        r.fieldName = o.value(QStringLiteral("fieldName")).toString();
        r.fieldText = o.value(QStringLiteral("fieldText")).toString();
        r.writerPid = o.value(QStringLiteral("writerPid")).toInteger();
        r.writerStart = o.value(QStringLiteral("writerStart")).toInteger();
        reading.record = r;
        reading.damaged.clear();
        return reading;
    }
    return reading;
}

std::optional<RecoveryRecord> ReadRecoveryRecord(const QString &appPath)
{
    return ReadRecovery(appPath).record;
}

bool RecordWriterRuns(const RecoveryRecord &record)
{
    return record.writerPid > 0 && record.writerPid != qint64(::getpid()) &&
           record.writerStart != 0 && ProcessStart(record.writerPid) == record.writerStart;
}

void RemoveRecoveryRecord(const QString &appPath)
{
    for (qint64 n : RecordNumbers(appPath))
        QFile::remove(RecordFile(appPath, n));
    LastWritten().remove(appPath);
}

} // namespace qv
