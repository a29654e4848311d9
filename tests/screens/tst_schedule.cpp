// The "Schedule" button beside the grids of Proposed Financing and Debts: the window of the
// current row with its payments, loan-year subtotals and totals, the first twelve months'
// payments, Export (CSV) and Print; the context-menu item; rows without a schedule; and the
// Repayment Analysis taking the guaranteed loans' debt service only on its button's click.
#include "entry/appstate.h"
#include "entry/sheet.h"
#include "screens/printing/reportpreview.h"
#include "screens/agency/frmagcyfeasibility.h"
#include "screens/applicant/frmdebt.h"
#include "screens/applicant/frmfinance.h"
#include "screens/applicant/frmschedule.h"
#include "screentest.h"
#include "db/moddb.h"
#include "project/packagereview.h"
#include "project/projectfile.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace qv;
using namespace screentest;

namespace {

// The folder comes from the environment variable QV_SOURCE_DIR. When it is unset the path begins
// at "/samples", so these tests must be run with the variable set.
QString Sample()
{
    return qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
}

// Returns whether the read succeeded, so callers wrap it in QVERIFY and stop before they compare
// figures of a project that was not loaded. Each test creates its TempAppPath first and then calls
// this.
bool LoadSample()
{
    InitUnusedFieldList();
    return ReadProjectFile(Sample()).Ok();
}

// The schedule window opened last (there is at most one in these tests).
frmSchedule *OpenWindow()
{
    // Lets pending events run first, so that a window the click or the action has just opened is
    // counted as shown.
    QCoreApplication::processEvents();
    frmSchedule *found = nullptr;
    // The search goes over the application's top-level widgets because the screens hand out no
    // pointer to the window they open. Hidden windows are skipped, so one that was closed but
    // still exists is not taken for an open one. The result is null when no window is visible,
    // which is what the tests of rows without a schedule check.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<frmSchedule *>(w); s && s->isVisible())
            found = s;
    return found;
}

// Reads the display text, so the comparisons cover the format of dates and amounts ("1,519.50") as
// well as their values.
QString Cell(QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// Closes every schedule window, so that a later OpenWindow() in the same test cannot find an
// earlier one.
void CloseWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmSchedule *>(w))
            w->close();
    QCoreApplication::processEvents();
}

} // namespace

// Each test loads the sample project into a fresh temporary application path, so none depends on
// the edits or the order of the others. Most reach the window the way a user does, by a current
// row and a click on "cmdSchedule", and then read its table and labels. The export and print tests
// build the window directly from a loan's schedule.
class TstSchedule : public QObject {
    Q_OBJECT
private slots:
    void financeRow();
    void contextMenuAndRowsWithout();
    void debtRow();
    void exportCsv();
    void printPreview();
    void repaymentTakesDebtServiceOnClick();
    void sampleLoan1_data();
    void sampleLoan1();
};

// Follows loan 2 through the whole table: its first payment, the first and last loan-year
// subtotals, the totals, and the labels around the table.
void TstSchedule::financeRow()
{
    qvtest::TempAppPath app;
    QVERIFY(LoadSample());
    frmFinance screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Finance();
    // Model rows count from 0, so row 1 is loan 2. The button works on the current row, so this
    // must come before the click.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdSchedule"), Qt::LeftButton);
    frmSchedule *window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(
        window->windowTitle(),
        QStringLiteral("Amortization Schedule - Loan 2 - State economic development fund loan"));
    QTableView *table = window->Table();
    // Checks the consistency of the table's model and reports a breach as a failure of this test.
    QAbstractItemModelTester tester(table->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // 120 payments, ten loan-year subtotals, the totals.
    QCOMPARE(table->model()->rowCount(), 131);
    // The columns are number, date, payment, interest, principal and balance. The figures tie
    // together: 1,519.50 less 500.00 interest leaves 1,019.50 principal, and 150,000.00 less that
    // leaves 148,980.50.
    const QStringList first{"1", "10/1/2002", "1,519.50", "500.00", "1,019.50", "148,980.50"};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(Cell(table, 0, c), first[c]);
    // Payments 1 to 12 fill rows 0 to 11, so the first subtotal is row 12. Its payment is 12 ×
    // 1,519.50 = 18,234.00.
    QCOMPARE(Cell(table, 12, 0), QStringLiteral("Year 1"));
    QCOMPARE(Cell(table, 12, 2), QStringLiteral("18,234.00"));
    // The last subtotal follows 120 payments and nine earlier subtotals, so it is row 129, and the
    // total is row 130.
    QCOMPARE(Cell(table, 129, 0), QStringLiteral("Year 10"));
    QCOMPARE(Cell(table, 129, 5), QStringLiteral("0.00"));
    QCOMPARE(Cell(table, 130, 0), QStringLiteral("Total"));
    // Interest and principal add up to 182,218.84, which is 119 payments of 1,519.50 and the last
    // one of 1,398.34 that the export test reads.
    QCOMPARE(Cell(table, 130, 3), QStringLiteral("32,218.84"));
    QCOMPARE(Cell(table, 130, 4), QStringLiteral("150,000.00"));
    QCOMPARE(window->FirstYear()->text(),
             QStringLiteral("Payments of the first twelve months: $18,234.00"));
    QVERIFY(
        Child<QLabel>(window, "lblTerms")
            ->text()
            .contains(QStringLiteral("First payment 10/1/2002, the loan's first payment date.")));
    CloseWindows();
}

// Goes through one schedule opened by the menu item and two rows that must give a message instead.
// The messages are collected and compared as text, and cleared between the cases so that each
// comparison sees only its own.
void TstSchedule::contextMenuAndRowsWithout()
{
    qvtest::TempAppPath app;
    QVERIFY(LoadSample());
    qvtest::ScriptedMessages messages;
    frmFinance screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Finance();
    // The context menu's item opens the schedule of the row.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    auto *action = grid->findChild<QAction *>(QStringLiteral("actSchedule"));
    QVERIFY(action);
    // Finding the action as a child is not enough: it must also be in the grid's own action list.
    QVERIFY(grid->actions().contains(action));
    action->trigger();
    frmSchedule *window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->Loan().number, 1);
    // 240 payments, a subtotal for each of the 20 loan years, and the totals line.
    QCOMPARE(window->Table()->model()->rowCount(), 240 + 20 + 1);
    CloseWindows();
    QVERIFY(messages.Texts().isEmpty());
    // The new row at the bottom has no schedule: a message, no window.
    grid->setCurrentIndex(grid->model()->index(grid->Model()->DataRowCount(), 1));
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdSchedule"), Qt::LeftButton);
    QVERIFY(!OpenWindow());
    QCOMPARE(messages.Texts(), QStringList{"Select the row whose schedule you want to see."});
    // A row without an amount.
    messages.Clear();
    // Typing the name alone makes a row that has a title but no amount, so the refusal can name
    // the loan and give the reason.
    TypeCell(grid, 3, 1, "Seller note");
    grid->setCurrentIndex(grid->model()->index(3, 1));
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdSchedule"), Qt::LeftButton);
    QVERIFY(!OpenWindow());
    QCOMPARE(messages.Texts(),
             QStringList{"Loan 4 - Seller note has no schedule.\n\nThe loan has no amount."});
}

// The same button and window on the debts screen. The title here is built from "Debt" and the
// creditor's name, and the schedule starts from the debt's balance.
void TstSchedule::debtRow()
{
    qvtest::TempAppPath app;
    QVERIFY(LoadSample());
    frmDebt screen;
    QVERIFY(ShowActive(&screen));
    auto *grid = Child<GridView>(&screen, "ssgrdDebts");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdSchedule"), Qt::LeftButton);
    frmSchedule *window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->Loan().title, QStringLiteral("Debt 1 - Cedar Valley Community Bank"));
    // The balance of 310,000.00 from one month after the closing date.
    QCOMPARE(Cell(window->Table(), 0, 1), QStringLiteral("9/30/2002"));
    QCOMPARE(Cell(window->Table(), 0, 3), QStringLiteral("2,131.25"));
    CloseWindows();
}

// Exports loan 2 without a file dialog: the hook stands in for it, records the suggested name and
// returns a path in a temporary folder.
void TstSchedule::exportCsv()
{
    qvtest::TempAppPath app;
    QVERIFY(LoadSample());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loan2.csv"));
    QString suggested;
    // The lambda refers to local variables, so the earlier hook must be put back before this
    // function returns. That is done right after the click and ahead of the checks, because a
    // failing QVERIFY or QCOMPARE returns at once.
    const CsvFileHook previous = SetCsvFileHook([&](QWidget *, const QString &s) {
        suggested = s;
        return path;
    });
    const QList<LoanSchedule> loans = ProposedLoanSchedules();
    frmSchedule window(loans[1]);
    // The window lives on the stack. Deleting itself on close would destroy it a second time, so
    // that attribute is switched off.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::mouseClick(Child<QPushButton>(&window, "cmdExport"), Qt::LeftButton);
    SetCsvFileHook(previous);
    QVERIFY(suggested.endsWith(QStringLiteral("schedule-2.csv")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The part after the final line break is empty and is dropped. The file is read in binary
    // mode, so a carriage return would stay in the text and fail the comparison of the header.
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header and 120 payments; the subtotals and totals of the window's table are not
    // exported.
    QCOMPARE(lines.size(), 121);
    QCOMPARE(lines[0], QStringLiteral("loan,number,date,payment,interest,principal,balance"));
    // Amounts are written without thousands separators, which would clash with the commas between
    // fields. The last payment is smaller than the others: 4.65 interest and 1,393.69 principal
    // make 1,398.34 and bring the balance to 0.00.
    QCOMPARE(lines[120], QStringLiteral("2,120,9/1/2012,1398.34,4.65,1393.69,0.00"));
}

// Prints loan 2 into a hook that keeps the laid-out pages, so the test can read the text drawn on
// them.
void TstSchedule::printPreview()
{
    qvtest::TempAppPath app;
    QVERIFY(LoadSample());
    const QString before = App().appPath;
    // Loading needs the temporary path but printing needs the real one, so the path is switched
    // only after LoadSample() and put back before the first check that could return early.
    App().appPath = qEnvironmentVariable("QV_APP_PATH"); // the report definitions
    QList<PreviewPage> shown;
    const PreviewHook previous =
        SetPreviewHook([&](const QList<PreviewPage> &pages, const QString &, QWidget *) {
            shown = pages;
            return QString();
        });
    qvtest::ScriptedMessages messages;
    frmSchedule window(ProposedLoanSchedules()[1]);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::mouseClick(Child<QPushButton>(&window, "cmdPrint"), Qt::LeftButton);
    SetPreviewHook(previous);
    App().appPath = before;
    QVERIFY2(messages.Texts().isEmpty(), qPrintable(messages.Texts().join(QLatin1Char('\n'))));
    QCOMPARE(shown.size(), 1);
    const LaidOutReport &report = shown[0].report;
    // One report is shown, and its 120 payments must run over several sheets, so that the heading
    // check below covers continuation sheets too.
    QVERIFY(report.pages.size() >= 3);
    // Every sheet is headed by the borrower and the loan.
    for (const LaidOutPage &page : report.pages) {
        QStringList texts;
        for (const DrawOp &op : page.ops)
            texts.append(op.text);
        // The borrower's name must be a drawn text of its own, while the loan's title may be part
        // of a longer one.
        QVERIFY(texts.contains(QStringLiteral("Hollis Creek Fabrication, Inc.")));
        QVERIFY(texts.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Loan 2 - State economic development fund loan")));
    }
}

// Types a figure, checks that it is stored untouched, then clicks the button and checks that the
// schedule's figures replace it on the sheet and in the database.
void TstSchedule::repaymentTakesDebtServiceOnClick()
{
    qvtest::TempAppPath app;
    QVERIFY(LoadSample());
    // The user type is set before the screen is created.
    App().userType = kAgcyEmployee;
    frmAGCYFeasibility screen;
    QVERIFY(ShowActive(&screen));
    Sheet *sheet = screen.Figures();
    // A typed value stays as long as the button is not clicked.
    TypeInto(sheet->Cell(QStringLiteral("QV_DS_5")), QStringLiteral("99"));
    // Leaving the cell enters the typed value, so the query that follows finds 99 in the database.
    LeaveTo(sheet->Cell(QStringLiteral("Other_DS_5")));
    QCOMPARE(Working(QStringLiteral("SELECT QV_DS_5 FROM AGCY_Feasibility")).toDouble(), 99.0);
    // Loan 1 is the guaranteed loan: 12 × 15,077.50 = 180,930.00 in each of its first two years.
    QTest::mouseClick(Child<QPushButton>(&screen, "cmdScheduleDebtService"), Qt::LeftButton);
    // The sheet is kept in thousands of dollars: 180,930.00 becomes 180.93 and is rounded to 181.
    QCOMPARE(sheet->Value(QStringLiteral("QV_DS_5")), QStringLiteral("181"));
    QCOMPARE(sheet->Value(QStringLiteral("QV_DS_6")), QStringLiteral("181"));
    QCOMPARE(Working(QStringLiteral("SELECT QV_DS_5 FROM AGCY_Feasibility")).toDouble(), 181.0);
    QCOMPARE(Working(QStringLiteral("SELECT QV_DS_6 FROM AGCY_Feasibility")).toDouble(), 181.0);
    // The debt service follows: QV debt service plus continuing debt.
    QCOMPARE(sheet->Number(QStringLiteral("Tot_DS_5")),
             181 + sheet->Number(QStringLiteral("Other_DS_5")));
    QCOMPARE(Child<QLabel>(&screen, "lblScheduleDebtService")->text(),
             QStringLiteral("Taken from 1 guaranteed loan schedule: 181 and 181 ($1,000's)."));
}

// The sample's loan 1 with its own payment and with others: what the window, the review and the
// repayment analysis's debt service say of it, all from the one schedule.
void TstSchedule::sampleLoan1_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("terms");   // the window's terms line
    QTest::addColumn<QString>("last");    // the last payment in the window's table
    QTest::addColumn<QString>("note");    // the window's note and the review's warning
    QTest::addColumn<QString>("refusal"); // the message instead of a window, the review's error
    QTest::addColumn<QString>("taken");   // "Proposed Debt Service from Schedules"
    const QString ownTerms =
        "$1,850,000.00 at 7.7500% (365-day basis), 239 monthly payments of $15,077.50 and a last "
        "payment of $8,936.44";
    const QString ownTaken = "Taken from 1 guaranteed loan schedule: 181 and 181 ($1,000's).";
    QTest::newRow("its own payment, the program's: no balloon")
        << "15077.5" << ownTerms << "8,936.44"
        << ""
        << "" << ownTaken;
    QTest::newRow("no payment stored: the same payment") << "" << ownTerms << "8,936.44"
                                                         << ""
                                                         << "" << ownTaken;
    // The lower payment leaves more principal each month, and this, with the interest on it,
    // gathers in payment 240. A year's debt service falls to 12 × 15,000.00 = 180,000.00, hence
    // 180 where the other rows have 181.
    QTest::newRow("a stored payment below the program's: said plainly")
        << "15000"
        << "$1,850,000.00 at 7.7500% (365-day basis), 239 monthly payments of $15,000.00 and a "
           "last payment of $52,539.62"
        << "52,539.62"
        << "The payment of $15,000.00 leaves a last payment of $52,539.62; the program's payment "
           "of $15,077.50 ($77.50 more a month) pays the loan off at the term."
        << ""
        << "Taken from 1 guaranteed loan schedule: 180 and 180 ($1,000's).";
    // One month's interest is 1,850,000 × 7.75% × 30 / 365 = 11,784.25. A payment of 1.00 stays
    // below it, so the balance would grow instead of falling.
    QTest::newRow("a payment that cannot pay the loan: refused")
        << "1"
        << ""
        << ""
        << ""
        << "The payment of $1.00 does not cover the first month's interest of $11,784.25: the "
           "loan would never be paid off."
        << "";
}

// Stores the row's payment in the loan, then asks the review, the repayment analysis and the
// schedule window in turn. All three must give the same wording or figures for it.
void TstSchedule::sampleLoan1()
{
    QFETCH(QString, payment);
    QFETCH(QString, terms);
    QFETCH(QString, last);
    QFETCH(QString, note);
    QFETCH(QString, refusal);
    QFETCH(QString, taken);
    qvtest::TempAppPath app;
    QVERIFY(LoadSample());
    // An empty text is stored as NULL, which is the "no payment stored" case and not a payment of
    // 0. RunSql returns an error text, so empty means that the update worked.
    QVERIFY(RunSql(WorkingDb(),
                   QStringLiteral("UPDATE Loan_Term SET LOAN_PAYMENT = ? WHERE "
                                  "LOAN_TERM_KEY = 1"),
                   {payment.isEmpty() ? QVariant() : QVariant(payment.toDouble())})
                .isEmpty());
    // The review names what the window says.
    QStringList reviewed;
    // The review reports on the whole project, so only the two rules about schedules are kept. The
    // lists are then compared whole, which also catches a second message about another loan.
    for (const ReviewProblem &p : ReviewPackage().problems)
        if (p.rule == QLatin1String("schedule") || p.rule == QLatin1String("last-payment"))
            reviewed.append(p.message);
    const QString title =
        QStringLiteral("Loan 1 - Guaranteed term loan - Cedar Valley Community Bank");
    if (!refusal.isEmpty())
        QCOMPARE(reviewed,
                 QStringList{title + QStringLiteral(" has no amortization schedule: ") + refusal});
    else if (!note.isEmpty())
        QCOMPARE(reviewed, QStringList{title + QStringLiteral(": ") + note});
    else
        QCOMPARE(reviewed, QStringList{});

    qvtest::ScriptedMessages messages;
    {
        // The inner block destroys the analysis screen before the financing screen is opened.
        App().userType = kAgcyEmployee;
        frmAGCYFeasibility screen;
        QVERIFY(ShowActive(&screen));
        QTest::mouseClick(Child<QPushButton>(&screen, "cmdScheduleDebtService"), Qt::LeftButton);
        if (taken.isEmpty())
            QCOMPARE(messages.Texts(),
                     QStringList{QStringLiteral("The debt service is not taken from the "
                                                "schedules.\n\n") +
                                 title + QStringLiteral(" has no amortization schedule: ") +
                                 refusal});
        else
            QCOMPARE(Child<QLabel>(&screen, "lblScheduleDebtService")->text(), taken);
    }
    // The refusal above has left a message, and the comparison below expects only the one from the
    // schedule button.
    messages.Clear();
    // The window last: the financing screen may store its own figures when it closes.
    {
        frmFinance screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Finance();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::mouseClick(Child<QPushButton>(&screen, "cmdSchedule"), Qt::LeftButton);
        frmSchedule *window = OpenWindow();
        if (!refusal.isEmpty()) {
            QVERIFY(!window);
            QCOMPARE(messages.Texts(),
                     QStringList{title + QStringLiteral(" has no schedule.\n\n") + refusal});
        } else {
            QVERIFY(window);
            const QStringList lines =
                Child<QLabel>(window, "lblTerms")->text().split(QLatin1Char('\n'));
            QCOMPARE(lines.first(), terms);
            // With a note, it must be a line of its own in the label; without one, the label must
            // hold no empty line.
            QCOMPARE(lines.contains(note), !note.isEmpty());
            // Payment 240 is the line before the subtotal of year 20.
            QCOMPARE(Cell(window->Table(), 240 + 19 - 1, 0), QStringLiteral("240"));
            QCOMPARE(Cell(window->Table(), 240 + 19 - 1, 2), last);
            CloseWindows();
        }
    }
}

QTEST_MAIN(TstSchedule)
#include "tst_schedule.moc"
