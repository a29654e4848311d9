#pragma once
// Where the office's shared lists (the global database: saved borrowers and lenders, entry-assist
// texts, the office defaults) live: the global.db of AppPath (the default), or a PostgreSQL
// database that several seats share. Both hold the same catalogue and answer the same bound
// statements; on the server every table also carries "rowid" (the order rows were added in) and
// "row_version" (raised by every checked update). No password is ever stored: PostgreSQL's own
// password file (~/.pgpass, PGPASSFILE) or service file supplies it.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace qv {

struct ServerLocation {
    QString host;     // empty: PostgreSQL's default (PGHOST, the local socket)
    int port = 0;     // 0: PostgreSQL's default (PGPORT, 5432)
    QString database; // empty: PostgreSQL's default (PGDATABASE)
    QString user;     // empty: PostgreSQL's default (PGUSER, the login name)
};

// The stored choice and server of the shared lists.
bool SharedListsOnServerSetting();
ServerLocation ServerLocationSetting();
// "database qv2000 on host:5432" for messages.
QString ServerDescription(const ServerLocation &where);

// Opens a connection to the server under the name; on an empty database creates the shared-list
// tables (with the office defaults shipped with the program), otherwise checks their schema
// version. Returns an error text, empty on success (the connection is then open).
QString OpenServerLists(const QString &connectionName, const ServerLocation &where);
// True for a connection to a PostgreSQL server.
bool IsServerConnection(const QSqlDatabase &db);

// Start-up in server mode: GlobalDb() becomes the server connection. When the server does not
// answer, one message says so and the shared lists stay unavailable (GlobalDb() is then a
// closed connection, so every look-up finds nothing and every write fails) until it answers again;
// nothing is written to the local file instead.
void UseServerForSharedLists(const ServerLocation &where);
void StopUsingServer();
bool SharedListsOnServer();
// True while the lists are on a server that does not answer (after a fresh check). Saves to the
// saved lists are then left out quietly: the one "not available" message has said so, and the
// project keeps its entries.
bool SharedListsUnavailable();
// The "Shared Lists Unavailable" message with the server's last reason (also when the user asks
// for a saved list while the server is away).
void ShowSharedListsUnavailable();
// Opens the shared lists where the stored settings say, in place of those open now (the
// options window's OK). The server's "not available" message is its own; returns an error text
// for a local file that cannot be opened.
QString ReopenSharedLists(const QString &appPath);
// The server connection after a liveness check (at most once a second); reconnects when the
// server answers again, shows the "not available" message once per outage.
QSqlDatabase ServerGlobalDb();

// Copies the shared lists of a global.db file to the server: saved borrowers and lenders whose
// name the server does not hold yet (with new keys; a lender's previous loans follow it),
// entry-assist texts it does not hold yet, and the office defaults while the server still holds
// the shipped ones. A second run copies nothing. One transaction. report gets one line per table.
QString CopyListsToServer(const QString &globalDbPath, const QSqlDatabase &server,
                          QStringList *report);

// Checked update of one row of a saved list: "UPDATE table SET c = ? … WHERE key = ?" and, on
// the server, "AND row_version = expected", raising the version. *conflict is set when the row
// was changed (or removed) by another seat since it was read at that version.
QString UpdateSavedRow(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                       const QVariantList &values, const QString &keyColumn, const QVariant &key,
                       qint64 expectedVersion, bool *conflict);
// The row version of a saved row; 0 on a local file (no versions) or when the row is missing.
qint64 SavedRowVersion(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                       const QVariant &key);

} // namespace qv
