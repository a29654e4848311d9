// The stored funding shares: recomputed from the stored totals (0 without a grand total), an empty
// share stored as 0, shares already current left unwritten, and a failing statement reported.
#include "project/fundingshares.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTest>

using namespace qv;

namespace {

// Returns a QVariant rather than a number so that a test can tell NULL from a stored 0.
QVariant Working(const QString &sql)
{
    return qvtest::Scalar(kWorkingDb, sql);
}

// Rows written by the working database's connection so far.
qint64 Written()
{
    // total_changes() counts every row inserted, updated or deleted since the connection was
    // opened, so a single reading means nothing. Tests take one before and one after and compare.
    // The SELECT itself adds nothing to the count.
    return Working(QStringLiteral("SELECT total_changes()")).toLongLong();
}

// A null QVariant as total or share is bound as SQL NULL, which is how a test sets up an empty
// share. The function returns void because QVERIFY leaves its enclosing function with a plain
// return.
void AddUse(int key, const QVariant &total, const QVariant &share)
{
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Loan_Use (Loan_Use_Key, TOTAL_AMT, PERCENT_OF_TOTAL) "
                   "VALUES (?, ?, ?)",
                   {key, total, share})
                .isEmpty());
}

} // namespace

class TstFundingShares : public QObject {
    Q_OBJECT
private slots:
    void shares_data();
    void shares();
    void currentSharesUnwritten();
    void failureReported();
};

void TstFundingShares::shares_data()
{
    QTest::addColumn<double>("grand");
    QTest::addColumn<QList<double>>("rowTotals");
    QTest::addColumn<QList<double>>("rowShares");
    QTest::addColumn<QList<double>>("columnShares");
    // The row total exceeds the grand total by 40 cents, so its share is about 1.0000007: shares
    // are not cut off at 1.
    QTest::newRow("worked example")
        << 600000.0 << QList<double>{600000.40, 0, 0} << QList<double>{600000.40 / 600000.0, 0, 0}
        << QList<double>{100000.0 / 600000.0, 500000.0 / 600000.0, 0};
    QTest::newRow("no grand total: every share 0, no division")
        << 0.0 << QList<double>{0, 0, 0} << QList<double>{0, 0, 0} << QList<double>{0, 0, 0};
    // Plain division would give -10 / -10 = 1 for the first row. Expecting 0 shows that the total
    // must be above zero, not merely different from it.
    QTest::newRow("a negative grand total counts as none")
        << -10.0 << QList<double>{-10, 0, 0} << QList<double>{0, 0, 0} << QList<double>{0, 0, 0};
}

void TstFundingShares::shares()
{
    QFETCH(double, grand);
    QFETCH(QList<double>, rowTotals);
    QFETCH(QList<double>, rowShares);
    QFETCH(QList<double>, columnShares);
    // Each data row inserts the keys from 1 upward again, so it relies on this object giving it an
    // empty working database.
    qvtest::TempAppPath app;
    // Stale and empty shares before.
    for (int i = 0; i < rowTotals.size(); ++i)
        AddUse(i + 1, rowTotals[i], i == 0 ? QVariant(0.5) : QVariant());
    // One share starts at a wrong 0.9 and the other two are left out of the insert, so both
    // overwriting and filling in are exercised.
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Totals (FUND_TOTAL_BORR_CONT, FUND_TOTAL_AGCY_FUNDS, "
                   "FUND_TOTAL_OTHER_FUNDS, FUND_TOTAL_TOTAL, FUND_PER_BORR_CONT) "
                   "VALUES (?, ?, ?, ?, 0.9)",
                   {grand > 0 ? 100000.0 : 0.0, grand > 0 ? 500000.0 : 0.0, 0.0, grand})
                .isEmpty());
    QCOMPARE(StoreFundingShares(), QString());
    for (int i = 0; i < rowShares.size(); ++i) {
        const QVariant share =
            Working(QStringLiteral("SELECT PERCENT_OF_TOTAL FROM Loan_Use WHERE Loan_Use_Key = %1")
                        .arg(i + 1));
        QVERIFY2(!share.isNull(), "an empty share is stored as a number");
        QCOMPARE(share.toDouble(), rowShares[i]);
    }
    QCOMPARE(Working("SELECT FUND_PER_BORR_CONT FROM Totals").toDouble(), columnShares[0]);
    QCOMPARE(Working("SELECT FUND_PER_AGCY_FUNDS FROM Totals").toDouble(), columnShares[1]);
    QVERIFY(!Working("SELECT FUND_PER_OTHER_FUNDS FROM Totals").isNull());
    QCOMPARE(Working("SELECT FUND_PER_OTHER_FUNDS FROM Totals").toDouble(), columnShares[2]);
}

// Shares that are current are not written again: only looking changes nothing.
void TstFundingShares::currentSharesUnwritten()
{
    qvtest::TempAppPath app;
    // 300 and 100 of a grand total of 400 give the shares 0.75 and 0.25.
    AddUse(1, 300.0, QVariant());
    AddUse(2, 100.0, QVariant());
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Totals (FUND_TOTAL_BORR_CONT, FUND_TOTAL_TOTAL) "
                                "VALUES (400, 400)")
                .isEmpty());
    QCOMPARE(StoreFundingShares(), QString());
    QCOMPARE(Working("SELECT PERCENT_OF_TOTAL FROM Loan_Use WHERE Loan_Use_Key = 2").toDouble(),
             0.25);
    // Read after the first run has filled every share, so the second run has nothing left to
    // correct.
    const qint64 before = Written();
    QCOMPARE(StoreFundingShares(), QString());
    QCOMPARE(Written(), before);
    // One row changed: that row alone is written.
    QVERIFY(RunSql(WorkingDb(), "UPDATE Loan_Use SET PERCENT_OF_TOTAL = 0.5 WHERE Loan_Use_Key = 1")
                .isEmpty());
    // Read after the manual UPDATE, which itself counts as one written row.
    const qint64 changed = Written();
    QCOMPARE(StoreFundingShares(), QString());
    QCOMPARE(Written(), changed + 1);
    QCOMPARE(Working("SELECT PERCENT_OF_TOTAL FROM Loan_Use WHERE Loan_Use_Key = 1").toDouble(),
             0.75);
}

void TstFundingShares::failureReported()
{
    qvtest::TempAppPath app;
    AddUse(1, 300.0, QVariant());
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Totals (FUND_TOTAL_TOTAL) VALUES (300)").isEmpty());
    // ABORT undoes only the statement that fired the trigger. A Loan_Use share written earlier in
    // the run would survive unless the whole run is rolled back, which the last check covers.
    QVERIFY(RunSql(WorkingDb(), "CREATE TRIGGER refuse BEFORE UPDATE ON Totals "
                                "BEGIN SELECT RAISE(ABORT, 'totals locked'); END")
                .isEmpty());
    const QString error = StoreFundingShares();
    QVERIFY2(error.contains("totals locked"), qPrintable(error));
    // Nothing of the failed run is kept.
    QVERIFY(Working("SELECT PERCENT_OF_TOTAL FROM Loan_Use").isNull());
}

QTEST_GUILESS_MAIN(TstFundingShares)
#include "tst_fundingshares.moc"
