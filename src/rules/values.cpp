/*
 * Reads numbers and dates from text and writes them back in fixed forms that do not follow the
 * user's locale. NumberFromText tries the strict TypedNumber first and falls back on the lenient
 * LeadingNumber; both end in std::from_chars. DateTimeFromText and DateOfText build on
 * DateFromText. The functions that return an optional report unreadable text as nullopt, while
 * those that return a plain double give 0.
 */
#include "rules/values.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qv {

namespace {

// Reads a decimal number from Latin-1 characters; the text has been checked for its form.
double ParseDecimal(const char *begin, const char *end)
{
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() ? value : 0.0;
}

} // namespace

double LeadingNumber(const QString &text)
{
    char buffer[64];
    int n = 0;
    bool seenDigit = false, seenPoint = false, seenSign = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Skipped blanks do not end the number: "1 234" reads 1234.
        if (u == ' ' || u == '\t')
            continue;
        if (u >= '0' && u <= '9') {
            seenDigit = true;
        } else if (u == '.' && !seenPoint) {
            // A second point fails this test and ends the number: "1.2.3" reads 1.2.
            seenPoint = true;
        } else if ((u == '-' || u == '+') && !seenSign && !seenDigit && !seenPoint) {
            // A sign counts only before the first digit or point, so "12-3" stops at the minus and
            // reads 12.
            seenSign = true;
        } else {
            break;
        }
        if (n == int(sizeof buffer))
            break;
        buffer[n++] = char(u);
    }
    if (!seenDigit)
        return 0.0;
    if (buffer[n - 1] == '.')
        --n;
    return ParseDecimal(buffer, buffer + n);
}

// Adding 0.0 to the typed value turns the negative zero that "-0" reads as into plain zero.
double NumberFromText(const QString &text)
{
    // A text in the form a field or a format writes is read whole ("($250)" is -250); any other
    // text by its leading number.
    if (const std::optional<double> v = TypedNumber(text))
        return *v + 0.0;
    // Blanks are what LeadingNumber skips, so "$1,234.50 due" becomes " 1 234.50 due" and reads
    // 1234.5.
    QString cleaned = text;
    for (QChar &c : cleaned)
        if (c == QLatin1Char(',') || c == QLatin1Char('$') || c == QLatin1Char('%'))
            c = QLatin1Char(' ');
    return LeadingNumber(cleaned);
}

bool IsPlainNumber(QStringView text)
{
    // [blanks] [sign] digits [. digits] | . digits, [exponent] [blanks]
    qsizetype i = 0, n = text.size();
    // Gives 0 past the end, so the tests below need no bounds checks. It captures n by reference
    // and so respects the trimmed end.
    auto at = [&](qsizetype k) { return k < n ? text[k].unicode() : char16_t(0); };
    auto isDigit = [](char16_t u) { return u >= '0' && u <= '9'; };
    while (i < n && text[i].isSpace())
        ++i;
    while (n > i && text[n - 1].isSpace())
        --n;
    if (at(i) == '+' || at(i) == '-')
        ++i;
    qsizetype digits = 0;
    while (isDigit(at(i)))
        ++i, ++digits;
    if (at(i) == '.') {
        ++i;
        while (isDigit(at(i)))
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together: "5." and ".5" pass, "." does not.
    if (digits == 0)
        return false;
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        if (at(i) == '+' || at(i) == '-')
            ++i;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (!isDigit(at(i)))
            return false;
        while (isDigit(at(i)))
            ++i;
    }
    // Leftover characters, as in "12abc", make the text no plain number.
    return i == n;
}

double PlainNumberValue(const QString &text)
{
    // Meant for text that IsPlainNumber has accepted; a number outside the range of a double gives
    // 0 here, where FiniteNumberValue gives nothing.
    const QByteArray latin = text.trimmed().toLatin1();
    return ParseDecimal(latin.constData(), latin.constData() + latin.size());
}

std::optional<double> FiniteNumberValue(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // Up to 64 characters stay on the stack, with no heap allocation.
    QVarLengthArray<char, 64> latin(trimmed.size());
    // A character outside Latin-1 becomes 0, which stops the parse early and fails the ptr != end
    // test below.
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        latin[i] = trimmed[i].toLatin1();
    const char *begin = latin.constData(), *end = begin + latin.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up. The isfinite test is needed because from_chars also accepts
    // "inf" and "nan".
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

// "[-]digits[.digits]" with at least one digit: how the grids and fields keep an amount.
bool IsBareDecimal(QStringView t)
{
    bool digit = false, point = false;
    for (qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if (u == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

} // namespace

std::optional<double> TypedNumber(const QString &text)
{
    // A kept amount reads as the steps below would read it, without their copies of the text
    // (totals read every row of a grid each time a cell is left).
    if (IsBareDecimal(text)) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        const std::optional<double> v = FiniteNumberValue(QStringView(text).mid(negative ? 1 : 0));
        if (!v)
            return std::nullopt;
        return negative ? -*v : *v;
    }
    // Blanks go first, so the bracket, percent and sign tests see the characters that matter at
    // the ends: "( 250 )" reads -250.
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    bool negative = false;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        t = t.mid(1).chopped(1);
        negative = true;
    }
    // The percent sign is only dropped, with no division: "8.5%" reads 8.5. It is looked for after
    // the brackets are gone, so "(5%)" reads -5.
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    // A sign and a currency sign in either order: "-$250", "$-250".
    bool dollar = false, sign = negative;
    // Each sign is taken once. Brackets count as the sign already, so the minus in "(-250)" stays
    // in the text and the digit loop refuses it.
    while (!t.isEmpty()) {
        if (t.front() == QLatin1Char('$') && !dollar)
            dollar = true;
        else if ((t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) && !sign)
            sign = true, negative = t.front() == QLatin1Char('-');
        else
            break;
        t.remove(0, 1);
    }
    // Thousands separators stand between digits, before the decimal point.
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString digits;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char(',')) {
            // A comma needs a digit on each side and must come before the point; the size of the
            // groups is not checked, so "1,2" reads 12.
            if (i == 0 || (point >= 0 && i > point) || !t[i - 1].isDigit() || i + 1 >= t.size() ||
                !t[i + 1].isDigit())
                return std::nullopt;
            continue;
        }
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != QLatin1Char('.'))
            return std::nullopt;
        digits += c;
    }
    // No digits, a lone point or two points make it no number.
    if (digits.isEmpty() || digits == QLatin1String(".") || digits.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    const std::optional<double> v = FiniteNumberValue(digits);
    if (!v)
        return std::nullopt;
    return negative ? -*v : *v;
}

namespace {

// Goes by the number of digits written, not by the value: "05" is 2005, but "0005" stays year 5.
int FullYear(int year, int digits)
{
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

} // namespace

std::optional<QDate> DateFromText(const QString &text)
{
    // The first group takes at most two digits, so "2002-6-5" cannot match here and goes on to the
    // ISO pattern.
    static const QRegularExpression us(
        QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{4}|\\d{1,2})\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    QDate d;
    if (const auto m = us.match(text); m.hasMatch()) {
        d = QDate(FullYear(m.captured(3).toInt(), int(m.captured(3).size())), m.captured(1).toInt(),
                  m.captured(2).toInt());
    } else if (const auto m2 = iso.match(text); m2.hasMatch()) {
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    }
    // A text that matched neither pattern leaves d null, which is invalid too, so it ends here
    // along with days such as 2/30/2002.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDateTime> DateTimeFromText(const QString &text)
{
    // The date part is one run of non-blanks; seconds and AM/PM are optional.
    static const QRegularExpression withTime(
        QStringLiteral("^\\s*(\\S+)\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?\\s*$"));
    const auto m = withTime.match(text);
    if (!m.hasMatch()) {
        const auto d = DateFromText(text);
        if (!d)
            return std::nullopt;
        // A date alone counts as midnight, which StoredDateText and FileDateText in turn write
        // without a time.
        return QDateTime(*d, QTime(0, 0));
    }
    const auto d = DateFromText(m.captured(1));
    if (!d)
        return std::nullopt;
    int hour = m.captured(2).toInt();
    const QString ampm = m.captured(5).toUpper();
    if (!ampm.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before PM adds 12: 12:15 AM is 0:15, 12:15 PM is 12:15 and
        // 2:30 PM is 14:30.
        hour = (hour % 12) + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    const QTime t(hour, m.captured(3).toInt(), m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
    // Refuses times such as 25:00 or 10:75, which the pattern lets through.
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(*d, t);
}

std::optional<QDate> DateOfText(const QString &text)
{
    if (const auto d = DateFromText(text))
        return d; // no time of day: no date and time to make
    if (const auto dt = DateTimeFromText(text))
        return dt->date();
    return std::nullopt;
}

QString StoredDateText(const QDate &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

QString StoredDateText(const QDateTime &value)
{
    if (value.time() == QTime(0, 0))
        return StoredDateText(value.date());
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ShownDateText(const QDate &value)
{
    // Qt reads "M" as the month and "m" as minutes, so the capital matters.
    return value.toString(QStringLiteral("M/d/yyyy"));
}

QString FileDateText(const QDateTime &value)
{
    const QString date = ShownDateText(value.date());
    if (value.time() == QTime(0, 0))
        return date;
    // The C locale keeps AM and PM in English; AP in the pattern makes the hour run from 1 to 12.
    return date + QLatin1Char(' ') +
           QLocale::c().toString(value.time(), QStringLiteral("h:mm:ss AP"));
}

QString ShiftedNumberText(double value, int shift)
{
    // Zero and non-finite values have no digits whose point could be moved.
    if (!std::isfinite(value) || value == 0.0)
        return PlainNumberText(value);
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back the same. The sign
    // is left out here and put back at the end.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::scientific);
    if (ec != std::errc())
        return PlainNumberText(value * std::pow(10.0, shift));
    const std::string text(buffer, end);
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    // Counts the digits before the decimal point after the shift. 0.0725 is "7.25e-02", so digits
    // is "725" and a shift of 2 gives -2 + 1 + 2 = 1: "7.25". 8.1 shifted by -2 gives -1, so one
    // zero goes in: "0.081". 950 shifted by 2 gives 5 for "95", so three zeros follow: "95000".
    const int point = std::atoi(text.c_str() + e + 1) + 1 + shift;
    std::string out;
    if (point <= 0)
        out = "0." + std::string(size_t(-point), '0') + digits;
    else if (point >= int(digits.size()))
        out = digits + std::string(size_t(point - int(digits.size())), '0');
    else
        out = digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::fromStdString(out);
}

QString PlainNumberText(double value)
{
    // Negative zero equals 0.0 as well, so "-0" is not written.
    if (value == 0.0)
        return QStringLiteral("0");
    // The finite and size tests run before the cast, which would be undefined for a value beyond
    // qlonglong.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    // Format 'f' keeps exponents out, and the C locale writes "." with no group separators.
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace qv
