#include "project/recovery.h"

#include "project/projectidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace qv {

namespace {

// The record is a series of files QV2000.recovery-<n>; the one with the largest n that reads is
// the record. A new record is a new file, and the older one is removed once the new one is on the
// disk: a record is never replaced in place. A file of the series that is not a number (a new
// record's bytes not yet named, left by a program killed then) is no record, and goes with the
// records.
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
            if (a.rowKey.isEmpty())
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

// A record written, to be flushed to the disk; previous: the record it follows (0: none).
struct FlushJob {
    QString appPath;
    qint64 record = 0;
    qint64 previous = 0;
};

// The record's bytes and its name are flushed to the disk, and only then is the record before it
// removed: whatever a power cut leaves, the newest record that reads is whole (a record named
// but not yet flushed reads as cut short, and the one before it is still there).
void FlushRecord(const FlushJob &job)
{
    const QByteArray path = QFile::encodeName(RecordFile(job.appPath, job.record));
    if (const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
    SyncFolder(job.appPath);
    if (job.previous > 0)
        ::unlink(QFile::encodeName(RecordFile(job.appPath, job.previous)).constData());
}

// Flushing waits for the disk (milliseconds, on a slow disk far more): it runs on a thread of
// its own, in the order the records were written, never on the typing's way.
class RecordFlusher {
public:
    RecordFlusher() : thread_([this] { Run(); }) {}
    ~RecordFlusher()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Queue(FlushJob job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }
    // Returns once every record queued so far is flushed (and its predecessor removed).
    void WaitIdle()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return; // stopping, with nothing left to flush
            const FlushJob job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            FlushRecord(job);
            lock.lock();
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<FlushJob> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

RecordFlusher &Flusher()
{
    static RecordFlusher flusher;
    return flusher;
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
    // A whole new file in one call. Plain system calls: this runs each time a typed field is
    // left. Flushing it to the disk is the flusher's work (see RecordFlusher).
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
        Flusher().WaitIdle();
        FlushRecord({appPath, next, 0});
        for (qint64 n : RecordNumbers(appPath))
            if (n != next)
                ::unlink(QFile::encodeName(RecordFile(appPath, n)).constData());
    } else {
        Flusher().Queue({appPath, next, previous});
    }
    return {};
}

void WaitForRecordsOnDisk()
{
    Flusher().WaitIdle();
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
    // A record still being flushed would remove its predecessor after the files below are gone
    // and new ones are numbered again from 1.
    Flusher().WaitIdle();
    for (const QString &name : QDir(appPath).entryList({kPrefix + QLatin1Char('*')}, QDir::Files))
        QFile::remove(appPath + QLatin1Char('/') + name);
    LastWritten().remove(appPath);
}

} // namespace qv
