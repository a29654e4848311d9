/*
 * Fills Loan_Use from a code list, with all inserts inside one transaction, and reports failures
 * as an error text.
 */
#include "project/loanuseseed.h"

#include "db/codelists.h"
#include "db/moddb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {
constexpr int kUsesOfFundsList = 5;
}

QString SeedLoanUseRows()
{
    QSqlDatabase db = WorkingDb();
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM Loan_Use")) || !count.next())
        return count.lastError().text();
    // A single existing row is enough to stop the seeding, so a later call neither repeats keys
    // nor disturbs amounts already entered.
    if (count.value(0).toLongLong() > 0)
        return {};
    Transaction t(db);
    int key = 0;
    for (const CodeEntry &e : CodeList(kUsesOfFundsList)) {
        const QString error = RunSql(
            db,
            QStringLiteral(
                "INSERT INTO Loan_Use (Loan_Use_Key, Loan_Type_Key, LOAN_TYPE) VALUES (?, ?, ?)"),
            {++key, e.number, e.text});
        if (!error.isEmpty())
            return error;
    }
    return t.Commit() ? QString() : db.lastError().text();
}

} // namespace qv
