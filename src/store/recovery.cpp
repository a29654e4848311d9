#include "store/recovery.h"

#include "store/outputfile.h"
#include "store/projectidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace qv {

namespace {

// The record is a series of files QV2000.recovery-<n>; the one with the largest n that reads is
// the record. A new record is a new file, and the older one is removed after it: a record is
// never replaced in place. A file of the series that is not a number (a new record's bytes not
// yet named, left by a program killed then) is no record, and goes with the records.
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

QJsonObject RecordObject(const RecoveryRecord &record)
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
    const DataAddress &a = record.address;
    if (!a.IsEmpty()) {
        QJsonObject address;
        address.insert(QStringLiteral("table"), a.table);
        address.insert(QStringLiteral("column"), a.column);
        if (a.inGrid) {
            address.insert(QStringLiteral("rowKey"), a.rowKey);
            address.insert(QStringLiteral("grid"), a.gridName);
        }
        o.insert(QStringLiteral("fieldData"), address);
    }
    return o;
}

DataAddress AddressOf(const QJsonObject &o)
{
    const QJsonValue v = o.value(QStringLiteral("fieldData"));
    if (!v.isObject())
        return {};
    const QJsonObject a = v.toObject();
    DataAddress address;
    address.table = a.value(QStringLiteral("table")).toString();
    address.column = a.value(QStringLiteral("column")).toString();
    address.inGrid = a.contains(QStringLiteral("rowKey"));
    address.rowKey = a.value(QStringLiteral("rowKey")).toString();
    address.gridName = a.value(QStringLiteral("grid")).toString();
    return address;
}

// Flushes a folder's entries (a file just renamed into it) to the disk. A file system that cannot
// flush a folder is no failure: the record is written all the same.
void SyncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool RecoveryRecordExists(const QString &appPath)
{
    return !RecordNumbers(appPath).isEmpty();
}

QString WriteRecoveryRecord(const QString &appPath, const RecoveryRecord &record)
{
    const QByteArray bytes = QJsonDocument(RecordObject(record)).toJson(QJsonDocument::Compact);

    qint64 &last = LastWritten()[appPath];
    if (last == 0) {
        const QList<qint64> numbers = RecordNumbers(appPath);
        last = numbers.isEmpty() ? 0 : numbers.first();
    }
    const qint64 previous = last;
    // After the largest number the series starts again at 1, and every other file goes.
    const bool restart = previous == std::numeric_limits<qint64>::max();
    const qint64 next = restart ? 1 : previous + 1;
    // The safe writer puts the bytes into a file of its own, flushes them to the disk and only
    // then gives the file the record's name; the folder entry is flushed too. Only then may the
    // previous record go: at every moment one whole record is on the disk.
    if (QString error = ReplaceFile(RecordFile(appPath, next), bytes); !error.isEmpty())
        return error;
    SyncFolder(appPath);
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
        // A record names a project (an untitled one, or a file): anything else is cut short.
        if (!doc.isObject() || !ProjectIdentity::FromText(r.projectPath).IsOpen()) {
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
        r.address = AddressOf(o);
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
    for (const QString &name : QDir(appPath).entryList({kPrefix + QLatin1Char('*')}, QDir::Files))
        QFile::remove(appPath + QLatin1Char('/') + name);
    LastWritten().remove(appPath);
}

} // namespace qv
