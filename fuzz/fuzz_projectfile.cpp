// libFuzzer target for the project-file reader and writer together. The property: whatever the
// reader accepts, written and read again, gives the same file and the same values — the written
// file reads back without a single rejected, skipped or suspect line.
//
// Built by scripts/fuzz.sh (clang, -fsanitize=fuzzer,address,undefined); the seed corpus is
// fuzz/corpus/. Also built without libFuzzer as fuzz_projectfile_replay, which runs files
// given on the command line through the same check (CI runs the corpus with it).
#include "db/catalog.h"
#include "rules/cp1252.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Made once and never destroyed: the fuzzer ends the process through exit(), and a Qt
// application torn down before its database connections would crash on the way out.
QCoreApplication *g_app = nullptr;
QTemporaryDir *g_dir = nullptr;

void Fail(const char *what, const QByteArray &a = {}, const QByteArray &b = {})
{
    fprintf(stderr, "PROPERTY FAILED: %s\n", what);
    if (!a.isEmpty())
        fprintf(stderr, "--- first:\n%s\n", a.left(4000).constData());
    if (!b.isEmpty())
        fprintf(stderr, "--- second:\n%s\n", b.left(4000).constData());
    abort();
}

// The tables that hold rows, found with one statement (the fuzzer runs this millions of times).
QList<int> TablesWithRows()
{
    static QString sql;
    const QList<qv::TableInfo> &tables = qv::CatalogOf(qv::WorkingDb()).Tables();
    if (sql.isEmpty()) {
        QStringList parts;
        for (const qv::TableInfo &t : tables)
            parts.append(QStringLiteral("EXISTS (SELECT 1 FROM \"%1\")").arg(t.name));
        sql = QStringLiteral("SELECT ") + parts.join(QLatin1Char(','));
    }
    QSqlQuery q(qv::WorkingDb());
    if (!q.exec(sql) || !q.next())
        Fail("the row count query failed");
    QList<int> out;
    for (int i = 0; i < tables.size(); ++i)
        if (q.value(i).toInt())
            out.append(i);
    return out;
}

// Every value of every table, typed (SQLite's quote()), rows in key order.
QByteArray Dump()
{
    QSqlDatabase db = qv::WorkingDb();
    QByteArray out;
    for (int index : TablesWithRows()) {
        const qv::TableInfo &table = qv::CatalogOf(db).Tables()[index];
        const int key = qv::KeyColumnIndex(db, table.name);
        QStringList columns;
        for (const qv::ColumnInfo &c : table.columns)
            columns.append(QStringLiteral("quote(\"%1\")").arg(c.name));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString order = key >= 0 ? QStringLiteral("\"%1\"").arg(table.columns[key].name)
                                       : QStringLiteral("rowid");
        if (!q.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                        .arg(columns.join(QLatin1Char(',')), table.name, order)))
            Fail("the dump query failed");
        while (q.next()) {
            out += table.name.toUtf8() + ':';
            for (int i = 0; i < table.columns.size(); ++i)
                out += q.value(i).toString().toUtf8() + '|';
            out += '\n';
        }
    }
    return out;
}

// Empties the working database: only the tables that hold rows (ClearWorkingDatabase empties
// every table; the result is the same).
void Clear()
{
    for (int index : TablesWithRows())
        if (!qv::RunSql(qv::WorkingDb(),
                        QStringLiteral("DELETE FROM \"%1\"")
                            .arg(qv::CatalogOf(qv::WorkingDb()).Tables()[index].name))
                 .isEmpty())
            Fail("emptying a table failed");
}

qv::ReadResult Read(const QByteArray &bytes)
{
    Clear();
    qv::ReadOptions options;
    options.clearFirst = false;
    return qv::ReadProjectText(qv::DecodeWindows1252(bytes), options);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_projectfile";
    static char *argv[] = {name, nullptr};
    g_app = new QCoreApplication(argc, argv);
    // On a memory file system where there is one: the fuzzer's speed is the database's.
    g_dir = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                ? new QTemporaryDir(QStringLiteral("/dev/shm/qvfuzz-XXXXXX"))
                : new QTemporaryDir();
    const QString path = g_dir->filePath(QStringLiteral("guar.db"));
    if (QString e = qv::CreateDatabase(qv::DbKind::Working, path); !e.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(e));
        abort();
    }
    QString error;
    if (!qv::OpenDatabaseFile(QLatin1String(qv::kWorkingDb), path, &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        abort();
    }
    qv::RunSql(qv::WorkingDb(), QStringLiteral("PRAGMA synchronous = OFF"));
    qv::RunSql(qv::WorkingDb(), QStringLiteral("PRAGMA journal_mode = MEMORY"));
    qv::RunSql(qv::WorkingDb(), QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    qv::SetMessageResponder([](const qv::Message &) { return qv::MsgAnswer::Ok; });
    qv::InitUnusedFieldList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 16 * 1024)
        return -1; // beyond what the corpus needs; keeps the runs fast
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qv::ReadResult first = Read(input);
    if (!first.Ok())
        Fail("the reader failed on its own database", first.error.toUtf8());
    const QByteArray values = Dump();
    QByteArray written;
    if (QString e = qv::ProjectFileBytes(&written); !e.isEmpty())
        Fail("the writer failed", e.toUtf8());

    const qv::ReadResult second = Read(written);
    // A text longer than its column is kept whole by design, so the written file warns of it
    // again; any other remark means the file does not read back as written.
    bool onlyLongTexts = second.Ok() && second.rejected.isEmpty() && second.skipped.isEmpty();
    for (const qv::LineProblem &p : second.warnings)
        onlyLongTexts = onlyLongTexts && p.reason.startsWith(QLatin1String("the text has "));
    if (!onlyLongTexts) {
        QString why = second.error + QLatin1Char('\n') + second.RejectedReport();
        for (const qv::LineProblem &p : second.skipped)
            why += QStringLiteral("\nskipped line %1: %2").arg(p.line).arg(p.reason);
        Fail("the written file does not read back cleanly", why.toUtf8(), written);
    }
    const QByteArray again = Dump();
    if (again != values)
        Fail("the values read back differ", values, again);
    QByteArray rewritten;
    if (QString e = qv::ProjectFileBytes(&rewritten); !e.isEmpty())
        Fail("the writer failed the second time", e.toUtf8());
    if (rewritten != written)
        Fail("the file written again differs", written, rewritten);
    return 0;
}

#ifdef QV_FUZZ_REPLAY
// Without libFuzzer: every file named on the command line (or every file of a folder) once.
#include <QDirIterator>
#include <QFile>
int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList paths;
        if (QFileInfo(QString::fromLocal8Bit(argv[i])).isDir()) {
            QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files);
            while (it.hasNext())
                paths << it.next();
            paths.sort();
        } else {
            paths << QString::fromLocal8Bit(argv[i]);
        }
        for (const QString &path : paths) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 2;
            }
            const QByteArray bytes = f.readAll();
            fprintf(stderr, "%s\n", qPrintable(path));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                   size_t(bytes.size()));
            ++files;
        }
    }
    fprintf(stderr, "%d inputs, every one read, written and read back alike\n", files);
    qv::CloseDatabases();
    g_dir->remove();
    return 0;
}
#endif
