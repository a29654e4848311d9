#pragma once
// The one formatter for every display format the screens and the printed pages use. Numbers:
// "$#,##0.00;($#,##0.00)", "$#,##0;($#,##0)", "#,##0", "#0.00%", "##0.00%", "#.00%", "##0%",
// "0%", "0.0%", "0.0000%", "##0.00", "#0.00", "###.##" and the named "CURRENCY"; dates:
// "m/d/yyyy" (and the other d/m/y patterns built from d, dd, m, mm, mmm, mmmm, yy, yyyy).
//
// Number formats follow the classic picture rules: "0" a digit always shown, "#" a digit shown
// only when needed, "," (inside the digits) thousands grouping, "." the decimal point, "%"
// multiplies by 100 and is shown; other characters are shown as they are. A second section after
// ";" is used for negative values (shown without a minus sign). Rounding is half away from zero.
// A decimal point with no digit after it is dropped ("###.##" shows 12, not "12.").
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace qv {

// The formats the screens and the printed pages share, named once.
inline constexpr QLatin1String kMoneyFormat("$#,##0.00;($#,##0.00)"); // "CURRENCY" shows as this
inline constexpr QLatin1String kWholeMoneyFormat("$#,##0;($#,##0)");
inline constexpr QLatin1String kCountFormat("#,##0");
inline constexpr QLatin1String kRateFormat("0.0000%");
inline constexpr QLatin1String kDateFormat("m/d/yyyy");

// True for formats that show a fraction as a percentage (0.085 under "0.0000%" is 8.5000%).
bool IsPercentFormat(const QString &format);
// True for date formats ("m/d/yyyy" ...).
bool IsDateFormat(const QString &format);

QString FormatNumber(double value, const QString &format);

// The rounding rule of every figure shown and every amount computed: the value is taken to 15
// significant digits first (the decimal result of decimal inputs, free of binary residue), then
// rounded half away from zero. Gives value × 10^decimals as that whole number (0.465 with 2
// decimals is 47); none when it is no finite number or beyond 18 digits.
std::optional<qint64> RoundedScaled(double value, int decimals);
QString FormatDate(const QDate &date, const QString &format);

// Formats a stored or typed value: Null and empty text show as empty; numbers (and texts that
// read as a plain number) follow a number format; dates (QDate, QDateTime, or text that reads as
// a date) follow a date format. A text that does not fit the format is shown as it is. An empty
// format shows the value's text (dates as m/d/yyyy).
QString FormatValue(const QVariant &value, const QString &format);

} // namespace qv
