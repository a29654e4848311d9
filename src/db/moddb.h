#pragma once
// The three databases and the small shared routines that write rows into them. Every value goes
// into SQL as a bound parameter; table and column names come only from the catalogue.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace qv {

// Application-wide state owned by the store.
extern int ErrorStep;  // number of the step being run, shown by the fatal-error report
extern bool SavingRow; // true while NextKeyValue runs; grid handlers that add rows wait

inline constexpr const char *kWorkingDb = "WorkingDb";
inline constexpr const char *kCodeDb = "CodeDb";
inline constexpr const char *kGlobalDb = "GlobalDb";

QSqlDatabase WorkingDb();
QSqlDatabase CodeDb();
QSqlDatabase GlobalDb();
// True for a connection to a PostgreSQL server.
bool IsServerConnection(const QSqlDatabase &db);

// A run-time failure that ends start-up through the fatal-error report.
struct FatalError {
    int step = 0;
    QString description;
};

// Where the shared lists are kept: the global database of AppPath, or elsewhere (the office's
// server, which the office lists connect themselves).
enum class SharedListsPlace { ThisComputer, Elsewhere };
// Opens the code, global and working databases of appPath in that order, with the "Missing File"
// message for a missing code or working database; the global database goes through
// UpgradeDatabaseFormat first, and is left alone when the lists are elsewhere. Returns the
// failure that must end start-up, if any.
std::optional<FatalError> OpenDatabases(const QString &appPath,
                                        SharedListsPlace lists = SharedListsPlace::ThisComputer);
// Rebuilds a database of an older schema version into path + "Tmp" with the current schema,
// copying its rows, then puts it in place of the original. A missing file fails.
std::optional<FatalError> UpgradeDatabaseFormat(const QString &path);
void CloseDatabases();
// Opens one database file under a connection name (used by batch commands and tests too); the
// working database gets a write-ahead log.
bool OpenDatabaseFile(const QString &connectionName, const QString &path, QString *error = nullptr);

// One "[column] = value" assignment for an UPDATE, or an error when the text does not fit the
// column (an unknown column, a date that does not read).
// A table or column name (taken from the catalogue, never from input) quoted for a statement.
QString QuotedName(const QString &name);

// "INSERT INTO table (columns…) VALUES (?, …)"; the names come from the catalogue.
QString InsertStatement(const QString &table, const QStringList &columns);
// Runs that statement with the values bound. Returns an error text, empty on success.
QString RunInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                  const QVariantList &values);
// Adds a blank row to a single-row table that has none. Returns an error text.
QString EnsureOneRow(const QSqlDatabase &db, const QString &table);

struct SqlAssign {
    QString column;
    QVariant value;
    QString error;
};

// The largest amount a number column takes (either sign): what the printed forms have room for.
constexpr double kLargestAmount = 999999999999.99;
// Why a text cannot be stored in a number column of the given field type, as the message that
// tells the user; empty when it can (an empty text can: it stores Null). The whole text must be
// a number (TypedNumber); a whole-number column takes no decimals and only its own range
// (Integer -32,768 to 32,767, Long -2,147,483,648 to 2,147,483,647); every other number column
// takes amounts up to kLargestAmount either way.
QString NumberRefusal(int fieldType, const QString &text);
// The title of those messages.
QString NumberRefusalTitle();

// The value stored for a typed text in a column of the given field type: an empty text (after
// trimming) is '' for text columns and Null for all others; numbers follow TypedNumber, dates
// are stored as ISO text, yes/no columns as 0/1. Sets *error for a date that does not read and
// for a number NumberRefusal refuses.
QVariant SqlValueOfText(int fieldType, const QString &text, QString *error = nullptr);
// The same for a grid cell / a field of a table of the working database.
SqlAssign SqlAssignOfCell(const QString &table, const QString &column, const QString &text);
SqlAssign SqlAssignOfControl(const QString &table, const QString &field, const QString &text);
// For the global database: emptiness is tested without trimming; an empty text column keeps one
// blank, as the saved lists always have.
SqlAssign SqlAssignOfGlobalControl(const QString &table, const QString &field, const QString &text);

// Runs "UPDATE table SET a = ?, b = ? [WHERE whereColumn = ?]" with the values bound. Single-row
// tables are updated without WHERE. Returns an error text, empty on success.
QString RunUpdate(const QSqlDatabase &db, const QString &table, const QList<SqlAssign> &assigns,
                  const QString &whereColumn = {}, const QVariant &whereValue = {});
// Runs a statement with bound values. Returns an error text, empty on success.
QString RunSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// A grid row as SaveGridRow sees it: column names (= field names of the table, column 0 the row
// key), their texts, and the column the user is in.
struct GridRow {
    QStringList columns;
    QStringList texts;
    int currentColumn = 0;
};
// Writes the grid's current row: a row with an empty key cell is inserted under NextKeyValue and
// its key cell then holds the new key; otherwise the row is updated by its key. Nothing is written
// while the current cell is a date column holding a text that is not a date. Returns an error
// text, empty on success (the row in the grid stays as shown).
QString SaveGridRow(const QString &table, GridRow &row);

bool RowExists(const QSqlDatabase &db, const QString &table, int keyColumnIndex, qint64 key);
// The largest key of the column plus 1, or 1 when the table is empty or the maximum is not above 0.
qint64 NextKeyValue(const QSqlDatabase &db, const QString &table, const QString &column);
// The key of the row added last.
qint64 LastKeyValue(const QString &table, const QString &column);

// Empties every table of the working database in its own order; status gets
// "Initalizing database table : " + name before each table and an empty text at the end.
QString ClearWorkingDatabase(const std::function<void(const QString &)> &status = {});

// Scoped transaction: rolled back unless committed. Inside another transaction of the same
// connection it is a savepoint: committing it keeps its work for the outer one to commit, rolling
// it back undoes its own work only.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool Begun() const { return begun_; }
    bool Commit();

private:
    QSqlDatabase db_;
    bool begun_ = false;
    bool nested_ = false;
    bool done_ = false;
};

} // namespace qv
