/*
 * Counts the rows of Collateral and, at zero, inserts the code list's entries inside one
 * transaction, handing back the error text of the first step that fails.
 */
#include "store/collateralseed.h"

#include "store/codelists.h"
#include "store/moddb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {
constexpr int kPropertyList = 3;
}

QString SeedCollateralRows()
{
    QSqlDatabase db = WorkingDb();
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM Collateral")) || !count.next())
        return count.lastError().text();
    // Rows already present end the call with the empty success text, so calling again adds
    // nothing.
    if (count.value(0).toLongLong() > 0)
        return {};
    Transaction t(db);
    int key = 0;
    for (const CodeEntry &e : CodeList(kPropertyList)) {
        const QString error = RunSql(db, QStringLiteral("INSERT INTO Collateral (COLL_KEY, COLLATERAL_TYPE) VALUES (?, ?)"),
                                     {++key, e.text});
        if (!error.isEmpty())
            return error;
    }
    return t.Commit() ? QString() : db.lastError().text();
}

} // namespace qv
