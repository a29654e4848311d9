// Reading and writing a synthetic 100,000-line project file, against the cost of inserting the
// same values into SQLite with prepared statements in one transaction; and reading 1,000,000
// lines against ten times the 100,000 (the cost grows linearly).
//   bench_projectfile [--rounds N]
#include "figure.h"
#include "synthetic.h"
#include "db/catalog.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "db/schema.h"
#include "rules/values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

using bench::Cell;
using bench::Row;

// The baseline: the same values, already converted, inserted row by row with prepared
// statements of the sqlite3 library in one transaction.
double BaselineSeconds(const QString &path, const qv::Catalog &catalog,
                       const std::vector<Row> &rows)
{
    // Values are converted before the timer starts, so the baseline times only the SQLite work.
    // converted[n][i] belongs to rows[n].cells[i], and the insert loop relies on that order.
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
    // Without an open transaction SQLite would commit each insert by itself, and the commits would
    // swamp the cost being measured.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    QHash<QString, sqlite3_stmt *> statements;
    for (size_t n = 0; n < rows.size(); ++n) {
        const Row &r = rows[n];
        QStringList names;
        for (const Cell &c : r.cells)
            names.append(QLatin1Char('"') + c.column + QLatin1Char('"'));
        // A row of table T with cells A and B gives INSERT INTO "T" ("A","B") VALUES (?,?). Rows
        // with the same table and the same columns in the same order share this text, and so one
        // prepared statement.
        const QString sql =
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                .arg(r.table, names.join(QLatin1Char(',')),
                     QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        // A reference into the hash: a new text gets a null entry that the prepare call fills in
        // place, and later rows with that text find it ready.
        sqlite3_stmt *&stmt = statements[sql];
        if (!stmt)
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        for (int i = 0; i < int(r.cells.size()); ++i) {
            const QVariant &v = converted[n][i];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray utf8 = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is
                // gone before the statement is stepped. Parameters count from 1, cells from 0.
                sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()),
                                  SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(stmt, i + 1, v.toDouble());
            } else {
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            }
        }
        sqlite3_step(stmt);
        // A reset statement can run again. It keeps its old bindings, but the next row with the
        // same text has as many cells and overwrites them all.
        sqlite3_reset(stmt);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Taken after the commit, which is part of the cost, and before the cleanup, which is not.
    const double seconds = timer.nsecsElapsed() / 1e9;
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so these
    // go first.
    for (sqlite3_stmt *s : statements)
        sqlite3_finalize(s);
    sqlite3_close(db);
    return seconds;
}

// Writes the synthetic file of `lines` lines and reads it `rounds` times: the read times.
std::vector<double> ReadTimes(const QString &file, const std::vector<Row> &rows, int lines,
                              int rounds, QString *error)
{
    {
        // The inner scope closes the file, and so flushes it, before the first read.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bench::FileBytes(rows)) < 0) {
            *error = QStringLiteral("cannot write ") + file;
            return {};
        }
    }
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        // Into empty tables, as opening a project reads (and as the floor inserts); emptying them
        // is not timed.
        if (const QString e = qv::ClearWorkingDatabase(); !e.isEmpty()) {
            *error = e;
            return {};
        }
        QElapsedTimer t;
        t.start();
        const qv::ReadResult r = qv::ReadProjectFile(file);
        times.push_back(t.nsecsElapsed() / 1e9);
        // A time counts only if the whole file went in: no error, no rejected line, and exactly
        // `lines` lines applied. One bad round gives up the whole measurement.
        if (!r.Ok() || !r.rejected.isEmpty() || r.applied != lines) {
            *error = QStringLiteral("read failed: %1 %2 applied %3")
                         .arg(r.error, r.RejectedReport().left(500))
                         .arg(r.applied);
            return {};
        }
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = 100000;
    int rounds = 5;
    // A value that is not a number converts to 0 and is raised to 1, so the medians always have at
    // least one time.
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--rounds"));
        i > 0 && i + 1 < app.arguments().size())
        rounds = std::max(1, app.arguments()[i + 1].toInt());
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("guar.db"));
    const QString basePath = dir.filePath(QStringLiteral("base.db"));
    if (QString e = qv::CreateDatabase(qv::DbKind::Working, dbPath); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    qv::OpenDatabaseFile(QLatin1String(qv::kWorkingDb), dbPath);
    const qv::Catalog &catalog = qv::CatalogOf(qv::WorkingDb());
    // The same rows feed the project file and the baseline, so both sides store equal values.
    const std::vector<Row> rows = bench::RowsOfLines(qv::WorkingDb(), lines);
    const QString file = dir.filePath(QStringLiteral("synthetic.qv2"));
    QString error;
    // Must come before the write rounds: the tables are emptied before each read but not after the
    // last, so its rows are what WriteProjectFile finds to write.
    const std::vector<double> reads = ReadTimes(file, rows, lines, rounds, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::vector<double> writes, baselines;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        if (QString e = qv::WriteProjectFile(dir.filePath(QStringLiteral("out.qv2")));
            !e.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(e));
            return 1;
        }
        writes.push_back(t.nsecsElapsed() / 1e9);
        // Each baseline round starts from a newly created database, as each read starts from empty
        // tables.
        QFile::remove(basePath);
        qv::CreateDatabase(qv::DbKind::Working, basePath);
        baselines.push_back(BaselineSeconds(basePath, catalog, rows));
    }
    const double read = bench::Median(reads);
    // The last two numbers are the goals: a multiple of the floor, here 1.5 times the prepared
    // inserts, and an absolute limit in the unit given. 0 means no such goal.
    bench::Print({QStringLiteral("read 100,000 lines"), read, bench::Median(baselines),
                  QStringLiteral("s"), 1.5, 0});
    bench::Print({QStringLiteral("write 100,000 lines"), bench::Median(writes), 0,
                  QStringLiteral("s"), 0, 0.5});

    const int million = 1000000;
    // Half the rounds, rounded down but at least one: 5 gives 2, and 1 gives 1.
    const std::vector<double> bigReads = ReadTimes(dir.filePath(QStringLiteral("million.qv2")),
                                                   bench::RowsOfLines(qv::WorkingDb(), million),
                                                   million, std::max(1, rounds / 2), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The floor is the 100,000-line median, so ten times the lines may take 10.5 times as long:
    // linear growth plus 5 %.
    bench::Print({QStringLiteral("read 1,000,000 lines (floor: 100,000 lines)"),
                  bench::Median(bigReads), read, QStringLiteral("s"), 10.5, 0});
    // How the floor itself grows: the prepared inserts of 1,000,000 lines against 100,000.
    QFile::remove(basePath);
    qv::CreateDatabase(qv::DbKind::Working, basePath);
    // Run once and reported without a goal, to show how far the growth comes from SQLite itself.
    const double bigBase =
        BaselineSeconds(basePath, catalog, bench::RowsOfLines(qv::WorkingDb(), million));
    std::fprintf(stderr, "  prepared inserts of 1,000,000 lines: %.3f s, %.1fx those of 100,000\n",
                 bigBase, bigBase / bench::Median(baselines));
    // Closed while the temporary folder still exists; the folder is removed when main returns.
    qv::CloseDatabases();
    return 0;
}
