/*
 * Turns stored values into display text under spreadsheet-like format strings. FormatValue is the
 * general entry: it looks at the value's type and at whether the format is a date picture, then
 * hands over to FormatDate, FormatNumber or plain text. FormatNumber splits the format at
 * semicolons, parses a section into a Picture and lets Digits write the magnitude, while the sign
 * is settled separately. Text that does not fit its format is passed through unchanged instead of
 * being dropped.
 */
#include "store/format.h"

#include "store/values.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace qv {

namespace {

const QString kCurrencyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");

QString Resolved(const QString &format)
{
    const QString f = format.trimmed();
    if (f.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0)
        return kCurrencyFormat;
    return f;
}

// One section of a number picture: literal text before and after the digits.
struct Picture {
    QString prefix;
    QString suffix;
    int minInt = 0;      // "0" places before the point
    int minFrac = 0;     // "0" places after the point
    int maxFrac = 0;     // "0" and "#" places after the point
    bool grouping = false;
    bool percent = false;
    bool hasDigits = false;
};

// Reads a section in three stretches: prefix, digit places, suffix. "($#,##0.00)" gives prefix
// "($", grouping, minInt 1, minFrac 2, maxFrac 2 and suffix ")". A percent sign in the prefix or
// suffix is kept as text and also sets the flag that makes FormatNumber multiply by 100.
Picture ParsePicture(const QString &section)
{
    Picture p;
    int i = 0;
    const int n = section.size();
    auto isDigitChar = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
    // Prefix: everything up to the first digit placeholder or a point that starts the digits.
    while (i < n && !isDigitChar(section[i]) &&
           !(section[i] == QLatin1Char('.') && i + 1 < n && isDigitChar(section[i + 1]))) {
        if (section[i] == QLatin1Char('%'))
            p.percent = true;
        p.prefix += section[i];
        ++i;
    }
    bool afterPoint = false;
    while (i < n) {
        const QChar c = section[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            p.hasDigits = true;
            if (afterPoint) {
                ++p.maxFrac;
                // A "0" makes all places up to it required, so ".#0" asks for two decimals.
                if (c == QLatin1Char('0'))
                    p.minFrac = p.maxFrac;
            } else if (c == QLatin1Char('0')) {
                ++p.minInt;
            }
        } else if (c == QLatin1Char(',') && !afterPoint) {
            p.grouping = true;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            p.hasDigits = true;
        } else {
            // Any other character ends the digits for good, including a second point or a comma
            // after the point; the rest becomes suffix.
            break;
        }
        ++i;
    }
    for (; i < n; ++i) {
        if (section[i] == QLatin1Char('%'))
            p.percent = true;
        p.suffix += section[i];
    }
    return p;
}

QString Grouped(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // Counts from the right: 1234567 gets commas before the 2 and the 5. The test on i keeps
        // 123456 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// The digits of |value| under the picture, without sign.
QString Digits(double magnitude, const Picture &p)
{
    const double scale = std::pow(10.0, p.maxFrac);
    // A small nudge so that values such as 2.675 (stored a hair below) round as written.
    const double scaled = magnitude * scale;
    // The nudge is proportional to the value. For 1.005 at two places the product is just under
    // 100.5, and the nudge lifts it to 101 units, shown as 1.01.
    const double units = std::floor(scaled + 0.5 + scaled * 1e-13);
    QString all = QString::number(units, 'f', 0);
    // Pads so that at least one digit stays before the point: 5 units at two places become "005",
    // split into "0" and "05".
    if (all.size() <= p.maxFrac)
        all = QString(p.maxFrac - all.size() + 1, QLatin1Char('0')) + all;
    QString intPart = all.left(all.size() - p.maxFrac);
    QString frac = all.mid(all.size() - p.maxFrac);
    // Trailing zeros go only as far as the "0" places allow: 2.50 shows as 2.5 under "0.0#".
    while (frac.size() > p.minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Leading zeros beyond the "0" places are not shown ("#.00" shows .50 for a half).
    int strip = 0;
    while (strip < intPart.size() && intPart[strip] == QLatin1Char('0') && intPart.size() - strip > p.minInt)
        ++strip;
    intPart = intPart.mid(strip);
    if (p.grouping)
        intPart = Grouped(intPart);
    // Without decimals the point is left out too, and a zero under "#" still prints "0" rather
    // than nothing.
    if (frac.isEmpty())
        return intPart.isEmpty() ? QStringLiteral("0") : intPart;
    return intPart + QLatin1Char('.') + frac;
}

// Lets FormatNumber drop the sign of a value that rounds away: -0.001 under "0.00" is 0 units, so
// it prints "0.00" without a minus.
bool IsZeroUnder(double magnitude, const Picture &p)
{
    const double units = std::floor(magnitude * std::pow(10.0, p.maxFrac) + 0.5);
    return units == 0.0;
}

} // namespace

bool IsPercentFormat(const QString &format)
{
    const QString f = Resolved(format);
    return !IsDateFormat(f) && f.contains(QLatin1Char('%'));
}

bool IsDateFormat(const QString &format)
{
    const QString f = format.trimmed().toLower();
    if (f.isEmpty() || f == QLatin1String("currency"))
        return false;
    bool hasY = false;
    for (QChar c : f) {
        if (c == QLatin1Char('y'))
            hasY = true;
        else if (c != QLatin1Char('m') && c != QLatin1Char('d') && c != QLatin1Char('/') && c != QLatin1Char('-') &&
                 c != QLatin1Char(' ') && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    }
    // A year or a day must occur: "mm/yyyy" is a date picture, while "mm" alone or a lone "." is
    // not.
    return hasY || f.contains(QLatin1Char('d'));
}

QString FormatNumber(double value, const QString &format)
{
    // The product is tested for formats without a percent sign as well, so 1e307 prints empty
    // under any format.
    if (!std::isfinite(value) || !std::isfinite(value * 100))
        return {}; // "inf%" is never printed
    const QString f = Resolved(format);
    if (f.isEmpty())
        return PlainNumberText(value);
    const QStringList sections = f.split(QLatin1Char(';'));
    Picture positive = ParsePicture(sections[0]);
    const double magnitude = std::abs(value) * (positive.percent ? 100.0 : 1.0);
    // The first section decides whether the value counts as negative, even when the second one
    // then formats it.
    const bool negative = value < 0 && !IsZeroUnder(magnitude, positive);
    if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        const Picture p = ParsePicture(sections[1]);
        const double m = std::abs(value) * (p.percent ? 100.0 : 1.0);
        // No minus is added, since the second section brings its own marks: -12.5 as currency
        // gives "($12.50)".
        return p.prefix + Digits(m, p) + p.suffix;
    }
    // A section without digit places prints its literal text in place of the number.
    if (!positive.hasDigits)
        return (negative ? QStringLiteral("-") : QString()) + positive.prefix + positive.suffix;
    return (negative ? QStringLiteral("-") : QString()) + positive.prefix + Digits(magnitude, positive) +
           positive.suffix;
}

QString FormatDate(const QDate &date, const QString &format)
{
    if (!date.isValid())
        return {};
    const QString f = format.trimmed().isEmpty() ? QStringLiteral("m/d/yyyy") : format.trimmed();
    // The C locale keeps month names in English whatever the user's settings are.
    const QLocale c = QLocale::c();
    QString out;
    int i = 0;
    while (i < f.size()) {
        const QChar ch = f[i].toLower();
        int run = 1;
        // The length of a run of one letter, in either case, picks the form: for 5 March 2024,
        // "mmm d, yyyy" gives "Mar 5, 2024" and "mm/dd/yy" gives "03/05/24".
        while (i + run < f.size() && f[i + run].toLower() == ch)
            ++run;
        if (ch == QLatin1Char('m')) {
            if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            else if (run == 3)
                out += c.monthName(date.month(), QLocale::ShortFormat);
            else
                out += c.monthName(date.month(), QLocale::LongFormat);
        } else if (ch == QLatin1Char('d')) {
            if (run == 1)
                out += QString::number(date.day());
            else
                out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
        } else if (ch == QLatin1Char('y')) {
            if (run <= 2)
                out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            else
                out += QString::number(date.year());
        } else {
            // Separators and unknown letters are copied as often as they occur.
            out += QString(run, f[i]);
        }
        i += run;
    }
    return out;
}

QString FormatValue(const QVariant &value, const QString &format)
{
    if (value.isNull() || !value.isValid())
        return {};
    const int typeId = value.metaType().id();
    const bool dateFormat = IsDateFormat(format);
    // A real date under a number format falls back to FormatDate's default, m/d/yyyy.
    if (typeId == QMetaType::QDate)
        return FormatDate(value.toDate(), dateFormat ? format : QString());
    if (typeId == QMetaType::QDateTime)
        return FormatDate(value.toDateTime().date(), dateFormat ? format : QString());
    const bool numeric = typeId == QMetaType::Double || typeId == QMetaType::Float || typeId == QMetaType::Int ||
                         typeId == QMetaType::LongLong || typeId == QMetaType::UInt ||
                         typeId == QMetaType::ULongLong || typeId == QMetaType::Short;
    if (numeric) {
        // A value that is no number (a ratio with a zero or infinite divisor) prints empty.
        if (!std::isfinite(value.toDouble()))
            return {};
        // A number is not read as a day count: under a date format it prints as a plain number.
        if (dateFormat || format.trimmed().isEmpty())
            return PlainNumberText(value.toDouble());
        return FormatNumber(value.toDouble(), format);
    }
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return {};
    if (dateFormat) {
        // Text that cannot be read as a date stays visible as it was stored.
        if (const auto d = DateOfText(text))
            return FormatDate(*d, format);
        return text;
    }
    if (format.trimmed().isEmpty())
        return text;
    // Numeric text is formatted like a number, so "1234.5" as currency gives "$1,234.50"; other
    // text is returned whole.
    if (IsPlainNumber(text))
        return FormatNumber(text.trimmed().toDouble(), format);
    return text;
}

} // namespace qv
