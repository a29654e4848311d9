#pragma once
// Small helpers of the printing tests: rows written straight into the working database, values
// of the transfer tables, the queue as a list of file names.
#include "printing/printqueue.h"
#include "db/moddb.h"

#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariant>

namespace printtest {

// Inserts a row: columns and values bound.
inline void Insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString e =
        qv::RunSql(qv::WorkingDb(),
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
    QVERIFY2(e.isEmpty(), qPrintable(e));
}

// A value of the single row of a transfer table.
inline QVariant Trans(const QString &table, const QString &column)
{
    QSqlQuery q(qv::CodeDb());
    if (!q.exec(QStringLiteral("SELECT \"%1\" FROM %2").arg(column, table)) || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0);
}

inline QStringList QueueFiles()
{
    QStringList out;
    for (const qv::QueuedPage &p : qv::QueuedPages())
        out.append(p.reportNme);
    return out;
}

} // namespace printtest
