#pragma once
// The system's rules for reading numbers and dates from text.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace qv {

// The number reading rule: blanks anywhere are ignored; the longest leading part that reads as a
// decimal number (optional sign, digits, one decimal point) is taken; no number gives 0.
double LeadingNumber(const QString &text);
// The number of a text: TypedNumber when the whole text is one ("($250)" reads -250), otherwise
// LeadingNumber after every ",", "$" and "%" has become a blank ("$1,234.50" reads 1234.5).
double NumberFromText(const QString &text);
// True when the whole text (blanks around it allowed) is one plain decimal number.
bool IsPlainNumber(QStringView text);
// The value of a text IsPlainNumber accepts.
double PlainNumberValue(const QString &text);
// The same, or nothing when the number lies beyond the range of a double ("1e309", a 400-digit
// integer) or is too small to be told from 0 without being 0 ("1e-400").
std::optional<double> FiniteNumberValue(QStringView text);

// The one rule for a number in a field or a grid cell, typed there or shown there by its format:
// the whole text is the number. Around and among its digits may stand blanks, one "$", thousands
// separators "," before the decimal point, one "%" at the end, and a minus sign in front or
// brackets around it for a negative ("($250)" is -250, as "$#,##0;($#,##0)" shows it). Anything
// else makes it no number: "1e5", "12abc", "1.2.3", "". A number with so many digits that it is
// no finite double is no number either.
std::optional<double> TypedNumber(const QString &text);

// Month/day/year with two- or four-digit years ("06/05/02" and "6/5/2002" are the same day);
// "-" may stand for "/", and "yyyy-mm-dd" is read too. Two-digit years fall in 1930-2029.
// Impossible days do not read.
std::optional<QDate> DateFromText(const QString &text);
// As DateFromText, with an optional time of day after the date ("6/5/2002 2:30:00 PM",
// "2002-06-05 14:30:00").
std::optional<QDateTime> DateTimeFromText(const QString &text);
// The date of such a text, its time of day checked and dropped (cheaper than a date and time).
std::optional<QDate> DateOfText(const QString &text);

// Storage form of dates: ISO text, with " HH:MM:SS" when the time is not midnight.
QString StoredDateText(const QDateTime &value);
QString StoredDateText(const QDate &value);
// Shown form: m/d/yyyy.
QString ShownDateText(const QDate &value);
// Project-file form: the US short date, with the time when not midnight ("6/5/2002 2:30:00 PM").
QString FileDateText(const QDateTime &value);

// value × 10^shift written the ordinary way, computed on the shortest decimal of value, so no
// binary error comes in: 0.0725 shifted by 2 is "7.25" (0.0725 * 100 is 7.249999999999999), 8.1
// shifted by -2 is "0.081".
QString ShiftedNumberText(double value, int shift);

// A number written the ordinary way: "." as decimal point, no thousands separators, no exponent,
// the shortest text that reads back to the same value (0.25, 950, -3).
QString PlainNumberText(double value);

} // namespace qv
