#include "office/listcopy.h"

#include "db/catalog.h"
#include "db/moddb.h"
#include "db/schema.h"
#include "office/sharedlists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace qv {

QString ExecOnServer(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return q.lastError().text();
    return {};
}

QList<QVariantList> ReadTableRows(const QSqlDatabase &db, const TableInfo &table,
                                  QStringList *names, QString *error)
{
    names->clear();
    QStringList quoted;
    for (const ColumnInfo &c : table.columns) {
        names->append(c.name);
        quoted.append(QuotedName(c.name));
    }
    QList<QVariantList> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                    .arg(quoted.join(QLatin1Char(',')), QuotedName(table.name)))) {
        *error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < names->size(); ++i)
            row.append(q.value(i));
        out.append(row);
    }
    return out;
}

namespace {

// The saved lists and the column that identifies an entry across seats.
struct ListTable {
    const char *table;
    const char *key;
    const char *name;
};
constexpr ListTable kSavedLists[] = {{"Borrower", "BORR_KEY", "BORR_NAME"},
                                     {"Lender", "Lend_Key", "LEND_NAME"}};

// A text as a JSON string.
void AppendJsonText(QString *out, const QString &text)
{
    out->append(QLatin1Char('"'));
    for (const QChar ch : text) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) {
            out->append(QLatin1Char('\\'));
            out->append(ch);
        } else if (ch.unicode() < 0x20) {
            out->append(QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')));
        } else {
            out->append(ch);
        }
    }
    out->append(QLatin1Char('"'));
}

// A value as JSON; false for Null, which is left out (the server's column is then Null).
bool AppendJsonValue(QString *out, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        AppendJsonText(out, QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().toHex()));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        out->append(QString::number(v.toLongLong()));
        break;
    case QMetaType::Double:
        if (!std::isfinite(v.toDouble()))
            return false;
        out->append(QString::number(v.toDouble(), 'g', 17));
        break;
    default:
        AppendJsonText(out, v.toString());
    }
    return true;
}

// A table of the seat's file as the server's table will take it: one JSON array of rows keyed by
// the server's column names (a column the file lacks is left out, so it is Null), read on the
// server with json_populate_recordset in one statement.
struct CopySource {
    const TableInfo *dst = nullptr;
    QList<QVariantList> rows;
    QStringList names;
    QString json;
};

QString ReadSource(const QSqlDatabase &source, const QSqlDatabase &server, const QString &table,
                   CopySource *out)
{
    const TableInfo *src = CatalogOf(source).Table(table);
    out->dst = CatalogOf(server).Table(table);
    if (!src || !out->dst)
        return QStringLiteral("The table %1 is missing").arg(table);
    QString e;
    out->rows = ReadTableRows(source, *src, &out->names, &e);
    // Where each server column is in the file's rows (found once, not once a row).
    QList<QPair<QString, qsizetype>> from;
    for (const ColumnInfo &c : out->dst->columns)
        for (qsizetype j = 0; j < out->names.size(); ++j)
            if (out->names[j].compare(c.name, Qt::CaseInsensitive) == 0)
                from.append({c.name, j});
    // Written by hand: a list of tens of thousands of entries is made in a fraction of the time
    // a document of JSON objects takes.
    QString &json = out->json;
    json.reserve(out->rows.size() * 200);
    json.append(QLatin1Char('['));
    for (qsizetype r = 0; r < out->rows.size(); ++r) {
        json.append(r ? QStringLiteral(",{") : QStringLiteral("{"));
        bool first = true;
        for (const auto &[name, j] : from) {
            const qsizetype mark = json.size();
            if (!first)
                json.append(QLatin1Char(','));
            AppendJsonText(&json, name);
            json.append(QLatin1Char(':'));
            if (AppendJsonValue(&json, out->rows[r][j]))
                first = false;
            else
                json.truncate(mark);
        }
        json.append(QLatin1Char('}'));
    }
    json.append(QLatin1Char(']'));
    return e;
}

// The columns of a table other than one, quoted, each after prefix.
QString ColumnsBut(const TableInfo &t, const QString &left, const QString &prefix = {})
{
    QStringList out;
    for (const ColumnInfo &c : t.columns)
        if (c.name.compare(left, Qt::CaseInsensitive) != 0)
            out.append(prefix + QuotedName(c.name));
    return out.join(QLatin1Char(','));
}

// A text column compared without regard to letter case in a form the server can hash (the
// columns' own collation cannot be), so a list is matched against the server's in one pass.
QString CaseFree(const QString &column)
{
    return QStringLiteral("lower(%1 COLLATE \"und-x-icu\")").arg(column);
}

// The rows of the bound JSON array as rows of the table, with their place in the array.
QString SourceRows(const TableInfo &t)
{
    return QStringLiteral("json_populate_recordset(NULL::%1, ?::json) WITH ORDINALITY")
        .arg(QuotedName(t.name));
}

QString RunCounted(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                   int *affected)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return q.lastError().text();
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return q.lastError().text();
    *affected = q.numRowsAffected();
    return {};
}

// Adds the entries whose name the server does not hold yet, under new keys after the server's
// largest, in the file's order; qv_copied_keys gets (list, file key, server key) of each.
QString CopySavedList(const QSqlDatabase &source, const QSqlDatabase &server, const ListTable &list,
                      QStringList *report)
{
    CopySource c;
    if (QString e = ReadSource(source, server, QLatin1String(list.table), &c); !e.isEmpty())
        return e;
    const QString table = QuotedName(c.dst->name);
    const QString key = QuotedName(QLatin1String(list.key));
    const QString name = QuotedName(QLatin1String(list.name));
    const QString others = ColumnsBut(*c.dst, QLatin1String(list.key));
    const QString sql =
        QStringLiteral(
            "WITH src AS (SELECT * FROM %1), "
            "fresh AS (SELECT src.*, (SELECT COALESCE(MAX(%2), 0) FROM %3) + "
            "row_number() OVER (ORDER BY src.ordinality) AS new_key FROM src "
            "WHERE btrim(COALESCE(src.%4, '')) <> '' AND "
            "NOT EXISTS (SELECT 1 FROM %3 t WHERE %7 = %8)), "
            "added AS (INSERT INTO %3 (%2,%5) SELECT new_key,%6 FROM fresh "
            "ORDER BY ordinality RETURNING 1) "
            "INSERT INTO qv_copied_keys (list, old_key, new_key) SELECT ?, %2, new_key FROM fresh")
            .arg(SourceRows(*c.dst), key, table, name, others,
                 ColumnsBut(*c.dst, QLatin1String(list.key), QStringLiteral("fresh.")),
                 CaseFree(QStringLiteral("t.") + name), CaseFree(QStringLiteral("src.") + name));
    int added = 0;
    if (QString e = RunCounted(server, sql, {c.json, c.dst->name}, &added); !e.isEmpty())
        return e;
    report->append(QStringLiteral("%1: %2 copied, %3 already on the server")
                       .arg(c.dst->name)
                       .arg(added)
                       .arg(c.rows.size() - added));
    return {};
}

// Previous loans follow the lenders copied now, under new keys.
QString CopyPreviousLoans(const QSqlDatabase &source, const QSqlDatabase &server,
                          QStringList *report)
{
    CopySource c;
    if (QString e = ReadSource(source, server, QStringLiteral("Lender_Prev_Loans"), &c);
        !e.isEmpty())
        return e;
    const QString key = QuotedName(QStringLiteral("PREV_LOAN_KEY"));
    const QString lender = QuotedName(QStringLiteral("Lend_Key"));
    QStringList data;
    for (const ColumnInfo &col : c.dst->columns)
        if (col.name != QLatin1String("PREV_LOAN_KEY") && col.name != QLatin1String("Lend_Key"))
            data.append(QuotedName(col.name));
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2,%3,%4) SELECT (SELECT COALESCE(MAX(%2), 0) FROM %1) + "
                       "row_number() OVER (ORDER BY s.ordinality), k.new_key,%5 FROM %6 s "
                       "JOIN qv_copied_keys k ON k.list = ? AND k.old_key = s.%3 "
                       "ORDER BY s.ordinality")
            .arg(QuotedName(c.dst->name), key, lender, data.join(QLatin1Char(',')),
                 QStringLiteral("s.") + data.join(QStringLiteral(",s.")), SourceRows(*c.dst));
    int added = 0;
    if (QString e = RunCounted(server, sql, {c.json, QStringLiteral("Lender")}, &added);
        !e.isEmpty())
        return e;
    report->append(QStringLiteral("Lender_Prev_Loans: %1 copied with their lenders").arg(added));
    return {};
}

// Entry-assist texts: one row per (table, field, text).
QString CopyFieldValues(const QSqlDatabase &source, const QSqlDatabase &server, QStringList *report)
{
    CopySource c;
    if (QString e = ReadSource(source, server, QStringLiteral("Field_Values"), &c); !e.isEmpty())
        return e;
    const QString all = ColumnsBut(*c.dst, QString());
    QStringList identity;
    for (const char *column : {"\"Table_Name\"", "\"Field_Name\"", "\"Field_Value\""})
        identity.append(CaseFree(QStringLiteral("f.") + QLatin1String(column)) +
                        QStringLiteral(" = ") +
                        CaseFree(QStringLiteral("s.") + QLatin1String(column)));
    const QString sql =
        QStringLiteral(
            "INSERT INTO %1 (%2) SELECT %3 FROM (SELECT src.*, row_number() OVER (PARTITION BY "
            "\"Table_Name\", \"Field_Name\", \"Field_Value\" ORDER BY ordinality) AS nth "
            "FROM %4 src) s WHERE s.nth = 1 AND NOT EXISTS (SELECT 1 FROM %1 f WHERE %5) "
            "ORDER BY s.ordinality")
            .arg(QuotedName(c.dst->name), all, ColumnsBut(*c.dst, QString(), QStringLiteral("s.")),
                 SourceRows(*c.dst), identity.join(QStringLiteral(" AND ")));
    int added = 0;
    if (QString e = RunCounted(server, sql, {c.json}, &added); !e.isEmpty())
        return e;
    report->append(QStringLiteral("Field_Values: %1 copied, %2 already on the server")
                       .arg(added)
                       .arg(c.rows.size() - added));
    return {};
}

// The office defaults: the seat's row replaces the one shipped with the tables, never a row an
// office has already saved on the server.
QString CopyOfficeDefaults(const QSqlDatabase &source, const QSqlDatabase &server,
                           QStringList *report)
{
    CopySource c;
    if (QString e = ReadSource(source, server, QStringLiteral("AGCY_GLOBAL"), &c); !e.isEmpty())
        return e;
    const QString table = QuotedName(c.dst->name);
    QSqlQuery q(server);
    if (!q.exec(
            QStringLiteral("SELECT COUNT(*), COALESCE(MAX(row_version), 0) FROM %1").arg(table)) ||
        !q.next())
        return q.lastError().text();
    const bool shipped = q.value(0).toLongLong() == 0 || q.value(1).toLongLong() == 0;
    if (c.rows.isEmpty() || !shipped) {
        report->append(QStringLiteral("AGCY_GLOBAL: the server's office defaults kept"));
        return {};
    }
    const QString all = ColumnsBut(*c.dst, QString());
    if (QString e = RunSql(server, QStringLiteral("DELETE FROM %1").arg(table)); !e.isEmpty())
        return e;
    if (QString e = RunSql(server,
                           QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 LIMIT 1")
                               .arg(table, all, SourceRows(*c.dst)),
                           {c.json});
        !e.isEmpty())
        return e;
    report->append(QStringLiteral("AGCY_GLOBAL: this seat's office defaults copied"));
    return {};
}

QString CopyAll(const QSqlDatabase &source, const QSqlDatabase &server, QStringList *report)
{
    for (const char *sql :
         {"SET LOCAL statement_timeout = '120s'",
          "CREATE TEMP TABLE qv_copied_keys (list text, old_key bigint, new_key bigint) "
          "ON COMMIT DROP"})
        if (QString e = ExecOnServer(server, QLatin1String(sql)); !e.isEmpty())
            return e;
    for (const ListTable &list : kSavedLists)
        if (QString e = CopySavedList(source, server, list, report); !e.isEmpty())
            return e;
    if (QString e = CopyPreviousLoans(source, server, report); !e.isEmpty())
        return e;
    if (QString e = CopyFieldValues(source, server, report); !e.isEmpty())
        return e;
    return CopyOfficeDefaults(source, server, report);
}

} // namespace

QString CopyListsToServer(const QString &globalDbPath, const QSqlDatabase &server,
                          QStringList *report)
{
    ScopedConnection source(QStringLiteral("qv-copy-source-"));
    QString e;
    if (!OpenDatabaseFile(source.name, globalDbPath, &e))
        return e;
    source.db = QSqlDatabase::database(source.name, false);
    Transaction t(server);
    if (!t.Begun())
        return QStringLiteral("No transaction on the server: ") + server.lastError().text();
    if (QString err = ExecOnServer(server, QLatin1String(kServerSchemaLock)); !err.isEmpty())
        return ReadableServerError(err);
    QStringList lines;
    if (QString err = CopyAll(source.db, server, &lines); !err.isEmpty())
        return ReadableServerError(err);
    if (!t.Commit())
        return QStringLiteral("The copy could not be committed: ") + server.lastError().text();
    *report = lines;
    return {};
}

} // namespace qv
