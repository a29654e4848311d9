/*
 * Reads the column catalogue of a connection, groups its rows into tables and answers lookups by
 * name from memory. Load builds the table list and its lower-case name index; CachedOf keeps the
 * result under the connection name, and CatalogOf and KeyColumnIndex both go through it. Key
 * columns already found sit in the same cache entry, so ForgetCatalog drops them with the
 * catalogue. References and pointers handed out lead into that entry and must not be used once it
 * is dropped.
 */
#include "db/catalog.h"

#include "rules/message.h"

#include <QSqlQuery>
#include <map>

namespace qv {

int TableInfo::ColumnIndex(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const ColumnInfo *TableInfo::Column(const QString &column) const
{
    const int i = ColumnIndex(column);
    return i < 0 ? nullptr : &columns[i];
}

Catalog Catalog::Load(const QSqlDatabase &db)
{
    Catalog c;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Column indexes used elsewhere are positions in the lists built here, so this order decides
    // them; the stored position numbers themselves are not kept.
    if (!q.exec(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, TYPE_CODE, SIZE, CAPTION FROM %1 "
                               "ORDER BY TABLE_POS, COLUMN_POS")
                    .arg(QLatin1String(kCatalogTable))))
        return c;
    while (q.next()) {
        const QString table = q.value(0).toString();
        const QString key = table.toLower();
        // Rows are grouped by lower-case name, adjacent or not: rows for Loan, LOAN and Rate give
        // two tables, at 0 and 1, the first keeping the spelling Loan.
        auto it = c.byName_.constFind(key);
        int index;
        if (it == c.byName_.constEnd()) {
            index = int(c.tables_.size());
            c.tables_.append(TableInfo{table, {}});
            c.byName_.insert(key, index);
        } else {
            index = *it;
        }
        c.tables_[index].columns.append(ColumnInfo{q.value(1).toString(), q.value(2).toInt(),
                                                   q.value(3).toInt(), q.value(4).toString()});
    }
    return c;
}

const TableInfo *Catalog::Table(const QString &name) const
{
    const auto it = byName_.constFind(name.toLower());
    return it == byName_.constEnd() ? nullptr : &tables_[*it];
}

// An unknown table, or a column outside 0 to size - 1, changes nothing.
void Catalog::SetCaption(const QString &table, int column, const QString &caption)
{
    const auto it = byName_.constFind(table.toLower());
    if (it != byName_.constEnd() && column >= 0 && column < tables_[*it].columns.size())
        tables_[*it].columns[column].caption = caption;
}

namespace {

struct CachedCatalog {
    Catalog catalog;
    // A stored -1 means the table was searched and has no key column; a missing entry means it was
    // not searched yet.
    QHash<QString, int> keyColumns; // lower-case table -> index
};

// A std::map leaves its entries in place when others are added, so a catalogue reference for one
// connection survives the loading of another.
std::map<QString, CachedCatalog> &Cache()
{
    static std::map<QString, CachedCatalog> cache;
    return cache;
}

CachedCatalog &CachedOf(const QSqlDatabase &db)
{
    auto &cache = Cache();
    auto it = cache.find(db.connectionName());
    if (it == cache.end())
        it = cache.emplace(db.connectionName(), CachedCatalog{Catalog::Load(db), {}}).first;
    return it->second;
}

} // namespace

const Catalog &CatalogOf(const QSqlDatabase &db)
{
    return CachedOf(db).catalog;
}

void ForgetCatalog(const QString &connectionName)
{
    Cache().erase(connectionName);
}

int KeyColumnIndex(const QSqlDatabase &db, const QString &table)
{
    CachedCatalog &cached = CachedOf(db);
    const QString key = table.toLower();
    if (const auto it = cached.keyColumns.constFind(key); it != cached.keyColumns.constEnd())
        return *it;
    int result = -1;
    if (const TableInfo *info = cached.catalog.Table(table)) {
        // The loop runs on after a match, which is how the last one wins: key captions at columns
        // 0 and 3 give 3. Captions are compared with regard to case.
        for (int i = 0; i < info->columns.size(); ++i) {
            const QString caption = info->columns[i].caption;
            if (caption == QLatin1String(kRowKeyCaption)) {
                result = i;
            } else if (caption == QLatin1String("KEY_ROW")) {
                ShowMessage(
                    QStringLiteral("Multirow Key Error\nThe caption found is KEY_ROW and should be "
                                   "ROW_KEY\n\nThis will be fixed now"),
                    QStringLiteral("Row Key Error"), MsgIcon::Information);
                QSqlQuery fix(db);
                fix.prepare(
                    QStringLiteral(
                        "UPDATE %1 SET CAPTION = ? WHERE TABLE_NAME = ? AND COLUMN_NAME = ?")
                        .arg(QLatin1String(kCatalogTable)));
                fix.addBindValue(QLatin1String(kRowKeyCaption));
                // The names come from the catalogue rather than from the argument, whose case may
                // differ from the stored spelling the WHERE clause has to match.
                fix.addBindValue(info->name);
                fix.addBindValue(info->columns[i].name);
                fix.exec();
                // Keep the in-memory catalogue in step with the repaired one.
                cached.catalog.SetCaption(info->name, i, QLatin1String(kRowKeyCaption));
                result = i;
            }
        }
    }
    cached.keyColumns.insert(key, result);
    return result;
}

} // namespace qv
