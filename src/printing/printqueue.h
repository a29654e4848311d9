#pragma once
// The print queue: the pages of a print run, kept in X_PRINT_QUE of the code database in the
// order they were queued (its QUE_SEQ column numbers them), the form numbers shared with the
// attachment rows, the print connection the transfer fills write through, and the run-active
// flag. The queue belongs to the print screen (or a batch print run) while it is open.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace qv {

// Form numbers of the agency's printed forms.
enum FormNumber : short {
    kFormApplication = 1,        // 6150-1 (Parts A and B) and every overflow attachment
    kFormNonRelocation = 2,      // 6150-2
    kFormNotice = 4,             // 715-3
    kFormEnvironmental = 5,      // 3320-20
    kFormCompliance = 8,         // 715-6
    kFormLoanNoteGuarantee = 13, // 6150-5
    kFormProjectSummary = 14,
    kFormLendersAgreement = 15,      // 6150-4
    kFormConditionalCommitment = 16, // 6150-3
    kFormCertificate = 17,           // 6150-7
    kFormAssignment = 18,            // 6150-6
    kFormClosingReport = 19,         // 3517-19
    kFormObligation = 20,            // 3320-3
    kFormCivilRights = 21,           // 8264-38
    kFormSchedule = 22               // the amortization schedules of the proposed loans
};

struct QueuedPage {
    qint64 seq = 0;
    QString reportNme;
    QString reportDesc;
    short formID = 0;
    bool continuation = false; // queued by a fill during the run: it continues the form before it
};

inline constexpr const char *kPrintConnection = "PrintDb";

// Empties X_PRINT_QUE, opens the print connection (a second connection to the code database
// file) and clears the run-active flag. Returns an error text, empty on success.
QString OpenPrintQueue();
// Closes the print connection (the queue rows stay until the next OpenPrintQueue).
void ClosePrintQueue();
// The print connection; the code database itself when OpenPrintQueue has not run.
QSqlDatabase PrintConnection();

// Appends a page unless a page of that file name is queued already (the name alone decides), or,
// while a run is active, has been taken by this run already: a page prints once per run.
// Tells the listener the queue holds pages. Returns an error text, empty on success.
QString QueueReport(const QString &reportFile, const QString &description, short formId);
// Removes the first page with that file name and form number; nothing while a run is active.
// Tells the listener when the queue is then empty.
QString UnqueueReport(const QString &reportFile, short formId);

// The queued pages in queue order; the first page; removing one page after it printed.
QList<QueuedPage> QueuedPages();
bool FirstQueuedPage(QueuedPage *page, qint64 afterSeq = 0);
QString RemoveQueuedPage(qint64 seq);

// Moves the given queued pages (in their queue order) to follow the page afterSeq directly; the
// pages after it keep their order behind them. Sequence numbers of the moved and following pages
// change (they stay above afterSeq). Returns an error text, empty on success.
QString MoveQueuedPagesAfter(const QList<qint64> &pages, qint64 afterSeq);

bool IsRunActive();
// Starting or ending a run also forgets the pages the last run took.
void SetRunActive(bool active);
// The run took this page from the queue; QueueReport does not queue it again in this run.
void MarkTakenInRun(const QString &reportFile);

// Told true when the queue holds pages after QueueReport, false when UnqueueReport emptied it.
using QueueListener = std::function<void(bool holdsPages)>;
void SetQueueListener(QueueListener listener);

} // namespace qv
