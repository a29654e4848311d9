// End to end: values typed on the discussion, analysis, closing and certificate screens reach the
// printed forms (the project file written, the batch print run into a PDF, read back as text).
#include "entry/choiceset.h"
#include "entry/sheet.h"
#include "entry/textfilter.h"
#include "entry/topicmemo.h"
#include "screens/agency/frmagcyadmin.h"
#include "screens/agency/frmagcycivilrights.h"
#include "screens/agency/frmagcyequity.h"
#include "screens/agency/frmagcyfeasibility.h"
#include "screens/agency/frmagcymemos.h"
#include "screentest.h"
#include "store/projectfile.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace qv;
using namespace screentest;

namespace {

// Types into a cell and leaves it with Tab, so the sheet takes the value as it would from a user.
// The key goes to whichever widget has the focus after typing, not to the cell pointer.
void TypeCell(QLineEdit *cell, const QString &text)
{
    TypeInto(cell, text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// Runs pdftotext with "-" as output, so the text arrives on standard output. Every run of white
// space becomes one blank, so a phrase broken over two printed lines is still found. If the tool
// cannot start or takes over 60 seconds the result is empty, and the first expected text then
// fails.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString::fromUtf8(p.readAllStandardOutput()).replace(blanks, QStringLiteral(" "));
}

} // namespace

// One long test, because the steps depend on each other: the screens fill the working database,
// WriteProjectFile saves it, the built program prints that file, and the PDF is searched for the
// typed and computed values.
class TstAgcyPrint : public QObject {
    Q_OBJECT
private slots:
    void typedValuesArePrinted();
};

void TstAgcyPrint::typedValuesArePrinted()
{
    // QV_APP_PATH must name the folder that holds the QV2000 program and its reports folder. The
    // check stops the test here, with the path in the message, instead of much later at the print
    // run.
    const QString appData = qEnvironmentVariable("QV_APP_PATH");
    QVERIFY2(QFile::exists(appData + QStringLiteral("/QV2000")), qPrintable(appData));
    qvtest::TempAppPath app;
    QDir().mkpath(app.File(QStringLiteral("reports")));
    // The print run is started with the temporary folder as its application path, so the report
    // files must be there as well.
    for (const QString &f : QDir(appData + QStringLiteral("/reports")).entryList(QDir::Files))
        QFile::copy(appData + QStringLiteral("/reports/") + f, app.File(QStringLiteral("reports/") + f));
    qvtest::ScriptedMessages messages;

    {
        frmAGCYMemos memos;
        QVERIFY(ShowActive(&memos));
        Type(memos.Topics()->Box(), "Owner has run the mill since 1981.");
        QTest::mouseClick(memos.Topics()->Button(9), Qt::LeftButton);
        // Not followed by a topic switch, so this text depends on the closing of the screen to be
        // written.
        Type(memos.Topics()->Box(), "Steady regional demand for feed.");
        memos.close();
    }
    {
        frmAGCYEquity equity;
        QVERIFY(ShowActive(&equity));
        Sheet *s = equity.Figures();
        // The typed assets make round figures: 450 + 650 - 100 is 1,000, and 450 and 650 are 45.0%
        // and 65.0% of it. Changing one of them means changing the expected texts at the end.
        TypeCell(s->Cell("Year_4"), "2001");
        TypeCell(s->Cell("Curr_Assets_4"), "450");
        TypeCell(s->Cell("Non_Curr_Assets_4"), "650");
        TypeCell(s->Cell("InTang_Assets_4"), "100");
        TypeCell(s->Cell("Curr_Liab_4"), "300");
        TypeCell(s->Cell("Non_Curr_Liab_4"), "200");
        equity.close();
    }
    {
        frmAGCYFeasibility repayment;
        QVERIFY(ShowActive(&repayment));
        Sheet *s = repayment.Figures();
        TypeCell(s->Cell("Other_Desc"), "Leases");
        // QV_DS_4 and Other_DS_4 add up to 80, which ties the expected results together: 216 - 80
        // is 136, and 216 / 80 is 2.70.
        const QList<QPair<const char *, const char *>> typed{
            {"Year4", "2001"}, {"Gross_Revenue_4", "1000"}, {"CGS_4", "550"},   {"Operating_4", "300"}, {"Dep_4", "40"},
            {"Int_4", "30"},   {"LOCInt_4", "10"},          {"Rent_4", "6"},    {"QV_DS_4", "60"},      {"Other_DS_4", "20"}};
        for (const auto &[column, text] : typed)
            TypeCell(s->Cell(QString::fromLatin1(column)), QString::fromLatin1(text));
        repayment.close();
    }
    {
        frmAGCYCivilRights rights;
        QVERIFY(ShowActive(&rights));
        QComboBox *race = rights.Combo(QStringLiteral("RACE"));
        const int i = race->findText(QStringLiteral("Asian or Pacific Islander"));
        race->setCurrentIndex(i);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand for the handlers that listen to it.
        emit race->activated(i);
        TypeInto(Child<QLineEdit>(&rights, "txtOfficeLocation"), "Lincoln Area Office");
        QRadioButton *noMajor = rights.Conclusion()->Button(QStringLiteral("No Major Civil Rights Impact is Likely to Result"));
        // Aimed near the left edge, where the round indicator is. The middle of a wide radio
        // button can lie outside the part that reacts to a click.
        QTest::mouseClick(noMajor, Qt::LeftButton, {}, QPoint(10, noMajor->height() / 2));
        auto *reasons = Child<MemoEdit>(&rights, "txtNoMajorCRImpact");
        Enter(reasons);
        Type(reasons, "No one is displaced by the expansion.");
        rights.close();
    }
    {
        frmAGCYAdmin admin;
        QVERIFY(ShowActive(&admin));
        TypeInto(Child<QLineEdit>(&admin, "txtOfficer1"), "Dana Whitcomb");
        TypeInto(Child<QLineEdit>(&admin, "txtOfficerTitle1"), "Program Director");
        TypeInto(Child<QLineEdit>(&admin, "txtOfficer2"), "Lee Marsh");
        TypeInto(Child<QLineEdit>(&admin, "txtOfficerTitle2"), "State Director");
        TypeInto(Child<QLineEdit>(&admin, "mskDateLoanNoteGuar"), "6/5/2002");
        // The date was typed last, so the focus has to move on before it is taken over; it is
        // expected in print as 06/05/2002, with the zeros filled in.
        LeaveTo(Child<QLineEdit>(&admin, "txtCity"));
        admin.close();
    }
    // No screen may have raised a message up to here; if one did, its text appears in the failure.
    QVERIFY2(messages.Seen().isEmpty(), qPrintable(messages.Texts().join(QLatin1Char('|'))));

    const QString project = app.File(QStringLiteral("typed.qv2"));
    // Run after all the screens are closed, since closing writes what is still pending. An empty
    // result means success.
    QCOMPARE(WriteProjectFile(project), QString());
    const QString pdf = app.File(QStringLiteral("typed.pdf"));
    QProcess run;
    // Error output is merged into the normal output, so the failure message below shows both.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(appData + QStringLiteral("/QV2000"),
              {QStringLiteral("--app-path"), app.Path(), QStringLiteral("--print"), project, QStringLiteral("--forms"),
               QStringLiteral("summary,closing,civilrights,coi-guarantee"), QStringLiteral("--pdf"), pdf});
    // Allows the print run two minutes; a program that fails to start also ends the test here.
    QVERIFY(run.waitForFinished(120000));
    QVERIFY2(run.exitCode() == 0, run.readAll().constData());
    const QString text = PdfText(pdf);
    const QStringList expected{
        // project summary: discussions, equity and repayment analyses
        "Owner has run the mill since 1981.", "Steady regional demand for feed.", "1,000", "45.0%", "65.0%", "+ Leases",
        "216", "136", "2.70",
        // closing report and civil rights certification
        "Asian or Pacific Islander", "Lincoln Area Office", "No one is displaced by the expansion.",
        // certificate of incumbency
        "Dana Whitcomb", "Program Director", "Lee Marsh", "State Director", "06/05/2002"};
    // Checked one by one, so a failure names the text that is absent from the PDF.
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e));
}

QTEST_MAIN(TstAgcyPrint)
#include "tst_agcyprint.moc"
