#pragma once
// The print run without windows: what each box of the print screen queues, the fills each page
// needs, and the loop that takes the queue page by page, fills, lays out and prints it. The
// print screen and the batch print command both drive it.
#include "printing/printqueue.h"
#include "printing/reportengine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

struct BoxPage {
    QString file;
    QString description;
    bool attachment = false; // queued only when the project has attachment rows of the box's form
};

// A box of the print screen: its index (chkPage1(n); 100 + n for chkCOI(n)), caption, form
// number and pages.
struct PrintBox {
    int index = 0;
    QString caption;
    short formID = 0;
    QList<BoxPage> pages;
    QString batchName; // the name the --forms list uses
    bool inAll = true; // "--forms all" prints it (the agency's numbered forms; not the schedules)
};

inline constexpr int kCoiBase = 100;

// Every box in the screen's order: the application column, the processing column, then the
// three certificate boxes.
const QList<PrintBox> &PrintBoxes();
const PrintBox *PrintBoxOf(int index);

// The market form is needed only when the project needs the market sections
// (ProjectNeedsMarketSections); otherwise ticking it shows this notice.
inline constexpr const char *kFormNotNeededText =
    "You only need this form when the loan is for more than $1 million dollars and 50 or more "
    "employees.\n\n"
    "To enter this information choose 'General Project Info' button on the menu screen.";
inline constexpr const char *kFormNotNeededTitle = "Form Not Needed";

// Queues / unqueues the pages of a box (certificate boxes queue nothing). Returns an error text.
QString QueueBoxPages(int index);
QString UnqueueBoxPages(int index);

// Gives each of the tables Loan, Borrower and Project one empty row when it has none.
QString EnsureProjectRows();

// The fills a page needs before it prints, in their order. Returns an error text.
QString FillForPage(const QString &reportFile);
// The box whose first page this file is (kCoiBase for the certificate), or -1.
int BoxOfFirstPage(const QString &reportFile);

struct RunHooks {
    // The two lines of the progress window.
    std::function<void(const QString &upper, const QString &lower)> progress;
    // Prints one laid-out page (or reports why it cannot be); returns an error text.
    std::function<QString(const QueuedPage &, const LaidOutReport &)> print;
    // Called after a page printed, never for a page that failed (the screen unticks the page's
    // box).
    std::function<void(const QString &reportFile)> printed;
};

struct RunResult {
    int printed = 0;
    QStringList failures;    // "file: reason", one per page that did not print
    QStringList failedFiles; // the page files that did not print
};

// Takes the queue page by page in queue order (pages a fill queues are taken when the run gets
// there), sets the run-active flag while it runs, removes each page after it was handled. A page
// that cannot be filled or laid out is reported and the run goes on with the next page.
RunResult RunPrintQueue(const QString &appPath, const RunHooks &hooks);

// The batch print command: QV2000 --print PROJECT.qv2 --forms LIST --pdf OUT.pdf [--pdfa]
// [--user-type N]. packageDocument false writes the bare pages, without the outline and the
// document properties (what the benchmark measures the package document against). printed, when
// given, sees every laid-out page as it is printed (the benchmark draws them again as its floor).
using PrintedPages = std::function<void(const LaidOutReport &report)>;
int RunPrintCommand(const QStringList &args, const QString &appPath, bool packageDocument = true,
                    const PrintedPages &printed = {});

} // namespace qv
