#pragma once
// The destinations of the print screen that need windows: the preview of a whole run, the
// printer with its chooser, and the question for the PDF file name. Each goes through a
// replaceable hook so tests can drive the print screen without real windows or printers.
#include "printing/pdfpackage.h"
#include "printing/reportengine.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace qv {

// A page of a run as the preview gets it: its description and its laid-out sheets.
struct PreviewPage {
    QString description;
    LaidOutReport report;
    short formID = 0;
    bool continuation = false; // queued by a fill: it continues the form before it
};

// Shows every page of a run (all their sheets) as one document in a maximised preview window,
// which pages through the sheets and prints or exports them, with the package's outline beside
// it (one entry per form, its sheets under it; a click shows the sheet); returns when it is
// closed. Returns
// an error text, empty on success.
using PreviewHook =
    std::function<QString(const QList<PreviewPage> &pages, const QString &title, QWidget *parent)>;
PreviewHook SetPreviewHook(PreviewHook hook);
QString PreviewRun(const QList<PreviewPage> &pages, const QString &title, QWidget *parent);
// The number of sheets the preview of these pages shows.
int SheetCount(const QList<PreviewPage> &pages);
// The outline the preview lists beside the sheets (the same as the package PDF's).
QList<OutlineEntry> PreviewOutline(const QList<PreviewPage> &pages);

// Asks for the PDF file of a run, starting in the project file's folder (the documents folder
// for a project not saved yet) with the project's name and ".pdf"; empty when the user cancels.
using PdfFileHook = std::function<QString(QWidget *parent, const QString &suggested)>;
PdfFileHook SetPdfFileHook(PdfFileHook hook);
QString AskPdfFileName(QWidget *parent, const QString &projectPath);
// The file the PDF dialog suggests for a project ("New" or empty: "forms.pdf").
QString SuggestedPdfFile(const QString &documentsFolder, const QString &projectPath);

// Lets the user choose the printer of a run (the standard print dialog).
enum class PrinterChoice { Chosen, Cancelled, NoPrinter };
using PrinterChooserHook = std::function<PrinterChoice(QPrinter *printer, QWidget *parent)>;
PrinterChooserHook SetPrinterChooserHook(PrinterChooserHook hook);
PrinterChoice ChoosePrinter(QPrinter *printer, QWidget *parent);
inline constexpr const char *kNoPrinterText =
    "No printer is installed on this computer.\n\n"
    "Choose \"PDF File\" to save the forms to a file you can print elsewhere, or install a printer "
    "and try again.";

// A run's printer: the pages go to the printer the user chose, one job for the whole run.
class PrinterRun {
public:
    PrinterRun();
    ~PrinterRun();
    QPrinter *Printer();
    QString Print(const LaidOutReport &report);
    QString Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace qv
