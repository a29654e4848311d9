#include "rules/format.h"

#include "rules/values.h"

#include <QDateTime>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qv {

namespace {

// The digits a computed figure is good for: the decimal result of decimal inputs.
constexpr int kSignificantDigits = 15;

QString Resolved(const QString &format)
{
    const QString f = format.trimmed();
    if (f.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0)
        return kMoneyFormat;
    return f;
}

// One section of a number picture: literal text before and after the digits.
struct Picture {
    QString prefix;
    QString suffix;
    int minInt = 0;  // "0" places before the point
    int minFrac = 0; // "0" places after the point
    int maxFrac = 0; // "0" and "#" places after the point
    bool grouping = false;
    bool percent = false;
    bool hasDigits = false;
};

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
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// A magnitude rounded to a number of decimals, as its integer digits (no leading zeros, possibly
// empty) and exactly that many decimals. The value rounded is the double taken to 15 significant
// digits (2.675 is rounded as 2.675, and the product 0.0124 × 37.5, 0.46499999999999997 in binary,
// as the 0.465 its decimal inputs give), moved by `shift` decimal places (2 for a percentage)
// without any binary arithmetic; halves round away from zero.
struct RoundedDecimal {
    QString intPart;
    QString frac;
    bool IsZero() const
    {
        for (QChar c : intPart + frac)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

RoundedDecimal RoundDecimal(double magnitude, int shift, int decimals)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0e+00");
    // "d.ddde±xx": the digits and the place of the decimal point after the first of them.
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    int point = std::atoi(text.c_str() + e + 1) + 1 + shift; // digits before the decimal point
    int keep = point + decimals;                             // digits that stay
    if (keep < 0) {
        digits.assign(1, '0');
        point = 1;
        keep = 1 + decimals;
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
                ++keep;
            }
        }
    }
    if (int(digits.size()) < keep)
        digits.append(size_t(keep - int(digits.size())), '0');
    // Zeros in front when the point lies before the first digit (0.05: point -1).
    if (point < 0) {
        digits.insert(0, size_t(-point), '0');
        point = 0;
    }
    RoundedDecimal r;
    r.intPart = QString::fromStdString(digits.substr(0, size_t(point)));
    r.frac = QString::fromStdString(digits.substr(size_t(point), size_t(decimals)));
    return r;
}

// The digits of |value| under the picture, without sign.
QString Digits(double magnitude, int shift, const Picture &p)
{
    const RoundedDecimal r = RoundDecimal(magnitude, shift, p.maxFrac);
    QString intPart = r.intPart;
    QString frac = r.frac;
    while (frac.size() > p.minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Leading zeros beyond the "0" places are not shown ("#.00" shows .50 for a half).
    int strip = 0;
    while (strip < intPart.size() && intPart[strip] == QLatin1Char('0') &&
           intPart.size() - strip > p.minInt)
        ++strip;
    intPart = intPart.mid(strip);
    if (intPart.size() < p.minInt)
        intPart = QString(p.minInt - intPart.size(), QLatin1Char('0')) + intPart;
    if (p.grouping)
        intPart = Grouped(intPart);
    if (frac.isEmpty())
        return intPart.isEmpty() ? QStringLiteral("0") : intPart;
    return intPart + QLatin1Char('.') + frac;
}

bool IsZeroUnder(double magnitude, int shift, const Picture &p)
{
    return RoundDecimal(magnitude, shift, p.maxFrac).IsZero();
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
        else if (c != QLatin1Char('m') && c != QLatin1Char('d') && c != QLatin1Char('/') &&
                 c != QLatin1Char('-') && c != QLatin1Char(' ') && c != QLatin1Char(',') &&
                 c != QLatin1Char('.'))
            return false;
    }
    return hasY || f.contains(QLatin1Char('d'));
}

QString FormatNumber(double value, const QString &format)
{
    if (!std::isfinite(value) || !std::isfinite(value * 100))
        return {}; // "inf%" is never printed
    const QString f = Resolved(format);
    if (f.isEmpty())
        return PlainNumberText(value);
    const QStringList sections = f.split(QLatin1Char(';'));
    Picture positive = ParsePicture(sections[0]);
    const double magnitude = std::abs(value);
    const bool negative = value < 0 && !IsZeroUnder(magnitude, positive.percent ? 2 : 0, positive);
    if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        const Picture p = ParsePicture(sections[1]);
        return p.prefix + Digits(magnitude, p.percent ? 2 : 0, p) + p.suffix;
    }
    if (!positive.hasDigits)
        return (negative ? QStringLiteral("-") : QString()) + positive.prefix + positive.suffix;
    return (negative ? QStringLiteral("-") : QString()) + positive.prefix +
           Digits(magnitude, positive.percent ? 2 : 0, positive) + positive.suffix;
}

std::optional<qint64> RoundedScaled(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const RoundedDecimal r = RoundDecimal(std::abs(value), decimals, 0);
    // qint64 holds every number of 18 digits.
    if (r.intPart.size() > 18)
        return std::nullopt;
    const qint64 n = r.intPart.isEmpty() ? 0 : r.intPart.toLongLong();
    return value < 0 ? -n : n;
}

QString FormatDate(const QDate &date, const QString &format)
{
    if (!date.isValid())
        return {};
    const QString f = format.trimmed().isEmpty() ? QString(kDateFormat) : format.trimmed();
    const QLocale c = QLocale::c();
    QString out;
    int i = 0;
    while (i < f.size()) {
        const QChar ch = f[i].toLower();
        int run = 1;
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
    if (typeId == QMetaType::QDate)
        return FormatDate(value.toDate(), dateFormat ? format : QString());
    if (typeId == QMetaType::QDateTime)
        return FormatDate(value.toDateTime().date(), dateFormat ? format : QString());
    const bool numeric = typeId == QMetaType::Double || typeId == QMetaType::Float ||
                         typeId == QMetaType::Int || typeId == QMetaType::LongLong ||
                         typeId == QMetaType::UInt || typeId == QMetaType::ULongLong ||
                         typeId == QMetaType::Short;
    if (numeric) {
        // A value that is no number (a ratio with a zero or infinite divisor) prints empty.
        if (!std::isfinite(value.toDouble()))
            return {};
        if (dateFormat || format.trimmed().isEmpty())
            return PlainNumberText(value.toDouble());
        return FormatNumber(value.toDouble(), format);
    }
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return {};
    if (dateFormat) {
        if (const auto d = DateOfText(text))
            return FormatDate(*d, format);
        return text;
    }
    if (format.trimmed().isEmpty())
        return text;
    if (IsPlainNumber(text))
        return FormatNumber(text.trimmed().toDouble(), format);
    return text;
}

} // namespace qv
