// The Proposed Financing screen typed into: rates as fractions, the "AGCY Guarantee" flag, the
// drop-downs of code lists 8 and 9, and the monthly payment when the current cell moves.
#include "entry/gridview.h"
#include "screens/applicant/frmfinance.h"
#include "screentest.h"
#include "db/codelists.h"
#include "rules/format.h"

#include <QComboBox>

using namespace qv;
using namespace screentest;

namespace {

// Reads a stored loan column. The default key 1 is what the first loan typed into an empty table
// gets.
QVariant Term(const QString &column, int key = 1)
{
    return Working(
        QStringLiteral("SELECT %1 FROM Loan_Term WHERE LOAN_TERM_KEY = %2").arg(column).arg(key));
}

// One loan row: description, amount, rate, day basis, term, calculate.
void TypeLoan(GridView *grid, int row, const QString &amount, const QString &rate,
              const QString &days, const QString &years, const QString &calculate)
{
    // Text cells are typed and drop-down cells picked. The calculate choice comes last, so the
    // amount, rate, day basis and term are in place before the final move asks for the payment.
    TypeCell(grid, row, 1, "Guaranteed term loan");
    TypeCell(grid, row, 3, amount);
    TypeCell(grid, row, 4, rate);
    PickCell(grid, row, 8, days);
    TypeCell(grid, row, 9, years);
    PickCell(grid, row, 10, calculate);
    // The payment follows when the current cell moves on.
    grid->setCurrentIndex(grid->model()->index(row, 1));
}

} // namespace

class TstFinance : public QObject {
    Q_OBJECT
private slots:
    void monthlyPayment_data();
    void monthlyPayment();
    void paymentLeftAsTypedWithoutCalculation();
    void agencyGuaranteeFlag();
    void dropDownsOfTheirCodeLists();
    void rateStoredAsFraction_data();
    void rateStoredAsFraction();
};

// The expected payments fit a level payment over 120 months of 30 days, rounded to a whole number.
// For 100000 at 0.085, the 360 basis gives a monthly rate of 0.085 / 360 * 30 = 0.0070833 and
// 1239.86, so 1240; the 365 basis gives 0.0069863 and 1233.64, so 1234.
void TstFinance::monthlyPayment_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<double>("payment"); // -1: emptied
    QTest::newRow("360 days") << "360"
                              << "8.5" << 1240.0;
    QTest::newRow("365 days") << "365"
                              << "8.5" << 1234.0;
    QTest::newRow("rate typed as a fraction") << "360"
                                              << "0.085" << 1240.0;
}

void TstFinance::monthlyPayment()
{
    QFETCH(QString, days);
    QFETCH(QString, rate);
    QFETCH(double, payment);
    qvtest::TempAppPath app;
    frmFinance screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Finance();
    TypeLoan(grid, 0, "100000", rate, days, "10", "Yes");
    // "8.5" and "0.085" must both end as the fraction 0.085, which the grid shows as a percentage
    // with four decimals.
    QCOMPARE(Term("LOAN_INTEREST").toDouble(), 0.085);
    QCOMPARE(grid->model()->data(grid->model()->index(0, 4)).toString(), QStringLiteral("8.5000%"));
    QCOMPARE(Term("INTEREST_DAYS").toInt(), days.toInt());
    // The stored payment is itself the rounded number; rounding is not left to the display checked
    // next.
    QCOMPARE(Term("LOAN_PAYMENT").toDouble(), payment);
    QCOMPARE(grid->model()->data(grid->model()->index(0, 11)).toString(),
             FormatNumber(payment, "CURRENCY"));
}

void TstFinance::paymentLeftAsTypedWithoutCalculation()
{
    qvtest::TempAppPath app;
    frmFinance screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Finance();
    // With "No" the move at the end of TypeLoan calculates nothing, so the payment cell is free
    // for a typed amount.
    TypeLoan(grid, 0, "100000", "8.5", "360", "10", "No");
    TypeCell(grid, 0, 11, "1500");
    // Leaving the cell is the moment a calculation would run, so this move shows that 1500
    // survives it.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QCOMPARE(Term("LOAN_PAYMENT").toDouble(), 1500.0);
    // Asking for the calculation replaces it ...
    PickCell(grid, 0, 10, "Yes");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QCOMPARE(Term("LOAN_PAYMENT").toDouble(), 1240.0);
    // ... a row only passed through keeps its stored payment, and once an input of a row whose
    // day basis is not 360 or 365 changes, the row gets no payment.
    QVERIFY(RunSql(WorkingDb(), "UPDATE Loan_Term SET INTEREST_DAYS = 180").isEmpty());
    // The update went round the grid's model, which would go on using the day basis 360 without a
    // reload.
    screen.Finance()->Model()->Reload();
    // Moving within the row without a change must not recalculate. If it did, the basis of 180
    // would already have emptied the payment.
    grid->setCurrentIndex(grid->model()->index(0, 3));
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QCOMPARE(Term("LOAN_PAYMENT").toDouble(), 1240.0);
    // Changing the amount by 1 is enough to make the row calculate again. With basis 180 the
    // result is NULL, so the old 1240 does not stay beside inputs it no longer fits.
    TypeCell(grid, 0, 3, "100001");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QVERIFY(Term("LOAN_PAYMENT").isNull());
}

void TstFinance::agencyGuaranteeFlag()
{
    qvtest::TempAppPath app;
    {
        frmFinance screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Finance();
        TypeCell(grid, 0, 1, "Guaranteed term loan");
        // A new row is stored False as soon as the cell moves.
        QCOMPARE(Term("LOAN_AGY_YN").toInt(), 0);
        // toInt also gives 0 for NULL, so the line above cannot tell a stored False from an empty
        // flag.
        QVERIFY(!Term("LOAN_AGY_YN").isNull());
        PickCell(grid, 0, 2, "Yes");
        TypeCell(grid, 1, 1, "Owner's note");
        screen.close();
    }
    QCOMPARE(Term("LOAN_AGY_YN", 1).toInt(), 1);
    QCOMPARE(Term("LOAN_AGY_YN", 2).toInt(), 0);
    // A row without a stored flag shows "No".
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Loan_Term (LOAN_TERM_KEY, LOAN_DESC) VALUES (7, 'Line of credit')")
                .isEmpty());
    frmFinance again;
    QVERIFY(ShowActive(&again));
    // The model's rows follow the keys 1, 2 and 7, so the inserted loan is row 2.
    const QAbstractItemModel *m = again.Finance()->model();
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("Yes"));
    QCOMPARE(m->data(m->index(1, 2)).toString(), QStringLiteral("No"));
    QCOMPARE(m->data(m->index(2, 2)).toString(), QStringLiteral("No"));
    QCOMPARE(Working("SELECT MAX(LOAN_TERM_KEY) FROM Loan_Term").toInt(), 7);
    // The fourth row gets key 8, one above the highest key, and not 4 from the number of rows.
    // Counting rows could give out a key already in use once keys have gaps.
    TypeCell(again.Finance(), 3, 1, "Equipment lease");
    QCOMPARE(Term("LOAN_DESC", 8).toString(), QStringLiteral("Equipment lease"));
}

void TstFinance::dropDownsOfTheirCodeLists()
{
    qvtest::TempAppPath app;
    frmFinance screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Finance();
    TypeCell(grid, 0, 1, "Guaranteed term loan");
    // Pairs of grid column and code list: columns 2, 5 and 10 use list 8, column 8 uses list 9.
    const QList<QPair<int, int>> columns{{2, 8}, {5, 8}, {8, 9}, {10, 8}};
    for (const auto &[column, list] : columns) {
        grid->setCurrentIndex(grid->model()->index(0, column));
        grid->edit(grid->currentIndex());
        auto *combo = qobject_cast<QComboBox *>(grid->Delegate()->OpenEditor());
        QVERIFY(combo);
        for (const CodeEntry &e : CodeList(list))
            QVERIFY2(combo->findText(e.text) >= 0, qPrintable(e.text));
        // Finding the right entries is not enough if the lists were mixed together, so an entry of
        // the other list must be absent: "360" from list 8 and "Yes" from list 9.
        QCOMPARE(combo->findText(list == 8 ? "360" : "Yes"), -1);
        // The editor is closed before the next column is tried, so that OpenEditor cannot return
        // the previous drop-down.
        grid->FinishEditing();
    }
}

void TstFinance::rateStoredAsFraction_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("interest rate") << 4 << "LOAN_INTEREST";
    QTest::newRow("base rate") << 7 << "BASE_RATE";
}

// 7.25 is divided by 100 and stored as 0.0725.
void TstFinance::rateStoredAsFraction()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    qvtest::TempAppPath app;
    frmFinance screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Finance();
    TypeCell(grid, 0, 1, "Guaranteed term loan");
    TypeCell(grid, 0, column, "7.25");
    QCOMPARE(Term(name).toDouble(), 0.0725);
    QCOMPARE(grid->model()->data(grid->model()->index(0, column)).toString(),
             QStringLiteral("7.2500%"));
    // The edge between percentages and fractions: 1 is taken as the fraction 1.0, which is 100%,
    // and not as 1%, which would be 0.01.
    TypeCell(grid, 0, column, "1");
    QCOMPARE(Term(name).toDouble(), 1.0); // a cell holding exactly 1 stays 1
}

QTEST_MAIN(TstFinance)
#include "tst_finance.moc"
