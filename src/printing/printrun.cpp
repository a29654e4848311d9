/*
 * Turns boxes of the print screen into queued report files and then works the queue off. A fixed
 * table gives each box its pages and form number, and the queueing functions walk it. The run
 * takes one queued page at a time, runs the fills its file name calls for, moves list pages those
 * fills queued behind the page's form, and lays the page out. Laid-out pages are held until the
 * sheet numbering changes or the queue ends, then numbered together and handed to the print hook.
 * Errors travel as texts, an empty one meaning success.
 */
#include "printing/printrun.h"
#include "db/programfolders.h"

#include "project/sectionmarks.h"
#include "project/attachment.h"
#include "printing/sheetnumbers.h"
#include "printing/schedulefill.h"
#include "printing/textfit.h"
#include "printing/transfer.h"
#include "db/catalog.h"
#include "db/moddb.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

// Both ends count: 2 to 6 gives five pages, the first of them "332020_2.rpt" for the template
// "332020_%1.rpt". With from above to the list is empty.
QList<BoxPage> Numbered(const QString &fileTemplate, const QString &descTemplate, int from, int to)
{
    QList<BoxPage> out;
    for (int i = from; i <= to; ++i)
        out.append({fileTemplate.arg(i), descTemplate.arg(i)});
    return out;
}

// The order here is not index order: 16 stands before 11, and 7, 8, 9 and 13 are not used. Find a
// box by its index field, not by its position. Pages are queued in the order listed, and a new
// page that needs transfer data also needs a branch in FillForPage under exactly the same file
// name.
QList<PrintBox> MakeBoxes()
{
    const QString app = QStringLiteral("6150-1  Page %1  -  Application For Loan And Guarantee");
    QList<PrintBox> b;
    b.append({0, QStringLiteral("Part A - Borrower Information (6 Pages)"), kFormApplication,
              Numbered(QStringLiteral("6150-1_%1.rpt"), app, 1, 6), QStringLiteral("partA")});
    // Listed page by page because the attachment page goes between pages 7 and 8, and because the
    // file names lose their underscore from page 10 on ("6150-1_9.rpt", then "6150-110.rpt"),
    // which one Numbered template cannot produce.
    b.append({1,
              QStringLiteral("Part B - Lender Information (5 Pages)"),
              kFormApplication,
              {{QStringLiteral("6150-1_7.rpt"), app.arg(7)},
               {QStringLiteral("attachmt.rpt"),
                QStringLiteral("Attachments for - Application For Loan And Guarantee"), true},
               {QStringLiteral("6150-1_8.rpt"), app.arg(8)},
               {QStringLiteral("6150-1_9.rpt"), app.arg(9)},
               {QStringLiteral("6150-110.rpt"), app.arg(10)},
               {QStringLiteral("6150-111.rpt"), app.arg(11)}},
              QStringLiteral("partB")});
    b.append(
        {2,
         QStringLiteral("Compliance Statement (2 Pages)"),
         kFormCompliance,
         {{QStringLiteral("715-6a.rpt"), QStringLiteral("715-6  Page 1  -  Compliance Statement")},
          {QStringLiteral("715-6b.rpt"), QStringLiteral("715-6  Page 2  -  Compliance Statement")}},
         QStringLiteral("compliance")});
    {
        // The first file does not follow the pattern of pages 2 to 6, so it is written out and the
        // rest appended. It must stay first, as BoxOfFirstPage finds the box by it.
        QList<BoxPage> env{{QStringLiteral("3320-20a.rpt"),
                            QStringLiteral("3320-20  -  Request For Environmental Information")}};
        env += Numbered(
            QStringLiteral("332020_%1.rpt"),
            QStringLiteral("3320-20  -  Request For Environmental Information (Page %1)"), 2, 6);
        b.append({3, QStringLiteral("Request for Environmental Information"), kFormEnvironmental,
                  env, QStringLiteral("environmental")});
    }
    const QString nr = QStringLiteral("6150-2  Page %1  -  Non-Relocation And Market Capacity");
    // Shares attachmt.rpt with Part B. The queue refuses a file name it already holds, so with
    // both boxes queued the page is there once, under the form number of the box that came first.
    b.append({4,
              QStringLiteral("Non-Relocation and Market Capacity (4 Pages)"),
              kFormNonRelocation,
              {{QStringLiteral("6150-2_1.rpt"), nr.arg(1)},
               {QStringLiteral("6150-2_2.rpt"), nr.arg(2)},
               {QStringLiteral("attachmt.rpt"),
                QStringLiteral("Attachments for - Non-Relocation And Market Capacity"), true},
               {QStringLiteral("6150-2_3.rpt"), nr.arg(3)},
               {QStringLiteral("6150-2_4.rpt"), nr.arg(4)}},
              QStringLiteral("nonrelocation")});
    b.append(
        {5,
         QStringLiteral("Notice to Contractors and Applicants (1 Page)"),
         kFormNotice,
         {{QStringLiteral("715-3.rpt"), QStringLiteral("Notice to Contractors and Applicants")}},
         QStringLiteral("notice")});
    // The lender's payment schedules go with the application package (a box without a form of its
    // own).
    b.append({6,
              QStringLiteral("Amortization Schedule"),
              kFormSchedule,
              {{QStringLiteral("schedule.rpt"), QStringLiteral("Amortization Schedule")}},
              QStringLiteral("schedule"),
              false});
    b.append({10,
              QStringLiteral("Part C - AGCY Project Summary"),
              kFormProjectSummary,
              {{QStringLiteral("PS_1.rpt"), QStringLiteral("Project Summary, Page 1")},
               {QStringLiteral("PS_2.rpt"), QStringLiteral("Project Summary, Page 2")},
               {QStringLiteral("PS_Collateral.rpt"), QStringLiteral("Project Summary, Page 3")},
               {QStringLiteral("PS_Equity.rpt"), QStringLiteral("Project Summary, Page 4")},
               {QStringLiteral("PS_3.rpt"), QStringLiteral("Project Summary, Page 5")}},
              QStringLiteral("summary")});
    b.append({16, QStringLiteral("Obligation of Funds"), kFormObligation,
              Numbered(QStringLiteral("3320-3_%1.rpt"),
                       QStringLiteral("Request for Obligation of Funds, Page %1"), 1, 2),
              QStringLiteral("obligation")});
    b.append({11, QStringLiteral("Conditional Commitment"), kFormConditionalCommitment,
              Numbered(QStringLiteral("6150-3_%1.rpt"),
                       QStringLiteral("Conditional Commitment, Page %1"), 1, 3),
              QStringLiteral("commitment")});
    b.append({12, QStringLiteral("Loan Note Guarantee"), kFormLoanNoteGuarantee,
              Numbered(QStringLiteral("6150-5_%1.rpt"),
                       QStringLiteral("Loan Note Guarantee, Page %1"), 1, 3),
              QStringLiteral("guarantee")});
    b.append({14, QStringLiteral("Lender's Agreement"), kFormLendersAgreement,
              Numbered(QStringLiteral("6150-4_%1.rpt"),
                       QStringLiteral("Lender's Agreement, Page %1"), 1, 7),
              QStringLiteral("lendersagreement")});
    b.append({15, QStringLiteral("Assignment Agreement"), kFormAssignment,
              Numbered(QStringLiteral("6150-6_%1.rpt"),
                       QStringLiteral("Assignment Guarantee Agreement, Page %1"), 1, 3),
              QStringLiteral("assignment")});
    b.append({17,
              QStringLiteral("Guaranteed Loan Closing Report"),
              kFormClosingReport,
              {{QStringLiteral("3517-19.rpt"), QStringLiteral("Guaranteed Loan Closing Report")}},
              QStringLiteral("closing")});
    b.append({18,
              QStringLiteral("Civil Rights Impact Analysis"),
              kFormCivilRights,
              {{QStringLiteral("8264-38.rpt"),
                QStringLiteral("Civil Rights Impact Analysis Certification")}},
              QStringLiteral("civilrights")});
    // The three certificate boxes have no pages, so QueueBoxPages does nothing for them and
    // BoxOfFirstPage has to name them itself. They share one form number; index and batch name
    // tell them apart.
    b.append({kCoiBase + 0,
              QStringLiteral("For Loan Note Guarantee"),
              kFormCertificate,
              {},
              QStringLiteral("coi-guarantee")});
    b.append({kCoiBase + 1,
              QStringLiteral("For Lender's Agreement"),
              kFormCertificate,
              {},
              QStringLiteral("coi-lenders")});
    b.append({kCoiBase + 2,
              QStringLiteral("For Assignment Guarantee Agreement"),
              kFormCertificate,
              {},
              QStringLiteral("coi-assignment")});
    return b;
}

} // namespace

// Built on the first call and kept unchanged until the program ends, which is why the pointers
// PrintBoxOf returns stay valid.
const QList<PrintBox> &PrintBoxes()
{
    static const QList<PrintBox> boxes = MakeBoxes();
    return boxes;
}

// Null for an index no box has, such as 13, so callers must test the result.
const PrintBox *PrintBoxOf(int index)
{
    for (const PrintBox &b : PrintBoxes())
        if (b.index == index)
            return &b;
    return nullptr;
}

// An unknown index counts as success with nothing queued. The first error ends the loop, and pages
// queued before it stay in the queue.
QString QueueBoxPages(int index)
{
    const PrintBox *box = PrintBoxOf(index);
    if (!box)
        return {};
    for (const BoxPage &p : box->pages) {
        // Attachment rows are checked at the moment of queueing; rows added later do not bring the
        // page in until the box is queued again.
        if (p.attachment && !FormHasAttachments(box->formID))
            continue;
        if (QString e = QueueReport(p.file, p.description, box->formID); !e.isEmpty())
            return e;
    }
    return {};
}

// Tries the attachment page without asking FormHasAttachments: the rows may have been deleted
// since the page was queued, and it must still leave the queue.
QString UnqueueBoxPages(int index)
{
    const PrintBox *box = PrintBoxOf(index);
    if (!box)
        return {};
    for (const BoxPage &p : box->pages)
        if (QString e = UnqueueReport(p.file, box->formID); !e.isEmpty())
            return e;
    return {};
}

// Stops at the first table that fails, so after an error the tables before it may already have
// their row.
QString EnsureProjectRows()
{
    for (const char *table : {"Loan", "Borrower", "Project"})
        if (QString e = EnsureOneRow(WorkingDb(), QLatin1String(table)); !e.isEmpty())
            return e;
    return {};
}

// File names are compared exactly, case included. A page without a branch needs no fill and
// succeeds. Pages repeat a fill instead of relying on one another: FillTransLoanTerm runs for
// 6150-1_8.rpt and again for PS_1.rpt, because either can be queued without the other.
QString FillForPage(const QString &file)
{
    QList<std::function<QString()>> fills;
    if (file == QLatin1String("3320-20a.rpt"))
        fills = {FillTransEnvInfo};
    else if (file == QLatin1String("6150-1_1.rpt"))
        fills = {FillTransLoanDebt, [] { return FillTransServiceFee(QStringLiteral("B")); }};
    else if (file == QLatin1String("6150-1_2.rpt"))
        fills = {[] { return FillTransProjMgmt(QStringLiteral("Key")); }};
    else if (file == QLatin1String("6150-1_7.rpt"))
        fills = {FillTransProjRelation, [] { return FillTransServiceFee(QStringLiteral("L")); },
                 FillTransLenderPrevLoans, [] { return FillTransProjMgmt(QStringLiteral("Life")); },
                 FillTransCollateral};
    else if (file == QLatin1String("6150-1_8.rpt"))
        fills = {FillTransLoanUse, FillTransLoanTerm};
    else if (file == QLatin1String("6150-2_1.rpt"))
        fills = {[] { return FillTransProduct(QStringLiteral("P")); }};
    else if (file == QLatin1String("6150-2_2.rpt"))
        fills = {[] { return FillTransProduct(QStringLiteral("O")); }, FillTransProductArea,
                 FillTransProductComp};
    else if (file == QLatin1String("6150-5_1.rpt"))
        fills = {FillTransAgcyNotes};
    else if (file == QLatin1String("PS_1.rpt"))
        fills = {FillTransLoanTerm};
    else if (file == QLatin1String("PS_2.rpt"))
        fills = {FillTransLoanUse, FillTransCollateral};
    else if (file == QLatin1String("schedule.rpt"))
        fills = {FillTransSchedules};
    // The first failing fill skips the rest, so a page that reports an error may have had some of
    // its fills done.
    for (const auto &fill : fills)
        if (QString e = fill(); !e.isEmpty())
            return e;
    return {};
}

// "6150-1_1.rpt" gives 0, but "6150-1_2.rpt" gives -1, as does attachmt.rpt, which is not first in
// either of its boxes.
int BoxOfFirstPage(const QString &file)
{
    if (file == QLatin1String("6150-7.rpt"))
        return kCoiBase;
    for (const PrintBox &b : PrintBoxes())
        if (!b.pages.isEmpty() && b.pages.first().file == file)
            return b.index;
    return -1;
}

namespace {

// Walks forward from the current page while pages have its form number or are known continuations,
// and returns the last one's sequence number. With current page 3 of form 1, then 4 of form 1, 5
// of form 8 and a newly added 6, it passes 4, stops at 5 and returns 4. The queue must be in
// sequence order. Added pages are skipped, or a page could become the target of its own move.
qint64 LastPageOfForm(const QList<QueuedPage> &queue, const QueuedPage &current,
                      const QSet<QString> &continuations, const QList<qint64> &added)
{
    qint64 last = current.seq;
    for (const QueuedPage &p : queue) {
        if (p.seq <= current.seq || added.contains(p.seq))
            continue;
        if (p.formID != current.formID && !continuations.contains(p.reportNme))
            break;
        last = p.seq;
    }
    return last;
}

// The list pages a fill queued for the page being printed follow the last page of that page's
// form (and the list pages queued for it before), not the end of the run.
QString PlaceContinuations(const QueuedPage &current, qint64 lastBefore,
                           QSet<QString> *continuations)
{
    // Read after the fill, so a sequence number above lastBefore marks a page the fill appended:
    // with 5 the highest before, 6 and 7 are its list pages.
    const QList<QueuedPage> queue = QueuedPages();
    QList<qint64> added;
    for (const QueuedPage &p : queue)
        if (p.seq > lastBefore) {
            // The numbers serve the move below, which changes them. The names are kept for the
            // rest of the run, as a file name is queued at most once per run and still identifies
            // the page afterwards.
            added.append(p.seq);
            continuations->insert(p.reportNme);
        }
    if (added.isEmpty())
        return {};
    return MoveQueuedPagesAfter(added, LastPageOfForm(queue, current, *continuations, added));
}

} // namespace

// Filling, placing and laying out happen page by page, but printing happens form by form, so the
// hooks see a page later than the loop handles it. One failing page does not end the run; its
// reason goes into the result.
RunResult RunPrintQueue(const QString &appPath, const RunHooks &hooks)
{
    ForgetTextWidths(); // each run measures its own texts
    RunResult result;
    auto progress = [&](const QString &upper, const QString &lower) {
        if (hooks.progress)
            hooks.progress(upper, lower);
    };
    // Some errors arrive with the file name in front already; the test keeps it from appearing
    // twice.
    auto failed = [&](const QString &file, const QString &error) {
        result.failures.append(error.startsWith(file) ? error
                                                      : file + QStringLiteral(": ") + error);
        result.failedFiles.append(file);
    };
    // The laid-out pages of the form being printed: they print together once the form ends, when
    // its sheets can be numbered with every continuation sheet counted.
    QList<std::pair<QueuedPage, LaidOutReport>> form;
    // The pointers lead into the form list, so nothing may be appended to it until numbering is
    // done. Numbers are given before the first page prints, so a page that then fails keeps its
    // number and the others are not renumbered.
    auto printForm = [&] {
        QList<LaidOutReport *> reports;
        for (auto &[page, report] : form)
            reports.append(&report);
        NumberSheets(reports);
        for (const auto &[page, report] : form) {
            // Without a print hook each laid-out page counts as printed.
            const QString error = hooks.print ? hooks.print(page, report) : QString();
            if (!error.isEmpty()) {
                failed(page.reportNme, error);
                continue;
            }
            ++result.printed;
            if (hooks.printed)
                hooks.printed(page.reportNme);
        }
        form.clear();
    };
    progress(QStringLiteral("Preparing To Print..."), QString());
    // Must come before the first MarkTakenInRun, because switching the flag forgets the taken
    // pages. While it is set, UnqueueReport removes nothing, so the queue is not thinned out under
    // the loop.
    SetRunActive(true);
    QueuedPage page;
    qint64 last = 0;
    QSet<QString> continuations; // pages a fill queued during this run
    // Asking for the page after the last sequence number keeps the loop moving forward even if a
    // handled row is still in the queue.
    while (FirstQueuedPage(&page, last)) {
        last = page.seq;
        // Marked before the fills run, so that a fill cannot queue this page again.
        MarkTakenInRun(page.reportNme);
        progress(QStringLiteral("Preparing To Print..."), page.reportDesc);
        const QList<QueuedPage> before = QueuedPages();
        // The current page is still in the queue here, so the snapshot normally holds it; its own
        // number is the fallback.
        const qint64 lastBefore = before.isEmpty() ? page.seq : before.last().seq;
        QString error = FillForPage(page.reportNme);
        // Moved pages keep numbers above the current page's, so the loop still reaches them and
        // page.seq stays right for the removal below.
        if (error.isEmpty())
            error = PlaceContinuations(page, lastBefore, &continuations);
        if (!error.isEmpty()) {
            failed(page.reportNme, page.reportNme + QStringLiteral(": ") + error);
        } else {
            // Laid out after its own fills and before the next page's, which may run the same fill
            // with another argument: FillTransServiceFee takes "B" for 6150-1_1.rpt and "L" for
            // 6150-1_7.rpt.
            LaidOutReport report =
                LayoutReportFile(ProgramFile(appPath, QStringLiteral("reports/") + page.reportNme));
            if (!report.error.isEmpty()) {
                failed(page.reportNme, report.error);
            } else {
                // A page that is numbered differently from the held ones starts a new form, so the
                // held ones print first.
                if (!form.isEmpty() && !SameSheetNumbering(form.first().second, report))
                    printForm();
                page.continuation = continuations.contains(page.reportNme);
                form.append({page, std::move(report)});
            }
        }
        progress(QStringLiteral("Done Printing! Please Wait"), page.reportDesc);
        // Removed whether it failed or is still waiting in the held form. A page whose printing
        // fails later is therefore gone from the queue and is found in failedFiles.
        RemoveQueuedPage(page.seq);
    }
    // No following page triggers the last form, so it prints here. The flag is still set, so an
    // unqueue made from the printed hook has no effect.
    printForm();
    SetRunActive(false);
    return result;
}

} // namespace qv
