/*
 * Recomputes the funding percentages from stored amounts: the totals are read first, then the
 * Loan_Use rows and the Totals columns are compared and updated in one transaction. An early error
 * return leaves that transaction uncommitted.
 */
#include "project/fundingshares.h"

#include "rules/fundingcalc.h"
#include "db/moddb.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

// The order matters: it matches result columns 4 to 6 of the Totals query and the shares array
// below, which are paired by index.
const QStringList kShareColumns{"FUND_PER_BORR_CONT", "FUND_PER_AGCY_FUNDS",
                                "FUND_PER_OTHER_FUNDS"};

// A stored share that already holds the computed one (an empty one never does).
bool Holds(const QVariant &stored, double share)
{
    return !stored.isNull() && stored.toDouble() == share;
}

} // namespace

QString StoreFundingShares()
{
    QSqlDatabase db = WorkingDb();
    QSqlQuery t(db);
    if (!t.exec(QStringLiteral("SELECT FUND_TOTAL_BORR_CONT, FUND_TOTAL_AGCY_FUNDS, "
                               "FUND_TOTAL_OTHER_FUNDS, FUND_TOTAL_TOTAL, ") +
                kShareColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Totals")))
        return t.lastError().text();
    FundingAmounts totals;
    // Without a Totals row these stay null, so all three shares count as different.
    QVariantList storedShares{QVariant(), QVariant(), QVariant()};
    if (t.next()) {
        totals = {t.value(0).toDouble(), t.value(1).toDouble(), t.value(2).toDouble(),
                  t.value(3).toDouble()};
        storedShares = {t.value(4), t.value(5), t.value(6)};
    }
    t.finish();

    Transaction tx(db);
    QSqlQuery rows(db);
    if (!rows.exec(
            QStringLiteral("SELECT Loan_Use_Key, TOTAL_AMT, PERCENT_OF_TOTAL FROM Loan_Use")))
        return rows.lastError().text();
    // Changes are collected first and written after the SELECT is finished, so no row is updated
    // while the table is still being read. With a total of 100000, an amount of 25000 gives 0.25;
    // a row already holding 0.25 is not listed.
    QList<QPair<QVariant, double>> changed;
    while (rows.next()) {
        const double share = FundingShare(rows.value(1).toDouble(), totals.total);
        if (!Holds(rows.value(2), share))
            changed.append({rows.value(0), share});
    }
    rows.finish();
    for (const auto &[key, share] : changed)
        if (const QString e = RunUpdate(db, QStringLiteral("Loan_Use"),
                                        {{QStringLiteral("PERCENT_OF_TOTAL"), share, {}}},
                                        QStringLiteral("Loan_Use_Key"), key);
            !e.isEmpty())
            return e;

    const FundingShares s = FundingColumnShares(totals);
    const double shares[] = {s.borrower, s.agency, s.other};
    QList<SqlAssign> assigns;
    for (int i = 0; i < 3; ++i)
        if (!Holds(storedShares[i], shares[i]))
            assigns.append({kShareColumns[i], shares[i], {}});
    // With no differing column there is nothing to set, so the update is skipped.
    if (!assigns.isEmpty())
        if (const QString e = RunUpdate(db, QStringLiteral("Totals"), assigns); !e.isEmpty())
            return e;
    return tx.Commit() ? QString() : db.lastError().text();
}

} // namespace qv
