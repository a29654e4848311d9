#pragma once
// Synthetic project-file lines for the benchmarks: rows of the list tables of the working
// database (the tables with a row key), every value in the file form of its column's type.
#include "db/catalog.h"
#include "rules/values.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace bench {

struct Cell {
    QString column;
    QString fileText;
};
struct Row {
    QString table;
    int key;
    std::vector<Cell> cells;
};

inline QString SampleText(int type, int row, int col)
{
    switch (type) {
    case qv::kDate:
        return QStringLiteral("%1/%2/20%3").arg(1 + row % 12).arg(1 + col % 28).arg(10 + row % 15);
    case qv::kBoolean:
        return (row + col) % 2 ? QStringLiteral("True") : QStringLiteral("False");
    case qv::kByte:
        return QString::number((row + col) % 200);
    case qv::kInteger:
    case qv::kLong:
        return QString::number((row * 7 + col) % 30000);
    case qv::kCurrency:
    case qv::kSingle:
    case qv::kDouble:
        return qv::PlainNumberText(row * 10.25 + col);
    default:
        return QStringLiteral("Value %1 of row %2, O'Neil & Sons").arg(col).arg(row);
    }
}

// The list tables of the working database (minTableColumns: only tables wider than that).
inline std::vector<const qv::TableInfo *> ListTables(const QSqlDatabase &db,
                                                     int minTableColumns = 0)
{
    std::vector<const qv::TableInfo *> tables;
    for (const qv::TableInfo &t : qv::CatalogOf(db).Tables())
        if (qv::KeyColumnIndex(db, t.name) >= 0 && t.columns.size() > minTableColumns)
            tables.push_back(&t);
    return tables;
}

inline Row MakeRow(const QSqlDatabase &db, const qv::TableInfo &t, int key, int maxCells)
{
    const int keyIndex = qv::KeyColumnIndex(db, t.name);
    Row row{t.name, key, {}};
    row.cells.push_back({t.columns[keyIndex].name, QString::number(key)});
    for (int c = 0; c < t.columns.size() && int(row.cells.size()) < maxCells; ++c)
        if (c != keyIndex)
            row.cells.push_back({t.columns[c].name, SampleText(t.columns[c].type, key, c)});
    return row;
}

// Rows spread over the list tables (of more than three columns) until there are `lines` lines.
inline std::vector<Row> RowsOfLines(const QSqlDatabase &db, int lines)
{
    std::vector<Row> rows;
    const std::vector<const qv::TableInfo *> tables = ListTables(db, 3);
    int written = 0;
    for (int key = 1; written < lines; ++key)
        for (const qv::TableInfo *t : tables) {
            if (written >= lines)
                break;
            rows.push_back(MakeRow(db, *t, key, lines - written));
            written += int(rows.back().cells.size());
        }
    return rows;
}

// Rows 1..count of every list table, every column filled.
inline std::vector<Row> RowsOfEveryListTable(const QSqlDatabase &db, int count)
{
    std::vector<Row> rows;
    for (const qv::TableInfo *t : ListTables(db))
        for (int key = 1; key <= count; ++key)
            rows.push_back(MakeRow(db, *t, key, int(t->columns.size())));
    return rows;
}

// The lines of a project file (Windows-1252 bytes, CR LF line ends).
inline QByteArray FileBytes(const std::vector<Row> &rows)
{
    QByteArray out;
    for (const Row &r : rows)
        for (const Cell &c : r.cells)
            out +=
                (r.table + QLatin1Char('\t') + c.column + QLatin1Char('\t') +
                 QString::number(r.key) + QLatin1Char('\t') + c.fileText + QStringLiteral("\r\n"))
                    .toLatin1();
    return out;
}

} // namespace bench
