// The sample project's stored computed values (equity total, net collateral values, collateral
// totals, monthly payments) are the values the screens compute from the same rows.
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "entry/totalsrow.h"
#include "screens/applicant/frmfinance.h"
#include "screens/applicant/frmstock.h"
#include "screentest.h"
#include "rules/collateralcalc.h"
#include "rules/financecalc.h"
#include "project/projectfile.h"
#include "rules/values.h"

#include <QSqlQuery>

using namespace qv;
using namespace screentest;

// Qt Test calls init before and cleanup after each test function, so both tests read the sample
// file into a fresh temporary path.
class TstLoanSample : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Must exist before the project is read, since the rows go into the working database that
        // the tests query.
        app_ = std::make_unique<qvtest::TempAppPath>();
        InitUnusedFieldList();
        const ReadResult read =
            ReadProjectFile(qEnvironmentVariable("QV_SOURCE_DIR") + "/samples/expansion.qv2");
        QVERIFY2(read.Ok(), qPrintable(read.error));
        // A rejected row would leave the stored totals and the rows they were computed from out of
        // step.
        QVERIFY(read.rejected.isEmpty());
    }
    void cleanup() { app_.reset(); }
    void equityAndCollateral();
    void monthlyPayments();

private:
    std::unique_ptr<qvtest::TempAppPath> app_;
};

void TstLoanSample::equityAndCollateral()
{
    // The stored figures are read before the screen recomputes, so a recompute that wrote to the
    // tables could not alter the expected values.
    const double storedTotal = Working("SELECT EQUITY_TOTAL FROM Project").toDouble();
    const double storedValue = Working("SELECT COLL_VALUE FROM Totals").toDouble();
    const double storedLiens = Working("SELECT COLL_PRIOR_LIENS FROM Totals").toDouble();
    const double storedNet = Working("SELECT COLL_NET_VALUE FROM Totals").toDouble();
    // Guards against a comparison of zero with zero, which would pass without proving anything.
    QVERIFY(storedTotal > 0 && storedNet > 0);
    frmStock screen;
    screen.RecomputeEquityTotal();
    QCOMPARE(NumberFromText(screen.Fields()->Text("EQUITY_TOTAL")), storedTotal);
    const GridModel *m = screen.Collateral()->Model();
    int valued = 0;
    for (int r = 0; r < m->DataRowCount(); ++r) {
        // Rows without a market value have no net value to compare and are not counted.
        if (m->Text(r, "COLL_MARKET_VALUE").isEmpty())
            continue;
        ++valued;
        const double net = NetCollateralValue(NumberFromText(m->Text(r, "COLL_MARKET_VALUE")),
                                              NumberFromText(m->Text(r, "DISCOUNT_FACTOR")),
                                              NumberFromText(m->Text(r, "COLL_LIEN")),
                                              m->Text(r, "PAID_WITH_AGY") == QLatin1String("Yes"));
        QCOMPARE(NumberFromText(m->Text(r, "NET_COLLATERAL_VALUE")), net);
    }
    // Without a minimum count, a grid with no valued rows would pass the loop unchecked.
    QVERIFY(valued >= 3);
    screen.RecomputeCollateralTotals();
    QCOMPARE(screen.Totals()->Total("COLL_VALUE"), storedValue);
    QCOMPARE(screen.Totals()->Total("COLL_PRIOR_LIENS"), storedLiens);
    QCOMPARE(screen.Totals()->Total("COLL_NET_VALUE"), storedNet);
}

void TstLoanSample::monthlyPayments()
{
    // Takes just the loans marked for calculation; the payment of the others need not follow from
    // amount, rate, day basis and term.
    QSqlQuery q(WorkingDb());
    QVERIFY(q.exec(
        "SELECT LOAN_AMOUNT, LOAN_INTEREST, INTEREST_DAYS, LOAN_TERM, LOAN_PAYMENT FROM Loan_Term "
        "WHERE CALCULATIONS_YN = 'Yes'"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString payment = MonthlyPaymentText(q.value(0).toDouble(), q.value(1).toDouble(),
                                                   q.value(2).toDouble(), q.value(3).toDouble());
        // Compared as numbers, because the function returns text.
        QCOMPARE(payment.toDouble(), q.value(4).toDouble());
    }
    // As above, the loop must have compared something: an empty result would otherwise pass.
    QVERIFY(rows >= 2);
}

QTEST_MAIN(TstLoanSample)
#include "tst_loansample.moc"
