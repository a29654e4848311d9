/*
 * Converts a field's value between its stored text, the text shown under a display format and the
 * text put up for editing. StoredTextOf brings a database value into the stored form, from which
 * DisplayTextOf and EditTextOf derive the other two. ValueOfTyped and ValueOfText go the other way
 * and return either a stored text or a refusal with its message and title. SameStoredValue
 * compares two stored texts by value. The functions keep no state and show no message themselves.
 */
#include "entry/fieldvalue.h"

#include "entry/fields.h"
#include "db/catalog.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/values.h"

namespace qv {

QString StoredTextOf(const QVariant &value, ValueKind kind)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case ValueKind::Number:
    case ValueKind::Percent: {
        const int id = value.metaType().id();
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString text = value.toString();
            if (text.trimmed().isEmpty())
                return {};
            // A number kept as text (a project file's value in a text column) reads as typed.
            if (const auto v = TypedNumber(text))
                return PlainNumberText(*v + 0.0);
            return text;
        }
        // Adding 0.0 turns a negative zero into plain 0, so "-0" is never stored.
        return PlainNumberText(value.toDouble() + 0.0);
    }
    case ValueKind::Date:
        if (value.metaType().id() == QMetaType::QDate)
            return StoredDateText(value.toDate());
        if (value.metaType().id() == QMetaType::QDateTime)
            return StoredDateText(value.toDateTime());
        // A date held as text passes through unparsed; DisplayTextOf tries to read it when it is
        // shown.
        return value.toString();
    case ValueKind::Text:
        break;
    }
    return value.toString();
}

QString DisplayTextOf(const QString &stored, const ValueFormat &format)
{
    if (stored.trimmed().isEmpty())
        return stored;
    switch (format.kind) {
    case ValueKind::Date:
        if (const auto d = DateOfText(stored))
            return ShownDateText(*d);
        return stored;
    case ValueKind::Number:
    case ValueKind::Percent:
        // Without a format, or when the stored text is no plain number, the text appears as stored
        // instead of being forced into a figure.
        if (format.format.isEmpty() || !IsPlainNumber(stored))
            return stored;
        return FormatNumber(PlainNumberValue(stored), format.format);
    case ValueKind::Text:
        break;
    }
    return stored;
}

QString EditTextOf(const QString &stored, const ValueFormat &format)
{
    if (stored.trimmed().isEmpty())
        return stored;
    // A percentage is stored as a fraction but edited as a percent number: 0.0725 becomes 7.25.
    if (format.kind == ValueKind::Percent && IsPlainNumber(stored))
        return ShiftedNumberText(PlainNumberValue(stored), 2);
    if (format.kind == ValueKind::Date)
        return DisplayTextOf(stored, format);
    return stored;
}

namespace {

TypedValue NumberValue(const QString &text, const ValueFormat &format)
{
    TypedValue out;
    // The column type's own limits come first, so a text refused here is never parsed or kept,
    // even over a text column.
    if (const QString refused = NumberRefusal(format.columnType, text); !refused.isEmpty()) {
        out.refusal = refused;
        out.refusalTitle = NumberRefusalTitle();
        return out;
    }
    if (const auto v = TypedNumber(text))
        out.stored = PlainNumberText(*v + 0.0); // "-0" is 0, "1,250" is 1250
    else if (IsTextType(format.columnType))
        out.stored = text; // a number format over a text column keeps what was typed
    else {
        out.refusal = text.trimmed() + QStringLiteral(" is not a number.") + QLatin1Char('\n') +
                      QStringLiteral("Please enter only Numbers");
        out.refusalTitle = NumberRefusalTitle();
    }
    return out;
}

} // namespace

TypedValue ValueOfTyped(const QString &text, const ValueFormat &format)
{
    TypedValue out;
    if (text.trimmed().isEmpty())
        return out; // an emptied field holds no value
    switch (format.kind) {
    case ValueKind::Text:
        out.stored = text;
        return out;
    case ValueKind::Date:
        if (const auto d = DateTimeFromText(text)) {
            out.stored = StoredDateText(*d);
        } else {
            out.refusal = DateControlMessage(text);
            out.refusalTitle = QStringLiteral("Date Entry Mistake");
            out.refusalIcon = MsgIcon::None;
        }
        return out;
    case ValueKind::Number:
        return NumberValue(text, format);
    case ValueKind::Percent: {
        // Over a text column NumberValue can also keep such a text as typed.
        if (!TypedNumber(text))
            return NumberValue(text, format); // the refusal of a text that is no number
        // Typed below 1 it is a fraction already; from 1 up it is a percent number.
        const PercentLeave rule = PercentTextOnLeave(text);
        out = NumberValue(rule.text, format);
        // The question is raised only for an accepted value; a refusal takes precedence.
        out.askPercentQuestion = out.refusal.isEmpty() && rule.askQuestion;
        return out;
    }
    }
    return out;
}

TypedValue ValueOfText(const QString &text, const ValueFormat &format)
{
    // The sign settles the scale, so the below-1 rule for typed percentages is skipped: "7.25%" is
    // stored as 0.0725 and "0.5%" as 0.005.
    if (format.kind == ValueKind::Percent && text.contains(QLatin1Char('%')))
        if (const auto shown = TypedNumber(text)) {
            TypedValue out;
            out.stored = ShiftedNumberText(*shown, -2);
            return out;
        }
    TypedValue out = ValueOfTyped(text, format);
    // The text comes from the program, so there is no typist to ask.
    out.askPercentQuestion = false;
    return out;
}

bool SameStoredValue(const QString &a, const QString &b, ValueKind kind)
{
    if (a == b)
        return true;
    // Empty and all-space texts count as the same missing value, except in a text field, where
    // spaces are content.
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return a.trimmed().isEmpty() && b.trimmed().isEmpty() && kind != ValueKind::Text;
    if (kind == ValueKind::Number || kind == ValueKind::Percent)
        return IsPlainNumber(a) && IsPlainNumber(b) && PlainNumberValue(a) == PlainNumberValue(b);
    if (kind == ValueKind::Date) {
        // Two dates written differently match when they read as the same moment; an unreadable one
        // matches only its identical text.
        const auto x = DateTimeFromText(a), y = DateTimeFromText(b);
        return x && y && *x == *y;
    }
    return false;
}

} // namespace qv
