// Writing project files: every value of the working database as one line, replacing the file
// atomically.
#include "db/catalog.h"
#include "rules/cp1252.h"
#include "db/moddb.h"
#include "db/outputfile.h"
#include "project/projectfile.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

// Builds the whole file in memory, table by table. After an error, bytes still holds the lines
// added before it, so use it only when the returned text is empty.
QString ProjectFileBytes(QByteArray *bytes)
{
    QSqlDatabase db = WorkingDb();
    QByteArray &out = *bytes;
    out.clear();
    out.reserve(1 << 16);
    for (const TableInfo &table : CatalogOf(db).Tables()) {
        // An index into table.columns serves for q.value too, because the SELECT names the columns
        // in that same order.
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
            // With a negative key, each row of the table is written as row 1.
            qint64 row = 1;
            if (key >= 0) {
                row = q.value(key).toLongLong();
                // The same range RowNumberFromText accepts: a key of 32768 ends the whole write
                // with an error, as the reader could not take its lines back.
                if (row < -32768 || row > 32767)
                    return QStringLiteral("The row key %1 of the table %2 is outside the range a "
                                          "project file can hold")
                        .arg(row)
                        .arg(table.name);
            }
            const QByteArray rowText = '\t' + QByteArray::number(row) + '\t';
            for (int i = 0; i < table.columns.size(); ++i) {
                const QString text = FileTextOfStored(q.value(i), table.columns[i].type);
                // An empty text gets no line, so a row with nothing but empty texts leaves no
                // trace in the file.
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

QString WriteProjectFile(const QString &path)
{
    QByteArray out;
    // The bytes are complete before the path is touched, so a table that cannot be read leaves the
    // previous file as it was.
    if (QString e = ProjectFileBytes(&out); !e.isEmpty())
        return e;
    return ReplaceFile(path, out);
}

} // namespace qv
