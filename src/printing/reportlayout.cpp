/*
 * Walks the definition's blocks in order and appends drawing operations to the last page of the
 * report. The cursor y_ is the top of the free room: drawing happens at it, then the block's code
 * moves it down. Need may start a page and reset the cursor, so y_ has to be read after that call,
 * not before. The header texts are filled before the first page is made, because NewPage prints
 * them. The first block that returns an error ends the run.
 */
#include "printing/reportlayout.h"

#include "printing/reportdata.h"
#include "printing/textfit.h"

#include <QFontMetricsF>

#include <algorithm>

namespace qv {

QString Layouter::Run(LaidOutReport *out)
{
    out_ = out;
    out->form = def_.form;
    // The header's titles are filled like the page, once: the sheets, the outline and the
    // preview's list of pages all show the same words.
    out->title = FilledHeader(def_.title);
    out->subtitle = FilledHeader(def_.subtitle);
    out->pageLabel = FilledHeader(def_.page);
    // Op appends to the last page, so one must exist before the first block is placed.
    NewPage();
    for (const Block &b : def_.blocks) {
        QString e = Place(b);
        if (!e.isEmpty())
            return QStringLiteral("line %1: %2").arg(b.line).arg(e);
    }
    return {};
}

QString Layouter::FilledHeader(const QString &text)
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    // A header line that names values which cannot be read prints as written.
    QString error;
    // Eval reports through error, and the raw text is kept then: a bad header value does not fail
    // the report as a bad block does.
    const QString filled = eval_.Eval(text, &error);
    return error.isEmpty() ? filled : text;
}

void Layouter::TextOp(const QRectF &r, const QString &t, FontRole f, int align, int gray,
                      double scale)
{
    DrawOp op;
    op.scale = scale;
    op.kind = DrawOp::Text;
    op.rect = r;
    op.text = t;
    op.font = f;
    // Vertical centring is added here, so callers pass only the horizontal flag.
    op.align = align | Qt::AlignVCenter;
    op.gray = gray;
    Op(op);
}

void Layouter::OneLineTextOp(const QRectF &r, const QString &t, FontRole f, int align, int gray)
{
    double scale = 1;
    const QStringList lines = FitToBox(t, f, r.width(), 1, &scale);
    // value(0) gives an empty string when fitting returns no line, where an index would be out of
    // range.
    TextOp(r, lines.value(0), f, align, gray, scale);
}

void Layouter::RectOp(const QRectF &r, double pen)
{
    DrawOp op;
    op.kind = DrawOp::Rect;
    op.rect = r;
    op.pen = pen;
    Op(op);
}

void Layouter::FillOp(const QRectF &r, int gray)
{
    DrawOp op;
    op.kind = DrawOp::Fill;
    op.rect = r;
    op.gray = gray;
    Op(op);
}

void Layouter::LineOp(double x1, double y1, double x2, double y2, double pen)
{
    DrawOp op;
    op.kind = DrawOp::Line;
    // The two corners are the end points, so a horizontal rule has a rectangle of height 0.
    // Painting reads the same corners back.
    op.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    op.pen = pen;
    Op(op);
}

void Layouter::NewPage(bool continuation)
{
    out_->pages.append(LaidOutPage());
    // The new page is already in the list, so size 1 means the first sheet, which is never marked
    // as continued, even though Run uses the default argument.
    const bool continued = continuation && out_->pages.size() > 1;
    const QString form = def_.form.isEmpty() ? QString() : QStringLiteral("Form AGCY ") + def_.form;
    double y = kMargin;
    const double sh = LineHeight(FontRole::Small);
    TextOp({kLeft, y, kWidth / 2, sh}, form, FontRole::Small);
    // The index is taken before TextOp appends, so it is the position the label operation is about
    // to get. An operation put between these two statements would make it point at the wrong one.
    out_->pages.last().labelOps.append(int(out_->pages.last().ops.size()));
    TextOp({kLeft + kWidth / 2, y, kWidth / 2, sh},
           out_->pageLabel + (continued ? QStringLiteral(" (continued)") : QString()),
           FontRole::Small, Qt::AlignRight);
    y += sh;
    TextOp({kLeft, y, kWidth, sh}, QStringLiteral("QUILLVALE GUARANTEED LOAN PROGRAM"),
           FontRole::Small, Qt::AlignHCenter);
    y += sh + 20;
    const double th = LineHeight(FontRole::Title);
    TextOp({kLeft, y, kWidth, th}, out_->title, FontRole::Title, Qt::AlignHCenter);
    y += th;
    // The test is on the unfilled subtitle: one whose values come out empty still takes its line,
    // so the height is the same on each sheet.
    if (!def_.subtitle.isEmpty()) {
        const double uh = LineHeight(FontRole::Subtitle);
        OneLineTextOp({kLeft, y, kWidth, uh}, out_->subtitle, FontRole::Subtitle,
                      Qt::AlignHCenter);
        y += uh;
    }
    y += 40;
    LineOp(kLeft, y, kRight, y, 20);
    y_ = y + 80;
    // Header and foot do not count as content; the page stays fresh until a block asks for room.
    fresh_ = true;
    // Footer
    const double fy = kPageHeight - kMargin - sh;
    LineOp(kLeft, fy - 30, kRight, fy - 30, 6);
    TextOp({kLeft, fy, kWidth * 0.7, sh},
           form + (form.isEmpty() ? QString() : QStringLiteral("  -  ")) + out_->title,
           FontRole::Small);
    out_->pages.last().labelOps.append(int(out_->pages.last().ops.size()));
    TextOp({kLeft + kWidth * 0.7, fy, kWidth * 0.3, sh}, out_->pageLabel, FontRole::Small,
           Qt::AlignRight);
}

void Layouter::Need(double h)
{
    // kBottom is 7300, so with y_ at 7000 a height of 420 ends at 7420 and moves to a new page. A
    // fresh page is kept even if h is too tall, since another one would offer no more room and
    // leave this one blank.
    if (y_ + h > kBottom && !fresh_)
        NewPage();
    fresh_ = false;
}

QString Layouter::Place(const Block &b)
{
    QString error;
    switch (b.kind) {
    case Block::Heading: {
        const double h = LineHeight(FontRole::Heading) + 30;
        // The gap above a heading separates it from earlier content, so it is left out at the top
        // of a page.
        if (!fresh_)
            y_ += 70;
        // The extra 400 units keep a heading from standing alone at the foot of a page, away from
        // what follows it.
        Need(h + 400);
        FillOp({kLeft, y_, kWidth, h}, 70);
        OneLineTextOp({kLeft + 50, y_, kWidth - 100, h}, eval_.Eval(b.text, &error),
                      FontRole::Heading, Qt::AlignLeft, 255);
        y_ += h + 40;
        return error;
    }
    case Block::Text:
    case Block::Note:
    case Block::Bold:
    case Block::Center: {
        const FontRole role = b.kind == Block::Note   ? FontRole::Note
                              : b.kind == Block::Text ? FontRole::Text
                                                      : FontRole::Bold;
        const QString t = eval_.Eval(b.text, &error);
        if (!error.isEmpty())
            return error;
        const double lh = LineHeight(role);
        // Room is asked for line by line, so a long paragraph may run over several pages. y_ is
        // read again for each line because Need can reset it.
        for (const QString &l : Wrap(t, role, kWidth)) {
            Need(lh);
            TextOp({kLeft, y_, kWidth, lh}, l, role,
                   b.kind == Block::Center ? Qt::AlignHCenter : Qt::AlignLeft);
            y_ += lh;
        }
        y_ += 50;
        return {};
    }
    case Block::Space:
        // Only the cursor moves. No page is started and fresh_ keeps its value; the next block
        // that calls Need decides whether it still fits.
        y_ += b.space;
        return {};
    case Block::Sign: {
        const double h = 420;
        Need(h);
        // The width of 5400 is shared alike: three signatures get 1800 each, with a rule from 40
        // to 1720 within each share. The minimum of 1 avoids dividing by zero when the line names
        // none.
        const double w = kWidth / std::max<qsizetype>(1, b.signs.size());
        for (qsizetype i = 0; i < b.signs.size(); ++i) {
            const double x = kLeft + i * w;
            LineOp(x + 40, y_ + 260, x + w - 80, y_ + 260, 6);
            TextOp({x + 40, y_ + 275, w - 120, LineHeight(FontRole::Small)},
                   eval_.Eval(b.signs[i], &error), FontRole::Small);
            if (!error.isEmpty())
                return error;
        }
        y_ += h;
        return {};
    }
    case Block::Row:
        return PlaceRow(b);
    case Block::Table:
        return PlaceTable(b);
    case Block::Attachments:
        return PlaceAttachments();
    }
    return {};
}

// Works in two passes: the first evaluates and measures every box, the second draws them. The
// row's height is known only after the first, and all frames are drawn with that one height.
QString Layouter::PlaceRow(const Block &b)
{
    const double autoWidth = ShareWidths(b.cells).autoWidth;
    const double pad = 30;
    const double lh = LineHeight(FontRole::Label), vh = LineHeight(FontRole::Value);
    struct Laid {
        double x, w;
        QStringList label, value;
        QList<QList<QPair<QString, bool>>> optionLines;
        double h;
        double scale = 1;
    };
    QList<Laid> laid;
    double x = kLeft, rowH = 0;
    QString error;
    for (const Cell &c : b.cells) {
        Laid l;
        l.x = x;
        // With widths of 50, none and none, the last two boxes share the remaining 50 percent:
        // 2700, 1350 and 1350 units.
        l.w = kWidth * (c.width > 0 ? c.width : autoWidth) / 100;
        x += l.w;
        const double inner = l.w - 2 * pad;
        l.label = c.label.isEmpty() ? QStringList()
                                    : Wrap(eval_.Eval(c.label, &error), FontRole::Label, inner);
        if (!error.isEmpty())
            return error;
        double contentH = 0;
        if (c.checks) {
            // Options flow: box, caption, gap.
            QList<QPair<QString, bool>> line;
            double used = 0;
            for (const auto &o : c.options) {
                // An option is marked when its expression gives any text at all; what the text
                // says does not matter.
                const bool marked = !eval_.Eval(o.second, &error).isEmpty();
                if (!error.isEmpty())
                    return error;
                const double w = 110 + TextWidth(FontRole::Value, o.first) + 120;
                // An option that would pass the right edge starts a new line. The first one on a
                // line is taken even if it is too wide, otherwise an empty line would be stored.
                if (used + w > inner && !line.isEmpty()) {
                    l.optionLines.append(line);
                    line.clear();
                    used = 0;
                }
                line.append(qMakePair(o.first, marked));
                used += w;
            }
            if (!line.isEmpty())
                l.optionLines.append(line);
            // The definition's line count is a minimum here; more option lines make the box
            // taller.
            contentH = std::max<qsizetype>(c.lines, l.optionLines.size()) * (vh + 10);
        } else {
            const QString v = eval_.Eval(c.value, &error);
            if (!error.isEmpty())
                return error;
            // A box grows with its text up to what one page can hold below its label.
            const int maxLines = std::max<int>(
                c.lines, int((kBottom - kTop - 2 * pad - l.label.size() * lh) / vh) - 1);
            // The scale found here is kept with the lines, as they fit the box only when drawn at
            // that size.
            l.value = FitToBox(v, FontRole::Value, inner, maxLines, &l.scale);
            contentH = std::max<qsizetype>(c.lines, l.value.size()) * vh;
        }
        l.h = pad + l.label.size() * lh + contentH + pad;
        rowH = std::max(rowH, l.h);
        laid.append(l);
    }
    // The whole row is asked for at once, so its boxes are never split between two pages.
    Need(rowH);
    for (qsizetype i = 0; i < laid.size(); ++i) {
        const Laid &l = laid[i];
        // Both lists have the same order and length: the first pass appends one entry for each
        // cell or returns.
        const Cell &c = b.cells[i];
        RectOp({l.x, y_, l.w, rowH});
        double y = y_ + pad;
        for (const QString &t : l.label) {
            TextOp({l.x + pad, y, l.w - 2 * pad, lh}, t, FontRole::Label);
            y += lh;
        }
        if (c.checks) {
            for (const auto &line : l.optionLines) {
                double ox = l.x + pad;
                for (const auto &o : line) {
                    // The square of 90 is centred in the option line, which is vh + 10 high.
                    const QRectF box(ox, y + (vh - 90) / 2 + 5, 90, 90);
                    RectOp(box, 6);
                    if (o.second)
                        TextOp(box, QStringLiteral("X"), FontRole::Mark, Qt::AlignHCenter);
                    TextOp({ox + 130, y, TextWidth(FontRole::Value, o.first) + 20, vh + 10},
                           o.first, FontRole::Value);
                    // This step must equal the width measured in the first pass, caption plus 230,
                    // or options would run past the edge that the line breaks were chosen for.
                    ox += 110 + TextWidth(FontRole::Value, o.first) + 120;
                }
                y += vh + 10;
            }
        } else {
            for (const QString &t : l.value) {
                TextOp({l.x + pad, y, l.w - 2 * pad, vh}, t, FontRole::Value, c.align, 0, l.scale);
                y += vh;
            }
        }
    }
    y_ += rowH;
    return {};
}

QString Layouter::PlaceAttachments()
{
    QString error;
    const QList<ReportData::Attachment> list = data_.Attachments(&error);
    if (!error.isEmpty())
        return error;
    if (list.isEmpty()) {
        const double lh = LineHeight(FontRole::Note);
        TextOp({kLeft, y_, kWidth, lh}, QStringLiteral("This project has no attachment texts."),
               FontRole::Note);
        y_ += lh;
        return {};
    }
    const double bh = LineHeight(FontRole::Bold), th = LineHeight(FontRole::Text);
    for (const auto &a : list) {
        // Asks for the title bar together with about two lines of text, so that a bar is not left
        // alone at the foot of a page.
        Need(bh + 2 * th);
        const QString head = (a.formName.isEmpty() ? QString()
                                                   : QStringLiteral("Form AGCY ") + a.formName +
                                                         QStringLiteral("  -  ")) +
                             a.description;
        FillOp({kLeft, y_, kWidth, bh + 20}, 230);
        TextOp({kLeft + 40, y_ + 10, kWidth - 80, bh}, head, FontRole::Bold);
        y_ += bh + 60;
        // The text continues on the next page line by line; the title bar is not repeated there.
        for (const QString &l : Wrap(a.text, FontRole::Text, kWidth - 80)) {
            Need(th);
            TextOp({kLeft + 40, y_, kWidth - 80, th}, l, FontRole::Text);
            y_ += th;
        }
        y_ += 120;
    }
    return {};
}

} // namespace qv
