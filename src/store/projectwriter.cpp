// Writing project files: every value of the working database as one line, replacing the file
// atomically.
#include "store/catalog.h"
#include "store/cp1252.h"
#include "store/moddb.h"
#include "store/projectfile.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace qv {

QString ProjectFileBytes(QByteArray *bytes)
{
    QSqlDatabase db = WorkingDb();
    QByteArray &out = *bytes;
    out.clear();
    out.reserve(1 << 16);
    for (const TableInfo &table : CatalogOf(db).Tables()) {
        const int key = KeyColumnIndex(db, table.name);
        QStringList names;
        for (const ColumnInfo &c : table.columns)
            names.append(QuotedName(c.name));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                        .arg(names.join(QLatin1Char(',')), QuotedName(table.name))))
            return QStringLiteral("Could not read the table %1: %2")
                .arg(table.name, q.lastError().text());
        const QByteArray tablePrefix = EncodeWindows1252(table.name) + '\t';
        while (q.next()) {
            qint64 row = 1;
            if (key >= 0) {
                row = q.value(key).toLongLong();
                if (row < -32768 || row > 32767)
                    return QStringLiteral("The row key %1 of the table %2 is outside the range a "
                                          "project file can hold")
                        .arg(row)
                        .arg(table.name);
            }
            const QByteArray rowText = '\t' + QByteArray::number(row) + '\t';
            for (int i = 0; i < table.columns.size(); ++i) {
                const QString text = FileTextOfStored(q.value(i), table.columns[i].type);
                if (text.isEmpty())
                    continue;
                out += tablePrefix;
                out += EncodeWindows1252(table.columns[i].name);
                out += rowText;
                out += EncodeWindows1252(text);
                out += "\r\n";
            }
        }
    }
    return {};
}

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

// Why a write failed, as the user can act on it: a full disk is named as such.
QString WriteFailure(const QString &path, int error)
{
    QString why = QString::fromLocal8Bit(strerror(error));
    if (error == ENOSPC || error == EDQUOT)
        why = QStringLiteral("the disk is full (%1)").arg(why);
    return QStringLiteral("Could not write %1: %2; the previous file was kept")
        .arg(PrintableFileName(path), why);
}

} // namespace

FileWriteCall SetProjectFileWriteCall(FileWriteCall call)
{
    return std::exchange(WriteCall(), call ? call : PlainWrite);
}

QString WriteProjectFile(const QString &path)
{
    QByteArray out;
    if (QString e = ProjectFileBytes(&out); !e.isEmpty())
        return e;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Could not write %1: %2")
            .arg(PrintableFileName(path), file.errorString());
    // Written through the descriptor, so the reason of a failure (errno) is the system's own.
    const char *data = out.constData();
    qint64 left = out.size();
    while (left > 0) {
        const long n = WriteCall()(file.handle(), data, (unsigned long)left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            file.cancelWriting();
            return WriteFailure(path, error);
        }
        data += n;
        left -= n;
    }
    // The data must be on the disk before the new file replaces the old one; QSaveFile ignores a
    // failing flush to disk, so it is done here first. A file system that cannot flush (EINVAL)
    // is no failure.
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL) {
        const int error = errno;
        file.cancelWriting();
        return WriteFailure(path, error);
    }
    if (!file.commit())
        return QStringLiteral("Could not write %1: %2")
            .arg(PrintableFileName(path), file.errorString());
    return {};
}

} // namespace qv
