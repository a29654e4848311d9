#pragma once
// Where the office's shared lists (the global database: saved borrowers and lenders, entry-assist
// texts, the office defaults) live: the global.db of AppPath (the default), or a PostgreSQL
// database that several seats share. Both hold the same catalogue and answer the same bound
// statements; on the server every table also carries "rowid" (the order rows were added in) and
// "row_version" (raised by every checked update). No password is ever stored: PostgreSQL's own
// password file (~/.pgpass, PGPASSFILE) or service file supplies it.
#include "db/moddb.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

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
// Opens the program's databases as start-up does, the shared lists where the settings say: the
// global database of appPath, or the office's server (one that does not answer leaves the lists
// unavailable, not the end of start-up; SharedListsUnavailable() tells).
std::optional<FatalError> OpenProgramDatabases(const QString &appPath);
// Closes them, the server's lists too.
void CloseProgramDatabases();

// Opens the shared lists on the server under kGlobalDb in place of those open now (start-up and
// the options window's OK). Returns why the server does not answer, empty when it does; the lists
// then stay unavailable (kGlobalDb is a closed connection, so every look-up finds nothing and
// every write fails; nothing goes to the local file instead) until KeepSharedListsConnected finds
// the server again. Shows nothing: the caller tells the officer.
QString UseServerForSharedLists(const ServerLocation &where);
void StopUsingServer();
bool SharedListsOnServer();
// True while the lists are on a server that did not answer when last tried. Never reaches the
// server itself: saves to the saved lists are then left out quietly.
bool SharedListsUnavailable();
// True when this seat's login role may read the server's lists but not change them.
bool SharedListsReadOnly();
// Why the server did not answer, last time.
QString SharedListsReason();
// The "Shared Lists Unavailable" text with that reason.
QString SharedListsUnavailableText();
// The server and database the lists are on (for the status bar and messages).
ServerLocation SharedListsServer();

// Opens the shared lists where the stored settings say, in place of those open now (the options
// window's OK). Returns the text to show when they cannot be opened, empty when they are.
QString ReopenSharedLists(const QString &appPath);

// Whether the server answers, asked on a throwaway connection of the calling thread (any thread:
// the window's thread never waits for a server that does not answer). Returns the reason it does
// not, empty when it does.
QString ProbeServer(const ServerLocation &where);
// Brings the connection of the shared lists in line with a probe's answer, on the window's
// thread: a server that answers gets a fresh connection when the old one is closed or broken; a
// server that does not makes the lists unavailable. The connection is never replaced or closed
// while a transaction is open on it (the next call does it). Returns true when the state changed.
bool KeepSharedListsConnected(const QString &probeReason);

// The transactions (and savepoints) open now on a connection (kept by Transaction).
int OpenTransactionCount(const QSqlDatabase &db);

// A server error as the officer reads it: a restart, a stop, a lock held by another seat, a
// statement the server did not finish in time, a seat without the right to change the lists, a
// password file refused for its permissions. Other texts pass unchanged.
QString ReadableServerError(const QString &raw);

// Copies the shared lists of a global.db file to the server: saved borrowers and lenders whose
// name the server does not hold yet (with new keys; a lender's previous loans follow it),
// entry-assist texts it does not hold yet, and the office defaults while the server still holds
// the shipped ones. A second run copies nothing. One transaction, one set-based statement per
// table: the time grows with the lists, not with their square. Entries of the file whose names
// differ only in letter case are each copied. report gets one line per table.
QString CopyListsToServer(const QString &globalDbPath, const QSqlDatabase &server,
                          QStringList *report);

} // namespace qv
