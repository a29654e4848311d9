#pragma once
// What a field or a sheet cell holds: its value, kept in the form the database stores it (a
// number as its shortest decimal, a date as ISO text, a text as typed), and the two texts derived
// from it: the one shown under the field's format and the one edited at full precision (a
// percentage as its percent number: 0.0075 is edited as 0.75 and shown as "0.75%"). Neither text is
// ever read back: a value changes only when the user changes the text.
#include "rules/message.h"

#include <QString>
#include <QVariant>

namespace qv {

enum class ValueKind { Text, Number, Percent, Date };

struct ValueFormat {
    ValueKind kind = ValueKind::Text;
    QString format;      // display format ("#,##0", "##0%", "m/d/yyyy"); empty: shown as stored
    int columnType = 10; // the column's field type in the catalogue (kText)
};

// The stored form of a value read from the database (empty for Null).
QString StoredTextOf(const QVariant &value, ValueKind kind);
// The text shown while the field does not have the focus.
QString DisplayTextOf(const QString &stored, const ValueFormat &format);
// The text the field is edited in: the whole value, nothing rounded.
QString EditTextOf(const QString &stored, const ValueFormat &format);

// A text the user typed, read as the field's value. A refused text keeps no value: the message
// says why (with its title and icon); the field keeps the text for the user to mend.
struct TypedValue {
    QString stored;
    QString refusal;
    QString refusalTitle;
    MsgIcon refusalIcon = MsgIcon::Error;
    bool askPercentQuestion = false; // a percentage above 100 %
};
TypedValue ValueOfTyped(const QString &text, const ValueFormat &format);
// A text in the shown or the edited form (a computed figure, a text put in by the program), read
// as a value: a percentage shown with "%" is its hundredth whatever its size.
TypedValue ValueOfText(const QString &text, const ValueFormat &format);
// Two stored forms that hold the same value (numbers by value, dates by day and time).
bool SameStoredValue(const QString &a, const QString &b, ValueKind kind);

} // namespace qv
