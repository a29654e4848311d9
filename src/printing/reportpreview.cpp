/*
 * Shows a laid-out report in a preview window, asks for a PDF path and sends reports to a printer.
 * The first two look for an installed hook before they open a dialog, and a hook replaces them
 * wholly. Preview and print run share one page setup and leave the drawing to a DeviceSink, which
 * a run keeps from its first Print until Finish drops it.
 */
#include "printing/reportpreview.h"

#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace qv {

namespace {

PreviewHook &Preview()
{
    static PreviewHook hook;
    return hook;
}

PdfFileHook &PdfFile()
{
    static PdfFileHook hook;
    return hook;
}

void LetterFullPage(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Full page puts the origin at the corner of the paper, not inside the printer's own margins.
    printer.setFullPage(true);
}

} // namespace

PreviewHook SetPreviewHook(PreviewHook hook)
{
    // The old hook is handed back so a caller can restore it later; setting an empty hook brings
    // back the real window.
    PreviewHook previous = std::move(Preview());
    Preview() = std::move(hook);
    return previous;
}

QString PreviewReport(const LaidOutReport &report, const QString &title, QWidget *parent)
{
    if (Preview())
        return Preview()(report, title, parent);
    // A hook is also given a report that carries an error; only the real window turns it away.
    if (!report.error.isEmpty())
        return report.error;
    QPrinter printer(QPrinter::HighResolution);
    LetterFullPage(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    QString error;
    // The dialog can ask for painting more than once, so each request gets a new sink and error
    // holds the result of the latest.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *p) {
        DeviceSink sink(p);
        error = sink.Print(report);
    });
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
    return error;
}

PdfFileHook SetPdfFileHook(PdfFileHook hook)
{
    PdfFileHook previous = std::move(PdfFile());
    PdfFile() = std::move(hook);
    return previous;
}

QString AskPdfFileName(QWidget *parent)
{
    if (PdfFile())
        return PdfFile()(parent);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Print to PDF File"),
                                        QDir::homePath() + QStringLiteral("/forms.pdf"),
                                        QStringLiteral("PDF Files (*.pdf)"));
}

struct PrinterRun::Impl {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<DeviceSink> sink;
};

PrinterRun::PrinterRun() : d_(std::make_unique<Impl>()) { LetterFullPage(d_->printer); }
// Harmless after an explicit Finish: with the sink gone, the second call does nothing.
PrinterRun::~PrinterRun() { Finish(); }

QString PrinterRun::Print(const LaidOutReport &report)
{
    // Reports printed before Finish share this sink; a Print after Finish would make a new one.
    if (!d_->sink)
        d_->sink = std::make_unique<DeviceSink>(&d_->printer);
    return d_->sink->Print(report);
}

QString PrinterRun::Finish()
{
    if (d_->sink)
        d_->sink->Finish();
    d_->sink.reset();
    return {};
}

} // namespace qv
