// Reading and writing a synthetic 100,000-line project file, against the cost of inserting the
// same values into SQLite with prepared statements in one transaction.
#include "store/catalog.h"
#include "store/moddb.h"
#include "store/projectfile.h"
#include "store/schema.h"
#include "store/values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

struct Cell {
    QString column;
    QString fileText;
};
struct Row {
    QString table;
    int key;
    std::vector<Cell> cells;
};

QString SampleText(int type, int row, int col)
{
    switch (type) {
    case qv::kDate: return QStringLiteral("%1/%2/20%3").arg(1 + row % 12).arg(1 + col % 28).arg(10 + row % 15);
    case qv::kBoolean: return (row + col) % 2 ? QStringLiteral("True") : QStringLiteral("False");
    case qv::kByte: return QString::number((row + col) % 200);
    case qv::kInteger:
    case qv::kLong: return QString::number(row * 7 + col);
    case qv::kCurrency:
    case qv::kSingle:
    case qv::kDouble: return qv::PlainNumberText(row * 10.25 + col);
    default:
        return QStringLiteral("Value %1 of row %2, O'Neil & Sons").arg(col).arg(row);
    }
}

// Rows spread over the list tables of the working database until the file has `lines` lines.
std::vector<Row> MakeRows(const qv::Catalog &catalog, int lines)
{
    std::vector<Row> rows;
    std::vector<const qv::TableInfo *> tables;
    for (const qv::TableInfo &t : catalog.Tables())
        if (qv::KeyColumnIndex(qv::WorkingDb(), t.name) >= 0 && t.columns.size() > 3)
            tables.push_back(&t);
    int written = 0;
    for (int key = 1; written < lines; ++key)
        for (const qv::TableInfo *t : tables) {
            if (written >= lines)
                break;
            const int keyIndex = qv::KeyColumnIndex(qv::WorkingDb(), t->name);
            Row row{t->name, key, {}};
            row.cells.push_back({t->columns[keyIndex].name, QString::number(key)});
            for (int c = 0; c < t->columns.size() && written + int(row.cells.size()) < lines; ++c)
                if (c != keyIndex)
                    row.cells.push_back({t->columns[c].name, SampleText(t->columns[c].type, key, c)});
            written += int(row.cells.size());
            rows.push_back(std::move(row));
        }
    return rows;
}

QByteArray FileBytes(const std::vector<Row> &rows)
{
    QByteArray out;
    for (const Row &r : rows)
        for (const Cell &c : r.cells)
            out += (r.table + QLatin1Char('\t') + c.column + QLatin1Char('\t') + QString::number(r.key) + QLatin1Char('\t') +
                    c.fileText + QStringLiteral("\r\n"))
                       .toLatin1();
    return out;
}

// The baseline: the same values, already converted, inserted row by row with prepared
// statements of the sqlite3 library in one transaction.
double BaselineSeconds(const QString &path, const qv::Catalog &catalog, const std::vector<Row> &rows)
{
    std::vector<std::vector<QVariant>> converted;
    for (const Row &r : rows) {
        const qv::TableInfo *t = catalog.Table(r.table);
        std::vector<QVariant> values;
        for (const Cell &c : r.cells)
            values.push_back(qv::ValueFromFileText(c.fileText, t->Column(c.column)->type).value);
        converted.push_back(std::move(values));
    }
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    QHash<QString, sqlite3_stmt *> statements;
    for (size_t n = 0; n < rows.size(); ++n) {
        const Row &r = rows[n];
        QStringList names;
        for (const Cell &c : r.cells)
            names.append(QLatin1Char('"') + c.column + QLatin1Char('"'));
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(r.table, names.join(QLatin1Char(',')),
                                     QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        sqlite3_stmt *&stmt = statements[sql];
        if (!stmt)
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        for (int i = 0; i < int(r.cells.size()); ++i) {
            const QVariant &v = converted[n][i];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray utf8 = v.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(stmt, i + 1, v.toDouble());
            } else {
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            }
        }
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (sqlite3_stmt *s : statements)
        sqlite3_finalize(s);
    sqlite3_close(db);
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int lines = 100000;
    const int rounds = 5;
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("guar.db"));
    const QString basePath = dir.filePath(QStringLiteral("base.db"));
    if (QString e = qv::CreateDatabase(qv::DbKind::Working, dbPath); !e.isEmpty()) {
        out << e << Qt::endl;
        return 1;
    }
    QFile::copy(dbPath, basePath);
    qv::OpenDatabaseFile(QLatin1String(qv::kWorkingDb), dbPath);
    const qv::Catalog &catalog = qv::CatalogOf(qv::WorkingDb());
    const std::vector<Row> rows = MakeRows(catalog, lines);
    const QString file = dir.filePath(QStringLiteral("synthetic.qv2"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(FileBytes(rows));
    }

    std::vector<double> reads, writes, baselines;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const qv::ReadResult r = qv::ReadProjectFile(file);
        reads.push_back(t.nsecsElapsed() / 1e9);
        if (!r.Ok() || !r.rejected.isEmpty() || r.applied != lines) {
            out << "read failed: " << r.error << r.RejectedReport().left(500) << " applied " << r.applied << Qt::endl;
            return 1;
        }
        t.restart();
        if (QString e = qv::WriteProjectFile(dir.filePath(QStringLiteral("out.qv2"))); !e.isEmpty()) {
            out << e << Qt::endl;
            return 1;
        }
        writes.push_back(t.nsecsElapsed() / 1e9);

        QFile::remove(basePath);
        qv::CreateDatabase(qv::DbKind::Working, basePath);
        baselines.push_back(BaselineSeconds(basePath, catalog, rows));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double read = median(reads), write = median(writes), base = median(baselines);
    out << "lines: " << lines << ", rounds: " << rounds << " (medians)\n";
    out << QStringLiteral("read:     %1 s (goal < 1 s)\n").arg(read, 0, 'f', 3);
    out << QStringLiteral("write:    %1 s (goal < 0.5 s)\n").arg(write, 0, 'f', 3);
    out << QStringLiteral("baseline: %1 s (prepared sqlite3 inserts, one transaction)\n").arg(base, 0, 'f', 3);
    out << QStringLiteral("read / baseline: %1 (goal <= 3)\n").arg(read / base, 0, 'f', 2);
    qv::CloseDatabases();
    return 0;
}
