// From the screens to the printed application: values typed on the Loan Information, Equity &
// Collateral, Proposed Financing and Debts screens appear on the pages of form 6150-1 that print
// them (the PDF read back with pdftotext).
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "entry/textfilter.h"
#include "printing/printrun.h"
#include "printing/reportengine.h"
#include "screens/applicant/frmdebt.h"
#include "screens/applicant/frmfinance.h"
#include "screens/applicant/frmloaninfo.h"
#include "screens/applicant/frmstock.h"
#include "screentest.h"

#include <QComboBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qv;
using namespace screentest;

namespace {


// Sets a drop-down cell, which TypeCell does not serve. The text must match an item exactly,
// including case. QVERIFY leaves just this helper when no combo box is open; the calling test goes
// on with a recorded failure.
void PickCell(GridView *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    grid->edit(grid->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(grid->Delegate()->OpenEditor());
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(text));
    // Tab commits the choice from the editor to the model.
    QTest::keyClick(combo, Qt::Key_Tab);
}

// Part A and Part B of the application into one PDF, as text with runs of blanks made single.
QString PrintedApplication(const QString &pdf)
{
    // The calls here report an error as text, so a non-empty result means failure. The function
    // itself answers the other way round: empty text means that something failed.
    if (!EnsureProjectRows().isEmpty() || !OpenPrintQueue().isEmpty())
        return {};
    if (!QueueBoxPages(0).isEmpty() || !QueueBoxPages(1).isEmpty())
        return {};
    {
        // The block ends the sink's life before pdftotext opens the file. The hook holds the sink
        // by reference, so it must not be called after this block.
        PdfSink sink(pdf);
        RunHooks hooks;
        hooks.print = [&](const QueuedPage &, const LaidOutReport &report) { return sink.Print(report); };
        const RunResult run = RunPrintQueue(qEnvironmentVariable("QV_APP_PATH"), hooks);
        // Failures of single pages are logged and the run goes on; a page that is absent then
        // shows up as an expected text not found.
        if (!run.failures.isEmpty())
            qWarning() << run.failures;
        if (!sink.Finish().isEmpty())
            return {};
    }
    ClosePrintQueue();
    QProcess p;
    // The -layout option keeps columns side by side, so a label and its amount stay on one line.
    // The final "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when the program cannot be started, so a machine without pdftotext gives empty
    // text.
    if (!p.waitForFinished(60000))
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Two or more blanks become exactly two, while a single blank stays. Expected strings that
    // span columns are therefore written with two blanks, as in "Lender closing fee  $2,750.00".
    text.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral("  "));
    return text;
}

} // namespace

// One long test, because the four screens fill one project and the printed pages draw on all of
// it.
class TstLoanScreensPrint : public QObject {
    Q_OBJECT
private slots:
    void typedValuesArePrinted();
};

void TstLoanScreensPrint::typedValuesArePrinted()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    // Checked first, so that absent report files fail here with a clear cause and not after all
    // the typing.
    QVERIFY(QFile::exists(qEnvironmentVariable("QV_APP_PATH") + QStringLiteral("/reports/6150-1_9.rpt")));
    {
        // Each screen lives in its own block and is closed before the next opens, so its values
        // must reach printing through the database.
        frmLoanInfo screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "mskGuaranteeReq"), "85");
        Enter(screen.Purpose());
        QTest::keyClicks(screen.Purpose(), "Quarry Hill plant exceeds our house limit");
        TypeCell(screen.Fees(), 0, 2, "Lender closing fee");
        TypeCell(screen.Fees(), 0, 3, "2750");
        QTest::mouseClick(Child<QRadioButton>(&screen, "optLendLimitNo"), Qt::LeftButton);
        screen.close();
    }
    {
        frmStock screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "mskCommonStock"), "125000");
        TypeInto(Child<QLineEdit>(&screen, "mskRetEarnings"), "40500");
        // Leaves the retained earnings field so that it is stored too. The total printed later is
        // 125,000 + 40,500 = 165,500.
        LeaveTo(Child<QLineEdit>(&screen, "mskCommonStock"));
        GridView *grid = screen.Collateral();
        // The net value expected on paper is 90,000 x 75 % - 5,000 = 62,500.
        TypeCell(grid, 0, 2, "90000");
        TypeCell(grid, 0, 3, "Appraisal 2002");
        TypeCell(grid, 0, 4, "75");
        TypeCell(grid, 0, 5, "5000");
        screen.close();
    }
    {
        frmFinance screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Finance();
        TypeCell(grid, 0, 1, "Quarry Hill term loan");
        // 100,000 at 8.5 % over 10 years is a level payment of about 1,239.86 a month, and the
        // page is expected to show $1,240.00.
        TypeCell(grid, 0, 3, "100000");
        TypeCell(grid, 0, 4, "8.5");
        PickCell(grid, 0, 8, "360");
        TypeCell(grid, 0, 9, "10");
        PickCell(grid, 0, 10, "Yes");
        // Moves off the last cell picked before the screen closes.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        screen.close();
    }
    {
        frmDebt screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "mskBalanceDate"), "5/31/2002");
        TypeInto(Child<QLineEdit>(&screen, "mskReciv30"), "12345.67");
        QTest::mouseClick(screen.Terms()->Button("60 Days or Less"), Qt::LeftButton);
        GridView *grid = screen.Debts();
        TypeCell(grid, 0, 1, "Millbrook Savings");
        TypeCell(grid, 0, 2, "48000");
        TypeCell(grid, 0, 5, "7.25");
        screen.close();
    }
    // Removes the PDF with its directory when the test ends.
    QTemporaryDir dir;
    const QString text = PrintedApplication(dir.filePath(QStringLiteral("application.pdf")));
    QVERIFY(!text.isEmpty());
    const QStringList expected{
        "85%",                                        // guarantee percent requested
        "X No",                                       // not within the lending limit
        "Quarry Hill plant exceeds our house limit",  // why the guarantee is needed
        "Lender closing fee  $2,750.00",              // lender's fee
        "$125,000.00",                                // common stock
        "$165,500.00",                                // total equity
        "Appraisal 2002  75%  $5,000.00",             // collateral row
        "$62,500.00",                                 // its net value
        "Quarry Hill term loan",                      // proposed financing
        "$1,240.00",                                  // monthly payment
        "5/31/2002  60",                              // balance date and selling terms
        "$12,345.67",                                 // receivables 30 days
        "Millbrook Savings",                          // debt
        "7.25%",                                      // its rate
    };
    // The texts may stand anywhere and in any order. The first one not found ends the test and is
    // named in the message.
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e));
}

QTEST_MAIN(TstLoanScreensPrint)
#include "tst_loanscreens_print.moc"
