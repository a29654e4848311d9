// The batch print of the sample project into one PDF, read back with pdftotext: every page of
// "--forms all" in queue order, the sample's names and amounts as the screens show them, the
// overflow notice with its attachment page, and the long texts on the attachment page. The whole
// text is also compared with a checked-in reference.
#include "pdftools.h"
#include "printing/printrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using printtest::PdfText;

namespace {

// Prints the sample project into one PDF and checks the text that comes back. initTestCase()
// prints once and keeps the text whole in text_ and cut into sheets in pages_; most checks read
// these, by sheet position or by comparing the whole text with the reference file. The last two
// slots start print runs of their own, one with a form name that must be refused and one with a
// short list of forms. Paths come from the environment variables QV_SOURCE_DIR and QV_APP_PATH,
// which must be set before the test starts.
QString SourceDir()
{
    return qEnvironmentVariable("QV_SOURCE_DIR");
}
// The folder that holds "reports"; each print command gets it as its second argument.
QString AppPath()
{
    return qEnvironmentVariable("QV_APP_PATH");
}
QString Sample()
{
    return SourceDir() + QStringLiteral("/samples/expansion.qv2");
}
// Read by matchesReference(), and overwritten by it in update mode.
QString Reference()
{
    return SourceDir() + QStringLiteral("/tests/printing/references/expansion-all.txt");
}

// Layout spacing is not what the comparison is about: runs of blanks become two blanks,
// trailing blanks and blank lines go.
QString Normalized(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QStringList out;
    // Works on a copy of each line, since it is edited. "Fee     $5   " becomes "Fee  $5": a
    // column gap stays visible as two blanks, while its width no longer counts.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.replace(blanks, QStringLiteral("  "));
        // Also strips the form feed that starts a new page, so the result holds no page breaks;
        // the division into sheets is left to pagesInQueueOrder().
        line = line.trimmed();
        if (!line.isEmpty())
            out.append(line);
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The inputs are checked before printing, so a wrong path shows up as such and not as a
        // failed print.
        QVERIFY2(QFile::exists(Sample()), qPrintable(Sample()));
        QVERIFY2(QFile::exists(AppPath() + QStringLiteral("/reports/6150-1_1.rpt")),
                 "AppPath without reports");
        QVERIFY(dir_.isValid());
        pdf_ = dir_.filePath(QStringLiteral("all.pdf"));
        const int code =
            qv::RunPrintCommand({QStringLiteral("--print"), Sample(), QStringLiteral("--forms"),
                                 QStringLiteral("all"), QStringLiteral("--pdf"), pdf_},
                                AppPath());
        QCOMPARE(code, 0);
        text_ = PdfText(pdf_);
        QVERIFY(!text_.isEmpty());
        // pdftotext ends each page with a form feed, so the split leaves an empty string after the
        // last page.
        pages_ = text_.split(QLatin1Char('\f'));
        // Only blank entries at the end go. A blank sheet in the middle stays, so that pages_[n -
        // 1] is still sheet n.
        while (!pages_.isEmpty() && pages_.last().trimmed().isEmpty())
            pages_.removeLast();
    }

    // The foot line of every sheet names the form, its title and the page, in queue order.
    void pagesInQueueOrder()
    {
        QStringList feet;
        static const QRegularExpression blanks(QStringLiteral(" {2,}"));
        for (const QString &page : pages_) {
            QStringList lines = page.trimmed().split(QLatin1Char('\n'));
            // The foot has its parts set apart by a wide gap, which becomes " | ", as in "Project
            // Summary | Page 1 of 6". Single blanks inside a title are left alone.
            feet.append(lines.last().trimmed().replace(blanks, QStringLiteral(" | ")));
        }
        QStringList expected;
        // Builds a foot line in the same shape as those read above. An empty form number drops the
        // "Form AGCY" prefix, as the sheet of attached texts needs.
        auto add = [&](const QString &form, const QString &title, const QString &label,
                       int sheets = 1) {
            for (int i = 0; i < sheets; ++i)
                expected.append(
                    (form.isEmpty() ? QString() : QStringLiteral("Form AGCY %1 - ").arg(form)) +
                    title + QStringLiteral(" | ") + label);
        };
        const QString app = QStringLiteral("Application For Loan And Guarantee");
        for (int i = 1; i <= 7; ++i)
            add("6150-1", app, QStringLiteral("Page %1 of 11").arg(i));
        // This sheet comes between pages 7 and 8, so from here on the sheet number is one ahead of
        // the page number: page 9 of the application is sheet 10.
        add("", QStringLiteral("Attachments"), QStringLiteral("Attachment"));
        for (int i = 8; i <= 11; ++i)
            add("6150-1", app, QStringLiteral("Page %1 of 11").arg(i));
        // The application has taken 12 sheets by now (7 + 1 + 4), so these three list pages are
        // sheets 13, 14 and 15, the positions the other checks use.
        add("6150-1", app, "Attachment"); // the debts did not fit: their page follows the form
        add("6150-1", app, "Attachment"); // nine professional services
        add("6150-1", app, "Attachment"); // seven key people
        add("715-6", "Compliance Statement", "Page 1 of 2");
        add("715-6", "Compliance Statement", "Page 2 of 2");
        for (int i = 1; i <= 6; ++i)
            add("3320-20", "Request For Environmental Information",
                QStringLiteral("Page %1 of 6").arg(i));
        for (int i = 1; i <= 4; ++i)
            add("6150-2", "Non-Relocation And Market Capacity Information Report",
                QStringLiteral("Page %1 of 4").arg(i));
        add("715-3", "Notice to Contractors and Applicants", "Page 1 of 1");
        // The summary's last page takes two sheets: the second says which page it continues,
        // and every sheet of the summary counts it.
        for (int i = 1; i <= 5; ++i)
            add("PS", "Project Summary", QStringLiteral("Page %1 of 6").arg(i));
        add("PS", "Project Summary", "Page 6 of 6 (continues page 5)");
        for (int i = 1; i <= 2; ++i)
            add("3320-3", "Request for Obligation of Funds", QStringLiteral("Page %1 of 2").arg(i));
        for (int i = 1; i <= 3; ++i)
            add("6150-3", "Conditional Commitment for Guarantee",
                QStringLiteral("Page %1 of 3").arg(i));
        for (int i = 1; i <= 3; ++i)
            add("6150-5", "Loan Note Guarantee", QStringLiteral("Page %1 of 3").arg(i));
        for (int i = 1; i <= 7; ++i)
            add("6150-4", "Lender's Agreement", QStringLiteral("Page %1 of 7").arg(i));
        for (int i = 1; i <= 3; ++i)
            add("6150-6", "Assignment Guarantee Agreement", QStringLiteral("Page %1 of 3").arg(i));
        add("3517-19", "Guaranteed Loan Closing Report", "Page 1 of 1");
        add("8264-38", "Civil Rights Impact Analysis Certification", "Page 1 of 1");
        add("6150-7", "Certificate of Incumbency and Signature", "Page 1 of 1");
        // Compares the number of sheets as well as each foot, so a sheet too many or too few fails
        // here.
        QCOMPARE(feet, expected);
    }

    void sampleValuesAsShown_data()
    {
        // Counts sheets of the package, not pages of a form. A sheet added or dropped early in the
        // package shifts the numbers of the rows after it.
        QTest::addColumn<int>("sheet"); // 1-based
        QTest::addColumn<QString>("text");
        QTest::newRow("borrower") << 1 << "Hollis Creek Fabrication, Inc.";
        QTest::newRow("contact with apostrophe") << 1 << "Dana O'Neil";
        QTest::newRow("debts notice") << 1 << "SEE ATTACHMENT";
        QTest::newRow("services notice") << 1 << "SEE ATTACHMENT FOR A";
        QTest::newRow("key people notice") << 2 << "SEE ATTACHMENT";
        QTest::newRow("fee") << 14 << "$48,500.00";
        QTest::newRow("ninth fee") << 14 << "Greenfield Business Consultants";
        QTest::newRow("seventh key person") << 15 << "Jae-won Park";
        QTest::newRow("loan amount") << 3 << "$1,850,000.00";
        QTest::newRow("average wage") << 3 << "$38,500";
        QTest::newRow("receivables 60 days") << 4 << "$92,150.75";
        QTest::newRow("lender") << 7 << "Cedar Valley Community Bank";
        QTest::newRow("previous loan closing") << 7 << "10/15/1998";
        QTest::newRow("guarantee requested") << 10 << "80%";
        // The certificate is the last sheet: 15 for the application with its lists, then 2 + 6 + 4
        // + 1 + 6 + 2 + 3 + 3 + 7 + 3 + 1 + 1 + 1 for the other forms make 55.
        QTest::newRow("certificate lender") << 55 << "Cedar Valley Community Bank";
        QTest::newRow("certificate date") << 55 << "08/30/2002";
    }
    void sampleValuesAsShown()
    {
        QFETCH(int, sheet);
        QFETCH(QString, text);
        // Must come before the index below, which would run past the end if the package came out
        // short.
        QVERIFY(sheet <= pages_.size());
        QVERIFY2(pages_[sheet - 1].contains(text),
                 qPrintable(QStringLiteral("sheet %1 lacks \"%2\"").arg(sheet).arg(text)));
    }

    void attachmentPages()
    {
        // Index 7 is sheet 8, right after page 7 of the application. value() gives an empty string
        // for a missing sheet, so a short package fails the check instead of reading out of range.
        const QString attachments = pages_.value(7);
        QVERIFY(attachments.contains(QStringLiteral("Item 11 - Lender servicing plan")));
        QVERIFY(attachments.contains(
            QStringLiteral("Field inspections. During construction the bank's construction")));
        QVERIFY(attachments.contains(
            QStringLiteral("Kettle River Welding of Brandon closed in June 2001")));
        // The box on the form says where the text went.
        QVERIFY(pages_.value(10).contains(QStringLiteral("ATTACHMENT")));
        const QString debts =
            pages_.value(12); // after page 11; then the services and the key people
        QVERIFY(debts.contains(QStringLiteral("Attachment - Schedule Of Installment Debts")));
        // Takes a line that is indented and begins with a number as one row of the list.
        static const QRegularExpression creditorRows(QStringLiteral("\\n\\s+(\\d+)\\s"));
        int rows = 0;
        // The call to next() in the loop header moves the iterator on; the match itself is not
        // needed, only the count.
        for (auto it = creditorRows.globalMatch(debts); it.hasNext(); it.next())
            ++rows;
        QVERIFY2(rows >= 9, "every debt of the sample is listed");
    }

    void matchesReference()
    {
        const QString got = Normalized(text_);
        // Put together up front because both failure messages below quote it: the missing
        // reference and the first difference.
        const QString regenerate =
            QStringLiteral(
                "QV_UPDATE_REFERENCES=1 QV_SOURCE_DIR=%1 QV_APP_PATH=%2 %3 matchesReference")
                .arg(SourceDir(), AppPath(), QCoreApplication::applicationFilePath());
        // Being set is enough, whatever the value. The reference is then rewritten from this run
        // and the slot ends without comparing, so the new file has to be looked over by hand.
        if (qEnvironmentVariableIsSet("QV_UPDATE_REFERENCES")) {
            QDir().mkpath(QFileInfo(Reference()).path());
            QFile f(Reference());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(got.toUtf8());
            return;
        }
        QFile f(Reference());
        QVERIFY2(f.open(QIODevice::ReadOnly),
                 qPrintable(QStringLiteral("no reference; create it with:\n") + regenerate));
        const QStringList want = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const QStringList have = got.split(QLatin1Char('\n'));
        // Runs to the longer of the two, with value() giving an empty string past the end.
        // Normalized() leaves no blank lines in between, so a line that only one side has shows up
        // as a difference. QFAIL returns, so only the first one is reported.
        for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i)
            if (want.value(i) != have.value(i))
                QFAIL(qPrintable(
                    QStringLiteral(
                        "printed text differs from %1 at line %2:\n  want: %3\n  have: %4\n"
                        "If the change is intended, regenerate the reference with:\n  %5")
                        .arg(Reference())
                        .arg(i + 1)
                        .arg(want.value(i), have.value(i), regenerate)));
    }

    void unknownFormIsWrongUse()
    {
        // Wrong use has its own exit code, 2, and must not leave an output file behind.
        QCOMPARE(
            qv::RunPrintCommand({QStringLiteral("--print"), Sample(), QStringLiteral("--forms"),
                                 QStringLiteral("partZ"), QStringLiteral("--pdf"),
                                 dir_.filePath(QStringLiteral("x.pdf"))},
                                AppPath()),
            2);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("x.pdf"))));
    }

    void formsInTheOrderGiven()
    {
        const QString pdf = dir_.filePath(QStringLiteral("two.pdf"));
        QCOMPARE(qv::RunPrintCommand(
                     {QStringLiteral("--print"), Sample(), QStringLiteral("--forms"),
                      QStringLiteral("coi-lenders,closing,notice"), QStringLiteral("--pdf"), pdf},
                     AppPath()),
                 0);
        const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
        // Makes the three indexes below valid; text after the last form feed may add a further
        // entry.
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages[0].contains(QStringLiteral("Guaranteed Loan Closing Report")));
        QVERIFY(pages[1].contains(QStringLiteral("Notice to Contractors and Applicants")));
        QVERIFY(pages[2].contains(QStringLiteral("Certificate of Incumbency and Signature")));
    }

private:
    QTemporaryDir dir_;
    QString pdf_;
    QString text_;
    // One entry per sheet, from index 0, while the test data and messages count from 1.
    QStringList pages_;
};

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
