#pragma once
// Reading whole tables and copying a seat's global.db lists to the office server (the
// --copy-lists-to-server command; CopyListsToServer is declared with the shared lists).
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qv {

struct TableInfo;

// Serialises the creation of the server's tables and the copy command between seats.
inline constexpr const char *kServerSchemaLock = "SELECT pg_advisory_xact_lock(2000160501)";

// Runs a statement that takes no values and cannot be prepared (SET, CREATE …). Returns an error
// text, empty on success.
QString ExecOnServer(const QSqlDatabase &db, const QString &sql);

// The rows of a table in the order they were added, values in catalogue order; names gets the
// column names.
QList<QVariantList> ReadTableRows(const QSqlDatabase &db, const TableInfo &table,
                                  QStringList *names, QString *error);

} // namespace qv
