// End to end: values typed on the project summary, funding, collateral-and-notes and conditions
// screens are saved into a project file and appear in the PDF of the forms that print them.
#include "entry/appstate.h"
#include "entry/gridview.h"
#include "entry/textfilter.h"
#include "screens/agency/frmagcycoll.h"
#include "screens/agency/frmagcyfunds.h"
#include "screens/agency/frmagcyprojsum.h"
#include "screens/agency/frmconditions.h"
#include "store/projectfile.h"
#include "screentest.h"

#include <QProcess>

using namespace qv;
using namespace screentest;

namespace {


// Runs pdftotext with -layout, which keeps words that share a printed line together, and reads the
// text from standard output ("-"). When the tool cannot start or takes over 60 seconds the result
// is empty, so the caller's text checks fail.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

} // namespace

class TstAgencyPrint : public QObject {
    Q_OBJECT
private slots:
    void typedValuesArePrinted();
};

// Each screen lives in its own block, so it is closed and destroyed before the next one opens.
// WriteProjectFile() is handed no screen, so each must have stored its values by the time it
// closes.
void TstAgencyPrint::typedValuesArePrinted()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    App().userType = kAgcyEmployee;
    {
        frmAGCYProjSum screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "txtServicingOffice"), "NE-OMA");
        TypeInto(Child<QLineEdit>(&screen, "mskTotalLoanAmount"), "1000000");
        TypeInto(Child<QLineEdit>(&screen, "mskGuaranteeRecom"), "80");
        TypeInto(Child<QLineEdit>(&screen, "mskFeeRate"), "2");
        // Moves the focus off the fee rate, so that the last edit ends before the screen closes.
        LeaveTo(Child<QLineEdit>(&screen, "txtServicingOffice"));
        screen.close();
    }
    {
        frmAGCYFunds screen;
        QVERIFY(ShowActive(&screen));
        // The two amounts go into the same grid row; 123,456 + 654,321 = 777,777 is the total
        // looked for in the PDF.
        TypeCell(screen.FundGrid(), 1, "APPL_AMT", "123456");
        TypeCell(screen.FundGrid(), 1, "AGY_AMT", "654321");
        TypeCell(screen.OtherGrid(), 0, "Source", "Platte County revolving fund");
        screen.close();
    }
    {
        frmAGCYColl screen;
        QVERIFY(ShowActive(&screen));
        TypeCell(screen.NotesGrid(), 0, "NOTE_NUM", "1");
        TypeCell(screen.NotesGrid(), 0, "Lend_Note_Num", "ZX-4711");
        TypeCell(screen.NotesGrid(), 0, "Face_Amount", "1000000");
        screen.close();
    }
    {
        frmConditions screen;
        QVERIFY(ShowActive(&screen));
        auto *box = Child<MemoEdit>(&screen, "txtConditions");
        Enter(box);
        Type(&screen, "Flood insurance on the addition");
        screen.close();
    }
    const QString project = app.File(QStringLiteral("typed.qv2"));
    QCOMPARE(WriteProjectFile(project), QString());
    const QString pdf = app.File(QStringLiteral("typed.pdf"));
    // Printing runs in a separate process, which gets the typed values from the project file named
    // on its command line. QV_APP_PATH must name the folder that holds the QV2000 program.
    QProcess print;
    print.start(qEnvironmentVariable("QV_APP_PATH") + QStringLiteral("/QV2000"),
                {QStringLiteral("--print"), project, QStringLiteral("--forms"), QStringLiteral("all"),
                 QStringLiteral("--pdf"), pdf});
    QVERIFY(print.waitForFinished(240000));
    QCOMPARE(print.exitCode(), 0);
    const QString text = PdfText(pdf);
    // Some figures are computed, not typed: 80% of 1,000,000 is $800,000.00, and the 2% fee on
    // that is $16,000.00.
    for (const char *expected : {"NE-OMA", "$800,000.00", "$16,000.00", "$123,456.00", "$654,321.00", "$777,777.00",
                                 "Platte County revolving fund", "ZX-4711", "Flood insurance on the addition"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

QTEST_MAIN(TstAgencyPrint)
#include "tst_agencyprint.moc"
