#pragma once
// The destinations of the print screen that need windows: the preview window of one page, the
// printer, and the question for the PDF file name. Each goes through a replaceable hook so tests
// can drive the print screen without real windows or printers.
#include "printing/reportengine.h"

#include <QString>
#include <functional>

class QWidget;

namespace qv {

// Shows one page (all its sheets) in its own maximised preview window and returns when it is
// closed. Returns an error text, empty on success.
using PreviewHook = std::function<QString(const LaidOutReport &report, const QString &title, QWidget *parent)>;
PreviewHook SetPreviewHook(PreviewHook hook);
QString PreviewReport(const LaidOutReport &report, const QString &title, QWidget *parent);

// Asks for the PDF file of a run; empty when the user cancels.
using PdfFileHook = std::function<QString(QWidget *parent)>;
PdfFileHook SetPdfFileHook(PdfFileHook hook);
QString AskPdfFileName(QWidget *parent);

// A run's printer: the pages go to the default printer, one job for the whole run.
class PrinterRun {
public:
    PrinterRun();
    ~PrinterRun();
    QString Print(const LaidOutReport &report);
    QString Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace qv
