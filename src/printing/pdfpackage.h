#pragma once
// The loan package as a document: its outline (one entry per form, the form's sheets under it,
// attachment pages under the form they continue) and its properties (title, subject, author,
// creator). The outline is built as the run prints; the PDF writer adds both to the written file
// with qpdf's library, keeping a PDF/A file PDF/A (its XMP metadata names the same properties).
#include "printing/printqueue.h"
#include "printing/reportengine.h"

#include <QBuffer>
#include <QList>
#include <QString>

namespace qv {

struct OutlineEntry {
    QString title;
    int sheet = 0; // 0-based sheet of the run's document
    QList<OutlineEntry> children;
};

// Collects the outline of a run, page by page, in the order the pages print.
class OutlineBuilder {
public:
    // A page that starts on sheet firstSheet. A page of another form starts a new entry, unless
    // a fill queued it during the run (a list's attachment page): that one belongs to the form
    // it continues.
    void Add(short formID, bool continuation, const LaidOutReport &report, int firstSheet);
    const QList<OutlineEntry> &Entries() const { return entries_; }

private:
    QList<OutlineEntry> entries_;
    short form_ = -1;
};

// The outline title of a form: its number and title ("6150-1 Application For Loan And Guarantee").
QString FormOutlineTitle(const LaidOutReport &report);
// The outline title of one sheet: its page label as printed, or for a page without a numbered
// label (an attachment page) its subtitle.
QString SheetOutlineTitle(const LaidOutReport &report, qsizetype sheet);

struct PackageProperties {
    QString title;   // "<file title> — loan package"
    QString subject; // the borrower and the loan amount
    QString author;  // the lender
    QString creator; // the program and its version
};

// The properties of the open project's package (working database), for a project file.
PackageProperties ProjectPackageProperties(const QString &projectPath);

// The package as one PDF file: the pages of a run in print order, with the outline built as
// they print; Finish writes the file and adds the outline and the properties.
class PackagePdf {
public:
    // document false: the bare pages, without outline and properties.
    PackagePdf(const QString &path, const PackageProperties &properties, bool pdfa,
               bool document = true);
    QString Print(const QueuedPage &page, const LaidOutReport &report);
    QString Finish();
    int PageCount() const { return sink_.PageCount(); }
    const QList<OutlineEntry> &Outline() const { return outline_.Entries(); }

private:
    QString path_;
    PackageProperties properties_;
    // The pages of a document are written into memory, where the outline and the properties are
    // added to them; only the finished document is written to the file.
    QBuffer pages_;
    PdfSink sink_;
    OutlineBuilder outline_;
    bool document_ = true;
    bool finished_ = false;
};

// True when the desktop can show a PDF file: its opener (xdg-open) is there and names a program
// for PDF files. Without one, "open the file" would do nothing a user could see.
bool PdfViewerInstalled();

// Writes the PDF document pdf to the file path with the outline and the properties added. A PDF/A
// document stays one: the XMP metadata gets the same author and subject. Returns an error text,
// empty on success.
QString FinishPackagePdf(const QByteArray &pdf, const QString &path,
                         const QList<OutlineEntry> &outline, const PackageProperties &properties);

} // namespace qv
