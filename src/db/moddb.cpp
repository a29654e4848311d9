/*
 * Opens, upgrades and closes the program's three SQLite files under fixed connection names, and
 * turns typed texts into rows of their tables. OpenDatabases comes first: it brings the global
 * file to the current schema before opening it and leaves its progress in ErrorStep. To write a
 * row, SqlValueOfText checks and converts a text, an SqlAssign pairs the value with its column,
 * and RunUpdate or RunInsert binds it through RunSql. Errors come back as texts, empty meaning
 * success. Column types and spellings come from the connection's catalogue, which is forgotten
 * when the connection is replaced or closed.
 */
#include "db/moddb.h"

#include "db/catalog.h"
#include "rules/message.h"
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "rules/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <utility>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

// The quotes let a name hold blanks or match an SQL keyword. The name must contain no double
// quote, because none is doubled here.
QString QuotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// For table T with columns A and B this gives INSERT INTO "T" ("A","B") VALUES (?,?), so the
// values must be bound in the order of the columns.
QString InsertStatement(const QString &table, const QStringList &columns)
{
    QStringList names, marks;
    for (const QString &c : columns) {
        names.append(QuotedName(c));
        marks.append(QStringLiteral("?"));
    }
    // One arg call fills all three places at once, so a percent sign inside a name is not taken
    // for a place to fill.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QuotedName(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

QString RunInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                  const QVariantList &values)
{
    return RunSql(db, InsertStatement(table, columns), values);
}

// The column index -1 makes RowExists count the whole table, so a table with one or more rows is
// left as it is. The new row takes the default of every column.
QString EnsureOneRow(const QSqlDatabase &db, const QString &table)
{
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info)
        return QStringLiteral("Unknown table %1").arg(table);
    if (RowExists(db, info->name, -1, 0))
        return {};
    return RunSql(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuotedName(info->name)));
}

int ErrorStep = 0;
bool SavingRow = false;

// The false argument keeps Qt from opening the connection on lookup. Only OpenDatabaseFile decides
// which file stands behind the name; before that, or after CloseDatabases, the returned object is
// invalid and statements on it fail. The same holds for the two functions below.
QSqlDatabase WorkingDb()
{
    return QSqlDatabase::database(QLatin1String(kWorkingDb), false);
}
QSqlDatabase CodeDb()
{
    return QSqlDatabase::database(QLatin1String(kCodeDb), false);
}
QSqlDatabase GlobalDb()
{
    return QSqlDatabase::database(QLatin1String(kGlobalDb), false);
}

bool IsServerConnection(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

namespace {

void MissingFileMessage(const QString &path)
{
    ShowMessage(QStringLiteral("Could not find file : '") + QDir::toNativeSeparators(path) +
                    QLatin1Char('\''),
                QStringLiteral("Missing File"), MsgIcon::Error);
}

// A file that SQLite cannot read as a database gives -1, which no schema version uses, so the
// caller can tell it from an old file.
int SchemaVersionOf(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
}

// True when the database carries a column catalogue that lists every one of the tables.
bool HasTables(const QSqlDatabase &db, const QStringList &tables)
{
    // An empty list asks only whether the catalogue table exists and holds a row. Otherwise the
    // number of distinct names found must equal the length of the list: with two names asked for
    // and one catalogued, 1 is not 2 and the answer is false. The list must therefore not name a
    // table twice. A missing catalogue table makes the query fail, which also gives false.
    QSqlQuery q(db);
    if (tables.isEmpty())
        return q.exec(
                   QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(kCatalogTable))) &&
               q.next();
    q.prepare(QStringLiteral("SELECT COUNT(DISTINCT TABLE_NAME) FROM %1 WHERE TABLE_NAME IN (%2)")
                  .arg(QLatin1String(kCatalogTable),
                       QStringList(tables.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (const QString &t : tables)
        q.addBindValue(t);
    return q.exec() && q.next() && q.value(0).toInt() == tables.size();
}

// Gives null both for an unknown table and for an unknown column, so callers need a single test.
const ColumnInfo *ColumnOf(const QSqlDatabase &db, const QString &table, const QString &column)
{
    const TableInfo *t = CatalogOf(db).Table(table);
    return t ? t->Column(column) : nullptr;
}

} // namespace

bool OpenDatabaseFile(const QString &connectionName, const QString &path, QString *error)
{
    // Qt wants no open query or live copy of a connection when it is removed. The temporary object
    // used for closing is gone by the end of its statement, so the removal can follow directly.
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
    // The name may now stand for another file, so column details read from the earlier one must
    // not be reused.
    ForgetCatalog(connectionName);
    // SQLite creates a missing file when it opens one, so without this test a wrong path would
    // leave an empty database behind.
    if (!QFileInfo::exists(path)) {
        if (error)
            *error =
                QStringLiteral("Could not find file : '%1'").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // The catalogue itself is read when it is first needed; here only its presence is checked.
    if (!db.open() || !HasTables(db, {})) {
        // The text is built before the close, while the connection still carries its last error.
        // When the file opens but has no catalogue, the text in brackets may be empty.
        if (error)
            *error = QStringLiteral("%1 is not a database of this program (%2)")
                         .arg(QDir::toNativeSeparators(path), db.lastError().text());
        db.close();
        ForgetCatalog(connectionName);
        return false;
    }
    QSqlQuery pragma(db);
    // With foreign keys off, ClearWorkingDatabase can empty the tables in catalogue order,
    // whatever rows refer to each other.
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // Every field and cell left is a commit of the working database. With a write-ahead log a
    // commit reaches the disk with one flush instead of the three or four of a rollback journal,
    // and is as safe against a crash or a power cut (synchronous stays FULL).
    if (connectionName == QLatin1String(kWorkingDb))
        pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    return true;
}

// A missing code or working file does not stop the run at once: each gets its message, and the
// check at step 69 then ends start-up. If both are missing, the user thus hears of both, provided
// the global file did not fail in between.
std::optional<FatalError> OpenDatabases(const QString &appPath, SharedListsPlace lists)
{
    const QString codePath = appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Code);
    const QString globalPath = appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Global);
    const QString workingPath = appPath + QLatin1Char('/') + DatabaseFileName(DbKind::Working);
    QString error;

    ErrorStep = 61;
    const bool codeOk =
        QFileInfo::exists(codePath) && OpenDatabaseFile(QLatin1String(kCodeDb), codePath, &error);
    if (!QFileInfo::exists(codePath))
        MissingFileMessage(codePath);

    ErrorStep = 62;
    if (lists == SharedListsPlace::ThisComputer) {
        if (auto failure = UpgradeDatabaseFormat(globalPath))
            return failure;
        // UpgradeDatabaseFormat moves ErrorStep on, so a failure to open here is reported with
        // step 63 when the file was already current and 65 when it was just rebuilt.
        if (!OpenDatabaseFile(QLatin1String(kGlobalDb), globalPath, &error))
            return FatalError{ErrorStep, error};
    }

    ErrorStep = 68;
    const bool workingOk = QFileInfo::exists(workingPath) &&
                           OpenDatabaseFile(QLatin1String(kWorkingDb), workingPath, &error);
    if (!QFileInfo::exists(workingPath))
        MissingFileMessage(workingPath);

    // The attachment lists stay reachable for the whole run; without the code or the working
    // database they cannot be, and start-up ends here.
    ErrorStep = 69;
    // The error text is empty when the file was missing or lacks one of these tables, as only
    // OpenDatabaseFile fills it; the general sentence then stands in.
    if (!codeOk || !HasTables(CodeDb(), {QStringLiteral("X_descLst"), QStringLiteral("X_FormLst")}))
        return FatalError{ErrorStep, error.isEmpty()
                                         ? QStringLiteral("Could not open the code database")
                                         : error};
    if (!workingOk || !HasTables(WorkingDb(), {QStringLiteral("X_attachments")}))
        return FatalError{ErrorStep, error.isEmpty()
                                         ? QStringLiteral("Could not open the working database")
                                         : error};
    return std::nullopt;
}

namespace {

// The hook lives inside the function, so it is constructed at its first use, whatever the order in
// which other static objects start.
UpgradeStepHook &StepHook()
{
    static UpgradeStepHook hook;
    return hook;
}

// Without a hook every step goes on. A hook that returns false makes the upgrade stop right there,
// leaving the files as that step had them.
bool UpgradeStepReached(UpgradeStep step)
{
    return !StepHook() || StepHook()(step);
}

// fsync of a file or a folder (a folder: its entries, such as a rename in it).
bool FlushToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL means that this kind of file or file system does not support fsync, which is not
    // counted as a failed write.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

// Hands back the hook that was set before, so a caller can put it back afterwards.
UpgradeStepHook SetUpgradeStepHook(UpgradeStepHook hook)
{
    return std::exchange(StepHook(), std::move(hook));
}

// Works in the order: read the version, build a new file beside the old one, copy the rows, flush,
// rename. Until the rename the old file is only read, so a failure on the way costs no data. A
// temporary file left by a failure is deleted by the next run. The new file gets the global schema
// whatever path is given, so this suits the global database only.
std::optional<FatalError> UpgradeDatabaseFormat(const QString &path)
{
    const QString connection = QStringLiteral("qv-upgrade");
    int version = -1;
    {
        if (!QFileInfo::exists(path))
            return FatalError{
                ErrorStep,
                QStringLiteral("Could not find file : '%1'").arg(QDir::toNativeSeparators(path))};
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open())
            version = SchemaVersionOf(db);
        db.close();
    }
    // The block above ends the life of the connection object first; Qt warns and leaves queries
    // unusable if a connection is removed while a copy of it still exists. The copying block below
    // is closed for the same reason.
    QSqlDatabase::removeDatabase(connection);
    if (version < 0)
        return FatalError{ErrorStep,
                          QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(path))};
    ErrorStep = 63;
    // A file with a newer version than this program knows is left untouched, just like a current
    // one.
    if (version >= kSchemaVersion)
        return std::nullopt;

    // The temporary file lies in the same folder, and so on the same file system, which rename
    // needs to replace the old file in one step.
    const QString tmp = path + QStringLiteral("Tmp");
    if (QFileInfo::exists(tmp) && !QFile::remove(tmp))
        return FatalError{ErrorStep,
                          QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(tmp))};
    if (!UpgradeStepReached(UpgradeStep::LeftoverRemoved))
        return FatalError{ErrorStep, QStringLiteral("The upgrade was stopped")};
    ErrorStep = 64;
    if (QString e = CreateDatabase(DbKind::Global, tmp); !e.isEmpty())
        return FatalError{ErrorStep, e};
    QString copyError;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(tmp);
        db.open();
        const Catalog catalog = Catalog::Load(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS old"));
        q.addBindValue(path);
        if (!q.exec())
            copyError = q.lastError().text();
        for (const TableInfo &table : catalog.Tables()) {
            if (!copyError.isEmpty())
                break;
            // Only columns the old file has too are copied; shipped rows of the new file give way
            // to the old file's rows.
            QSqlQuery cols(db);
            // Column 1 of the result is the column's name. A table the old file does not have
            // gives no rows, so the list stays empty and the new table keeps its shipped rows.
            cols.exec(QStringLiteral("PRAGMA old.table_info(%1)").arg(QuotedName(table.name)));
            QStringList common;
            while (cols.next())
                if (table.ColumnIndex(cols.value(1).toString()) >= 0)
                    common.append(QuotedName(cols.value(1).toString()));
            if (common.isEmpty())
                continue;
            // The same list names the target and the source columns, so each value lands under its
            // own name even if the order differs between the files. If the old table has A and B
            // and the new one A, B and C, only A and B are copied and C takes its default.
            const QString list = common.join(QLatin1Char(','));
            if (QString e =
                    RunSql(db, QStringLiteral("DELETE FROM %1").arg(QuotedName(table.name)));
                !e.isEmpty())
                copyError = e;
            else if (QString e2 =
                         RunSql(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM old.%1")
                                        .arg(QuotedName(table.name), list));
                     !e2.isEmpty())
                copyError = e2;
        }
        RunSql(db, QStringLiteral("DETACH DATABASE old"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Tested only after the connection is closed and removed, so a failed copy leaves no
    // connection behind under this name.
    if (!copyError.isEmpty())
        return FatalError{ErrorStep, copyError};
    if (!UpgradeStepReached(UpgradeStep::Copied))
        return FatalError{ErrorStep, QStringLiteral("The upgrade was stopped")};
    // The new file is on the disk before it takes the old one's place, and the place changes in
    // one rename: whenever the upgrade stops, the path holds the old file or the new one, whole.
    if (!FlushToDisk(tmp))
        return FatalError{
            ErrorStep,
            QStringLiteral("Cannot write %1 to the disk").arg(QDir::toNativeSeparators(tmp))};
    if (!UpgradeStepReached(UpgradeStep::Flushed))
        return FatalError{ErrorStep, QStringLiteral("The upgrade was stopped")};
    ErrorStep = 65;
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0)
        return FatalError{ErrorStep,
                          QStringLiteral("Cannot rename %1").arg(QDir::toNativeSeparators(tmp))};
    // A stop here still returns a failure, although the path already holds the upgraded file; the
    // next run finds the current version and goes straight on.
    if (!UpgradeStepReached(UpgradeStep::Renamed))
        return FatalError{ErrorStep, QStringLiteral("The upgrade was stopped")};
    FlushToDisk(QFileInfo(path).absolutePath()); // the rename itself
    return std::nullopt;
}

// No copy of these connections and no running query on them may be left when this is called. A
// name that was never opened, such as the global one when the lists are elsewhere, is passed over.
void CloseDatabases()
{
    for (const char *name : {kWorkingDb, kCodeDb, kGlobalDb}) {
        const QString n = QLatin1String(name);
        if (QSqlDatabase::contains(n)) {
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
        ForgetCatalog(n);
    }
}

namespace {

struct WholeRange {
    double low;
    double high;
    const char *shown;
};

// The limits are doubles because typed numbers are compared as doubles, which hold all of these
// whole numbers exactly. No value means that the type is not limited to whole numbers here.
std::optional<WholeRange> WholeRangeOf(int fieldType)
{
    switch (fieldType) {
    case kByte:
        return WholeRange{0, 255, "0 to 255"};
    case kInteger:
        return WholeRange{-32768, 32767, "-32,768 to 32,767"};
    case kLong:
        return WholeRange{-2147483648.0, 2147483647.0, "-2,147,483,648 to 2,147,483,647"};
    case kBigInt:
        return WholeRange{-999999999999.0, 999999999999.0, "-999,999,999,999 to 999,999,999,999"};
    default:
        return std::nullopt;
    }
}

} // namespace

QString NumberRefusalTitle()
{
    return QStringLiteral("Data Input Mistake");
}

QString NumberRefusal(int fieldType, const QString &text)
{
    // Texts, dates, yes/no and binary columns are never refused here; SqlValueOfText deals with
    // dates and yes/no values itself.
    if (text.trimmed().isEmpty() || IsTextType(fieldType) || fieldType == kDate ||
        fieldType == kBoolean || IsBinaryType(fieldType))
        return {};
    const QString shown = text.trimmed();
    std::optional<double> v = TypedNumber(text);
    if (!v) {
        // A number in form with more digits than any number holds (400 nines) is beyond range.
        QString zeros = text;
        // With all digits set to 0 only the form of the text is left to judge. 400 nines become
        // 400 zeros, which read as a number, so the text was merely too large; 12a becomes 00a,
        // which still does not read, so it is no number.
        for (QChar &c : zeros)
            if (c.isDigit())
                c = QLatin1Char('0');
        if (!TypedNumber(zeros))
            return shown + QStringLiteral(" is not a number.") + QLatin1Char('\n') +
                   QStringLiteral("Please enter only Numbers");
        // Infinity with the sign of the text then fails the range tests below and gets their
        // message. An opening bracket counts as a minus sign.
        v = text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('(')) ? -HUGE_VAL
                                                                               : HUGE_VAL;
    }
    if (const auto range = WholeRangeOf(fieldType)) {
        // Decimals are tested before the range, so 300.5 in a Byte column is called not whole,
        // while 300 is called out of range. Infinity equals its own truncation and so reaches the
        // range test.
        if (*v != std::trunc(*v))
            return shown + QStringLiteral(" is not a whole number.") + QLatin1Char('\n') +
                   QStringLiteral("Please enter a whole number from %1 for this field")
                       .arg(QLatin1String(range->shown));
        if (*v < range->low || *v > range->high)
            return shown + QStringLiteral(" is out of range.") + QLatin1Char('\n') +
                   QStringLiteral("Please enter a whole number from %1 for this field")
                       .arg(QLatin1String(range->shown));
        return {};
    }
    if (std::fabs(*v) > kLargestAmount)
        return shown + QStringLiteral(" is too large.") + QLatin1Char('\n') +
               QStringLiteral("Please enter a number from -999,999,999,999.99 to "
                              "999,999,999,999.99 for this field");
    return {};
}

// An invalid value is returned both for Null and for a refused text, so a caller must look at the
// error to tell them apart. The error is not cleared on success and should be empty beforehand.
QVariant SqlValueOfText(int fieldType, const QString &text, QString *error)
{
    if (text.trimmed().isEmpty())
        return IsTextType(fieldType) ? QVariant(QString(QLatin1String(""))) : QVariant();
    if (IsTextType(fieldType))
        return text;
    if (fieldType == kDate) {
        const auto dt = DateTimeFromText(text);
        if (!dt) {
            if (error)
                *error = text + QStringLiteral(" is not a valid date");
            return {};
        }
        return StoredDateText(*dt);
    }
    // The words True and False are taken in any case; otherwise any number other than zero is
    // stored as 1, so -1 and 5 both become 1.
    if (fieldType == kBoolean) {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        return NumberFromText(t) != 0.0 ? 1 : 0;
    }
    if (const QString refused = NumberRefusal(fieldType, text); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return {};
    }
    const double v = *TypedNumber(text) + 0.0; // -0 is stored as 0
    // The range test has already kept whole numbers within 999,999,999,999 either way, so the cast
    // loses nothing.
    if (IsWholeNumberType(fieldType))
        return static_cast<qlonglong>(v);
    return v;
}

namespace {

// The result carries either a value or an error, never a call to the database. RunUpdate checks
// the error of each assignment before it writes.
SqlAssign AssignOf(const QSqlDatabase &db, const QString &table, const QString &column,
                   const QString &text)
{
    SqlAssign a{column, {}, {}};
    const ColumnInfo *info = ColumnOf(db, table, column);
    if (!info) {
        a.error = QStringLiteral("The table %1 has no column %2").arg(table, column);
        return a;
    }
    // From here the catalogue's spelling of the name is used in place of the caller's.
    a.column = info->name;
    a.value = SqlValueOfText(info->type, text, &a.error);
    return a;
}

} // namespace

SqlAssign SqlAssignOfCell(const QString &table, const QString &column, const QString &text)
{
    return AssignOf(WorkingDb(), table, column, text);
}

SqlAssign SqlAssignOfControl(const QString &table, const QString &field, const QString &text)
{
    return AssignOf(WorkingDb(), table, field, text);
}

SqlAssign SqlAssignOfGlobalControl(const QString &table, const QString &field, const QString &text)
{
    SqlAssign a = AssignOf(GlobalDb(), table, field, text);
    // Past this point the column is known to exist, so the lookup below cannot give null.
    if (!a.error.isEmpty())
        return a;
    // Emptiness is tested without trimming here: blanks typed into a text field are kept.
    if (IsTextType(ColumnOf(GlobalDb(), table, field)->type))
        a.value = text.isEmpty() ? QStringLiteral(" ") : text;
    return a;
}

// The values are bound by position, so their order must be that of the question marks in the
// statement.
QString RunSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        // A closed connection (the office server gone) gives no error text of its own.
        const QString e = q.lastError().text();
        return e.isEmpty() ? QStringLiteral("The database is not open") : e;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return q.lastError().text();
    return {};
}

// The first assignment with an error ends the call before any SQL is run, so no row is half
// updated. An empty list counts as success. Without a where column every row of the table changes.
// A key that matches no row, or a Null one, changes nothing and is still reported as success.
QString RunUpdate(const QSqlDatabase &db, const QString &table, const QList<SqlAssign> &assigns,
                  const QString &whereColumn, const QVariant &whereValue)
{
    if (!CatalogOf(db).Table(table))
        return QStringLiteral("Unknown table %1").arg(table);
    QStringList sets;
    QVariantList values;
    for (const SqlAssign &a : assigns) {
        if (!a.error.isEmpty())
            return a.error;
        sets.append(QuotedName(a.column) + QStringLiteral(" = ?"));
        values.append(a.value);
    }
    if (sets.isEmpty())
        return {};
    if (IsServerConnection(db))
        sets.append(QStringLiteral("row_version = row_version + 1")); // other seats see the change
    QString sql =
        QStringLiteral("UPDATE %1 SET %2").arg(QuotedName(table), sets.join(QStringLiteral(", ")));
    if (!whereColumn.isEmpty()) {
        const TableInfo *t = CatalogOf(db).Table(table);
        if (t->ColumnIndex(whereColumn) < 0)
            return QStringLiteral("The table %1 has no column %2").arg(table, whereColumn);
        sql += QStringLiteral(" WHERE %1 = ?").arg(QuotedName(whereColumn));
        // The where value goes last because its question mark is the last one; the row_version
        // term has none and so does not shift the order.
        values.append(whereValue);
    }
    return RunSql(db, sql, values);
}

// All cells are converted before the first write, so a cell that does not fit leaves the table as
// it was. An empty key cell leads to an insert, any other to an update.
QString SaveGridRow(const QString &table, GridRow &row)
{
    QSqlDatabase db = WorkingDb();
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info)
        return QStringLiteral("Unknown table %1").arg(table);
    if (row.columns.isEmpty() || row.texts.size() != row.columns.size())
        return QStringLiteral("The grid row of %1 does not match its columns").arg(table);
    // A date still being typed is not an error: the call returns the same empty text as a saved
    // row. A bad date in any other column is reported by the loop below. An index outside the
    // columns, such as -1, skips this test.
    if (row.currentColumn >= 0 && row.currentColumn < row.columns.size()) {
        const ColumnInfo *current = info->Column(row.columns[row.currentColumn]);
        const QString text = row.texts[row.currentColumn];
        if (current && current->type == kDate && !text.trimmed().isEmpty() &&
            !DateTimeFromText(text))
            return {};
    }
    QList<SqlAssign> assigns;
    // Starts at 1 because column 0 is the key, which an update uses to find the row and must not
    // change.
    for (int i = 1; i < row.columns.size(); ++i) {
        SqlAssign a = SqlAssignOfCell(table, row.columns[i], row.texts[i]);
        if (!a.error.isEmpty())
            return a.error;
        assigns.append(a);
    }
    const ColumnInfo *keyInfo = info->Column(row.columns[0]);
    if (!keyInfo)
        return QStringLiteral("The table %1 has no column %2").arg(table, row.columns[0]);
    const QString keyColumn = keyInfo->name;
    if (row.texts[0].trimmed().isEmpty()) {
        const qint64 key = NextKeyValue(db, table, keyColumn);
        QStringList names{keyColumn};
        QVariantList values{key};
        for (const SqlAssign &a : assigns) {
            names.append(a.column);
            values.append(a.value);
        }
        if (QString e = RunInsert(db, info->name, names, values); !e.isEmpty())
            return e;
        // The key is read back from the table, so the cell shows what was stored.
        row.texts[0] = QString::number(LastKeyValue(table, keyColumn));
        return {};
    }
    return RunUpdate(db, table, assigns, keyColumn,
                     static_cast<qlonglong>(NumberFromText(row.texts[0])));
}

// An index outside the table's columns drops the condition and asks whether the table has any row.
// An unknown table or a failed query answers false, the same as no row.
bool RowExists(const QSqlDatabase &db, const QString &table, int keyColumnIndex, qint64 key)
{
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info)
        return false;
    QSqlQuery q(db);
    if (keyColumnIndex >= 0 && keyColumnIndex < info->columns.size()) {
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                      .arg(QuotedName(info->name), QuotedName(info->columns[keyColumnIndex].name)));
        q.addBindValue(key);
    } else {
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuotedName(info->name)));
    }
    return q.exec() && q.next() && q.value(0).toLongLong() != 0;
}

// A largest key of 41 gives 42. An empty table has a Null maximum and gives 1, as do a largest key
// of -3, an unknown column and a failed query. The number is not reserved: the row must be
// inserted before the next call, or both calls get the same key.
qint64 NextKeyValue(const QSqlDatabase &db, const QString &table, const QString &column)
{
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info || !info->Column(column))
        return 1;
    SavingRow = true;
    QSqlQuery q(db);
    qint64 result = 1;
    if (q.exec(QStringLiteral("SELECT MAX(%1) FROM %2")
                   .arg(QuotedName(info->Column(column)->name), QuotedName(info->name))) &&
        q.next() && !q.value(0).isNull() && q.value(0).toLongLong() > 0)
        result = q.value(0).toLongLong() + 1;
    SavingRow = false;
    return result;
}

qint64 LastKeyValue(const QString &table, const QString &column)
{
    QSqlDatabase db = WorkingDb();
    const TableInfo *info = CatalogOf(db).Table(table);
    if (!info || !info->Column(column))
        return 0;
    QSqlQuery q(db);
    // Takes the row with the highest rowid, not the highest key.
    if (q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1")
                   .arg(QuotedName(info->Column(column)->name), QuotedName(info->name))) &&
        q.next())
        return q.value(0).toLongLong();
    return 0;
}

// Stops at the first table that fails; the tables before it stay emptied unless the caller has
// opened a Transaction around the call. In that case the closing empty status is not sent.
QString ClearWorkingDatabase(const std::function<void(const QString &)> &status)
{
    QSqlDatabase db = WorkingDb();
    for (const TableInfo &table : CatalogOf(db).Tables()) {
        if (status)
            status(QStringLiteral("Initalizing database table : ") + table.name);
        // Tables whose names start with MSYS, in any case, keep their rows, though their names
        // have already gone to status.
        if (table.name.left(4).toUpper() == QLatin1String("MSYS"))
            continue;
        if (QString e = RunSql(db, QStringLiteral("DELETE FROM %1").arg(QuotedName(table.name)));
            !e.isEmpty())
            return e;
    }
    if (status)
        status(QString());
    return {};
}

namespace {

// Transactions open on each connection, by the connection itself (its driver): a connection made
// again under the same name starts with none.
QHash<const QSqlDriver *, int> &OpenTransactions()
{
    static QHash<const QSqlDriver *, int> open;
    return open;
}

// The entry is removed when the count reaches zero, so a later connection whose driver happens to
// get the same address does not start as nested.
void Closed(const QSqlDriver *driver)
{
    auto it = OpenTransactions().find(driver);
    if (it != OpenTransactions().end() && --*it <= 0)
        OpenTransactions().erase(it);
}

bool RunSavepointSql(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql);
}

// All levels share this name. ROLLBACK TO and RELEASE act on the newest savepoint of the name, so
// an inner transaction must end before the one around it, as scoped objects do.
const QString kSavepoint = QStringLiteral("qv_nested");

} // namespace

// Counts only transactions opened through Transaction; one begun directly on the connection is not
// seen.
int OpenTransactionCount(const QSqlDatabase &db)
{
    return OpenTransactions().value(db.driver(), 0);
}

// The first object on a connection finds a count of 0, begins a real transaction and makes it 1; a
// second inside it finds 1, sets a savepoint and makes it 2. If the start fails nothing is
// counted, and Begun tells the caller.
Transaction::Transaction(QSqlDatabase db) : db_(std::move(db))
{
    nested_ = OpenTransactionCount(db_) > 0;
    begun_ = nested_ ? RunSavepointSql(db_, QStringLiteral("SAVEPOINT ") + kSavepoint)
                     : db_.transaction();
    if (begun_)
        ++OpenTransactions()[db_.driver()];
}

Transaction::~Transaction()
{
    if (!begun_ || done_)
        return;
    Closed(db_.driver());
    if (nested_) {
        // ROLLBACK TO undoes the work but keeps the savepoint on the stack; the RELEASE after it
        // takes it off, so the outer level finds its own savepoint or transaction on top.
        RunSavepointSql(db_, QStringLiteral("ROLLBACK TO ") + kSavepoint);
        RunSavepointSql(db_, QStringLiteral("RELEASE ") + kSavepoint);
    } else {
        db_.rollback();
    }
}

// Works once: a second call, or one on a transaction that never began, returns false and runs
// nothing. After the call the destructor does nothing more.
bool Transaction::Commit()
{
    if (!begun_ || done_)
        return false;
    done_ = true;
    Closed(db_.driver());
    return nested_ ? RunSavepointSql(db_, QStringLiteral("RELEASE ") + kSavepoint) : db_.commit();
}

} // namespace qv
