/*
 * Converts column values to the text of a project file line and back, and words the problems met
 * while reading. FileTextOfStored and FileTextOfValue write; ValueFromFileText is their
 * counterpart and picks its rules by the column's type. A value must fit on one line, so line
 * breaks inside text travel as "|CR|". Conversion failures come back inside the FileValue, and the
 * ReadResult functions turn collected problems into report lines. The list of retired columns is
 * shared state: it is empty until InitUnusedFieldList has run, and until then IsRetired finds
 * nothing.
 */
#include "project/projectfile.h"

#include "db/catalog.h"
#include "rules/cp1252.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QDir>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qv {

namespace {
const QString kBreak = QStringLiteral("|CR|");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// Accepts an optional sign followed by the digits 0 to 9 and nothing else, so blanks around the
// number give no result. The range is that of a signed 16-bit number.
std::optional<int> RowNumberFromText(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    // Catches both an empty text and a sign standing alone.
    if (i == text.size())
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        // The limit is 32768, not 32767, because the sign is applied only after the loop: "-32768"
        // is valid and has this magnitude. Resetting to 32769 at each further digit also keeps the
        // multiplication by ten from overflowing.
        if (value > 32768)
            value = 32769; // stays out of range however many digits follow
    }
    if (negative)
        value = -value;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

// Hands out the one shared list by reference, so a caller can change it for everyone.
QList<QPair<QString, QString>> &RetiredColumns()
{
    static QList<QPair<QString, QString>> list;
    return list;
}

void InitUnusedFieldList()
{
    // Assigns the whole list instead of appending, so a second call leaves no duplicates.
    RetiredColumns() = {{QStringLiteral("PROJECT"), QStringLiteral("CHK_ALL")},
                        {QStringLiteral("PROJECT"), QStringLiteral("CHK_LOAN_INFO_0")}};
}

// Fields count from 1. Fields 1 to 3 end at the next tab, while field 4 takes the rest of the
// line, so a value may itself contain tabs: in "A\tB\tC\tD\tE" field 4 is "D\tE". When the line
// has too few tabs the last field present is returned, so field 3 of "A\tB" is "B".
QString LineField(const QString &line, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            break;
        start = tab + 1;
    }
    if (n >= 4)
        return line.mid(start);
    const qsizetype end = line.indexOf(QLatin1Char('\t'), start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

// Searches again from the start after each replacement, so matches that a replacement creates are
// replaced too: "aa" to "a" turns "aaaa" into "aaa", "aa" and finally "a", where a single pass
// would stop at "aa".
QString ReplaceText(const QString &find, const QString &replacement, QString text)
{
    if (find.isEmpty() || replacement.contains(find))
        return text.replace(find, replacement); // a repeated search would never end
    qsizetype at;
    while ((at = text.indexOf(find)) >= 0)
        text.replace(at, find.size(), replacement);
    return text;
}

QString FileTextOfValue(const QString &valueText, int fieldType)
{
    if (!IsTextType(fieldType))
        return valueText;
    // A lone CR or LF would end the value line early; every kind of line break becomes "|CR|".
    QString t = valueText;
    // The pair must go first. Otherwise its two characters would be replaced separately and one
    // break would be written as "|CR||CR|".
    t.replace(kCrLf, kBreak);
    t.replace(QLatin1Char('\n'), kBreak);
    t.replace(QLatin1Char('\r'), kBreak);
    return t;
}

QString FileTextOfStored(const QVariant &stored, int fieldType)
{
    if (stored.isNull())
        return {};
    if (IsTextType(fieldType))
        return FileTextOfValue(stored.toString(), fieldType);
    if (fieldType == kDate) {
        if (const auto dt = DateTimeFromText(stored.toString()))
            return FileDateText(*dt);
        // A stored text that cannot be read as a date is written unchanged rather than dropped.
        return stored.toString();
    }
    if (fieldType == kBoolean)
        return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (IsBinaryType(fieldType))
        return stored.toString();
    // For the remaining columns the type of the stored value decides, not the column's type. Whole
    // numbers thus avoid a detour through double, which cannot hold every integer above 2^53.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(stored.toLongLong());
    case QMetaType::Double:
        return PlainNumberText(stored.toDouble());
    default:
        return stored.toString();
    }
}

namespace {

// True when the text holds something that may stand for a line break: "|", CR or LF.
bool MayHoldBreak(QStringView text)
{
    for (const QChar c : text)
        if (c == u'|' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// The stored text of a date written as the writer writes it ("6/5/2002"), found without the
// general rules of dates; nothing when the text has any other form or is no day of a year from
// 1000 on (the general rules then decide).
std::optional<QString> PlainFileDate(QStringView text)
{
    // The parts are month, day and year in that order: "6/5/2002" gives 6, 5 and 2002 and is
    // returned as "2002-06-05".
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            parts[part] = parts[part] * 10 + (u - '0');
            // Stopping at the fifth digit keeps each part at 9999 or less, so the sum above cannot
            // overflow.
            if (++digits[part] > 4)
                return std::nullopt;
        } else if (u == '/' && part < 2) {
            ++part;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 ||
        digits[2] != 4 || parts[2] < 1000)
        return std::nullopt;
    // Refuses days the calendar does not have, such as 2/30/2002.
    if (!QDate::isValid(parts[2], parts[0], parts[1]))
        return std::nullopt;
    // Room for any three numbers, so that the compiler too can see that nothing is cut.
    char buffer[36];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts[2], parts[0], parts[1]);
    return QString::fromLatin1(buffer);
}

} // namespace

// The caller must look at error and skip before using value; a warning, in contrast, comes
// together with a usable value. A type that no earlier branch handles is read as a number.
FileValue ValueFromFileText(QStringView text, int fieldType)
{
    FileValue v;
    if (IsTextType(fieldType)) {
        // An empty text is stored as Null: the writer leaves both out, so both read back alike.
        if (text.isEmpty()) {
            v.value = QVariant(QMetaType::fromType<QString>());
            return v;
        }
        // A lone "|" also leads to the slower path below, which does no harm because the
        // replacements then find nothing.
        if (!MayHoldBreak(text)) {
            v.value = text.toString();
            return v;
        }
        // A lone carriage return is a line break, as the writer treats it.
        QString t = text.toString();
        // Every kind of break is first reduced to a single line feed, with CR LF before the lone
        // CR so that a pair does not count twice. The check below then needs to look for one form
        // only, and the last step stores each break as CR LF.
        t.replace(kBreak, QStringLiteral("\n"));
        t.replace(kCrLf, QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // "|CR" right before a line break cannot be written back: the writer's "|CR|" for the
        // break would make "|CR|CR|", which reads as a break followed by "CR|".
        if (t.contains(QStringLiteral("|CR\n"))) {
            v.error = QStringLiteral("\"%1\" holds \"|CR\" right before a line break, which a "
                                     "project file cannot hold")
                          .arg(PrintableText(text.toString()));
            return v;
        }
        v.value = t.replace(QLatin1Char('\n'), kCrLf);
        return v;
    }
    if (IsBinaryType(fieldType)) {
        v.value =
            text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text.toString());
        return v;
    }
    if (fieldType == kDateOnly || fieldType == kTimeOnly) {
        // The reason goes into the file's one report with its line, never a window per line.
        v.error = QStringLiteral("Unknown Datatype - Could not save value!");
        return v;
    }
    if (fieldType == kDate) {
        if (text.trimmed().isEmpty()) {
            // A blank date is neither a value nor an error; the flag tells the caller so.
            v.skip = true;
            return v;
        }
        if (std::optional<QString> stored = PlainFileDate(text)) {
            v.value = std::move(*stored);
            return v;
        }
        const auto d = DateOfText(text.toString());
        if (!d) {
            v.error = QStringLiteral("\"%1\" is not a date").arg(PrintableText(text.toString()));
            return v;
        }
        v.value = StoredDateText(*d); // the time of day is not restored
        return v;
    }
    if (fieldType == kBoolean) {
        // Case and surrounding blanks do not matter. A number is accepted as well, and anything
        // but zero counts as true, so "2" is stored as 1.
        const QStringView t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            v.value = 1;
        else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            v.value = 0;
        else if (IsPlainNumber(t))
            v.value = LeadingNumber(t.toString()) != 0.0 ? 1 : 0;
        else
            v.error =
                QStringLiteral("\"%1\" is not True or False").arg(PrintableText(text.toString()));
        return v;
    }
    // The form is checked before the size, so text that is no number and a number too large get
    // different messages.
    if (!IsPlainNumber(text)) {
        v.error = QStringLiteral("\"%1\" is not a number").arg(PrintableText(text.toString()));
        return v;
    }
    const std::optional<double> number = FiniteNumberValue(text);
    if (!number) {
        v.error = QStringLiteral("%1 is beyond the range of numbers that can be stored")
                      .arg(Abbreviated(text));
        return v;
    }
    const double d = *number;
    if (IsWholeNumberType(fieldType)) {
        double lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
        if (fieldType == kByte) {
            lo = 0;
            hi = 255;
        }
        if (fieldType == kInteger) {
            lo = -32768;
            hi = 32767;
        }
        if (fieldType == kLong) {
            lo = std::numeric_limits<qint32>::min();
            hi = std::numeric_limits<qint32>::max();
        }
        // The range is tested after rounding. For a kByte column "255.4" becomes 255 and is kept
        // with a warning, while "255.5" becomes 256 and is rejected; "2.5" becomes 2.
        const double r = std::nearbyint(d);
        if (r < lo || r > hi) {
            v.error = QStringLiteral("%1 is out of range for this column").arg(Abbreviated(text));
            return v;
        }
        v.value = static_cast<qlonglong>(r);
        // The column holds whole numbers: a fraction is rounded (halves to even), and told.
        if (r != d)
            v.warning = QStringLiteral("%1 is not a whole number: %2 was kept")
                            .arg(Abbreviated(text.trimmed()), QString::number(qlonglong(r)));
        return v;
    }
    v.value = d;
    return v;
}

// The comparison is exact, including upper and lower case.
bool IsRetired(QStringView table, QStringView column)
{
    for (const auto &[t, c] : RetiredColumns())
        if (t == table && c == column)
            return true;
    return false;
}

namespace {

// The "Unused Field Found" message.
QString RetiredMessage(const QString &table, const QString &column)
{
    return QStringLiteral("Unused Database Field Found:  \n\nTable - ") + table +
           QStringLiteral("\nField - ") + column +
           QStringLiteral("\n\nunused field will be corrected");
}

} // namespace

// The single-line wording of RetiredMessage, for use where a line break would split an entry. Both
// names are filled in by one call, so a "%2" inside the table name is not taken for a placeholder.
QString RetiredLine(QStringView table, QStringView column)
{
    return QStringLiteral("Unused Database Field Found: Table - %1, Field - %2: unused field will "
                          "be corrected")
        .arg(PrintableText(table.toString()), PrintableText(column.toString()));
}

// The message does not affect the answer: a retired column is still looked up in the catalog like
// any other. An unknown table and an unknown column both give false.
bool IsKnownField(const QString &table, const QString &column)
{
    if (IsRetired(table, column))
        ShowMessage(RetiredMessage(table, column), QStringLiteral("Unused Field Found"),
                    MsgIcon::Information);
    const TableInfo *info = CatalogOf(WorkingDb()).Table(table);
    return info && info->ColumnIndex(column) >= 0;
}

// Lists the rejected lines first and the warnings after them, each group in its own order. Skipped
// lines and notices are left out; ReadReportLines includes them.
QString ReadResult::RejectedReport() const
{
    QStringList lines;
    for (const LineProblem &p : rejected)
        lines.append(QStringLiteral("Line %1: %2").arg(p.line).arg(p.reason));
    for (const LineProblem &p : warnings)
        lines.append(QStringLiteral("Line %1: %2").arg(p.line).arg(p.reason));
    return lines.join(QLatin1Char('\n'));
}

QStringList ReadReportLines(const ReadResult &r, const QString &linePrefix)
{
    struct Entry {
        int line;
        int order;
        QString text;
    };
    QList<Entry> entries;
    auto add = [&](const QList<LineProblem> &list, const QString &kind) {
        // The number of entries so far serves as the tie-breaker, because std::sort does not keep
        // equal elements in order. Problems of the same line therefore appear as rejected,
        // skipped, warning, notice.
        for (const LineProblem &p : list)
            entries.append({p.line, int(entries.size()), kind + p.reason});
    };
    add(r.rejected, QStringLiteral("rejected: "));
    add(r.skipped, QStringLiteral("skipped: "));
    add(r.warnings, QString());
    add(r.notices, QString());
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.line != b.line ? a.line < b.line : a.order < b.order;
    });
    QStringList lines;
    for (const Entry &e : entries)
        lines.append(linePrefix + QString::number(e.line) + QStringLiteral(": ") + e.text);
    return lines;
}

QString ReadSummary(const ReadResult &r)
{
    return QStringLiteral("%1 lines read, %2 rejected, %3 skipped")
        .arg(r.applied)
        .arg(r.rejected.size())
        .arg(r.skipped.size());
}

} // namespace qv
