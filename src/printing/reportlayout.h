#pragma once
// The layout of a page definition on Letter sheets: the blocks from top to bottom, a new sheet
// (header and foot repeated) where one is full. What it places are DrawOps, painted later.
#include "printing/reportdefinition.h"
#include "printing/reportengine.h"
#include "printing/reportvalues.h"

#include <algorithm>

namespace qv {

class ReportData;

// The printable area, in layout units.
inline constexpr double kMargin = 360;
inline constexpr double kLeft = kMargin, kRight = kPageWidth - kMargin;
inline constexpr double kWidth = kRight - kLeft;
inline constexpr double kBottom = kPageHeight - kMargin - 260;
// Below the tallest page heading: what a box may fill is measured from here.
inline constexpr double kTop = kMargin + 1000;

// Widths of the boxes of a row or the columns of a table, in percent: the given ones first, the
// parts without one share what is left alike.
struct SharedWidths {
    double autoWidth = 0; // the width of a part that gives none
    double asked = 0;
};
template <typename Part>
SharedWidths ShareWidths(const QList<Part> &parts)
{
    double given = 0;
    int autos = 0;
    for (const Part &p : parts) {
        given += p.width;
        autos += p.width <= 0;
    }
    SharedWidths out;
    out.autoWidth = autos ? std::max(0.0, 100 - given) / autos : 0;
    out.asked = given + autos * out.autoWidth;
    return out;
}

class Layouter {
public:
    Layouter(const Definition &def, ReportData &data) : def_(def), eval_(data), data_(data) {}
    // Lays out every block; returns an error text ("line 12: ...") or empty.
    QString Run(LaidOutReport *out);

private:
    friend class TablePlacer;

    // A header line (title, subtitle, page label) with its values filled in.
    QString FilledHeader(const QString &text);
    void Op(DrawOp op) { out_->pages.last().ops.append(std::move(op)); }
    void TextOp(const QRectF &r, const QString &t, FontRole f, int align = Qt::AlignLeft,
                int gray = 0, double scale = 1);
    // A text of one line that may hold anything (a name of any length): only what fits the line
    // is kept, in smaller type or cut with "...", so a page never carries more than it shows.
    void OneLineTextOp(const QRectF &r, const QString &t, FontRole f, int align = Qt::AlignLeft,
                       int gray = 0);
    void RectOp(const QRectF &r, double pen = 6);
    void FillOp(const QRectF &r, int gray);
    void LineOp(double x1, double y1, double x2, double y2, double pen = 6);

    // A sheet after the first is a continuation, unless it starts a group of a "break" table.
    void NewPage(bool continuation = true);
    // Starts a new page unless h fits below the cursor (or the page is still empty).
    void Need(double h);

    QString Place(const Block &b);
    QString PlaceRow(const Block &b);
    QString PlaceTable(const Block &b); // reporttable.cpp
    QString PlaceAttachments();

    const Definition &def_;
    Evaluator eval_;
    ReportData &data_;
    LaidOutReport *out_ = nullptr;
    double y_ = 0;
    bool fresh_ = true; // nothing placed on the page yet
};

} // namespace qv
