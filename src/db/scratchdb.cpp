/*
 * Gives a run private copies of the databases in a temporary folder, so its changes do not reach
 * the installation's files. A ScratchFolder creates and locks that folder, and the lock tells
 * cleanups in other processes that the run is alive. The Open functions then place the working and
 * code databases there and connect to them, while the global database is opened in place,
 * read-only. The folder must outlive the connections, since its destructor deletes the files.
 */
#include "db/scratchdb.h"

#include "rules/printabletext.h"

#include "db/moddb.h"
#include "db/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

namespace {

// Creation and cleanup share this prefix. The six X's of the folder template match the six
// question marks of the cleanup's filter, so both must change together.
const QString kPrefix = QStringLiteral("QV2000-");
const QString kLockName = QStringLiteral("scratch.lock");

QString Native(const QString &path)
{
    return PrintableFileName(path);
}

// The scratch copy's path in a message becomes the path of the file the user named.
QString NamedByOriginal(QString error, const QString &scratch, const QString &original)
{
    // Works only where the error holds the path in the same printable form that Native gives.
    return error.replace(Native(scratch), Native(original));
}

} // namespace

// Until the lock is in place, the QTemporaryDir still owns the folder and deletes it on an early
// return. On failure error_ is set and path_ stays empty.
ScratchFolder::ScratchFolder()
{
    RemoveStaleScratchFolders();
    QTemporaryDir dir(QDir::tempPath() + QLatin1Char('/') + kPrefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid()) {
        error_ = QStringLiteral("cannot create a scratch folder in %1: %2")
                     .arg(Native(QDir::tempPath()), dir.errorString());
        return;
    }
    // The lock is taken under a temporary name and then renamed, so a folder never shows an
    // unlocked "scratch.lock" to a cleanup running at the same moment.
    const QByteArray pending = QFile::encodeName(dir.filePath(QStringLiteral("scratch.lock.new")));
    // O_CLOEXEC matters for the lock: an flock belongs to the open file, so a child program that
    // inherited the descriptor would keep the folder looking alive after this run ended. The lock
    // also survives the rename, as it is not tied to the name.
    const int fd = ::open(pending.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(pending.constData(), QFile::encodeName(dir.filePath(kLockName)).constData()) !=
            0) {
        if (fd >= 0)
            ::close(fd);
        error_ = QStringLiteral("cannot lock the scratch folder %1").arg(Native(dir.path()));
        return;
    }
    // From here on the destructor of ScratchFolder removes the folder, not the QTemporaryDir.
    dir.setAutoRemove(false);
    path_ = dir.path();
    lockFd_ = fd;
}

ScratchFolder::~ScratchFolder()
{
    // The folder is deleted while the lock is still held, so that a cleanup in another process
    // does not take it for stale and delete it at the same time.
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

int RemoveStaleScratchFolders(const QString &folder)
{
    const QDir temp(folder.isEmpty() ? QDir::tempPath() : folder);
    int removed = 0;
    const QFileInfoList entries = temp.entryInfoList(
        {kPrefix + QStringLiteral("??????")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        // Links and folders of other users are passed over, since the temporary folder is shared.
        if (entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        const QDir dir(entry.absoluteFilePath());
        bool stale = false;
        int fd = ::open(QFile::encodeName(dir.filePath(kLockName)).constData(),
                        O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) // a run killed while it took its lock
            fd = ::open(
                QFile::encodeName(dir.filePath(kLockName + QStringLiteral(".new"))).constData(),
                O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            // LOCK_NB makes this a test that does not wait: a live run holds the lock, so the call
            // fails at once and the folder is kept.
            stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0; // nobody holds it: its run is gone
            ::close(fd);
        } else {
            // Left by a run without a lock file: only when it is old and holds databases only.
            stale = entry.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600;
            const QStringList known{QStringLiteral("guar.db"), QStringLiteral("fldcodes.db"),
                                    QStringLiteral("global.db")};
            for (const QFileInfo &f :
                 dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                if (!f.isFile() || !(known.contains(f.fileName()) ||
                                     f.fileName().endsWith(QLatin1String("-journal"))))
                    stale = false;
        }
        if (stale && QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

QString OpenScratchWorkingDb(const QString &appPath, const QString &scratchFolder)
{
    const QString scratch = scratchFolder + QLatin1Char('/') + DatabaseFileName(DbKind::Working);
    const QString original = appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Working);
    // The installation's own layout is used when there is one; otherwise the built-in schema.
    const bool copied = QFileInfo::exists(original) && QFile::copy(original, scratch);
    if (!copied)
        if (QString e = CreateDatabase(DbKind::Working, scratch); !e.isEmpty())
            return e;
    // QFile::copy carries over the permissions of the original, so a copy of a read-only file
    // could not be written without this.
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    if (!OpenDatabaseFile(QLatin1String(kWorkingDb), scratch, &error))
        return copied ? NamedByOriginal(error, scratch, original) : error;
    // A scratch copy needs no protection against power loss: no flush to disk per statement,
    // and no write-ahead log beside it (the installation's database keeps one).
    RunSql(WorkingDb(), QStringLiteral("PRAGMA journal_mode = DELETE"));
    RunSql(WorkingDb(), QStringLiteral("PRAGMA synchronous = OFF"));
    Transaction transaction(WorkingDb());
    if (QString e = ClearWorkingDatabase(); !e.isEmpty())
        return copied ? NamedByOriginal(e, scratch, original) : e;
    return transaction.Commit() ? QString()
                                : QStringLiteral("Could not empty the scratch working database");
}

// Unlike the working database, the copy keeps its rows, because the code lists in it are needed.
QString OpenScratchCodeDb(const QString &appPath, const QString &scratchFolder)
{
    const QString scratch = scratchFolder + QLatin1Char('/') + DatabaseFileName(DbKind::Code);
    const QString original = appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Code);
    const bool copied = QFileInfo::exists(original) && QFile::copy(original, scratch);
    if (!copied)
        if (QString e = CreateDatabase(DbKind::Code, scratch); !e.isEmpty())
            return e;
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    if (!OpenDatabaseFile(QLatin1String(kCodeDb), scratch, &error))
        return copied ? NamedByOriginal(error, scratch, original) : error;
    RunSql(CodeDb(), QStringLiteral("PRAGMA synchronous = OFF"));
    return {};
}

QString OpenGlobalDbReadOnly(const QString &appPath, const QString &scratchFolder)
{
    QString path = appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Global);
    // Only when the installation has no global database is one built in the scratch folder.
    // CreateDatabase uses a connection of its own and has closed it before the file is opened
    // read-only here.
    if (!QFileInfo::exists(path)) {
        path = scratchFolder + QLatin1Char('/') + DatabaseFileName(DbKind::Global);
        if (QString e = CreateDatabase(DbKind::Global, path); !e.isEmpty())
            return e;
    }
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kGlobalDb));
    db.setDatabaseName(path);
    // Connect options count only when set before open(). The connection stays registered under
    // kGlobalDb after the local handle is gone, so other code can reach it by that name.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return QStringLiteral("cannot open %1").arg(Native(path));
    return {};
}

} // namespace qv
