#include "printing/textfit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace qv {

namespace {

QFont MakeFont(FontRole role)
{
    QFont f;
    f.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    int size = 86;
    switch (role) {
    case FontRole::Label:
        size = 62;
        break;
    case FontRole::Value:
        size = 90;
        break;
    case FontRole::Text:
        size = 84;
        break;
    case FontRole::Note:
        size = 78;
        f.setItalic(true);
        break;
    case FontRole::Heading:
        size = 88;
        f.setBold(true);
        break;
    case FontRole::Title:
        size = 150;
        f.setBold(true);
        break;
    case FontRole::Subtitle:
        size = 100;
        f.setBold(true);
        break;
    case FontRole::Small:
        size = 66;
        break;
    case FontRole::TableHead:
        size = 62;
        f.setBold(true);
        break;
    case FontRole::Cell:
        size = 80;
        break;
    case FontRole::Bold:
        size = 86;
        f.setBold(true);
        break;
    case FontRole::Mark:
        size = 80;
        f.setBold(true);
        break;
    }
    f.setPixelSize(size);
    return f;
}

} // namespace

const QFont &FontOf(FontRole role)
{
    static QHash<int, QFont> fonts;
    auto it = fonts.find(int(role));
    if (it == fonts.end())
        it = fonts.insert(int(role), MakeFont(role));
    return *it;
}

const QFontMetricsF &MetricsOf(FontRole role)
{
    static QHash<int, QFontMetricsF *> metrics;
    auto it = metrics.find(int(role));
    if (it == metrics.end())
        it = metrics.insert(int(role), new QFontMetricsF(FontOf(role))); // lives for the program
    return **it;
}

namespace {

QHash<int, QHash<QString, double>> &KnownWidths()
{
    static QHash<int, QHash<QString, double>> widths;
    return widths;
}

} // namespace

double TextWidth(FontRole role, const QString &text)
{
    // A package measures the same words, amounts and captions over and over (every row, every
    // sheet, every try at a width), and each measure shapes the text anew: each text is measured
    // once per role in a run. The widths are the font's own, so every layout stays as it was.
    QHash<QString, double> &known = KnownWidths()[int(role)];
    if (const auto it = known.constFind(text); it != known.cend())
        return *it;
    if (known.size() >= 50000)
        known.clear(); // a bound on what a very long package keeps
    const double width = MetricsOf(role).horizontalAdvance(text);
    known.insert(text, width);
    return width;
}

void ForgetTextWidths()
{
    KnownWidths().clear();
}

double LineHeight(FontRole role)
{
    // Asked for every line placed: kept once per role.
    static QHash<int, double> heights;
    auto it = heights.find(int(role));
    if (it == heights.end())
        it = heights.insert(int(role), std::ceil(MetricsOf(role).height() * 1.08));
    return *it;
}

namespace {

// The pieces a line may break between: words, and the parts of a hyphenated word (each part
// but the last keeps its hyphen). `spaced` is true where a blank separates the piece from the one
// before it.
struct Piece {
    QString text;
    bool spaced = false;
};

QList<Piece> Pieces(const QString &para)
{
    QList<Piece> out;
    bool first = true;
    for (const QString &word : para.split(QLatin1Char(' '), Qt::KeepEmptyParts)) {
        qsizetype from = 0;
        bool spaced = !first;
        first = false;
        // A hyphen between two letters or digits is a place to break ("Secretary-|Treasurer").
        for (qsizetype i = 1; i + 1 < word.size(); ++i)
            if (word[i] == QLatin1Char('-') && word[i - 1].isLetterOrNumber() &&
                word[i + 1].isLetterOrNumber()) {
                out.append({word.mid(from, i + 1 - from), spaced});
                spaced = false;
                from = i + 1;
            }
        out.append({word.mid(from), spaced});
    }
    return out;
}

// The width of the widest piece of a text: a line can be no narrower without cutting a word.
double WidestPiece(const QString &text, FontRole role)
{
    double widest = 0;
    for (const QString &para :
         QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        for (const Piece &p : Pieces(para))
            widest = std::max(widest, TextWidth(role, p.text));
    return widest;
}

} // namespace

// Word-wraps a text to a width at blanks and hyphens; line breaks are kept, trailing ones
// dropped. A piece wider than the line is cut (callers that must not cut a word shrink the type
// first, see FitToBox).
QStringList Wrap(QString text, FontRole role, double width)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QFontMetricsF &fm = MetricsOf(role);
    // Each piece is measured once and a line's width is the sum of its pieces and blanks; only
    // a line whose sum is near the width is measured whole (kerning between pieces is far
    // smaller than the margin), so a paragraph costs one measure per word, not one per word
    // and line.
    const double blank = fm.horizontalAdvance(QLatin1Char(' '));
    const double margin = 2 * blank + width / 50;
    QStringList out;
    for (const QString &para : text.split(QLatin1Char('\n'))) {
        QString line;
        double lineWidth = 0;
        bool lineEmpty = true;
        for (const Piece &piece : Pieces(para)) {
            const double pieceWidth = TextWidth(role, piece.text);
            bool joined = false;
            if (!lineEmpty) {
                const QString tryLine =
                    line + (piece.spaced ? QStringLiteral(" ") : QString()) + piece.text;
                double sum = lineWidth + (piece.spaced ? blank : 0) + pieceWidth;
                if (sum > width - margin && sum < width + margin)
                    sum = TextWidth(role, tryLine);
                if (sum <= width) {
                    line = tryLine;
                    lineWidth = sum;
                    joined = true;
                } else {
                    out.append(line);
                }
            }
            lineEmpty = false;
            if (joined)
                continue;
            line = piece.text;
            lineWidth = pieceWidth;
            // A piece wider than the line is cut (the cut found by halving: words can be long).
            while (lineWidth > width && line.size() > 1) {
                qsizetype lo = 1, hi = line.size() - 1;
                while (lo < hi) {
                    const qsizetype mid = (lo + hi + 1) / 2;
                    if (TextWidth(role, line.left(mid)) <= width)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                const qsizetype cut = lo;
                out.append(line.left(cut));
                line = line.mid(cut);
                lineWidth = TextWidth(role, line);
            }
        }
        out.append(line);
    }
    return out;
}

QStringList FitHeading(const QString &text, FontRole role, double width, double *scale)
{
    *scale = 1;
    double widest = 0;
    for (const QString &word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, TextWidth(role, word));
    if (widest > width && widest > 0)
        *scale = std::max(kMinHeadingScale, std::floor(width / widest * 100) / 100);
    // Wrapped in the smaller type: a line may hold 1 / scale times as much.
    const double room = width / *scale;
    QStringList out;
    for (const QString &para : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : para.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString tryLine = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || TextWidth(role, tryLine) <= room) {
                line = tryLine;
            } else {
                out.append(line);
                line = word;
            }
        }
        out.append(line);
    }
    return out;
}

QStringList FitToBox(const QString &text, FontRole role, double width, int maxLines, double *scale)
{
    *scale = 1;
    maxLines = std::max(1, maxLines);
    const QFontMetricsF &fm = MetricsOf(role);
    // A formatted amount, ratio or count ("$1,234.50", "(12)", "45.00%", "1e+300").
    static const QRegularExpression number(
        QStringLiteral("^[-+($]*\\d[\\d,]*(\\.\\d*)?([eE][-+]?\\d+)?[%)]*$"));
    if (text.isEmpty()) // the most common value of all: nothing entered
        return {text};
    const QString trimmed = text.trimmed();
    // "#" is what a number its format cannot show prints as: a row of them, as a number too wide.
    if (text == QLatin1String("#"))
        return {QString(std::max(1, int(width / fm.horizontalAdvance(QLatin1Char('#')))),
                        QLatin1Char('#'))};
    if (number.match(trimmed).hasMatch()) {
        const double w = TextWidth(role, trimmed);
        if (w <= width)
            return {text};
        if (w * kMinNumberScale <= width) {
            *scale = std::floor(width / w * 100) / 100;
            return {trimmed};
        }
        return {QString(std::max(1, int(width / fm.horizontalAdvance(QLatin1Char('#')))),
                        QLatin1Char('#'))};
    }
    // Only what can show is wrapped: a text of any length costs the same.
    const double narrowest = std::max(1.0, fm.horizontalAdvance(QLatin1Char('i')));
    qsizetype cap = qsizetype(maxLines + 1) * qsizetype(std::max(1.0, width / narrowest) + 1);
    const QString shown = text.size() > cap ? text.left(cap) : text;
    // A word wider than the box is not cut: the whole text prints in a smaller type, in which a
    // line holds 1 / scale times as much.
    if (const double widest = WidestPiece(shown, role); widest > width)
        *scale = std::max(kMinWordScale, std::floor(width / widest * 100) / 100);
    const double room = width / *scale;
    cap = qsizetype(maxLines + 1) * qsizetype(std::max(1.0, room / narrowest) + 1);
    QStringList lines = Wrap(text.size() > cap ? text.left(cap) : text, role, room);
    if (lines.size() > maxLines || text.size() > cap) {
        lines = lines.mid(0, maxLines);
        QString &last = lines.last();
        const QString more = QStringLiteral("...");
        while (!last.isEmpty() && TextWidth(role, last + more) > room)
            last.chop(1);
        last += more;
    }
    return lines;
}

QFont FontOfText(const DrawOp &op)
{
    QFont f = FontOf(op.font);
    // The report fonts are sized in pixels (their point size reads -1).
    if (op.scale != 1)
        f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * op.scale))));
    return f;
}

} // namespace qv
