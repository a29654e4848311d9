#pragma once
// Creating a database from the schema texts shipped with the program, and the catalogue built
// from their declared column types (see resources/schema/README.md for the type vocabulary).
#include <QSqlDatabase>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

namespace qv {

enum class DbKind { Working, Code, Global };

// The file name of a database in AppPath: "guar.db", "fldcodes.db", "global.db".
QString DatabaseFileName(DbKind kind);
// Schema version of every database the program creates (kept in PRAGMA user_version).
inline constexpr int kSchemaVersion = 1;

// A connection of its own under a unique name (prefix + a fresh id), closed and removed with its
// catalogue when it goes out of scope.
struct ScopedConnection {
    explicit ScopedConnection(const QString &prefix);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;
    const QString name;
    QSqlDatabase db;
};

// Splits SQL text into statements at ";" outside quotes; "--" comments are dropped.
QStringList SplitSqlStatements(const QString &sql);

// Field-type code, size and caption of a declared column type ("TEXT(50)", "INTEGER ROW_KEY",
// "CURRENCY" ...). Returns false for a type outside the vocabulary.
bool ParseDeclaredType(const QString &declared, int *type, int *size, QString *caption);

// Creates (replacing) the database file of that kind at path with its tables, catalogue, indexes
// and shipped rows. Returns an error text, empty on success.
QString CreateDatabase(DbKind kind, const QString &path);
// The same from schema texts given as (file name, SQL text) pairs, in order.
QString CreateDatabaseFromSql(const QString &path, const QList<QPair<QString, QString>> &files);
// Creates all three databases in a folder. Returns an error text, empty on success.
QString CreateAllDatabases(const QString &folder);

} // namespace qv
