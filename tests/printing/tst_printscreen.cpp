// The print screen: what ticking and unticking the boxes queues, "Form Not Needed", the
// certificate boxes, "Select All" and "Clear All", the run (fills, overflow pages, unticking,
// failures) and its destinations (a preview keeps the ticks and lists the outline; PDF/A).
#include "entry/appstate.h"
#include "printfixture.h"
#include "screens/printing/frmprint.h"
#include "screens/printing/reportpreview.h"
#include "db/settings.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

using namespace printtest;

namespace {

// The pages box 0 queues, in queue order. Several tests compare the whole queue with this list, so
// a page added to the form must be added here too.
QStringList PartA()
{
    return {"6150-1_1.rpt", "6150-1_2.rpt", "6150-1_3.rpt",
            "6150-1_4.rpt", "6150-1_5.rpt", "6150-1_6.rpt"};
}
// The pages box 1 queues. The attachment page is second, right after 6150-1_7.rpt and not at the
// end, so the list has six entries with it and five without.
QStringList PartB(bool attachment)
{
    QStringList b{"6150-1_7.rpt"};
    if (attachment)
        b.append("attachmt.rpt");
    return b + QStringList{"6150-1_8.rpt", "6150-1_9.rpt", "6150-110.rpt", "6150-111.rpt"};
}

} // namespace

// Receives the URLs the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices::setUrlHandler finds this by its name, given as the string "Open". It has
    // to stay a slot that takes one QUrl, and renaming it would not be caught by the compiler.
    void Open(const QUrl &url) { urls.append(url); }
};

// Drives a real PrintScreen with mouse clicks and checks it from outside: the queue through
// QueueFiles(), the last run through LastRun(), and the rest through hooks. The hooks take the
// place of the preview, the PDF file dialog, the printer choice and the assignment window, and
// ScriptedMessages answers the message boxes, so no test waits for a person. Answers and hooks
// must be in place before the click on the print button, because the run happens inside that
// click.
class TestPrintScreen : public QObject {
    Q_OBJECT
private slots:
    // The order matters: the application path and user type come first, then the page definitions,
    // messages and hooks, and the screen last, so that it is built with all of them in place.
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        qv::App().appPath = app_->Path();
        qv::App().userType = qv::kAgcyEmployee;
        // The shipped page definitions.
        const QDir source(qEnvironmentVariable("QV_SOURCE_DIR") +
                          QStringLiteral("/resources/reports"));
        // QFile::copy does not create folders, so the target folder is made first. The tests that
        // break a page overwrite these copies and leave the source folder as it is. QV_SOURCE_DIR
        // must be set, or no definitions are found to copy.
        QDir().mkpath(app_->File("reports"));
        for (const QString &f : source.entryList({"*.rpt"}, QDir::Files))
            QFile::copy(source.filePath(f), app_->File("reports/" + f));
        messages_ = std::make_unique<qvtest::ScriptedMessages>();
        previewed_.clear();
        previewRuns_ = 0;
        // previewed_ grows with each preview in a test, while previewOutline_ holds just the
        // latest one. A test that previews twice through this hook must allow for that.
        qv::SetPreviewHook([this](const QList<qv::PreviewPage> &pages, const QString &, QWidget *) {
            ++previewRuns_;
            for (const qv::PreviewPage &p : pages)
                previewed_.append(p.description);
            previewOutline_ = qv::PreviewOutline(pages);
            return QString();
        });
        assignmentShown_ = 0;
        qv::PrintScreen::SetAssignmentDialogHook([this](QWidget *) { ++assignmentShown_; });
        screen_ = std::make_unique<qv::PrintScreen>();
    }
    // The screen goes first, while its hooks, messages and folder still exist. The hooks outlive a
    // test unless they are cleared, and some of the PDF hooks refer to local variables of a test
    // that has already returned.
    void cleanup()
    {
        screen_.reset();
        qv::SetPreviewHook(nullptr);
        qv::SetPdfFileHook(nullptr);
        qv::PrintScreen::SetAssignmentDialogHook(nullptr);
        messages_.reset();
        app_.reset();
    }

    void opensEmpty()
    {
        // With nothing ticked there is nothing to print, so the button starts disabled. Preview is
        // the destination at the start, and the tests that pick no destination rely on it.
        QVERIFY(!screen_->PrintButton()->isEnabled());
        QVERIFY(screen_->DestinationButton(qv::PrintScreen::kPreview)->isChecked());
        QVERIFY(QueueFiles().isEmpty());
        // The tables the fills read each got a row.
        for (const char *t : {"Loan", "Borrower", "Project"})
            QCOMPARE(
                qvtest::Scalar(qv::kWorkingDb, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t))
                    .toInt(),
                1);
        QCOMPARE(screen_->Box(0)->text(),
                 QStringLiteral("Part A - Borrower Information (6 Pages)"));
        QCOMPARE(screen_->Coi(2)->text(), QStringLiteral("For Assignment Guarantee Agreement"));
        // The ampersand marks the D as the keyboard shortcut. text() returns it with the label,
        // though the user sees "PDF File".
        QCOMPARE(screen_->DestinationButton(qv::PrintScreen::kPdf)->text(),
                 QStringLiteral("P&DF File"));
    }

    void tickOrders_data()
    {
        // A box that appears twice is ticked by the first click and unticked by the second.
        QTest::addColumn<QList<int>>("clicks"); // box indexes clicked in order
        QTest::addColumn<bool>("attachments");
        QTest::addColumn<QStringList>("queue");
        QTest::newRow("A then B") << QList<int>{0, 1} << true << PartA() + PartB(true);
        QTest::newRow("B then A") << QList<int>{1, 0} << true << PartB(true) + PartA();
        QTest::newRow("B without attachment rows") << QList<int>{1} << false << PartB(false);
        // The second click on box 1 takes away all six of its pages, the attachment page included,
        // and leaves those of box 0 in order.
        QTest::newRow("A, B, untick B") << QList<int>{0, 1, 1} << true << PartA();
        QTest::newRow("A, B, untick A") << QList<int>{0, 1, 0} << true << PartB(true);
        QTest::newRow("summary") << QList<int>{10} << false
                                 << QStringList{"PS_1.rpt", "PS_2.rpt", "PS_Collateral.rpt",
                                                "PS_Equity.rpt", "PS_3.rpt"};
        // Box 18 is clicked before box 17 and its page comes first: the queue follows the clicks,
        // not the box numbers.
        QTest::newRow("closing and civil rights")
            << QList<int>{18, 17} << false << QStringList{"8264-38.rpt", "3517-19.rpt"};
    }
    void tickOrders()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, attachments);
        QFETCH(QStringList, queue);
        // The row has to exist before the clicks, because ticking box 1 looks for it to decide
        // whether attachmt.rpt is queued.
        if (attachments)
            Insert("X_attachments", {"descKey", "formID", "duplicateNum", "memo"},
                   {2, 1, 0, QStringLiteral("Long plan")});
        for (int i : clicks)
            QTest::mouseClick(screen_->Box(i), Qt::LeftButton);
        QCOMPARE(QueueFiles(), queue);
        QCOMPARE(screen_->PrintButton()->isEnabled(), !queue.isEmpty());
    }

    void sharedAttachmentPagePrintsOnce()
    {
        // Box 4 accepts a tick only when the loan is above 1000000 and the employee flag is set,
        // so this must come before the clicks.
        MarketNeeded(1500000, 1);
        Insert("X_attachments", {"descKey", "formID", "duplicateNum", "memo"},
               {2, 1, 0, QStringLiteral("Plan")});
        Insert("X_attachments", {"descKey", "formID", "duplicateNum", "memo"},
               {3, 2, 0, QStringLiteral("Competitors")});
        QTest::mouseClick(screen_->Box(1), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(4), Qt::LeftButton);
        // Both forms have attachment rows, but the page stays where box 1 put it and box 4 adds
        // just its own four.
        const QStringList expected = PartB(true) + QStringList{"6150-2_1.rpt", "6150-2_2.rpt",
                                                               "6150-2_3.rpt", "6150-2_4.rpt"};
        QCOMPARE(QueueFiles(), expected);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QCOMPARE(previewed_.count(
                     QStringLiteral("Attachments for - Application For Loan And Guarantee")),
                 1);
        // Six pages from box 1 and four from box 4 make ten. An attachment page queued twice would
        // make eleven.
        QCOMPARE(previewed_.size(), 10);
        QVERIFY2(screen_->LastRun().failures.isEmpty(),
                 qPrintable(screen_->LastRun().failures.join('\n')));
    }

    void formNotNeeded_data()
    {
        QTest::addColumn<double>("amount");
        // This is a flag and not a head count: 1 stands for 50 or more employees, 0 for fewer.
        QTest::addColumn<int>("employees");
        QTest::addColumn<bool>("needed");
        // The limit itself is not enough, the amount must be above it. Here the flag is 1, so the
        // amount alone causes the refusal; in the next row it is the flag alone. 1000000.01 is
        // already enough.
        QTest::newRow("exactly 1000000") << 1000000.0 << 1 << false;
        QTest::newRow("above, less than 50") << 1000001.0 << 0 << false;
        QTest::newRow("above, 50 or more") << 1000000.01 << 1 << true;
    }
    void formNotNeeded()
    {
        QFETCH(double, amount);
        QFETCH(int, employees);
        QFETCH(bool, needed);
        MarketNeeded(amount, employees);
        QTest::mouseClick(screen_->Box(5), Qt::LeftButton); // the notice: button enabled before
        QTest::mouseClick(screen_->Box(4), Qt::LeftButton);
        if (needed) {
            QVERIFY(screen_->Box(4)->isChecked());
            QVERIFY(messages_->Seen().isEmpty());
            // One page for the notice and four for the market form, which has no attachment page
            // here because no attachment rows were inserted.
            QCOMPARE(QueueFiles().size(), 5);
            return;
        }
        // The rest is for the refused rows: the click ticks the box and the screen takes the tick
        // back after its message. The notice queued earlier must not be lost with it.
        QVERIFY(!screen_->Box(4)->isChecked());
        QCOMPARE(messages_->Titles(), QStringList{"Form Not Needed"});
        QCOMPARE(messages_->Texts().first(),
                 QStringLiteral("You only need this form when the loan is for more than $1 million "
                                "dollars and 50 or "
                                "more employees.\n\nTo enter this information choose 'General "
                                "Project Info' button on "
                                "the menu screen."));
        QCOMPARE(messages_->Seen().first().icon, qv::MsgIcon::Information);
        QCOMPARE(QueueFiles(), QStringList{"715-3.rpt"});
        QVERIFY(screen_->PrintButton()->isEnabled());
        // Unticking the notice leaves nothing queued and the button off, as before any click.
        QTest::mouseClick(screen_->Box(5), Qt::LeftButton);
        QVERIFY(QueueFiles().isEmpty());
        QVERIFY(!screen_->PrintButton()->isEnabled());
    }

    void certificateOnly()
    {
        QTest::mouseClick(screen_->Coi(1), Qt::LeftButton);
        QVERIFY(screen_->PrintButton()->isEnabled());
        QVERIFY(QueueFiles().isEmpty()); // queued when printing starts
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QCOMPARE(previewed_, QStringList{"Certificate of Incumbency"});
        // Each certificate box fills its own borrower column. Box 1 fills LA_BorrowerName and must
        // leave LNG_BorrowerName null, so a mix-up of the boxes shows here.
        QVERIFY(Trans("TRANS_COI", "LNG_BorrowerName").isNull());
        QVERIFY(!Trans("TRANS_COI", "LA_BorrowerName").isNull());
        // A preview keeps the tick; the real print clears all three.
        QVERIFY(screen_->Coi(1)->isChecked());
        QVERIFY(screen_->PrintButton()->isEnabled());
        qv::SetPdfFileHook([this](QWidget *, const QString &) { return app_->File("coi.pdf"); });
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        // The question whether to open the file comes up inside the next click on the print
        // button, so the answer has to be waiting beforehand.
        messages_->Answer(qv::MsgAnswer::No); // not opened now
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        // All three certificate boxes are checked, and the button must go off with them, since no
        // form box is ticked to keep it on.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!screen_->Coi(i)->isChecked());
        QVERIFY(!screen_->PrintButton()->isEnabled());
        QVERIFY(QueueFiles().isEmpty());
    }

    // An overflowing list adds its page right after the last page of its form, before the forms
    // queued after it.
    void overflowPageFollowsItsForm()
    {
        // Nine debts do not fit on the form, so the fill queues the schedule page during the run.
        // Keys run from 1 to 9.
        for (int i = 0; i < 9; ++i)
            Insert("Loan_Debt", {"LOAN_DEBT_KEY", "CREDITOR"},
                   {i + 1, QStringLiteral("Creditor %1").arg(i + 1)});
        QTest::mouseClick(screen_->Box(0), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(5), Qt::LeftButton);
        QTest::mouseClick(screen_->Coi(0), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QStringList expected;
        for (int i = 1; i <= 6; ++i)
            expected.append(
                QStringLiteral("6150-1  Page %1  -  Application For Loan And Guarantee").arg(i));
        // After the six form pages come the list page, the notice and the certificate, nine in
        // all. The certificate is last although its box is no form box, as its page is queued when
        // printing starts, behind those already there.
        expected << "Attachment - Schedule Of Installment Debts"
                 << "Notice to Contractors and Applicants"
                 << "Certificate of Incumbency";
        QCOMPARE(previewed_, expected);
        // The preview lists the forms, the list page under the form it continues.
        QCOMPARE(previewOutline_.size(), 3);
        QCOMPARE(previewOutline_[0].title,
                 QStringLiteral("6150-1 Application For Loan And Guarantee"));
        // Six form pages and the list page that continues them.
        QCOMPARE(previewOutline_[0].children.size(), 7);
        QCOMPARE(previewOutline_[0].children.last().title,
                 QStringLiteral("Attachment - Schedule Of Installment Debts"));
        QCOMPARE(previewOutline_[1].title,
                 QStringLiteral("715-3 Notice to Contractors and Applicants"));
        // Sheets are counted from 0. The seven pages of the first form take sheets 0 to 6, so the
        // notice starts at 7.
        QCOMPARE(previewOutline_[1].sheet, 7);
        // A preview is a look: the boxes keep their ticks and their pages are queued again.
        QVERIFY(screen_->Box(0)->isChecked());
        QVERIFY(screen_->Box(5)->isChecked());
        QVERIFY(screen_->Coi(0)->isChecked());
        QVERIFY(screen_->PrintButton()->isEnabled());
        // Just the pages of the form boxes come back. The list page is left out, as a fill queues
        // it during a run, and so is the certificate, which is queued when printing starts.
        QCOMPARE(QueueFiles(), PartA() + QStringList{"715-3.rpt"});
    }

    // "Select All" ticks every form box as the user's clicks would (the market form only when the
    // project needs it, without its notice); "Clear All" unticks them and empties the queue.
    void selectAllAndClearAll()
    {
        // Box 2 is ticked before "Select All" to show that a box already ticked is neither toggled
        // off nor queued a second time; the count of 715-6a.rpt below checks this.
        QTest::mouseClick(screen_->Box(2), Qt::LeftButton);
        QTest::mouseClick(screen_->SelectAllButton(), Qt::LeftButton);
        for (const qv::PrintBox &b : qv::PrintBoxes()) {
            // PrintBoxes() numbers form and certificate boxes in one list. From kCoiBase on they
            // are certificates, and subtracting it gives the number Coi() expects, so kCoiBase
            // itself is Coi(0).
            QCheckBox *box = b.index >= qv::kCoiBase ? screen_->Coi(b.index - qv::kCoiBase)
                                                     : screen_->Box(b.index);
            // Box 4 is the one exception, since the project does not yet meet the conditions for
            // the market form.
            QCOMPARE(box->isChecked(), b.index != 4);
        }
        QVERIFY(messages_->Texts().isEmpty());
        // Box 15 brings up the assignment window when ticked by hand, and "Select All" must bring
        // it up too, once.
        QCOMPARE(assignmentShown_, 1);
        QVERIFY(QueueFiles().contains("715-6a.rpt"));
        QVERIFY(QueueFiles().contains("8264-38.rpt"));
        QCOMPARE(QueueFiles().count("715-6a.rpt"), 1);
        QVERIFY(screen_->PrintButton()->isEnabled());
        QTest::mouseClick(screen_->ClearAllButton(), Qt::LeftButton);
        for (const qv::PrintBox &b : qv::PrintBoxes())
            QVERIFY(!(b.index >= qv::kCoiBase ? screen_->Coi(b.index - qv::kCoiBase)
                                              : screen_->Box(b.index))
                         ->isChecked());
        QVERIFY(QueueFiles().isEmpty());
        QVERIFY(!screen_->PrintButton()->isEnabled());
        // With the project changed, the same button now ticks box 4 as well. The condition is
        // looked up at each click, not once when the screen is built.
        MarketNeeded(1500000, 1); // 50 or more employees
        QTest::mouseClick(screen_->SelectAllButton(), Qt::LeftButton);
        QVERIFY(screen_->Box(4)->isChecked());
        QVERIFY(QueueFiles().contains("6150-2_1.rpt"));
    }

    // The PDF/A box is remembered; a PDF/A run writes the PDF/A identification.
    void pdfaRemembered()
    {
        QVERIFY(!screen_->PdfABox()->isChecked());
        QTest::mouseClick(screen_->PdfABox(), Qt::LeftButton);
        // A second screen shares no widgets with the first, so its box can be ticked only if the
        // choice was saved when it was clicked.
        screen_ = std::make_unique<qv::PrintScreen>();
        QVERIFY(screen_->PdfABox()->isChecked());
        const QString pdf = app_->File("archive.pdf");
        qv::SetPdfFileHook([&](QWidget *, const QString &) { return pdf; });
        messages_->Answer(qv::MsgAnswer::No);
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QProcess p;
        // pdfinfo is an outside tool and has to be on the PATH, or waitForFinished fails. With
        // -meta it prints the XMP metadata, where "pdfaid" is the prefix of the PDF/A
        // identification.
        p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        QVERIFY(p.waitForFinished());
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("pdfaid")));
        // Unticking must save the choice at once as well; the setting is read back directly,
        // without building a third screen.
        QTest::mouseClick(screen_->PdfABox(), Qt::LeftButton);
        QVERIFY(!qv::ReadSettingBool(qv::setting::kPrintPdfA));
    }

    void redMarksForLendersOnly_data()
    {
        QTest::addColumn<int>("userType");
        QTest::newRow("Lender") << int(qv::kLender);
        QTest::newRow("AGCY Employee") << int(qv::kAgcyEmployee);
        QTest::newRow("Developer") << int(qv::kDeveloper);
    }
    void redMarksForLendersOnly()
    {
        QFETCH(int, userType);
        qv::App().userType = userType;
        screen_->show();
        // isVisible() is true for a child widget only when its window is shown too, so without
        // this the count would be 0 for each user type.
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
        int shown = 0;
        // All sixteen marks exist for each user type and only their visibility differs. Adding the
        // bool counts the visible ones: 13 for a lender, 0 for the others.
        for (int i = 0; i < 16; ++i) {
            QVERIFY(screen_->RedMark(i));
            shown += screen_->RedMark(i)->isVisible();
        }
        QCOMPARE(shown, userType == qv::kLender ? 13 : 0);
        // QV_SCREENSHOT_DIR=folder keeps a picture of the screen (for the documentation).
        if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
            !dir.isEmpty() && userType == qv::kLender) {
            screen_->resize(900, 560);
            screen_->grab().save(dir + QStringLiteral("/print-screen.png"));
        }
        // The text can be read from a hidden label too, so this check holds for all three user
        // types.
        QCOMPARE(screen_->RedMark(12)->text(),
                 QStringLiteral(
                     "- Forms for AGCY Internal Use, do not send when submitting application"));
    }

    void assignmentWindowComesFirst()
    {
        QTest::mouseClick(screen_->Box(15), Qt::LeftButton);
        // The hook counts the windows asked for: one for the tick, and still one after the untick
        // below.
        QCOMPARE(assignmentShown_, 1);
        QCOMPARE(QueueFiles(), (QStringList{"6150-6_1.rpt", "6150-6_2.rpt", "6150-6_3.rpt"}));
        QTest::mouseClick(screen_->Box(15), Qt::LeftButton); // untick: no window
        QCOMPARE(assignmentShown_, 1);
        QVERIFY(QueueFiles().isEmpty());
    }

    // A page that cannot be laid out is reported by its file name; the run goes on.
    void brokenPageIsReportedAndSkipped()
    {
        QFile f(app_->File("reports/715-6a.rpt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("title Broken\nbox | Name | {Borrower.NO_SUCH_COLUMN}\n");
        f.close();
        QTest::mouseClick(screen_->Box(2), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        // The second page of the same form is still previewed, so one broken page does not take
        // the rest of its form with it.
        QCOMPARE(previewed_, QStringList{"715-6  Page 2  -  Compliance Statement"});
        QCOMPARE(screen_->LastRun().failures.size(), 1);
        QVERIFY(
            screen_->LastRun().failures.first().startsWith(QStringLiteral("715-6a.rpt: line 2:")));
        QCOMPARE(messages_->Titles(), QStringList{"Print Forms"});
        QVERIFY(messages_->Texts().first().contains(QStringLiteral("715-6a.rpt")));
    }

    // "PDF File" asks once per run and writes every page of the run into that one file.
    void pdfDestination()
    {
        // Counts how often the file name is asked for. Two forms are printed, so asking per form
        // would give 2.
        int asked = 0;
        const QString pdf = app_->File("run.pdf");
        qv::SetPdfFileHook([&](QWidget *, const QString &) {
            ++asked;
            return pdf;
        });
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(16), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(previewed_.isEmpty());
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(p.waitForFinished());
        // Box 16 has two pages and box 17 has one. The line break in the pattern keeps a count
        // such as 30 from passing as 3.
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput())
                    .contains(QRegularExpression("Pages:\\s+3\\n")));
    }

    // "PDF File" onto a pipe or a device: refused with the reason, nothing written there, and
    // every box keeps its tick for the next try.
    void pdfDestinationThatIsNoFile()
    {
        const QString pipe = app_->File("run.pdf");
        // Opening a pipe for writing normally blocks until somebody reads from it. The refusal
        // therefore has to come before the file is opened, or the test would hang instead of
        // failing.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        qv::SetPdfFileHook([&](QWidget *, const QString &) { return pipe; });
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QCOMPARE(messages_->Titles(), QStringList{"Print Forms"});
        QVERIFY2(messages_->Texts().first().contains(QStringLiteral("it is a pipe, not a file")),
                 qPrintable(messages_->Texts().first()));
        // The path must still exist and still be no regular file, so the pipe was neither deleted
        // nor replaced by a PDF.
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
        QVERIFY(screen_->Box(17)->isChecked());
    }

    // "Open the file now?" answered Yes on a computer without a PDF viewer: it says so and names
    // the file, instead of doing nothing.
    void pdfWithoutAViewerNamesTheFile()
    {
        const QString pdf = app_->File("run.pdf");
        qv::SetPdfFileHook([&](QWidget *, const QString &) { return pdf; });
        const QByteArray path = qgetenv("PATH");
        // The search path is cut down to the test's own folder, which holds no program that could
        // open a file.
        qputenv("PATH", QFile::encodeName(app_->Path())); // no opener to be found
        messages_->Answer(qv::MsgAnswer::Yes);
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        // The PATH goes back before the first check, because a failed check returns from the test
        // at once and the later tests would run with the wrong one.
        qputenv("PATH", path);
        // Two messages are expected: the question, answered Yes, and then the notice that no
        // viewer was found.
        QVERIFY2(messages_->Texts().size() == 2, qPrintable(messages_->Texts().join("\n---\n")));
        QVERIFY(messages_->Texts().first().endsWith(QStringLiteral("Open the file now?")));
        QVERIFY2(messages_->Texts().last().startsWith(
                     QStringLiteral("No program to show PDF files was found")) &&
                     messages_->Texts().last().contains(QDir::toNativeSeparators(pdf)),
                 qPrintable(messages_->Texts().last()));
        QVERIFY(QFileInfo(pdf).isFile());
    }

    void pdfCancelledPrintsNothing()
    {
        // An empty name is how the file dialog reports a cancel. The box keeps its tick and its
        // page stays queued, so the user can simply try again.
        qv::SetPdfFileHook([](QWidget *, const QString &) { return QString(); });
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QVERIFY(screen_->Box(17)->isChecked());
        QCOMPARE(QueueFiles(), QStringList{"3517-19.rpt"});
    }

    // A run of four forms is one preview: the hook is called once with every page in order, and
    // the real preview window pages through all their sheets.
    void previewShowsTheRunAsOneDocument()
    {
        for (int box : {0, 2, 16, 17})
            QTest::mouseClick(screen_->Box(box), Qt::LeftButton);
        const int queued = int(QueueFiles().size());
        // Boxes 0, 2, 16 and 17 queue 6, 2, 2 and 1 pages, 11 in all. The same number is later
        // expected as the sheet count of the real preview.
        QCOMPARE(queued, 6 + 2 + 2 + 1);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QCOMPARE(previewRuns_, 1);
        QCOMPARE(previewed_.size(), queued);

        // The same run through the real preview window, which reports how many sheets it shows
        // and lists the four forms beside them. The boxes kept their ticks.
        qv::SetPreviewHook(nullptr);
        for (int box : {0, 2, 16, 17})
            QVERIFY(screen_->Box(box)->isChecked());
        // The value -1 means not found, so a missing preview widget or outline fails the
        // comparison instead of passing as 0.
        int pagesShown = -1, previewWindows = 0, forms = -1;
        // A std::function rather than auto, because the lambda has to name itself to run again. It
        // is captured by reference and must stay in scope until the last timer has fired.
        std::function<void()> look = [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QPrintPreviewDialog *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                ++previewWindows;
                if (auto *widget = dialog->findChild<QPrintPreviewWidget *>())
                    pagesShown = widget->pageCount();
                if (auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeOutline")))
                    forms = tree->topLevelItemCount();
                // The click on the print button does not return until the preview is closed, so
                // this has to close it. The return that follows leaves out the next timer, which
                // ends the polling.
                dialog->reject();
                return;
            }
            // The window is not up yet, so look again in 20 ms.
            QTimer::singleShot(20, look);
        };
        // Started before the click, because nothing after the click runs while the preview is
        // open; the timer fires from the preview's own event loop.
        QTimer::singleShot(20, look);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        QCOMPARE(previewWindows, 1);
        QCOMPARE(pagesShown, queued);
        QCOMPARE(forms, 4);
        QVERIFY(messages_->Texts().isEmpty());
    }

    // A form whose page failed keeps its tick and its pages stay queued; a form that printed does
    // not (printed to a file: a preview keeps every tick).
    void failedFormKeepsItsTick()
    {
        QFile f(app_->File("reports/715-6a.rpt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("title Broken\nbox | Name | {Borrower.NO_SUCH_COLUMN}\n");
        f.close();
        qv::SetPdfFileHook([this](QWidget *, const QString &) { return app_->File("failed.pdf"); });
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(2), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        // Only the first page of this form is broken, yet the form counts as a whole: the tick
        // stays and both pages are queued again, including 715-6b.rpt, which has no fault. Box 17
        // printed, so its tick and its page are gone.
        QVERIFY(screen_->Box(2)->isChecked());
        QVERIFY(!screen_->Box(17)->isChecked());
        QCOMPARE(QueueFiles(), (QStringList{"715-6a.rpt", "715-6b.rpt"}));
        QVERIFY(screen_->PrintButton()->isEnabled());
    }

    // The PDF dialog suggests the project's name; after the run the file is offered to open.
    void pdfSuggestsTheProjectAndOffersToOpen()
    {
        // The suggested name is taken from this path: "Smith Bakery.qv2" becomes "Smith
        // Bakery.pdf" in the same folder.
        qv::App().currentProjectPath = app_->File("Smith Bakery.qv2");
        QString suggested;
        const QString pdf = app_->File("out.pdf");
        qv::SetPdfFileHook([&](QWidget *, const QString &s) {
            suggested = s;
            return pdf;
        });
        UrlCatcher opened;
        // File URLs go to the catcher instead of the desktop. It is a local object, so the handler
        // is removed again further down, before the object goes out of scope.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
        // A desktop that names a program for PDF files.
        const QString bin = app_->File("bin");
        QVERIFY(QDir().mkpath(bin));
        // Two small scripts stand in for the desktop tools and print the name of a viewer whatever
        // they are asked. They name /bin/sh in full and echo is built into the shell, so they work
        // with the PATH reduced to this folder.
        for (const char *tool : {"xdg-open", "xdg-mime"}) {
            QFile script(bin + QLatin1Char('/') + QLatin1String(tool));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho viewer.desktop\n");
            script.close();
            // A newly written file is not executable. The shell must also be able to read the
            // script, so both rights are set.
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));
        messages_->Answer(qv::MsgAnswer::Yes);
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPdf), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        // The PATH, the URL handler and the project path are all put back before the checks, since
        // a failed check leaves the test at once.
        qputenv("PATH", path);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qv::App().currentProjectPath.clear();
        // The dialog starts in the project file's folder.
        QCOMPARE(suggested, QFileInfo(app_->File("Smith Bakery.pdf")).absoluteFilePath());
        QCOMPARE(messages_->Seen().size(), 1);
        QCOMPARE(messages_->Seen().first().buttons, qv::MsgButtons::YesNo);
        QVERIFY(messages_->Texts().first().contains(QDir::toNativeSeparators(pdf)));
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        // "New" is the project path of a project without a file. It gives no name to use, so the
        // suggestion falls back to forms.pdf in the folder passed in.
        QCOMPARE(qv::SuggestedPdfFile("/home/u/Documents", "New"),
                 QStringLiteral("/home/u/Documents/forms.pdf"));
    }

    // "Printer": the run goes to the printer chosen; with no printer, one message and nothing is
    // lost (ticks and queue stay); a cancelled choice prints nothing.
    void printerChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("chosen") << int(qv::PrinterChoice::Chosen);
        QTest::newRow("no printer") << int(qv::PrinterChoice::NoPrinter);
        QTest::newRow("cancelled") << int(qv::PrinterChoice::Cancelled);
    }
    void printerChoice()
    {
        QFETCH(int, choice);
        const QString out = app_->File("printer.pdf");
        int asked = 0;
        // The printer is pointed at a file in all three rows, even when the answer is no printer
        // or cancelled. The file can then appear only if the run really printed, which the check
        // on it relies on.
        qv::SetPrinterChooserHook([&](QPrinter *printer, QWidget *) {
            ++asked;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(out);
            return qv::PrinterChoice(choice);
        });
        QTest::mouseClick(screen_->DestinationButton(qv::PrintScreen::kPrinter), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(16), Qt::LeftButton);
        QTest::mouseClick(screen_->Box(17), Qt::LeftButton);
        QTest::mouseClick(screen_->PrintButton(), Qt::LeftButton);
        // cleanup() does not clear this hook, and it refers to local variables, so it has to go
        // here, before a failed check can leave the test.
        qv::SetPrinterChooserHook(nullptr);
        QCOMPARE(asked, 1);
        const bool printed = choice == int(qv::PrinterChoice::Chosen);
        QCOMPARE(QFileInfo::exists(out), printed);
        // The tick and the queue go together: both are cleared after a real print, and both are
        // kept after a cancel or when there is no printer.
        QCOMPARE(screen_->Box(17)->isChecked(), !printed);
        QCOMPARE(QueueFiles().isEmpty(), printed);
        // Only the missing printer brings up a message. A cancel was the user's own choice and
        // stays silent.
        QCOMPARE(messages_->Texts(), choice == int(qv::PrinterChoice::NoPrinter)
                                         ? QStringList{QString::fromLatin1(qv::kNoPrinterText)}
                                         : QStringList{});
    }

private:
    // The update has no WHERE and changes each Project row, so a row must already exist; the
    // screen built in init sees to that. A failed check here returns from this helper alone: the
    // test is marked as failed, but the caller goes on.
    void MarketNeeded(double amount, int employees)
    {
        QVERIFY(qv::RunSql(qv::WorkingDb(),
                           "UPDATE Project SET PROJ_LOAN_AMT = ?, Num_Employees = ?",
                           {amount, employees})
                    .isEmpty());
    }

    std::unique_ptr<qvtest::TempAppPath> app_;
    std::unique_ptr<qvtest::ScriptedMessages> messages_;
    // Declared after the folder and the messages, so it is destroyed before them even if cleanup()
    // did not run.
    std::unique_ptr<qv::PrintScreen> screen_;
    // The descriptions of the previewed pages in print order, added up over all previews of one
    // test and emptied in init.
    QStringList previewed_;
    QList<qv::OutlineEntry> previewOutline_;
    int assignmentShown_ = 0;
    int previewRuns_ = 0;
};

// The tests create real widgets, so this needs a full QApplication, unlike the queue tests.
QTEST_MAIN(TestPrintScreen)
#include "tst_printscreen.moc"
