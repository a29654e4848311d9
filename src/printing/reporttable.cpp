// The ruled tables of a page definition: numbered slots of a transfer table, or the rows of a
// project table; a table longer than the sheet continues with its caption and headings repeated.
#include "printing/reportdata.h"
#include "printing/reportlayout.h"
#include "printing/textfit.h"

#include <algorithm>

namespace qv {

class TablePlacer {
public:
    TablePlacer(Layouter &l, const Block &b) : l_(l), b_(b) {}
    QString Place();

private:
    void PlaceColumns();
    QString FitHeadings();
    // The rows: every row of a project table (none for a table of numbered slots).
    QString FetchRows();
    // Reads the caption of a group of a "break" table from its first row.
    void GroupCaption(const DataRow *row);
    double CaptionHeight() const;
    void Header(bool continued);
    void PlaceEmpty();
    QString PlaceLine(qsizetype r);
    // The room above and below the text of a line of rows: less in a ledger, which has no frames.
    double LinePadY() const { return b_.ledger ? kLedgerPadY : kCellPadY; }

    Layouter &l_;
    const Block &b_;
    QString error_;
    QList<double> xs_, ws_; // each column's left and width
    double tableWidth_ = 0;
    QList<QStringList> heads_;
    QList<double> headScales_;
    double headH_ = 0;
    QString caption_;
    double capH_ = 0;
    QList<DataRow> rows_;
    int count_ = -1; // the number of slots, -1 for the rows of a table
    int breakIndex_ = -1;
};

void TablePlacer::PlaceColumns()
{
    const SharedWidths widths = ShareWidths(b_.columns);
    const double autoWidth = widths.autoWidth;
    // Columns that ask for more than the page are narrowed alike, so the table ends at the
    // margin.
    const double shrink = widths.asked > 100 ? 100 / widths.asked : 1;
    double x = kLeft;
    for (const Column &c : b_.columns) {
        xs_.append(x);
        ws_.append(kWidth * (c.width > 0 ? c.width : autoWidth) * shrink / 100);
        x += ws_.last();
    }
    tableWidth_ = x - kLeft;
}

QString TablePlacer::FitHeadings()
{
    int headLines = 1;
    for (qsizetype i = 0; i < b_.columns.size(); ++i) {
        headScales_.append(1);
        heads_.append(FitHeading(l_.eval_.Eval(b_.columns[i].header, &error_), FontRole::TableHead,
                                 ws_[i] - 2 * kCellPadX, &headScales_.last()));
        if (!error_.isEmpty())
            return error_;
        headLines = std::max<int>(headLines, heads_.last().size());
    }
    headH_ = headLines * LineHeight(FontRole::TableHead) + 2 * kCellPadY;
    return {};
}

QString TablePlacer::FetchRows()
{
    count_ = b_.slotCount > 0 ? b_.slotCount : -1;
    if (count_ > 0)
        return {};
    if (b_.source.isEmpty())
        return QStringLiteral("a table needs \"slots N\" or \"from TABLE\"");
    rows_ = l_.data_.Rows(b_.source, b_.filterColumn, b_.filterValue, b_.orderColumn, &error_);
    return error_;
}

// A caption whose value holds line breaks prints its first line in bold, the others as notes.
double TablePlacer::CaptionHeight() const
{
    return caption_.isEmpty() ? 0.0
                              : LineHeight(FontRole::Bold) + 20 +
                                    caption_.count(QLatin1Char('\n')) * LineHeight(FontRole::Note);
}

void TablePlacer::GroupCaption(const DataRow *row)
{
    l_.eval_.row = row;
    caption_ = l_.eval_.Eval(b_.text, &error_);
    l_.eval_.row = nullptr;
    capH_ = CaptionHeight();
}

void TablePlacer::Header(bool continued)
{
    if (!caption_.isEmpty()) {
        const QStringList captionLines = caption_.split(QLatin1Char('\n'));
        const double bh = LineHeight(FontRole::Bold), nh = LineHeight(FontRole::Note);
        l_.TextOp({kLeft, l_.y_, kWidth, bh},
                  captionLines[0] + (continued ? QStringLiteral(" (continued)") : QString()),
                  FontRole::Bold);
        for (qsizetype k = 1; k < captionLines.size(); ++k)
            l_.TextOp({kLeft, l_.y_ + bh + (k - 1) * nh, kWidth, nh}, captionLines[k],
                      FontRole::Note);
        l_.y_ += capH_;
    }
    const double hh = LineHeight(FontRole::TableHead);
    l_.FillOp({kLeft, l_.y_, tableWidth_, headH_}, 222);
    for (qsizetype i = 0; i < b_.columns.size(); ++i) {
        l_.RectOp({xs_[i], l_.y_, ws_[i], headH_});
        for (qsizetype k = 0; k < heads_[i].size(); ++k)
            l_.TextOp({xs_[i] + kCellPadX, l_.y_ + kCellPadY + k * hh, ws_[i] - 2 * kCellPadX, hh},
                      heads_[i][k], FontRole::TableHead, b_.columns[i].align, 0, headScales_[i]);
    }
    l_.y_ += headH_;
}

void TablePlacer::PlaceEmpty()
{
    const double ch = LineHeight(FontRole::Cell);
    const double h = ch + 2 * kCellPadY;
    l_.RectOp({kLeft, l_.y_, tableWidth_, h});
    l_.TextOp({kLeft + kCellPadX, l_.y_ + kCellPadY, tableWidth_ - 2 * kCellPadX, ch},
              b_.empty.isEmpty() ? QStringLiteral("None") : b_.empty, FontRole::Note);
    l_.y_ += h + 60;
}

// One line of the table: row r of the rows, or slot r + 1.
QString TablePlacer::PlaceLine(qsizetype r)
{
    if (breakIndex_ >= 0 && r > 0 &&
        rows_[r].values[breakIndex_] != rows_[r - 1].values[breakIndex_]) {
        GroupCaption(&rows_[r]);
        if (!error_.isEmpty())
            return error_;
        l_.NewPage(false);
        l_.fresh_ = false;
        Header(false);
    }
    Evaluator &eval = l_.eval_;
    eval.slot = count_ > 0 ? int(r + 1) : 0;
    eval.row = count_ > 0 ? nullptr : &rows_[r];
    eval.rowNumber = int(r + 1);
    const double ch = LineHeight(FontRole::Cell);
    QList<QStringList> cells;
    QList<double> scales;
    int lines = 1;
    // A row never outgrows half a page.
    const int maxLines = std::max(1, int((kBottom - kTop) / 2 / ch));
    // A line of which nothing was entered (a year left empty) prints blank, not the zeros
    // computed from nothing.
    const bool blank = !b_.entered.isEmpty() && eval.Eval(b_.entered, &error_).isEmpty();
    for (qsizetype i = 0; i < b_.columns.size() && error_.isEmpty(); ++i) {
        scales.append(1);
        cells.append(FitToBox(blank ? QString() : eval.Eval(b_.columns[i].value, &error_),
                              FontRole::Cell, ws_[i] - 2 * kCellPadX, maxLines, &scales.last()));
        if (!error_.isEmpty())
            break;
        lines = std::max<int>(lines, cells.last().size());
    }
    eval.slot = 0;
    eval.row = nullptr;
    if (!error_.isEmpty())
        return error_;
    const double padY = LinePadY();
    const double h = lines * ch + 2 * padY;
    if (l_.y_ + h > kBottom) {
        l_.NewPage();
        l_.fresh_ = false;
        Header(true);
    }
    if (b_.ledger) {
        // One hairline under the line instead of a frame around each cell.
        l_.LineOp(kLeft, l_.y_ + h, kLeft + tableWidth_, l_.y_ + h, 3);
    }
    for (qsizetype i = 0; i < b_.columns.size(); ++i) {
        if (!b_.ledger)
            l_.RectOp({xs_[i], l_.y_, ws_[i], h});
        for (qsizetype k = 0; k < cells[i].size(); ++k)
            l_.TextOp({xs_[i] + kCellPadX, l_.y_ + padY + k * ch, ws_[i] - 2 * kCellPadX, ch},
                      cells[i][k], FontRole::Cell, b_.columns[i].align, 0, scales[i]);
    }
    l_.y_ += h;
    return {};
}

QString TablePlacer::Place()
{
    PlaceColumns();
    if (QString e = FitHeadings(); !e.isEmpty())
        return e;
    // A table with "break" reads its caption from the first row of each group.
    if (b_.breakColumn.isEmpty())
        caption_ = l_.eval_.Eval(b_.text, &error_);
    if (!error_.isEmpty())
        return error_;
    capH_ = CaptionHeight();
    if (QString e = FetchRows(); !e.isEmpty())
        return e;
    const qsizetype n = count_ > 0 ? count_ : rows_.size();
    // "break COLUMN": each group of rows starts a page, its caption read from its first row.
    if (!b_.breakColumn.isEmpty() && !rows_.isEmpty()) {
        breakIndex_ = rows_.first().Index(b_.breakColumn);
        if (breakIndex_ < 0)
            return QStringLiteral("unknown column \"%1\"").arg(b_.breakColumn);
        GroupCaption(&rows_.first());
        if (!error_.isEmpty())
            return error_;
    }
    const double ch = LineHeight(FontRole::Cell);
    // Room for the caption, the headings and the first line (the framed "None" of an empty table).
    l_.Need(capH_ + headH_ + ch + 2 * (n > 0 ? LinePadY() : kCellPadY));
    Header(false);
    if (n == 0) {
        PlaceEmpty();
        return {};
    }
    for (qsizetype r = 0; r < n; ++r)
        if (QString e = PlaceLine(r); !e.isEmpty())
            return e;
    l_.y_ += 60;
    return {};
}

QString Layouter::PlaceTable(const Block &b)
{
    return TablePlacer(*this, b).Place();
}

} // namespace qv
