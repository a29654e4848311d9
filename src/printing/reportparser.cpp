/*
 * Reads a page definition line by line into a Definition. Each line is cut into keyword, words and
 * parts, and its keyword is looked up in the page's keywords or, between "table" and "end", in the
 * table's. The handler found there writes through a ParseState shared by all lines, which
 * remembers the open table and whether a row still takes boxes. The order of lines therefore
 * matters. The first error stops the reading and is returned with its line number.
 */
#include "printing/reportdefinition.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace qv {

namespace {

// Where "|" outside braces is in a line; -1 when there is none.
qsizetype FirstBar(const QString &line)
{
    // A "|" inside braces belongs to the expression: in "{a|b} | c" the result is 6, not 2.
    int depth = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('{'))
            ++depth;
        else if (line[i] == QLatin1Char('}'))
            --depth;
        else if (line[i] == QLatin1Char('|') && depth == 0)
            return i;
    }
    return -1;
}

// Splits at "|" outside braces; parts are trimmed.
QStringList SplitParts(const QString &text)
{
    // Braces stay in the parts: "a | {b|c} |" gives "a", "{b|c}" and an empty last part. Even an
    // empty text gives one part, so parts can be present and blank.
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
        const double n =
            w.endsWith(QLatin1Char('%')) ? w.chopped(1).toDouble(&ok) : w.toDouble(&ok);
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

// One instruction line, cut into its keyword, the words after it and its "|" parts.
struct Instruction {
    int number = 0;
    QString word;      // the keyword, in small letters
    QString rest;      // the words between the keyword and the first "|"
    QStringList parts; // the parts after the first "|"
    QString arg;       // the first part, or the words when the line has no "|"
};

// "box 50% | Name | {X}" gives the word "box", the rest "50%", the parts "Name" and "{X}", and
// "Name" as arg. "text Hello" has no bar, so its arg is "Hello", the same as for "text | Hello".
Instruction ReadInstruction(const QString &line, int number)
{
    Instruction in;
    in.number = number;
    const qsizetype bar = FirstBar(line);
    const QString head = (bar < 0 ? line : line.left(bar)).trimmed();
    if (bar >= 0)
        in.parts = SplitParts(line.mid(bar + 1));
    const qsizetype sp = head.indexOf(QLatin1Char(' '));
    in.word = (sp < 0 ? head : head.left(sp)).toLower();
    in.rest = sp < 0 ? QString() : head.mid(sp + 1).trimmed();
    in.arg = bar < 0 ? in.rest : in.parts.value(0);
    return in;
}

struct ParseState {
    Definition *def = nullptr;
    // An index and not a pointer, because appending to the block list may move its elements.
    qsizetype table = -1; // the block of the open table, -1 outside a table
    bool inRow = false;   // the last block is a row that "box" and "checks" lines add to
    // Valid only while table is 0 or more; ReadLine calls the table handlers only then.
    Block &Table() { return def->blocks[table]; }
    void Append(Block::Kind kind, int line, const QString &text = {})
    {
        Block b;
        b.kind = kind;
        b.line = line;
        b.text = text;
        def->blocks.append(b);
    }
};

// A handler reads one instruction into the state; it returns an error text or empty.
using Handler = QString (*)(ParseState &, const Instruction &);

// --- Outside a table.

QString Form(ParseState &s, const Instruction &in)
{
    // A repeated header line replaces the earlier one, here and in the next three handlers. They
    // take the words before the first bar outside braces.
    s.def->form = in.rest;
    return {};
}
QString Title(ParseState &s, const Instruction &in)
{
    s.def->title = in.rest;
    return {};
}
QString Subtitle(ParseState &s, const Instruction &in)
{
    s.def->subtitle = in.rest;
    return {};
}
QString PageLabel(ParseState &s, const Instruction &in)
{
    s.def->page = in.rest;
    return {};
}

// One function for each paragraph kind, all with the Handler signature, so that the kind can be
// chosen in the keyword table.
template <Block::Kind kind>
QString Paragraph(ParseState &s, const Instruction &in)
{
    s.Append(kind, in.number, in.arg);
    return {};
}

QString Attachments(ParseState &s, const Instruction &in)
{
    s.Append(Block::Attachments, in.number);
    return {};
}

QString Space(ParseState &s, const Instruction &in)
{
    s.Append(Block::Space, in.number);
    // Points become layout units: "space 12" moves the cursor by 120. Text that is not a number
    // gives 0.
    s.def->blocks.last().space = in.rest.toDouble() * 10;
    return {};
}

QString Sign(ParseState &s, const Instruction &in)
{
    s.Append(Block::Sign, in.number);
    // Each part after the first bar is one signature caption; words before the bar are not kept.
    s.def->blocks.last().signs = in.parts;
    return {};
}

QString Row(ParseState &s, const Instruction &in)
{
    s.Append(Block::Row, in.number);
    s.inRow = true;
    return {};
}

// "box" and "checks": a box of the current row (a row of its own when none is open).
QString Box(ParseState &s, const Instruction &in)
{
    // The row made here stays open, so further "box" lines join it: two of them after a heading
    // stand side by side.
    if (!s.inRow)
        Row(s, in);
    Cell c;
    c.checks = in.word == QLatin1String("checks");
    QString error;
    ReadOptions(in.rest, &c.width, &c.lines, &c.align, &error);
    c.label = in.parts.value(0);
    if (c.checks) {
        // Part 0 is the label, so the choices start at 1.
        for (qsizetype i = 1; i < in.parts.size(); ++i) {
            // "Caption {mark}": the braces at the end decide the mark.
            const QString &part = in.parts[i];
            // The last brace is taken, so a caption may hold values too: "Plan {a} {b}" has the
            // caption "Plan {a}" and the mark "{b}".
            const qsizetype brace = part.lastIndexOf(QLatin1Char('{'));
            if (brace < 0)
                return QStringLiteral("check choice \"%1\" has no {mark}").arg(part);
            c.options.append({part.left(brace).trimmed(), part.mid(brace)});
        }
    } else {
        c.value = in.parts.value(1);
    }
    // The last block is a row here: inRow is true only until a line that adds another kind of
    // block.
    s.def->blocks.last().cells.append(c);
    return error;
}

QString OpenTable(ParseState &s, const Instruction &in)
{
    s.Append(Block::Table, in.number, in.arg);
    // From now on ReadLine looks only at the table's keywords, until End sets the index back to
    // -1.
    s.table = s.def->blocks.size() - 1;
    return {};
}

// --- Inside a table.

QString End(ParseState &s, const Instruction &)
{
    s.table = -1;
    return {};
}

QString Slots(ParseState &s, const Instruction &in)
{
    s.Table().slotCount = in.rest.toInt();
    return {};
}

// from TABLE [where COLUMN = VALUE] [order COLUMN]
QString From(ParseState &s, const Instruction &in)
{
    // "from loans where kind = A order date" gives loans, kind, A and date. The value is matched
    // as short as possible, so a closing "order" and one word are read as the sort column and not
    // as part of the value.
    static const QRegularExpression re(
        QStringLiteral("^(\\w+)(?:\\s+where\\s+(\\w+)\\s*=\\s*(.*?))?(?:\\s+order\\s+(\\w+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(in.rest);
    if (!m.hasMatch())
        return QStringLiteral("cannot read \"from %1\"").arg(in.rest);
    Block &t = s.Table();
    t.source = m.captured(1);
    // Groups that did not match give empty strings, so a missing "where" or "order" leaves its
    // fields empty.
    t.filterColumn = m.captured(2);
    t.filterValue = m.captured(3).trimmed();
    t.orderColumn = m.captured(4);
    return {};
}

QString Empty(ParseState &s, const Instruction &in)
{
    s.Table().empty = in.arg;
    return {};
}

QString Break(ParseState &s, const Instruction &in)
{
    s.Table().breakColumn = in.rest;
    return {};
}

QString Ledger(ParseState &s, const Instruction &)
{
    s.Table().ledger = true;
    return {};
}

QString Entered(ParseState &s, const Instruction &in)
{
    s.Table().entered = in.arg;
    return {};
}

QString AddColumn(ParseState &s, const Instruction &in)
{
    Column c;
    QString error;
    // A column takes no "lines" option, hence the null pointer.
    ReadOptions(in.rest, &c.width, nullptr, &c.align, &error);
    c.header = in.parts.value(0);
    c.value = in.parts.value(1);
    s.Table().columns.append(c);
    return error;
}

struct Keyword {
    Handler handler;
    bool keepsRow; // the line belongs to the open row ("row", "box", "checks")
};

const QHash<QString, Keyword> &PageKeywords()
{
    // Built at the first call and then shared. The keys must be in small letters, since
    // ReadInstruction lowers the keyword before the lookup.
    static const QHash<QString, Keyword> table = {
        {QStringLiteral("form"), {Form, false}},
        {QStringLiteral("title"), {Title, false}},
        {QStringLiteral("subtitle"), {Subtitle, false}},
        {QStringLiteral("page"), {PageLabel, false}},
        {QStringLiteral("row"), {Row, true}},
        {QStringLiteral("box"), {Box, true}},
        {QStringLiteral("checks"), {Box, true}},
        {QStringLiteral("heading"), {Paragraph<Block::Heading>, false}},
        {QStringLiteral("text"), {Paragraph<Block::Text>, false}},
        {QStringLiteral("note"), {Paragraph<Block::Note>, false}},
        {QStringLiteral("bold"), {Paragraph<Block::Bold>, false}},
        {QStringLiteral("center"), {Paragraph<Block::Center>, false}},
        {QStringLiteral("attachments"), {Attachments, false}},
        {QStringLiteral("space"), {Space, false}},
        {QStringLiteral("sign"), {Sign, false}},
        {QStringLiteral("table"), {OpenTable, false}},
    };
    return table;
}

const QHash<QString, Handler> &TableKeywords()
{
    static const QHash<QString, Handler> table = {
        {QStringLiteral("end"), End},       {QStringLiteral("slots"), Slots},
        {QStringLiteral("from"), From},     {QStringLiteral("empty"), Empty},
        {QStringLiteral("break"), Break},   {QStringLiteral("column"), AddColumn},
        {QStringLiteral("ledger"), Ledger}, {QStringLiteral("entered"), Entered},
    };
    return table;
}

QString ReadLine(ParseState &s, const Instruction &in)
{
    if (s.table >= 0) {
        // value gives a null handler for a word that is not in the table, which the next test
        // relies on.
        const Handler handler = TableKeywords().value(in.word);
        if (!handler)
            return QStringLiteral("\"%1\" inside a table (missing \"end\"?)").arg(in.word);
        return handler(s, in);
    }
    const auto keyword = PageKeywords().constFind(in.word);
    if (keyword == PageKeywords().cend())
        return QStringLiteral("unknown keyword \"%1\"").arg(in.word);
    // Must come before the handler: it closes the row for any other keyword, while Row and Box set
    // the flag again themselves. Run afterwards, it would judge the new state by the old line.
    s.inRow = s.inRow && keyword->keepsRow;
    return keyword->handler(s, in);
}

} // namespace

QString ParseDefinition(const QString &text, Definition *def)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    ParseState state;
    state.def = def;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also removes the carriage return of a Windows line end. A "#" starts a comment
        // only at the beginning of a line.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Counted from 1 with blank and comment lines included, so the number matches what an
        // editor shows.
        const int number = int(n + 1);
        if (const QString error = ReadLine(state, ReadInstruction(line, number)); !error.isEmpty())
            return QStringLiteral("line %1: %2").arg(number).arg(error);
    }
    // The error names the line that opened the table, as the end of the text would not show which
    // "end" is missing.
    if (state.table >= 0)
        return QStringLiteral("the table of line %1 has no \"end\"").arg(state.Table().line);
    return {};
}

} // namespace qv
