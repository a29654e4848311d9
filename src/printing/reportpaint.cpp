// Painting laid-out pages: on a PDF file of the run, or on any paged device (a printer).
#include "printing/reportengine.h"

#include "printing/textfit.h"
#include "project/projectfile.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace qv {

namespace {

// True when a text in its role's own size fits its box with the room the clip leaves around it,
// so that drawing it unclipped prints the same.
bool FitsItsBox(const DrawOp &op)
{
    // The metrics are those of the unscaled font, so they say nothing about a shrunk text. Such a
    // text goes the clipped way.
    if (op.scale != 1)
        return false;
    const QFontMetricsF &fm = MetricsOf(op.font);
    // The 40 units are the 20 that the clip rectangle adds on each side: a box 1000 wide takes a
    // text of up to 1040 without clipping.
    return fm.height() <= op.rect.height() + 40 &&
           TextWidth(op.font, op.text) <= op.rect.width() + 40;
}

} // namespace

void PaintReportPage(QPainter &painter, const LaidOutPage &page)
{
    painter.save();
    // A layout unit is 1/720 inch. At 720 dpi the factor is 1, at 360 dpi it is 0.5, so pages come
    // out the same size on either device.
    const double sx = painter.device()->logicalDpiX() / 720.0,
                 sy = painter.device()->logicalDpiY() / 720.0;
    painter.scale(sx, sy);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Fonts and pens are set where they change: each change is written into the page.
    const DrawOp *lastText = nullptr;
    auto usePen = [&painter](const QPen &pen) {
        if (painter.pen() != pen)
            painter.setPen(pen);
    };
    for (const DrawOp &op : page.ops) {
        switch (op.kind) {
        case DrawOp::Text:
            // The font is set before the save below, so the restore brings back this same font and
            // lastText still tells what the painter holds.
            if (!lastText || lastText->font != op.font || lastText->scale != op.scale)
                painter.setFont(FontOfText(op));
            lastText = &op;
            usePen(QColor(op.gray, op.gray, op.gray));
            // Nothing prints outside its box.
            if (FitsItsBox(op)) {
                painter.drawText(op.rect, op.align | Qt::TextSingleLine, op.text);
            } else {
                painter.save();
                painter.setClipRect(op.rect.adjusted(-20, -20, 20, 20));
                painter.drawText(op.rect, op.align | Qt::TextSingleLine, op.text);
                painter.restore();
            }
            break;
        case DrawOp::Rect:
            usePen(QPen(Qt::black, op.pen));
            painter.drawRect(op.rect);
            break;
        case DrawOp::Fill:
            painter.fillRect(op.rect, QColor(op.gray, op.gray, op.gray));
            break;
        case DrawOp::Line:
            usePen(QPen(Qt::black, op.pen));
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        }
    }
    painter.restore();
}

QString PageSink::Print(const LaidOutReport &report)
{
    // A failed report returns before NextPage is called, so it does not open a file or start a
    // sheet.
    if (!report.error.isEmpty())
        return report.error;
    for (const LaidOutPage &p : report.pages) {
        QString error;
        // The sink owns the painter and may return the same one each time. Pages painted before a
        // failure stay on the device.
        QPainter *painter = NextPage(&error);
        if (!painter)
            return error;
        PaintReportPage(*painter, p);
    }
    return {};
}

PdfSink::PdfSink(const QString &path, const PdfOptions &options, QIODevice *memory)
    : path_(path), options_(options), memory_(memory)
{}
PdfSink::~PdfSink()
{
    // An error text returned here is lost. A caller that needs to know whether the file was
    // completed has to call Finish itself.
    Finish();
}

QPainter *PdfSink::NextPage(QString *error)
{
    // The writer is made for the first page, so a sink that never gets one creates no document.
    if (!writer_) {
        writer_ =
            memory_ ? std::make_unique<QPdfWriter>(memory_) : std::make_unique<QPdfWriter>(path_);
        // Size, margins and resolution have to be set before the painter begins, as begin opens
        // the first page with them. The margins are 0 because the layout keeps its own, and 720
        // dpi makes one layout unit one device unit.
        writer_->setPageSize(QPageSize(QPageSize::Letter));
        writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
        writer_->setResolution(720);
        writer_->setCreator(options_.creator.isEmpty() ? QStringLiteral("QV Parvane 2000")
                                                       : options_.creator);
        writer_->setTitle(options_.title.isEmpty() ? QStringLiteral("QV Parvane 2000 forms")
                                                   : options_.title);
        // PDF/A-1b: every font embedded, the colours in an output intent, XMP metadata.
        if (options_.pdfa)
            writer_->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get())) {
            *error = QStringLiteral("cannot write the PDF file %1").arg(PrintableFileName(path_));
            // With both pointers cleared, a later call starts over instead of adding a page to a
            // writer that never began.
            painter_.reset();
            writer_.reset();
            return nullptr;
        }
    } else if (!writer_->newPage()) {
        *error =
            QStringLiteral("cannot add a page to the PDF file %1").arg(PrintableFileName(path_));
        return nullptr;
    }
    // Counted only once the page exists. Finish leaves the count alone, so it can still be read
    // afterwards.
    ++pages_;
    return painter_.get();
}

QString PdfSink::Finish()
{
    if (painter_ && painter_->isActive() && !painter_->end())
        return QStringLiteral("cannot finish the PDF file %1").arg(PrintableFileName(path_));
    // The painter goes before the writer it paints on. A second call finds both empty and does
    // nothing, which lets the destructor call Finish again.
    painter_.reset();
    writer_.reset();
    return {};
}

DeviceSink::DeviceSink(QPagedPaintDevice *device) : device_(device) {}
DeviceSink::~DeviceSink()
{
    Finish();
}

QPainter *DeviceSink::NextPage(QString *error)
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        // begin opens the first page itself, so newPage is called from the second page on.
        if (!painter_->begin(device_)) {
            *error = QStringLiteral("cannot start printing");
            painter_.reset();
            return nullptr;
        }
    } else if (!device_->newPage()) {
        *error = QStringLiteral("cannot start a new page");
        return nullptr;
    }
    return painter_.get();
}

QString DeviceSink::Finish()
{
    // Painting ends here while the device still exists, so the sink has to be finished or
    // destroyed before its device.
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    return {};
}

} // namespace qv
