/*
 * Reads the rows that page definitions ask for, finding each table's database by its name and
 * checking table and column names against the catalogue before building SQL. Single rows and keyed
 * lookups go through caches keyed by upper-case table name, while Rows and Attachments query
 * afresh on each call. Nothing clears the caches, so an object that outlives a transfer fill keeps
 * returning the rows it read before. Callers pass in an empty error text, since a filled one is
 * taken as failure.
 */
#include "printing/reportdata.h"

#include "db/catalog.h"
#include "db/moddb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

// On success name holds the catalogue's spelling, which the SQL then uses; on failure neither
// output is touched.
bool ReportData::Locate(const QString &table, QSqlDatabase *db, QString *name) const
{
    // Transfer and print tables live in the code database, the office defaults in the global one;
    // every other table is the project's.
    QList<QSqlDatabase> order;
    if (table.startsWith(QLatin1String("TRANS_"), Qt::CaseInsensitive) ||
        table.startsWith(QLatin1String("X_FormLst"), Qt::CaseInsensitive) ||
        table.startsWith(QLatin1String("X_descLst"), Qt::CaseInsensitive))
        order = {CodeDb()};
    else if (table.compare(QLatin1String("AGCY_GLOBAL"), Qt::CaseInsensitive) == 0)
        order = {GlobalDb()};
    else
        order = {WorkingDb()};
    for (const QSqlDatabase &d : order) {
        // A closed database is passed over, so its tables are reported as unknown and not as an
        // SQL error.
        if (!d.isOpen())
            continue;
        if (const TableInfo *t = CatalogOf(d).Table(table)) {
            *db = d;
            *name = t->name;
            return true;
        }
    }
    return false;
}

namespace {

// The where and order names go into the SQL text, so they must come from the catalogue, as Rows
// sees to; the compared value is bound. A limit of 0 reads all rows.
QList<DataRow> ReadRows(const QSqlDatabase &db, const TableInfo &t, const QString &where,
                        const QVariant &bound, const QString &order, int limit, QString *error)
{
    QStringList cols;
    DataRow shape;
    for (const ColumnInfo &c : t.columns) {
        cols.append(QLatin1Char('"') + c.name + QLatin1Char('"'));
        // Upper case because DataRow::Index looks names up that way.
        shape.columns.append(c.name.toUpper());
        shape.types.append(c.type);
    }
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QLatin1Char(',')), QuotedName(t.name));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE \"%1\" = ? COLLATE NOCASE").arg(where);
    sql += QStringLiteral(" ORDER BY %1")
               .arg(order.isEmpty() ? QStringLiteral("rowid")
                                    : QLatin1Char('"') + order + QLatin1Char('"'));
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    if (!where.isEmpty())
        q.addBindValue(bound);
    QList<DataRow> out;
    if (!q.exec()) {
        *error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        DataRow r = shape;
        for (int i = 0; i < cols.size(); ++i)
            r.values.append(q.value(i));
        out.append(r);
    }
    // Asked for one row, an empty table gives a row of null values, so a form prints blanks. With
    // limit 0 the list stays empty, so an empty list table shows no lines.
    if (limit == 1 && out.isEmpty()) {
        shape.values = QVariantList(cols.size());
        out.append(shape);
    }
    return out;
}

} // namespace

// The pointer leads into this object's cache. Use it before the next FirstRow or KeyedRow call,
// since an insertion may move the entries. A failed read is not cached and is tried again next
// time.
const DataRow *ReportData::FirstRow(const QString &table, QString *error)
{
    const QString key = table.toUpper();
    if (auto it = first_.constFind(key); it != first_.constEnd())
        return &*it;
    if (withoutRows_.contains(key))
        return nullptr;
    QSqlDatabase db;
    QString name;
    if (!Locate(table, &db, &name)) {
        *error = QStringLiteral("unknown table \"%1\"").arg(table);
        return nullptr;
    }
    const QList<DataRow> rows = ReadRows(db, *CatalogOf(db).Table(name), {}, {}, {}, 1, error);
    if (rows.isEmpty()) {
        if (error->isEmpty())
            withoutRows_.insert(key);
        return nullptr;
    }
    return &*first_.insert(key, rows.first());
}

// The whole table is read once and searched in memory on each call. The first match wins, and with
// no keys that is the first row. A wrong key column is noticed only if the table has rows.
const DataRow *ReportData::KeyedRow(const QString &table,
                                    const QList<QPair<QString, QString>> &keys, QString *error)
{
    const QString key = table.toUpper();
    auto it = all_.find(key);
    if (it == all_.end()) {
        QList<DataRow> rows = Rows(table, {}, {}, {}, error);
        if (!error->isEmpty())
            return nullptr;
        it = all_.insert(key, rows);
    }
    // The added line break keeps the blank row apart from the real first row in the same cache:
    // "LOAN" holds one, "LOAN" plus a line break the other.
    const QString emptyKey = key + QStringLiteral("\n");
    for (const DataRow &r : *it) {
        bool all = true;
        for (const auto &[column, value] : keys) {
            const int i = r.Index(column);
            if (i < 0) {
                *error = QStringLiteral("unknown column \"%1.%2\"").arg(table, column);
                return nullptr;
            }
            // Both sides are trimmed and case is ignored, so a stored "life " matches the key
            // "Life".
            all = all && r.values[i].toString().trimmed().compare(value.trimmed(),
                                                                  Qt::CaseInsensitive) == 0;
        }
        if (all)
            return &r;
    }
    // No such row: an empty row of the table's shape.
    if (auto e = first_.constFind(emptyKey); e != first_.constEnd())
        return &*e;
    // FirstRow supplies the column names and types even for an empty table; just the values are
    // blanked. The row is copied before the insertion, which may move the entry it points to.
    const DataRow *shape = FirstRow(table, error);
    if (!shape)
        return nullptr;
    DataRow blank = *shape;
    blank.values = QVariantList(blank.columns.size());
    return &*first_.insert(emptyKey, blank);
}

// An empty filter or order column means no filter or the order of adding. A column name the table
// lacks ends the call with an error before any SQL is run.
QList<DataRow> ReportData::Rows(const QString &table, const QString &filterColumn,
                                const QString &filterValue, const QString &orderColumn,
                                QString *error)
{
    QSqlDatabase db;
    QString name;
    if (!Locate(table, &db, &name)) {
        *error = QStringLiteral("unknown table \"%1\"").arg(table);
        return {};
    }
    const TableInfo *t = CatalogOf(db).Table(name);
    QString where, order;
    if (!filterColumn.isEmpty()) {
        const ColumnInfo *c = t->Column(filterColumn);
        if (!c) {
            *error = QStringLiteral("unknown column \"%1.%2\"").arg(table, filterColumn);
            return {};
        }
        where = c->name;
    }
    if (!orderColumn.isEmpty()) {
        const ColumnInfo *c = t->Column(orderColumn);
        if (!c) {
            *error = QStringLiteral("unknown column \"%1.%2\"").arg(table, orderColumn);
            return {};
        }
        order = c->name;
    }
    return ReadRows(db, *t, where, filterValue, order, 0, error);
}

// Sorting by form number keeps a form's attachments together. Each row then takes two lookups in
// the code database; if one finds nothing or fails, error stays untouched and the attachment is
// still returned.
QList<ReportData::Attachment> ReportData::Attachments(QString *error)
{
    QList<Attachment> out;
    QSqlQuery q(WorkingDb());
    if (!q.exec(QStringLiteral(
            "SELECT formID, descKey, memo FROM X_attachments ORDER BY formID, descKey"))) {
        *error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        Attachment a;
        a.formID = q.value(0).toInt();
        a.text = q.value(2).toString();
        QSqlQuery d(CodeDb());
        d.prepare(
            QStringLiteral("SELECT descText FROM X_descLst WHERE formID = ? AND descKey = ?"));
        d.addBindValue(a.formID);
        d.addBindValue(q.value(1));
        if (d.exec() && d.next())
            a.description = d.value(0).toString();
        // A text without a stored description is still labelled: key 12 becomes "Item 12".
        if (a.description.isEmpty())
            a.description = QStringLiteral("Item %1").arg(q.value(1).toString());
        QSqlQuery f(CodeDb());
        f.prepare(QStringLiteral("SELECT formNme FROM X_FormLst WHERE formID = ?"));
        f.addBindValue(a.formID);
        // With no match the form name stays empty; unlike the description it has no substitute.
        if (f.exec() && f.next())
            a.formName = f.value(0).toString();
        out.append(a);
    }
    return out;
}

} // namespace qv
