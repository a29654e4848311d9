#include "printing/reportengine.h"

#include "printing/reportdata.h"
#include "printing/textfit.h"
#include "store/catalog.h"
#include "store/codelists.h"
#include "store/format.h"
#include "store/projectfile.h"
#include "store/values.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <cmath>

namespace qv {

namespace {

// ---------------------------------------------------------------------------------------------
// The definition as read from its file.

struct Cell {
    bool checks = false;
    double width = 0; // percent of the row; 0 shares what the others leave
    int lines = 1;
    int align = Qt::AlignLeft;
    QString label;
    QString value;
    QList<QPair<QString, QString>> options; // caption, mark expression
};

struct Column {
    double width = 0;
    int align = Qt::AlignLeft;
    QString header;
    QString value;
};

struct Block {
    enum Kind { Heading, Row, Text, Note, Bold, Center, Table, Attachments, Sign, Space } kind = Text;
    int line = 0;
    QString text;
    QList<Cell> cells;
    int slotCount = 0;
    QString source, filterColumn, filterValue, orderColumn, empty;
    QString breakColumn; // a new page (caption evaluated anew) where this column's value changes
    QList<Column> columns;
    QStringList signs;
    double space = 0;
};

Block MakeBlock(Block::Kind kind, int line, const QString &text = {})
{
    Block b;
    b.kind = kind;
    b.line = line;
    b.text = text;
    return b;
}

struct Definition {
    QString form, title, subtitle, page;
    QList<Block> blocks;
};

// Splits at "|" outside braces; parts are trimmed.
QStringList SplitParts(const QString &text)
{
    QStringList out;
    QString cur;
    int depth = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && depth > 0)
            --depth;
        if (c == QLatin1Char('|') && depth == 0) {
            out.append(cur.trimmed());
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.append(cur.trimmed());
    return out;
}

// Reads the options before the first "|": a number is a width in percent, "lines N", "right",
// "center".
void ReadOptions(const QString &options, double *width, int *lines, int *align, QString *error)
{
    const QStringList words = options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString w = words[i].toLower();
        bool ok = false;
        const double n = w.endsWith(QLatin1Char('%')) ? w.chopped(1).toDouble(&ok) : w.toDouble(&ok);
        if (ok && width)
            *width = n;
        else if (w == QLatin1String("lines") && lines && i + 1 < words.size())
            *lines = std::max(1, words[++i].toInt());
        else if (w == QLatin1String("right") && align)
            *align = Qt::AlignRight;
        else if (w == QLatin1String("center") && align)
            *align = Qt::AlignHCenter;
        else
            *error = QStringLiteral("unknown word \"%1\"").arg(words[i]);
    }
}

QString ParseDefinition(const QString &text, Definition *def)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    Block *table = nullptr;
    bool inRow = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype bar = [&] {
            int depth = 0;
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line[i] == QLatin1Char('{'))
                    ++depth;
                else if (line[i] == QLatin1Char('}'))
                    --depth;
                else if (line[i] == QLatin1Char('|') && depth == 0)
                    return i;
            }
            return qsizetype(-1);
        }();
        const QString head = (bar < 0 ? line : line.left(bar)).trimmed();
        const QStringList parts = bar < 0 ? QStringList() : SplitParts(line.mid(bar + 1));
        const qsizetype sp = head.indexOf(QLatin1Char(' '));
        const QString word = (sp < 0 ? head : head.left(sp)).toLower();
        const QString rest = sp < 0 ? QString() : head.mid(sp + 1).trimmed();
        const QString arg = bar < 0 ? rest : parts.value(0);
        QString error;
        const int lineNo = int(n + 1);
        auto fail = [&](const QString &why) { return QStringLiteral("line %1: %2").arg(lineNo).arg(why); };

        if (table) {
            if (word == QLatin1String("end")) {
                table = nullptr;
            } else if (word == QLatin1String("slots")) {
                table->slotCount = rest.toInt();
            } else if (word == QLatin1String("from")) {
                // from TABLE [where COLUMN = VALUE] [order COLUMN]
                static const QRegularExpression re(
                    QStringLiteral("^(\\w+)(?:\\s+where\\s+(\\w+)\\s*=\\s*(.*?))?(?:\\s+order\\s+(\\w+))?$"),
                    QRegularExpression::CaseInsensitiveOption);
                const auto m = re.match(rest);
                if (!m.hasMatch())
                    return fail(QStringLiteral("cannot read \"from %1\"").arg(rest));
                table->source = m.captured(1);
                table->filterColumn = m.captured(2);
                table->filterValue = m.captured(3).trimmed();
                table->orderColumn = m.captured(4);
            } else if (word == QLatin1String("empty")) {
                table->empty = arg;
            } else if (word == QLatin1String("break")) {
                table->breakColumn = rest;
            } else if (word == QLatin1String("column")) {
                Column c;
                ReadOptions(rest, &c.width, nullptr, &c.align, &error);
                c.header = parts.value(0);
                c.value = parts.value(1);
                table->columns.append(c);
            } else {
                return fail(QStringLiteral("\"%1\" inside a table (missing \"end\"?)").arg(word));
            }
            if (!error.isEmpty())
                return fail(error);
            continue;
        }

        if (word == QLatin1String("form"))
            def->form = rest;
        else if (word == QLatin1String("title"))
            def->title = rest;
        else if (word == QLatin1String("subtitle"))
            def->subtitle = rest;
        else if (word == QLatin1String("page"))
            def->page = rest;
        else if (word == QLatin1String("row")) {
            def->blocks.append(MakeBlock(Block::Row, lineNo));
            inRow = true;
            continue;
        } else if (word == QLatin1String("box") || word == QLatin1String("checks")) {
            if (!inRow) {
                def->blocks.append(MakeBlock(Block::Row, lineNo));
                inRow = true;
            }
            Cell c;
            c.checks = word == QLatin1String("checks");
            ReadOptions(rest, &c.width, &c.lines, &c.align, &error);
            c.label = parts.value(0);
            if (c.checks) {
                for (qsizetype i = 1; i < parts.size(); ++i) {
                    // "Caption {mark}": the braces at the end decide the mark.
                    const qsizetype brace = parts[i].lastIndexOf(QLatin1Char('{'));
                    if (brace < 0)
                        return fail(QStringLiteral("check choice \"%1\" has no {mark}").arg(parts[i]));
                    c.options.append({parts[i].left(brace).trimmed(), parts[i].mid(brace)});
                }
            } else {
                c.value = parts.value(1);
            }
            def->blocks.last().cells.append(c);
            if (!error.isEmpty())
                return fail(error);
            continue;
        } else if (word == QLatin1String("heading"))
            def->blocks.append(MakeBlock(Block::Heading, lineNo, arg));
        else if (word == QLatin1String("text"))
            def->blocks.append(MakeBlock(Block::Text, lineNo, arg));
        else if (word == QLatin1String("note"))
            def->blocks.append(MakeBlock(Block::Note, lineNo, arg));
        else if (word == QLatin1String("bold"))
            def->blocks.append(MakeBlock(Block::Bold, lineNo, arg));
        else if (word == QLatin1String("center"))
            def->blocks.append(MakeBlock(Block::Center, lineNo, arg));
        else if (word == QLatin1String("attachments"))
            def->blocks.append(MakeBlock(Block::Attachments, lineNo));
        else if (word == QLatin1String("space")) {
            Block b = MakeBlock(Block::Space, lineNo);
            b.space = rest.toDouble() * 10;
            def->blocks.append(b);
        } else if (word == QLatin1String("sign")) {
            Block b = MakeBlock(Block::Sign, lineNo);
            b.signs = parts;
            def->blocks.append(b);
        } else if (word == QLatin1String("table")) {
            def->blocks.append(MakeBlock(Block::Table, lineNo, arg));
            table = &def->blocks.last();
        } else
            return fail(QStringLiteral("unknown keyword \"%1\"").arg(word));
        inRow = false;
    }
    if (table)
        return QStringLiteral("the table of line %1 has no \"end\"").arg(table->line);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Values.

QString NamedFormat(const QString &name)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("money"), QStringLiteral("$#,##0.00;($#,##0.00)")},
        {QStringLiteral("money0"), QStringLiteral("$#,##0;($#,##0)")},
        {QStringLiteral("number"), QStringLiteral("#,##0")},
        {QStringLiteral("percent"), QStringLiteral("##0%")},
        {QStringLiteral("percent1"), QStringLiteral("0.0%")},
        {QStringLiteral("percent2"), QStringLiteral("##0.00%")},
        {QStringLiteral("percent4"), QStringLiteral("0.0000%")},
        {QStringLiteral("date"), QStringLiteral("m/d/yyyy")},
        {QStringLiteral("ratio"), QStringLiteral("##0.00")},
    };
    return names.value(name.toLower(), name);
}

bool Truthy(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed().toUpper();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("N") || t == QLatin1String("NO") ||
        t == QLatin1String("FALSE"))
        return false;
    return true;
}

QString YesNo(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = v.toString().trimmed().toUpper();
    if (t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("1") || t == QLatin1String("-1") ||
        t == QLatin1String("TRUE"))
        return QStringLiteral("Yes");
    if (t == QLatin1String("N") || t == QLatin1String("NO") || t == QLatin1String("0") || t == QLatin1String("FALSE"))
        return QStringLiteral("No");
    if (t == QLatin1String("A"))
        return QStringLiteral("N/A");
    return v.toString();
}

// A number its format cannot show (near the largest number a value holds) prints as a row of
// "#", as a number too wide for its box does; only what is no number at all prints empty.
const QString kNumberOverflow = QStringLiteral("#");

QString NumberShown(const QVariant &v, const QString &format)
{
    const QString shown = FormatValue(v, format);
    if (!shown.isEmpty() || v.isNull())
        return shown;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? kNumberOverflow : shown;
}

QString ShowValue(const QVariant &v, int type, const QString &format)
{
    const QString f = format.trimmed();
    if (f.isEmpty()) {
        if (type == kCurrency)
            return NumberShown(v, NamedFormat(QStringLiteral("money")));
        if (type == kDate)
            return FormatValue(v, QStringLiteral("m/d/yyyy"));
        if (type == kBoolean)
            return v.isNull() ? QString() : (v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
        return FormatValue(v, QString());
    }
    const QString lower = f.toLower();
    if (lower == QLatin1String("yesno"))
        return YesNo(v);
    if (lower == QLatin1String("check"))
        return Truthy(v) ? QStringLiteral("X") : QString();
    if (lower == QLatin1String("upper"))
        return v.toString().toUpper();
    if (lower.startsWith(QLatin1String("code "))) {
        const QString code = v.toString().trimmed();
        const QString text = TextOfCode(lower.mid(5).toInt(), code);
        return text.isEmpty() ? code : text;
    }
    return NumberShown(v, NamedFormat(f));
}

// Evaluates a template: literal text with {Table.COLUMN[:format]}, {Table.COLUMN=value} (an
// "X" when the value matches), {COLUMN} for a column of the current list row and {#} for its
// number.
class Evaluator {
public:
    explicit Evaluator(ReportData &data) : data_(data) {}
    const DataRow *row = nullptr;
    int rowNumber = 0;
    int slot = 0; // "#" inside names is the slot number

    // A template whose fields are all empty prints nothing, so the separators between empty
    // values ("{CITY}, {STATE}") do not print alone.
    QString Eval(const QString &tmpl, QString *error)
    {
        QString out;
        int fields = 0, filled = 0;
        qsizetype i = 0;
        while (i < tmpl.size()) {
            const qsizetype open = tmpl.indexOf(QLatin1Char('{'), i);
            if (open < 0) {
                out += tmpl.mid(i);
                break;
            }
            const qsizetype close = tmpl.indexOf(QLatin1Char('}'), open);
            if (close < 0) {
                *error = QStringLiteral("\"{\" without \"}\" in \"%1\"").arg(tmpl);
                return {};
            }
            out += tmpl.mid(i, open - i);
            const QString value = Field(tmpl.mid(open + 1, close - open - 1).trimmed(), error);
            if (!error->isEmpty())
                return {};
            ++fields;
            filled += !value.trimmed().isEmpty();
            out += value;
            i = close + 1;
        }
        return fields > 0 && filled == 0 ? QString() : out;
    }

private:
    // The stored value of a field as text (no format), for a lookup key. A field that is empty
    // gives a key no row matches.
    QString FieldValueText(const QString &expr, QString *error)
    {
        const QString v = Field(expr, error).trimmed();
        return v.isEmpty() ? QStringLiteral("\x01") : v;
    }

    QString Field(QString expr, QString *error)
    {
        // "A ?? B": the first of the alternatives that is not empty.
        if (expr.contains(QLatin1String("??"))) {
            for (const QString &alternative : expr.split(QStringLiteral("??"))) {
                const QString v = Field(alternative.trimmed(), error);
                if (!error->isEmpty())
                    return {};
                if (!v.trimmed().isEmpty())
                    return v;
            }
            return {};
        }
        // "A when B": A only when B is not empty (a share printed only beside its area).
        if (const qsizetype when = expr.indexOf(QLatin1String(" when "), 0, Qt::CaseInsensitive); when > 0) {
            const QString condition = Field(expr.mid(when + 6).trimmed(), error);
            if (!error->isEmpty() || condition.trimmed().isEmpty())
                return {};
            return Field(expr.left(when).trimmed(), error);
        }
        // "code N KEY": the text of code list N for the code KEY ("#" the line number).
        static const QRegularExpression codeText(QStringLiteral("^code\\s+(\\d+)\\s+(.+)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (const auto m = codeText.match(expr); m.hasMatch()) {
            QString key = m.captured(2).trimmed();
            key.replace(QLatin1Char('#'), QString::number(slot > 0 ? slot : rowNumber));
            return TextOfCode(m.captured(1).toInt(), key);
        }
        if (expr == QLatin1String("#"))
            return QString::number(rowNumber);
        QString format, equals;
        bool compare = false;
        // A key lookup "Table[KEY=VALUE]" ends at "]"; format and comparison come after it.
        const qsizetype start = expr.lastIndexOf(QLatin1Char(']')) + 1;
        const qsizetype colon = expr.indexOf(QLatin1Char(':'), start);
        const qsizetype eq = expr.indexOf(QLatin1Char('='), start);
        if (eq >= 0 && (colon < 0 || eq < colon)) {
            equals = expr.mid(eq + 1).trimmed();
            expr = expr.left(eq).trimmed();
            compare = true;
        } else if (colon >= 0) {
            format = expr.mid(colon + 1).trimmed();
            expr = expr.left(colon).trimmed();
        }
        if (slot > 0)
            expr.replace(QLatin1Char('#'), QString::number(slot));
        QVariant value;
        int type = kText;
        const qsizetype dot = expr.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) {
            if (!row) {
                *error = QStringLiteral("\"{%1}\" names no table").arg(expr);
                return {};
            }
            const int i = row->Index(expr);
            if (i < 0) {
                *error = QStringLiteral("unknown column \"%1\"").arg(expr);
                return {};
            }
            value = row->values[i];
            type = row->types[i];
        } else {
            QString table = expr.left(dot);
            const QString column = expr.mid(dot + 1);
            const DataRow *r = nullptr;
            // Table[KEY=VALUE, ...].COLUMN: the first row whose KEY columns hold the VALUEs; a
            // VALUE "@FIELD" is the value of another field (of the line's row, say).
            static const QRegularExpression keyed(QStringLiteral("^(\\w+)\\[([^\\]]*)\\]$"));
            if (const auto m = keyed.match(table); m.hasMatch()) {
                table = m.captured(1);
                QList<QPair<QString, QString>> keys;
                for (const QString &condition : m.captured(2).split(QLatin1Char(','))) {
                    const qsizetype is = condition.indexOf(QLatin1Char('='));
                    if (is <= 0) {
                        *error = QStringLiteral("\"%1\" is no KEY=VALUE").arg(condition.trimmed());
                        return {};
                    }
                    QString keyValue = condition.mid(is + 1).trimmed();
                    if (keyValue.startsWith(QLatin1Char('@'))) {
                        keyValue = FieldValueText(keyValue.mid(1).trimmed(), error);
                        if (!error->isEmpty())
                            return {};
                    }
                    keys.append({condition.left(is).trimmed(), keyValue});
                }
                r = data_.KeyedRow(table, keys, error);
            } else {
                r = data_.FirstRow(table, error);
            }
            if (!r)
                return {};
            const int i = r->Index(column);
            if (i < 0) {
                *error = QStringLiteral("unknown column \"%1.%2\"").arg(table, column);
                return {};
            }
            value = r->values[i];
            type = r->types[i];
        }
        if (compare) {
            const QString have = value.isNull() ? QString() : value.toString().trimmed();
            bool okA = false, okB = false;
            const double a = have.toDouble(&okA), b = equals.toDouble(&okB);
            const bool match = (okA && okB) ? a == b : have.compare(equals, Qt::CaseInsensitive) == 0;
            return match ? QStringLiteral("X") : QString();
        }
        return ShowValue(value, type, format);
    }

    ReportData &data_;
};

// ---------------------------------------------------------------------------------------------
// Layout.

constexpr double kMargin = 360;
constexpr double kLeft = kMargin, kRight = kPageWidth - kMargin;
constexpr double kWidth = kRight - kLeft;
constexpr double kBottom = kPageHeight - kMargin - 260;
// Below the tallest page heading: what a box may fill is measured from here.
constexpr double kTop = kMargin + 1000;

class Layouter {
public:
    Layouter(const Definition &def, ReportData &data) : def_(def), eval_(data), data_(data) {}

    QString Run(LaidOutReport *out)
    {
        out_ = out;
        out->form = def_.form;
        out->title = def_.title;
        out->subtitle = def_.subtitle;
        out->pageLabel = def_.page;
        NewPage();
        for (const Block &b : def_.blocks) {
            QString e = Place(b);
            if (!e.isEmpty())
                return QStringLiteral("line %1: %2").arg(b.line).arg(e);
        }
        return {};
    }

private:
    void Op(DrawOp op) { out_->pages.last().ops.append(std::move(op)); }
    void TextOp(const QRectF &r, const QString &t, FontRole f, int align = Qt::AlignLeft, int gray = 0, double scale = 1)
    {
        DrawOp op;
        op.scale = scale;
        op.kind = DrawOp::Text;
        op.rect = r;
        op.text = t;
        op.font = f;
        op.align = align | Qt::AlignVCenter;
        op.gray = gray;
        Op(op);
    }
    void RectOp(const QRectF &r, double pen = 6)
    {
        DrawOp op;
        op.kind = DrawOp::Rect;
        op.rect = r;
        op.pen = pen;
        Op(op);
    }
    void FillOp(const QRectF &r, int gray)
    {
        DrawOp op;
        op.kind = DrawOp::Fill;
        op.rect = r;
        op.gray = gray;
        Op(op);
    }
    void LineOp(double x1, double y1, double x2, double y2, double pen = 6)
    {
        DrawOp op;
        op.kind = DrawOp::Line;
        op.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        op.pen = pen;
        Op(op);
    }

    // A sheet after the first is a continuation, unless it starts a group of a "break" table.
    void NewPage(bool continuation = true)
    {
        out_->pages.append(LaidOutPage());
        const bool continued = continuation && out_->pages.size() > 1;
        const QString form = def_.form.isEmpty() ? QString() : QStringLiteral("Form AGCY ") + def_.form;
        double y = kMargin;
        const double sh = LineHeight(FontRole::Small);
        TextOp({kLeft, y, kWidth / 2, sh}, form, FontRole::Small);
        out_->pages.last().labelOps.append(int(out_->pages.last().ops.size()));
        TextOp({kLeft + kWidth / 2, y, kWidth / 2, sh},
               def_.page + (continued ? QStringLiteral(" (continued)") : QString()), FontRole::Small, Qt::AlignRight);
        y += sh;
        TextOp({kLeft, y, kWidth, sh}, QStringLiteral("QUILLVALE GUARANTEED LOAN PROGRAM"), FontRole::Small,
               Qt::AlignHCenter);
        y += sh + 20;
        const double th = LineHeight(FontRole::Title);
        TextOp({kLeft, y, kWidth, th}, def_.title, FontRole::Title, Qt::AlignHCenter);
        y += th;
        if (!def_.subtitle.isEmpty()) {
            const double uh = LineHeight(FontRole::Subtitle);
            // A subtitle may name values ("{Borrower.BORR_NAME}"); one that cannot be read prints as written.
            QString error;
            const QString subtitle = def_.subtitle.contains(QLatin1Char('{')) ? eval_.Eval(def_.subtitle, &error) : def_.subtitle;
            TextOp({kLeft, y, kWidth, uh}, error.isEmpty() ? subtitle : def_.subtitle, FontRole::Subtitle, Qt::AlignHCenter);
            y += uh;
        }
        y += 40;
        LineOp(kLeft, y, kRight, y, 20);
        y_ = y + 80;
        fresh_ = true;
        // Footer
        const double fy = kPageHeight - kMargin - sh;
        LineOp(kLeft, fy - 30, kRight, fy - 30, 6);
        TextOp({kLeft, fy, kWidth * 0.7, sh}, form + (form.isEmpty() ? QString() : QStringLiteral("  -  ")) + def_.title,
               FontRole::Small);
        out_->pages.last().labelOps.append(int(out_->pages.last().ops.size()));
        TextOp({kLeft + kWidth * 0.7, fy, kWidth * 0.3, sh}, def_.page, FontRole::Small, Qt::AlignRight);
    }

    // Starts a new page unless h fits below the cursor (or the page is still empty).
    void Need(double h)
    {
        if (y_ + h > kBottom && !fresh_)
            NewPage();
        fresh_ = false;
    }

    QString Place(const Block &b)
    {
        QString error;
        switch (b.kind) {
        case Block::Heading: {
            const double h = LineHeight(FontRole::Heading) + 30;
            if (!fresh_)
                y_ += 70;
            Need(h + 400);
            FillOp({kLeft, y_, kWidth, h}, 70);
            TextOp({kLeft + 50, y_, kWidth - 100, h}, eval_.Eval(b.text, &error), FontRole::Heading, Qt::AlignLeft, 255);
            y_ += h + 40;
            return error;
        }
        case Block::Text:
        case Block::Note:
        case Block::Bold:
        case Block::Center: {
            const FontRole role = b.kind == Block::Note ? FontRole::Note
                                  : b.kind == Block::Text ? FontRole::Text
                                                          : FontRole::Bold;
            const QString t = eval_.Eval(b.text, &error);
            if (!error.isEmpty())
                return error;
            const double lh = LineHeight(role);
            for (const QString &l : Wrap(t, role, kWidth)) {
                Need(lh);
                TextOp({kLeft, y_, kWidth, lh}, l, role, b.kind == Block::Center ? Qt::AlignHCenter : Qt::AlignLeft);
                y_ += lh;
            }
            y_ += 50;
            return {};
        }
        case Block::Space:
            y_ += b.space;
            return {};
        case Block::Sign: {
            const double h = 420;
            Need(h);
            const double w = kWidth / std::max<qsizetype>(1, b.signs.size());
            for (qsizetype i = 0; i < b.signs.size(); ++i) {
                const double x = kLeft + i * w;
                LineOp(x + 40, y_ + 260, x + w - 80, y_ + 260, 6);
                TextOp({x + 40, y_ + 275, w - 120, LineHeight(FontRole::Small)}, eval_.Eval(b.signs[i], &error),
                       FontRole::Small);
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

    QString PlaceRow(const Block &b)
    {
        // Widths: given ones first, the others share the rest.
        double given = 0;
        int autos = 0;
        for (const Cell &c : b.cells) {
            given += c.width;
            autos += c.width <= 0;
        }
        const double autoWidth = autos ? std::max(0.0, 100 - given) / autos : 0;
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
            l.w = kWidth * (c.width > 0 ? c.width : autoWidth) / 100;
            x += l.w;
            const double inner = l.w - 2 * pad;
            l.label = c.label.isEmpty() ? QStringList() : Wrap(eval_.Eval(c.label, &error), FontRole::Label, inner);
            if (!error.isEmpty())
                return error;
            double contentH = 0;
            if (c.checks) {
                // Options flow: box, caption, gap.
                const QFontMetricsF &fm = MetricsOf(FontRole::Value);
                QList<QPair<QString, bool>> line;
                double used = 0;
                for (const auto &o : c.options) {
                    const bool marked = !eval_.Eval(o.second, &error).isEmpty();
                    if (!error.isEmpty())
                        return error;
                    const double w = 110 + fm.horizontalAdvance(o.first) + 120;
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
                contentH = std::max<qsizetype>(c.lines, l.optionLines.size()) * (vh + 10);
            } else {
                const QString v = eval_.Eval(c.value, &error);
                if (!error.isEmpty())
                    return error;
                // A box grows with its text up to what one page can hold below its label.
                const int maxLines = std::max<int>(c.lines, int((kBottom - kTop - 2 * pad - l.label.size() * lh) / vh) - 1);
                l.value = FitToBox(v, FontRole::Value, inner, maxLines, &l.scale);
                contentH = std::max<qsizetype>(c.lines, l.value.size()) * vh;
            }
            l.h = pad + l.label.size() * lh + contentH + pad;
            rowH = std::max(rowH, l.h);
            laid.append(l);
        }
        Need(rowH);
        for (qsizetype i = 0; i < laid.size(); ++i) {
            const Laid &l = laid[i];
            const Cell &c = b.cells[i];
            RectOp({l.x, y_, l.w, rowH});
            double y = y_ + pad;
            for (const QString &t : l.label) {
                TextOp({l.x + pad, y, l.w - 2 * pad, lh}, t, FontRole::Label);
                y += lh;
            }
            if (c.checks) {
                const QFontMetricsF &fm = MetricsOf(FontRole::Value);
                for (const auto &line : l.optionLines) {
                    double ox = l.x + pad;
                    for (const auto &o : line) {
                        const QRectF box(ox, y + (vh - 90) / 2 + 5, 90, 90);
                        RectOp(box, 6);
                        if (o.second)
                            TextOp(box, QStringLiteral("X"), FontRole::Mark, Qt::AlignHCenter);
                        TextOp({ox + 130, y, fm.horizontalAdvance(o.first) + 20, vh + 10}, o.first, FontRole::Value);
                        ox += 110 + fm.horizontalAdvance(o.first) + 120;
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

    QString PlaceTable(const Block &b)
    {
        QString error;
        double given = 0;
        int autos = 0;
        for (const Column &c : b.columns) {
            given += c.width;
            autos += c.width <= 0;
        }
        const double autoWidth = autos ? std::max(0.0, 100 - given) / autos : 0;
        // Columns that ask for more than the page are narrowed alike, so the table ends at the margin.
        const double shrink = given + autos * autoWidth > 100 ? 100 / (given + autos * autoWidth) : 1;
        QList<double> xs, ws;
        double x = kLeft;
        for (const Column &c : b.columns) {
            xs.append(x);
            ws.append(kWidth * (c.width > 0 ? c.width : autoWidth) * shrink / 100);
            x += ws.last();
        }
        const double tableWidth = x - kLeft;
        const double pad = kCellPadX, vpad = kCellPadY;
        const double hh = LineHeight(FontRole::TableHead), ch = LineHeight(FontRole::Cell);
        QList<QStringList> heads;
        QList<double> headScales;
        int headLines = 1;
        for (qsizetype i = 0; i < b.columns.size(); ++i) {
            headScales.append(1);
            heads.append(FitHeading(eval_.Eval(b.columns[i].header, &error), FontRole::TableHead, ws[i] - 2 * pad,
                                    &headScales.last()));
            if (!error.isEmpty())
                return error;
            headLines = std::max<int>(headLines, heads.last().size());
        }
        const double headH = headLines * hh + 2 * vpad;
        // A table with "break" reads its caption from the first row of each group (below).
        QString caption = b.breakColumn.isEmpty() ? eval_.Eval(b.text, &error) : QString();
        if (!error.isEmpty())
            return error;
        // A caption whose value holds line breaks prints its first line in bold, the others as notes.
        auto captionHeight = [&] {
            return caption.isEmpty() ? 0.0
                                     : LineHeight(FontRole::Bold) + 20 + caption.count(QLatin1Char('\n')) * LineHeight(FontRole::Note);
        };
        double capH = captionHeight();
        auto header = [&](bool continued) {
            if (!caption.isEmpty()) {
                const QStringList captionLines = caption.split(QLatin1Char('\n'));
                const double bh = LineHeight(FontRole::Bold), nh = LineHeight(FontRole::Note);
                TextOp({kLeft, y_, kWidth, bh}, captionLines[0] + (continued ? QStringLiteral(" (continued)") : QString()),
                       FontRole::Bold);
                for (qsizetype k = 1; k < captionLines.size(); ++k)
                    TextOp({kLeft, y_ + bh + (k - 1) * nh, kWidth, nh}, captionLines[k], FontRole::Note);
                y_ += capH;
            }
            FillOp({kLeft, y_, tableWidth, headH}, 222);
            for (qsizetype i = 0; i < b.columns.size(); ++i) {
                RectOp({xs[i], y_, ws[i], headH});
                for (qsizetype k = 0; k < heads[i].size(); ++k)
                    TextOp({xs[i] + pad, y_ + vpad + k * hh, ws[i] - 2 * pad, hh}, heads[i][k], FontRole::TableHead,
                           b.columns[i].align, 0, headScales[i]);
            }
            y_ += headH;
        };

        // The rows: numbered slots of a transfer table, or every row of a project table.
        QList<DataRow> rows;
        const int count = b.slotCount > 0 ? b.slotCount : -1;
        if (count < 0) {
            if (b.source.isEmpty())
                return QStringLiteral("a table needs \"slots N\" or \"from TABLE\"");
            rows = data_.Rows(b.source, b.filterColumn, b.filterValue, b.orderColumn, &error);
            if (!error.isEmpty())
                return error;
        }
        const qsizetype n = count > 0 ? count : rows.size();
        // "break COLUMN": each group of rows starts a page, its caption read from its first row.
        int breakIndex = -1;
        if (!b.breakColumn.isEmpty() && !rows.isEmpty()) {
            breakIndex = rows.first().Index(b.breakColumn);
            if (breakIndex < 0)
                return QStringLiteral("unknown column \"%1\"").arg(b.breakColumn);
        }
        auto groupCaption = [&](const DataRow *row) {
            eval_.row = row;
            caption = eval_.Eval(b.text, &error);
            eval_.row = nullptr;
            capH = captionHeight();
        };
        if (breakIndex >= 0)
            groupCaption(&rows.first());
        if (!error.isEmpty())
            return error;
        Need(capH + headH + ch + 2 * vpad);
        header(false);
        if (n == 0) {
            const double h = ch + 2 * vpad;
            RectOp({kLeft, y_, tableWidth, h});
            TextOp({kLeft + pad, y_ + vpad, tableWidth - 2 * pad, ch},
                   b.empty.isEmpty() ? QStringLiteral("None") : b.empty, FontRole::Note);
            y_ += h + 60;
            return {};
        }
        for (qsizetype r = 0; r < n; ++r) {
            if (breakIndex >= 0 && r > 0 && rows[r].values[breakIndex] != rows[r - 1].values[breakIndex]) {
                groupCaption(&rows[r]);
                if (!error.isEmpty())
                    return error;
                NewPage(false);
                fresh_ = false;
                header(false);
            }
            eval_.slot = count > 0 ? int(r + 1) : 0;
            eval_.row = count > 0 ? nullptr : &rows[r];
            eval_.rowNumber = int(r + 1);
            QList<QStringList> cells;
            QList<double> scales;
            int lines = 1;
            const int maxLines = std::max(1, int((kBottom - kTop) / 2 / ch)); // a row never outgrows half a page
            for (qsizetype i = 0; i < b.columns.size(); ++i) {
                scales.append(1);
                cells.append(FitToBox(eval_.Eval(b.columns[i].value, &error), FontRole::Cell, ws[i] - 2 * pad, maxLines,
                                      &scales.last()));
                if (!error.isEmpty())
                    break;
                lines = std::max<int>(lines, cells.last().size());
            }
            eval_.slot = 0;
            eval_.row = nullptr;
            if (!error.isEmpty())
                return error;
            const double h = lines * ch + 2 * vpad;
            if (y_ + h > kBottom) {
                NewPage();
                fresh_ = false;
                header(true);
            }
            for (qsizetype i = 0; i < b.columns.size(); ++i) {
                RectOp({xs[i], y_, ws[i], h});
                for (qsizetype k = 0; k < cells[i].size(); ++k)
                    TextOp({xs[i] + pad, y_ + vpad + k * ch, ws[i] - 2 * pad, ch}, cells[i][k], FontRole::Cell,
                           b.columns[i].align, 0, scales[i]);
            }
            y_ += h;
        }
        y_ += 60;
        return {};
    }

    QString PlaceAttachments()
    {
        QString error;
        const QList<ReportData::Attachment> list = data_.Attachments(&error);
        if (!error.isEmpty())
            return error;
        if (list.isEmpty()) {
            const double lh = LineHeight(FontRole::Note);
            TextOp({kLeft, y_, kWidth, lh}, QStringLiteral("This project has no attachment texts."), FontRole::Note);
            y_ += lh;
            return {};
        }
        const double bh = LineHeight(FontRole::Bold), th = LineHeight(FontRole::Text);
        for (const auto &a : list) {
            Need(bh + 2 * th);
            const QString head = (a.formName.isEmpty() ? QString() : QStringLiteral("Form AGCY ") + a.formName +
                                                                         QStringLiteral("  -  ")) +
                                 a.description;
            FillOp({kLeft, y_, kWidth, bh + 20}, 230);
            TextOp({kLeft + 40, y_ + 10, kWidth - 80, bh}, head, FontRole::Bold);
            y_ += bh + 60;
            for (const QString &l : Wrap(a.text, FontRole::Text, kWidth - 80)) {
                Need(th);
                TextOp({kLeft + 40, y_, kWidth - 80, th}, l, FontRole::Text);
                y_ += th;
            }
            y_ += 120;
        }
        return {};
    }

    const Definition &def_;
    Evaluator eval_;
    ReportData &data_;
    LaidOutReport *out_ = nullptr;
    double y_ = 0;
    bool fresh_ = true; // nothing placed on the page yet
};

} // namespace

LaidOutReport LayoutReportText(const QString &text, const QString &fileName)
{
    LaidOutReport out;
    Definition def;
    if (QString e = ParseDefinition(text, &def); !e.isEmpty()) {
        out.error = QStringLiteral("%1: %2").arg(fileName, e);
        return out;
    }
    ReportData data;
    Layouter layouter(def, data);
    if (QString e = layouter.Run(&out); !e.isEmpty()) {
        out.pages.clear();
        out.error = QStringLiteral("%1: %2").arg(fileName, e);
    }
    return out;
}

LaidOutReport LayoutReportFile(const QString &path)
{
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LaidOutReport out;
        out.error = QStringLiteral("%1: cannot read the page definition %2 (%3)")
                        .arg(name, QFileInfo(path).absoluteFilePath(), f.errorString());
        return out;
    }
    return LayoutReportText(QString::fromUtf8(f.readAll()), name);
}


void PaintReportPage(QPainter &painter, const LaidOutPage &page)
{
    painter.save();
    const double sx = painter.device()->logicalDpiX() / 720.0, sy = painter.device()->logicalDpiY() / 720.0;
    painter.scale(sx, sy);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const DrawOp &op : page.ops) {
        switch (op.kind) {
        case DrawOp::Text:
            painter.setFont(FontOfText(op));
            // Nothing prints outside its box.
            painter.save();
            painter.setClipRect(op.rect.adjusted(-20, -20, 20, 20));
            painter.setPen(QColor(op.gray, op.gray, op.gray));
            painter.drawText(op.rect, op.align | Qt::TextSingleLine, op.text);
            painter.restore();
            break;
        case DrawOp::Rect:
            painter.setPen(QPen(Qt::black, op.pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(op.rect);
            break;
        case DrawOp::Fill:
            painter.fillRect(op.rect, QColor(op.gray, op.gray, op.gray));
            break;
        case DrawOp::Line:
            painter.setPen(QPen(Qt::black, op.pen));
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        }
    }
    painter.restore();
}

QString PageSink::Print(const LaidOutReport &report)
{
    if (!report.error.isEmpty())
        return report.error;
    for (const LaidOutPage &p : report.pages) {
        QString error;
        QPainter *painter = NextPage(&error);
        if (!painter)
            return error;
        PaintReportPage(*painter, p);
    }
    return {};
}

PdfSink::PdfSink(const QString &path, const PdfOptions &options) : path_(path), options_(options) {}
PdfSink::~PdfSink() { Finish(); }

QPainter *PdfSink::NextPage(QString *error)
{
    if (!writer_) {
        writer_ = std::make_unique<QPdfWriter>(path_);
        writer_->setPageSize(QPageSize(QPageSize::Letter));
        writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
        writer_->setResolution(720);
        writer_->setCreator(options_.creator.isEmpty() ? QStringLiteral("QV Parvane 2000") : options_.creator);
        writer_->setTitle(options_.title.isEmpty() ? QStringLiteral("QV Parvane 2000 forms") : options_.title);
        // PDF/A-1b: every font embedded, the colours in an output intent, XMP metadata.
        if (options_.pdfa)
            writer_->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get())) {
            *error = QStringLiteral("cannot write the PDF file %1").arg(PrintableFileName(path_));
            painter_.reset();
            writer_.reset();
            return nullptr;
        }
    } else if (!writer_->newPage()) {
        *error = QStringLiteral("cannot add a page to the PDF file %1").arg(PrintableFileName(path_));
        return nullptr;
    }
    ++pages_;
    return painter_.get();
}

QString PdfSink::Finish()
{
    if (painter_ && painter_->isActive() && !painter_->end())
        return QStringLiteral("cannot finish the PDF file %1").arg(PrintableFileName(path_));
    painter_.reset();
    writer_.reset();
    return {};
}

DeviceSink::DeviceSink(QPagedPaintDevice *device) : device_(device) {}
DeviceSink::~DeviceSink() { Finish(); }

QPainter *DeviceSink::NextPage(QString *error)
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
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
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    return {};
}

} // namespace qv
