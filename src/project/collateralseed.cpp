/*
 * Fills an empty Collateral table from code list 3 inside one transaction, so the table ends up
 * with either all the entries or none.
 */
#include "project/collateralseed.h"

#include "db/codelists.h"
#include "db/moddb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

QString SeedCollateralRows()
{
    QSqlDatabase db = WorkingDb();
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM Collateral")) || !count.next())
        return count.lastError().text();
    // This check is what makes repeated calls harmless: one existing row is enough to skip the
    // seeding.
    if (count.value(0).toLongLong() > 0)
        return {};
    Transaction t(db);
    qlonglong key = 0;
    for (const CodeEntry &e : CodeList(3)) {
        if (const QString error = RunSql(
                db,
                QStringLiteral("INSERT INTO Collateral (COLL_KEY, COLLATERAL_TYPE) VALUES (?, ?)"),
                {++key, e.text});
            !error.isEmpty())
            return error; // rolled back: the next opening seeds again
    }
    return t.Commit() ? QString() : db.lastError().text();
}

} // namespace qv
