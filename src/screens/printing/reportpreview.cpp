/*
 * Takes laid-out reports to a preview window or a printer, and asks for the name of a PDF file.
 * The dialog functions first look for a hook held in a static variable and, when one is set,
 * return its answer without opening a window. PreviewRun paints a whole run through a sink of its
 * own whenever the dialog asks, while PrinterRun keeps one sink from its first Print until Finish.
 * The outline and the sheet count both rest on the number of laid-out pages in the reports.
 */
#include "screens/printing/reportpreview.h"

#include "project/projectidentity.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QDockWidget>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QTreeWidget>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace qv {

namespace {

// The hook is created on first use and starts empty, which means the real window is used. The
// other two hooks work the same way.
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

PrinterChooserHook &Chooser()
{
    static PrinterChooserHook hook;
    return hook;
}

void LetterFullPage(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    // With the full page on, coordinates start at the corner of the paper and not at the printer's
    // margins.
    printer.setFullPage(true);
}

} // namespace

// Hands back the hook that was set before, so a caller can put it back when done.
PreviewHook SetPreviewHook(PreviewHook hook)
{
    PreviewHook previous = std::move(Preview());
    Preview() = std::move(hook);
    return previous;
}

int SheetCount(const QList<PreviewPage> &pages)
{
    int sheets = 0;
    for (const PreviewPage &p : pages)
        sheets += int(p.report.pages.size());
    return sheets;
}

QList<OutlineEntry> PreviewOutline(const QList<PreviewPage> &pages)
{
    OutlineBuilder outline;
    // Index of the report's first sheet in the whole run, counted from 0: reports of 2, 1 and 3
    // sheets start at 0, 2 and 3.
    int sheet = 0;
    for (const PreviewPage &p : pages) {
        outline.Add(p.formID, p.continuation, p.report, sheet);
        sheet += int(p.report.pages.size());
    }
    return outline.Entries();
}

namespace {

// The outline beside the preview's sheets, docked at the left of the preview's own main window:
// a click on an entry shows its sheet.
void AddOutline(QPrintPreviewDialog &dialog, const QList<OutlineEntry> &outline)
{
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    auto *window = dialog.findChild<QMainWindow *>();
    // Both widgets are looked up inside Qt's own dialog. If either is not found, the preview
    // simply opens without an outline.
    if (!preview || !window || outline.isEmpty())
        return;
    auto *tree = new QTreeWidget;
    tree->setObjectName(QStringLiteral("treeOutline"));
    tree->setHeaderHidden(true);
    // A named std::function lets the lambda call itself for the children. A null parent puts the
    // entry at the top level of the tree.
    std::function<void(QTreeWidgetItem *, const QList<OutlineEntry> &)> add =
        [&](QTreeWidgetItem *parent, const QList<OutlineEntry> &entries) {
            for (const OutlineEntry &e : entries) {
                auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
                item->setText(0, e.title);
                item->setData(0, Qt::UserRole, e.sheet);
                add(item, e.children);
            }
        };
    add(nullptr, outline);
    QObject::connect(tree, &QTreeWidget::itemClicked, preview, [preview](QTreeWidgetItem *item) {
        // The outline counts sheets from 0 but the preview widget counts pages from 1, so entry 0
        // shows page 1.
        preview->setCurrentPage(item->data(0, Qt::UserRole).toInt() + 1);
    });
    auto *dock = new QDockWidget(QStringLiteral("Forms"), window);
    dock->setObjectName(QStringLiteral("dockOutline"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(tree);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    window->resizeDocks({dock}, {340}, Qt::Horizontal);
}

} // namespace

QString PreviewRun(const QList<PreviewPage> &pages, const QString &title, QWidget *parent)
{
    // The hook comes before the empty check, so it is called for an empty run too.
    if (Preview())
        return Preview()(pages, title, parent);
    if (pages.isEmpty())
        return {};
    QPrinter printer(QPrinter::HighResolution);
    LetterFullPage(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    QString error;
    // Painted again whenever the preview needs it (and when the user prints from it).
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *p) {
        DeviceSink sink(p);
        // Painting can happen several times, so the error is cleared each time and the text
        // returned belongs to the last painting. The first failure is kept, and the pages after it
        // are still sent to the sink.
        error.clear();
        for (const PreviewPage &page : pages)
            if (QString e = sink.Print(page.report); !e.isEmpty() && error.isEmpty())
                error = e;
        sink.Finish();
    });
    // The outline has to be in place before exec, which does not return until the window closes.
    AddOutline(dialog, PreviewOutline(pages));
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

QString SuggestedPdfFile(const QString &documentsFolder, const QString &projectPath)
{
    // Only the last extension is dropped: a project file "barn.v2.dat" suggests "barn.v2.pdf".
    const QString base = !ProjectIdentity::FromText(projectPath).Path()
                             ? QStringLiteral("forms")
                             : QFileInfo(projectPath).completeBaseName();
    return QDir(documentsFolder).filePath(base + QStringLiteral(".pdf"));
}

QString AskPdfFileName(QWidget *parent, const QString &projectPath)
{
    // The package belongs beside its project; a project not saved yet has no folder.
    QString folder;
    if (ProjectIdentity::FromText(projectPath).Path() &&
        QFileInfo(projectPath).absoluteDir().exists())
        folder = QFileInfo(projectPath).absolutePath();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Last resort when the documents folder is unknown or does not exist, so the dialog still
    // starts in a usable place.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString start = SuggestedPdfFile(folder, projectPath);
    if (PdfFile())
        return PdfFile()(parent, start);
    QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Print to PDF File"),
                                                  start, QStringLiteral("PDF Files (*.pdf)"));
    // The extension is added only when the name has none: "forms" becomes "forms.pdf", but
    // "forms.txt" stays as typed.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".pdf");
    return chosen;
}

PrinterChooserHook SetPrinterChooserHook(PrinterChooserHook hook)
{
    PrinterChooserHook previous = std::move(Chooser());
    Chooser() = std::move(hook);
    return previous;
}

PrinterChoice ChoosePrinter(QPrinter *printer, QWidget *parent)
{
    if (Chooser())
        return Chooser()(printer, parent);
    // Checked after the hook, so a hook can answer on a computer with no printer installed.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return PrinterChoice::NoPrinter;
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted ? PrinterChoice::Chosen : PrinterChoice::Cancelled;
}

// The sink points at the printer, so it is declared after it: members are destroyed in reverse
// order and the sink goes first.
struct PrinterRun::Impl {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<DeviceSink> sink;
};

PrinterRun::PrinterRun() : d_(std::make_unique<Impl>())
{
    LetterFullPage(d_->printer);
}
// Ends the job if the caller has not done so. After an earlier Finish there is no sink left and
// this does nothing; a caller that wants the error text must call Finish itself.
PrinterRun::~PrinterRun()
{
    Finish();
}

QPrinter *PrinterRun::Printer()
{
    return &d_->printer;
}

QString PrinterRun::Print(const LaidOutReport &report)
{
    // The sink is made at the first report and then reused, which keeps the run in one job. Until
    // then the printer can still be set up through Printer().
    if (!d_->sink)
        d_->sink = std::make_unique<DeviceSink>(&d_->printer);
    return d_->sink->Print(report);
}

QString PrinterRun::Finish()
{
    QString error;
    if (d_->sink)
        error = d_->sink->Finish();
    d_->sink.reset();
    return error;
}

} // namespace qv
