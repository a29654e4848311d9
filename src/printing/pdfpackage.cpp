/*
 * Turns the pages printed in a run into one finished PDF. Each page goes through PackagePdf::Print
 * to the sink, which writes into a memory buffer, while an OutlineBuilder notes which sheet each
 * form and page starts on. Finish completes the sink first and then hands the buffer to
 * FinishPackagePdf, which adds outline, document information and XMP properties with qpdf before
 * the target file is replaced. Bare pages skip that step and go to the file as they are. The
 * outline refers to pages by sheet number, so the order of printing must match the order of the
 * pages in the buffer.
 */
#include "printing/pdfpackage.h"

#include "rules/format.h"
#include "db/moddb.h"
#include "db/outputfile.h"
#include "project/projectfile.h"
#include "project/projectidentity.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSqlQuery>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <string>
#include <vector>

namespace qv {

namespace {

// Anchored at the start only: "Page 2 of 5" passes, also with more text behind it, while "Page 2"
// alone does not.
bool IsNumberedLabel(const QString &label)
{
    static const QRegularExpression numbered(QStringLiteral("^\\s*Page\\s+\\d+\\s+of\\s+\\d+"));
    return numbered.match(label).hasMatch();
}

// Takes the text of the first label operation whose index lies inside the page's operations, else
// the label of the whole report. The sheet index is not checked here, so it must be below
// report.pages.size().
QString PrintedLabel(const LaidOutReport &report, qsizetype sheet)
{
    const LaidOutPage &page = report.pages[sheet];
    for (int i : page.labelOps)
        if (i >= 0 && i < page.ops.size())
            return page.ops[i].text;
    return report.pageLabel;
}

std::string Utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// One level of outline items under `parent`, linked to each other; returns the items.
std::vector<QPDFObjectHandle> AddItems(QPDF &pdf, QPDFObjectHandle parent,
                                       const QList<OutlineEntry> &entries,
                                       const std::vector<QPDFPageObjectHelper> &pages)
{
    std::vector<QPDFObjectHandle> items;
    for (const OutlineEntry &e : entries) {
        // An entry without a page in the file is dropped together with its children, as the
        // recursion comes further down. The links stay whole, because the next entry is tied to
        // the last one kept.
        if (e.sheet < 0 || size_t(e.sheet) >= pages.size())
            continue;
        // Items point at each other through /Parent, /Prev and /Next, so each must be an indirect
        // object.
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(e.title)));
        item.replaceKey("/Parent", parent);
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(pages[size_t(e.sheet)].getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        item.replaceKey("/Dest", dest);
        if (!items.empty()) {
            items.back().replaceKey("/Next", item);
            item.replaceKey("/Prev", items.back());
        }
        // The handle in the list and `item` refer to the same object, so the keys set on `item`
        // below reach the listed one too.
        items.push_back(item);
        const std::vector<QPDFObjectHandle> kids = AddItems(pdf, item, e.children, pages);
        if (!kids.empty()) {
            item.replaceKey("/First", kids.front());
            item.replaceKey("/Last", kids.back());
            // A negative count: the form's entry opens closed, showing the forms at a glance.
            item.replaceKey("/Count",
                            QPDFObjectHandle::newInteger(-static_cast<long long>(kids.size())));
        }
    }
    return items;
}

// The properties as metadata can hold them: the characters XML 1.0 cannot hold (control
// characters but tab and line breaks, U+FFFE, U+FFFF, halves of surrogate pairs) are left out, so
// the XMP packet stays well-formed and names the same properties as the document information.
PackageProperties MetadataProperties(PackageProperties p)
{
    for (QString *text : {&p.title, &p.subject, &p.author, &p.creator}) {
        QString kept;
        kept.reserve(text->size());
        for (qsizetype i = 0; i < text->size(); ++i) {
            const char16_t c = text->at(i).unicode();
            // A complete pair is copied as one: with the high half at 4, mid takes 4 and 5, i
            // becomes 5 and the loop goes on at 6. A lone half falls through to the range test,
            // which has a gap from D800 to DFFF.
            if (QChar::isHighSurrogate(c) && i + 1 < text->size() &&
                text->at(i + 1).isLowSurrogate()) {
                kept += text->mid(i++, 2);
                continue;
            }
            const bool xmlChar = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                                 (c >= 0xE000 && c <= 0xFFFD);
            if (xmlChar)
                kept += QChar(c);
        }
        *text = kept;
    }
    return p;
}

// Adds the author and the subject to XMP metadata, beside what the writer put there.
std::string XmpWithProperties(const std::string &xmp, const PackageProperties &p)
{
    // Names may hold an ampersand or angle brackets, which would break the XML if put in
    // unescaped.
    const QString xmlEscaped[2] = {p.author.toHtmlEscaped(), p.subject.toHtmlEscaped()};
    // The dc prefix is declared here, but rdf is not: the text relies on standing inside the
    // packet's rdf:RDF element.
    const std::string description =
        "<rdf:Description xmlns:dc='http://purl.org/dc/elements/1.1/' rdf:about=''>"
        "<dc:creator><rdf:Seq><rdf:li>" +
        Utf8(xmlEscaped[0]) +
        "</rdf:li></rdf:Seq></dc:creator>"
        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" +
        Utf8(xmlEscaped[1]) + "</rdf:li></rdf:Alt></dc:description></rdf:Description>\n";
    // Inserted just before the last closing tag, as one more description in the same RDF block.
    // Metadata without that tag is returned unchanged.
    const size_t end = xmp.rfind("</rdf:RDF>");
    if (end == std::string::npos)
        return xmp;
    return xmp.substr(0, end) + description + xmp.substr(end);
}

} // namespace

void OutlineBuilder::Add(short formID, bool continuation, const LaidOutReport &report,
                         int firstSheet)
{
    // A report without sheets must not open a form entry that has nothing under it.
    if (report.pages.isEmpty())
        return;
    // The first page opens an entry even when it is a continuation, so last() below is valid. A
    // continuation leaves form_ alone: form 3, a continuation with form 9, then form 3 again all
    // share one entry, while forms 3, 5, 3 in ordinary pages make three.
    if (entries_.isEmpty() || (!continuation && formID != form_)) {
        entries_.append({FormOutlineTitle(report), firstSheet, {}});
        form_ = formID;
    }
    // Sheets are counted through the run: a report of three pages with firstSheet 7 gets 7, 8 and
    // 9.
    for (qsizetype s = 0; s < report.pages.size(); ++s)
        entries_.last().children.append({SheetOutlineTitle(report, s), firstSheet + int(s), {}});
}

QString FormOutlineTitle(const LaidOutReport &report)
{
    // Form numbers have digits ("6150-1"); the summary's short code "PS" names no form.
    static const QRegularExpression formNumber(QStringLiteral("\\d"));
    if (report.form.contains(formNumber))
        return report.form + QLatin1Char(' ') + report.title;
    return report.title;
}

QString SheetOutlineTitle(const LaidOutReport &report, qsizetype sheet)
{
    const QString label = PrintedLabel(report, sheet);
    if (IsNumberedLabel(label))
        return label;
    // Without a numbered label, a two-sheet report with the subtitle "Collateral" gives
    // "Collateral" and "Collateral (continued)".
    const QString name = report.subtitle.isEmpty() ? report.title : report.subtitle;
    return sheet == 0 ? name : name + QStringLiteral(" (continued)");
}

PackageProperties ProjectPackageProperties(const QString &projectPath)
{
    // Gives the first column of the first row. A failed query and an empty table both give a null
    // value, which reads below as not entered.
    auto first = [](const QString &sql) {
        QSqlQuery q(WorkingDb());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    };
    PackageProperties p;
    const QString fileTitle = !ProjectIdentity::FromText(projectPath).Path()
                                  ? QStringLiteral("New project")
                                  : QFileInfo(projectPath).completeBaseName();
    p.title = fileTitle + QStringLiteral(" \u2014 loan package");
    const QString borrower =
        first(QStringLiteral("SELECT BORR_NAME FROM Borrower")).toString().trimmed();
    // Kept as a QVariant so that a missing amount can be told from a stored 0, which is formatted
    // like other amounts.
    const QVariant amount = first(QStringLiteral("SELECT PROJ_LOAN_AMT FROM Project"));
    QStringList subject;
    subject.append(QStringLiteral("Borrower: ") +
                   (borrower.isEmpty() ? QStringLiteral("(not entered)") : borrower));
    subject.append(QStringLiteral("loan amount ") +
                   (amount.isNull() || amount.toString().trimmed().isEmpty()
                        ? QStringLiteral("(not entered)")
                        : FormatValue(amount, QStringLiteral("$#,##0.00"))));
    p.subject = subject.join(QStringLiteral("; "));
    p.author = first(QStringLiteral("SELECT LEND_NAME FROM Lender")).toString().trimmed();
    p.creator = QStringLiteral("QV Parvane 2000 " QV_VERSION);
    return p;
}

// The initializers depend on the order of the members in the class: properties_ is read for the
// sink's options, and pages_ must exist when the sink gets its address. Without `document` the
// sink gets default options, so pdfa counts only together with it.
PackagePdf::PackagePdf(const QString &path, const PackageProperties &properties, bool pdfa,
                       bool document)
    : path_(path), properties_(MetadataProperties(properties)),
      sink_(path,
            document ? PdfOptions{properties_.title, properties_.creator, pdfa} : PdfOptions{},
            &pages_),
      document_(document)
{
    pages_.open(QIODevice::ReadWrite);
}

QString PackagePdf::Print(const QueuedPage &page, const LaidOutReport &report)
{
    // The count before printing is the 0-based number of the first new sheet: with 7 sheets
    // written, this page starts on sheet 7.
    const int first = sink_.PageCount();
    const QString error = sink_.Print(report);
    // A page that failed gets no outline entry.
    if (error.isEmpty())
        outline_.Add(page.formID, page.continuation, report, first);
    return error;
}

QString PackagePdf::Finish()
{
    // Later calls return empty even when the first one failed, so the caller must keep the first
    // result.
    if (finished_)
        return {};
    finished_ = true;
    // The sink has to finish before the buffer is read, since the buffer is taken below as a
    // complete PDF.
    if (QString e = sink_.Finish(); !e.isEmpty())
        return e;
    // With no sheet printed the target file is left alone and no error is given; callers tell this
    // case by PageCount().
    if (sink_.PageCount() == 0)
        return {};
    const QString error =
        document_ ? FinishPackagePdf(pages_.data(), path_, outline_.Entries(), properties_)
                  : ReplaceFile(path_, pages_.data());
    // QBuffer ignores setData while it is open, so it is closed first; then the document's memory
    // can go.
    pages_.close();
    pages_.setData(QByteArray());
    return error;
}

bool PdfViewerInstalled()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (mime.isEmpty())
        return true; // cannot ask: the opener is tried
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                       QStringLiteral("application/pdf")});
    // Also reached when the process could not start. No answer counts as "perhaps", so the opener
    // is tried; the second wait lets the killed process end before its QProcess is destroyed.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    // xdg-mime prints the default program's desktop entry, or nothing when there is none.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

QString FinishPackagePdf(const QByteArray &bytes, const QString &path,
                         const QList<OutlineEntry> &outline, const PackageProperties &properties)
{
    // Declared outside the try block because it owns the output bytes until ReplaceFile has
    // returned.
    std::shared_ptr<Buffer> written;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf keeps the names it is given: the encoded names live as long as the document.
        const QByteArray sourceName = QFile::encodeName(path);
        // qpdf reads from these bytes without copying them, so they must outlive `pdf`.
        pdf.processMemoryFile(sourceName.constData(), bytes.constData(), size_t(bytes.size()));
        QPDFObjectHandle root = pdf.getRoot();
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();

        if (!outline.isEmpty()) {
            QPDFObjectHandle outlines =
                pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
            const std::vector<QPDFObjectHandle> top = AddItems(pdf, outlines, outline, pages);
            // If every entry was dropped, the catalog gets no /Outlines and the page mode stays as
            // it was.
            if (!top.empty()) {
                outlines.replaceKey("/First", top.front());
                outlines.replaceKey("/Last", top.back());
                // Counts the visible items, which are just the forms, as they open closed: 3 forms
                // of 4 sheets give 3 here and -4 on each form.
                outlines.replaceKey(
                    "/Count", QPDFObjectHandle::newInteger(static_cast<long long>(top.size())));
                root.replaceKey("/Outlines", outlines);
                root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
            }
        }

        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // An existing dictionary is extended, so entries not set below survive.
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        auto setInfo = [&](const char *key, const QString &value) {
            // An empty property leaves the key as the writer of the pages left it.
            if (!value.isEmpty())
                info.replaceKey(key, QPDFObjectHandle::newUnicodeString(Utf8(value)));
        };
        setInfo("/Title", properties.title);
        setInfo("/Subject", properties.subject);
        setInfo("/Author", properties.author);
        setInfo("/Creator", properties.creator);

        // A PDF/A file carries its properties twice: the XMP metadata must name them too.
        QPDFObjectHandle metadata = root.getKey("/Metadata");
        if (metadata.isStream()) {
            std::shared_ptr<Buffer> data = metadata.getStreamData(qpdf_dl_all);
            const std::string xmp(reinterpret_cast<const char *>(data->getBuffer()),
                                  data->getSize());
            // The data was decoded above and goes back as plain text, so filter and parameters are
            // null; a filter left in place would make readers decode plain XML.
            metadata.replaceStreamData(XmpWithProperties(xmp, properties),
                                       QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }

        // Written into memory; the file is replaced whole from there, or not at all.
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // PDF/A-1 allows neither object streams nor a version above 1.4.
        writer.setObjectStreamMode(qpdf_o_disable);
        // The pages' streams are copied as Qt wrote them, neither decoded nor compressed again.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setNewlineBeforeEndstream(true);
        writer.write();
        // The buffer is available only after write().
        written = writer.getBufferSharedPointer();
    } catch (const std::exception &e) {
        // Nothing has touched the target file yet, so a failure in qpdf leaves an earlier PDF in
        // place.
        return QStringLiteral("cannot finish the PDF file %1: %2")
            .arg(PrintableFileName(path), QString::fromLocal8Bit(e.what()));
    }
    // fromRawData does not copy: `written` must stay alive through this call.
    return ReplaceFile(path,
                       QByteArray::fromRawData(reinterpret_cast<const char *>(written->getBuffer()),
                                               qsizetype(written->getSize())));
}

} // namespace qv
