/*
 * Builds SQLite database files from SQL texts and records each table's columns in a catalogue
 * table inside the same file. CreateDatabase loads the texts of one kind from the program's
 * resources and hands them to CreateDatabaseFromSql, which splits them into statements, runs them
 * and derives the catalogue rows from the declared column types. The whole build is one
 * transaction on a temporary connection, so tables, rows and catalogue are committed together.
 * Errors travel up as texts, and an empty text means success.
 */
#include "db/schema.h"

#include "db/catalog.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace qv {

QString DatabaseFileName(DbKind kind)
{
    switch (kind) {
    case DbKind::Working:
        return QStringLiteral("guar.db");
    case DbKind::Code:
        return QStringLiteral("fldcodes.db");
    case DbKind::Global:
        return QStringLiteral("global.db");
    }
    return {};
}

namespace {

// The order matters: the files run one after the other, so the tables must come before the files
// that fill them.
QStringList SchemaFilesOf(DbKind kind)
{
    switch (kind) {
    case DbKind::Working:
        return {QStringLiteral("guar.sql")};
    case DbKind::Code:
        return {QStringLiteral("fldcodes.sql"), QStringLiteral("codelists.sql"),
                QStringLiteral("fldcodes_data.sql")};
    case DbKind::Global:
        return {QStringLiteral("global.sql"), QStringLiteral("global_data.sql")};
    }
    return {};
}

// Runs one statement. The SQLite driver refuses several in one call, which is why schema texts go
// through SplitSqlStatements first. The error quotes at most 200 characters of the SQL, so a long
// insert does not flood the message.
QString Exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return q.lastError().text() + QStringLiteral(" in: ") + sql.left(200);
    return {};
}

} // namespace

ScopedConnection::ScopedConnection(const QString &prefix)
    : name(prefix + QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

ScopedConnection::~ScopedConnection()
{
    if (db.isValid())
        db.close();
    // Qt wants no handle left on a connection when it is removed, so the member is replaced by an
    // empty one first. For the same reason, queries on this connection must be destroyed before
    // the ScopedConnection, as they are when declared after it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    ForgetCatalog(name);
}

// Walks the text once with a single state, inside or outside single quotes. Double-quoted names
// and trigger bodies get no special handling, so a semicolon there would end the statement. Empty
// statements are dropped, and a last one without a semicolon is kept.
QStringList SplitSqlStatements(const QString &sql)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (inQuote) {
            current.append(c);
            // For 'it''s; ok' the state goes off and on again at the doubled quote, so the
            // semicolon after it still counts as quoted text.
            if (c == QLatin1Char('\''))
                inQuote = false; // a doubled quote re-enters on the next character
            continue;
        }
        if (c == QLatin1Char('\'')) {
            inQuote = true;
            current.append(c);
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            // The loop stops on the newline and the outer ++i then skips it, so one is appended by
            // hand. It keeps the words around the comment apart: "a--x" followed by a line "b"
            // must not become "ab".
            while (i < sql.size() && sql[i] != QLatin1Char('\n'))
                ++i;
            current.append(QLatin1Char('\n'));
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

// The outputs are written only on success. "TEXT(50)" gives kText and 50, "INTEGER ROW_KEY" gives
// kLong, 0 and the row-key caption. Letter case does not matter.
bool ParseDeclaredType(const QString &declared, int *type, int *size, QString *caption)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?\\s*(ROW_KEY)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(declared);
    if (!m.hasMatch())
        return false;
    static const QHash<QString, int> codes = {
        {QStringLiteral("TEXT"), kText},         {QStringLiteral("LONGTEXT"), kMemo},
        {QStringLiteral("CHAR"), kChar},         {QStringLiteral("DATETIME"), kDate},
        {QStringLiteral("BOOLEAN"), kBoolean},   {QStringLiteral("TINYINT"), kByte},
        {QStringLiteral("SMALLINT"), kInteger},  {QStringLiteral("INTEGER"), kLong},
        {QStringLiteral("CURRENCY"), kCurrency}, {QStringLiteral("FLOAT"), kSingle},
        {QStringLiteral("DOUBLE"), kDouble},     {QStringLiteral("BIGINT"), kBigInt}};
    const auto it = codes.constFind(m.captured(1).toUpper());
    if (it == codes.constEnd())
        return false;
    *type = *it;
    *size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    // A text column declared without a length gets 255; other types without one keep the size 0.
    if (*type == kText && *size == 0)
        *size = 255;
    *caption = m.captured(3).isEmpty() ? QString() : QString::fromLatin1(kRowKeyCaption);
    return true;
}

QString CreateDatabaseFromSql(const QString &path, const QList<QPair<QString, QString>> &files)
{
    // An old file must go first, or its tables would collide with the CREATE TABLE statements
    // below.
    QFile::remove(path);
    ScopedConnection conn(QStringLiteral("qv-create-"));
    conn.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn.name);
    conn.db.setDatabaseName(path);
    if (!conn.db.open())
        return QStringLiteral("Cannot create %1: %2").arg(path, conn.db.lastError().text());
    // An early return below leaves this transaction open, and SQLite rolls it back when conn
    // closes the connection.
    if (QString e = Exec(conn.db, QStringLiteral("BEGIN")); !e.isEmpty())
        return e;
    if (QString e = Exec(conn.db, QStringLiteral("CREATE TABLE %1 (TABLE_POS INTEGER, TABLE_NAME "
                                                 "TEXT, COLUMN_POS INTEGER, COLUMN_NAME TEXT, "
                                                 "TYPE_CODE INTEGER, SIZE INTEGER, CAPTION TEXT)")
                                      .arg(QLatin1String(kCatalogTable)));
        !e.isEmpty())
        return e;

    // Text columns compare without regard to case, as the project's queries expect ("LIFE" and
    // "Life" are the same insurance type).
    static const QRegularExpression textType(
        QStringLiteral("\\b(TEXT\\s*\\(\\s*\\d+\\s*\\)|LONGTEXT|CHAR\\s*\\(\\s*\\d+\\s*\\))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const auto &[fileName, sql] : files) {
        for (QString statement : SplitSqlStatements(sql)) {
            // Only table definitions are changed, so the same words inside an inserted text stay
            // as they are. "TEXT(50)" becomes "TEXT(50) COLLATE NOCASE", and table_info further
            // down still reports the type as "TEXT(50)".
            if (createTable.match(statement).hasMatch())
                statement.replace(textType, QStringLiteral("\\1 COLLATE NOCASE"));
            if (QString e = Exec(conn.db, statement); !e.isEmpty())
                return fileName + QStringLiteral(": ") + e;
        }
        // The catalogue follows each schema file's tables, so data files can rely on it.
        QSqlQuery tables(conn.db);
        // Picks the tables that have no catalogue rows yet, which are those the current file has
        // added. The names are collected before any row is inserted, because this query reads the
        // catalogue that the loop below extends.
        tables.exec(
            QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                "AND name <> '%1' AND name NOT IN (SELECT TABLE_NAME FROM %1) ORDER BY rowid")
                .arg(QLatin1String(kCatalogTable)));
        QStringList names;
        while (tables.next())
            names.append(tables.value(0).toString());
        QSqlQuery posQuery(conn.db);
        // Numbering goes on from the earlier files: when the first one made 5 tables, the next
        // table gets 6. COALESCE turns the NULL of an empty catalogue into 0, so the first
        // position is 1.
        posQuery.exec(QStringLiteral("SELECT COALESCE(MAX(TABLE_POS), 0) FROM %1")
                          .arg(QLatin1String(kCatalogTable)));
        int tablePos = posQuery.next() ? posQuery.value(0).toInt() : 0;
        for (const QString &table : names) {
            ++tablePos;
            QSqlQuery info(conn.db);
            info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
            int columnPos = 0;
            while (info.next()) {
                const QString column = info.value(1).toString();
                int type = 0, size = 0;
                QString caption;
                const QString declared = info.value(2).toString();
                if (!ParseDeclaredType(declared, &type, &size, &caption))
                    return QStringLiteral("%1: column %2.%3 has the unknown type \"%4\"")
                        .arg(fileName, table, column, declared);
                QSqlQuery ins(conn.db);
                ins.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?)")
                                .arg(QLatin1String(kCatalogTable)));
                for (const QVariant &v :
                     {QVariant(tablePos), QVariant(table), QVariant(++columnPos), QVariant(column),
                      QVariant(type), QVariant(size), QVariant(caption)})
                    ins.addBindValue(v);
                if (!ins.exec())
                    return ins.lastError().text();
                // A caption marks a row-key column, which gets an index. The index name holds only
                // the table name, so a table can have just one such column; a second would fail on
                // the duplicate name.
                if (!caption.isEmpty())
                    if (QString e = Exec(
                            conn.db, QStringLiteral("CREATE INDEX \"QVIX_%1\" ON \"%1\" (\"%2\")")
                                         .arg(table, column));
                        !e.isEmpty())
                        return e;
            }
        }
    }
    if (QString e = Exec(conn.db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        !e.isEmpty())
        return e;
    return Exec(conn.db, QStringLiteral("COMMIT"));
}

QString CreateDatabase(DbKind kind, const QString &path)
{
    QList<QPair<QString, QString>> files;
    for (const QString &fileName : SchemaFilesOf(kind)) {
        QFile file(QStringLiteral(":/schema/") + fileName);
        if (file.open(QIODevice::ReadOnly)) // a data file may be absent
            files.append({fileName, QString::fromUtf8(file.readAll())});
    }
    // One file that cannot be opened is skipped; only when none of them opens is it an error.
    if (files.isEmpty())
        return QStringLiteral("The program carries no schema for %1").arg(DatabaseFileName(kind));
    return CreateDatabaseFromSql(path, files);
}

QString CreateAllDatabases(const QString &folder)
{
    // Stops at the first failure; databases finished before it stay in the folder.
    for (DbKind kind : {DbKind::Working, DbKind::Code, DbKind::Global})
        if (QString e = CreateDatabase(kind, folder + QLatin1Char('/') + DatabaseFileName(kind));
            !e.isEmpty())
            return e;
    return {};
}

} // namespace qv
