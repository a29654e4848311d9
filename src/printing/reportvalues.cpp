/*
 * Turns a template with fields in braces into printed text. Eval cuts the template at its braces
 * and passes each field to Field, which settles alternatives, conditions and code texts first,
 * partly by calling itself, then finds a row and formats the value through ShowValue. The caller
 * sets row, rowNumber and slot before Eval, since they decide what a field refers to. Failures
 * travel through *error, which must be empty on entry because it is tested after each step.
 */
#include "printing/reportvalues.h"

#include "printing/reportdata.h"
#include "db/catalog.h"
#include "db/codelists.h"
#include "rules/format.h"
#include "rules/values.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace qv {

namespace {

// Names match in any letter case; a text not listed here comes back unchanged, so a page can write
// its own pattern.
QString NamedFormat(const QString &name)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("money"), QStringLiteral("$#,##0.00;($#,##0.00)")},
        {QStringLiteral("money0"), QStringLiteral("$#,##0;($#,##0)")},
        {QStringLiteral("number"), QStringLiteral("#,##0")},
        {QStringLiteral("percent"), QStringLiteral("##0%")},
        {QStringLiteral("percent1"), QStringLiteral("0.0%")},
        {QStringLiteral("percent2"), QStringLiteral("##0.00%")},
        {QStringLiteral("percent4"), QStringLiteral("0.0000%")},
        {QStringLiteral("date"), QStringLiteral("m/d/yyyy")},
        {QStringLiteral("ratio"), QStringLiteral("##0.00")},
    };
    return names.value(name.toLower(), name);
}

// Works by exclusion: null, blank and the listed words are false, and any other text is true, even
// "A", which YesNo prints as "N/A".
bool Truthy(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed().toUpper();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("N") ||
        t == QLatin1String("NO") || t == QLatin1String("FALSE"))
        return false;
    return true;
}

QString YesNo(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = v.toString().trimmed().toUpper();
    if (t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("1") ||
        t == QLatin1String("-1") || t == QLatin1String("TRUE"))
        return QStringLiteral("Yes");
    if (t == QLatin1String("N") || t == QLatin1String("NO") || t == QLatin1String("0") ||
        t == QLatin1String("FALSE"))
        return QStringLiteral("No");
    if (t == QLatin1String("A"))
        return QStringLiteral("N/A");
    // A text that is none of the known answers prints as stored rather than being forced to yes or
    // no.
    return v.toString();
}

// A number its format cannot show (near the largest number a value holds) prints as a row of
// "#", as a number too wide for its box does; only what is no number at all prints empty.
const QString kNumberOverflow = QStringLiteral("#");

QString NumberShown(const QVariant &v, const QString &format)
{
    const QString shown = FormatValue(v, format);
    if (!shown.isEmpty() || v.isNull())
        return shown;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? kNumberOverflow : shown;
}

} // namespace

// The column type counts only when no format is written. The word formats are tested before
// NamedFormat, which would pass them on unchanged as if they were patterns.
QString ShowValue(const QVariant &v, int type, const QString &format)
{
    const QString f = format.trimmed();
    if (f.isEmpty()) {
        if (type == kCurrency)
            return NumberShown(v, NamedFormat(QStringLiteral("money")));
        if (type == kDate)
            return FormatValue(v, QStringLiteral("m/d/yyyy"));
        if (type == kBoolean)
            return v.isNull() ? QString()
                              : (v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
        return FormatValue(v, QString());
    }
    const QString lower = f.toLower();
    if (lower == QLatin1String("yesno"))
        return YesNo(v);
    if (lower == QLatin1String("check"))
        return Truthy(v) ? QStringLiteral("X") : QString();
    if (lower == QLatin1String("upper"))
        return v.toString().toUpper();
    // The list number follows the five characters of "code ". A code without a text in the list
    // prints as itself, so the value does not vanish from the page.
    if (lower.startsWith(QLatin1String("code "))) {
        const QString code = v.toString().trimmed();
        const QString text = TextOfCode(lower.mid(5).toInt(), code);
        return text.isEmpty() ? code : text;
    }
    return NumberShown(v, NamedFormat(f));
}

QString Evaluator::Eval(const QString &tmpl, QString *error)
{
    QString out;
    int fields = 0, filled = 0;
    qsizetype i = 0;
    while (i < tmpl.size()) {
        const qsizetype open = tmpl.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            out += tmpl.mid(i);
            break;
        }
        // Braces do not nest: the first "}" after the "{" ends the field.
        const qsizetype close = tmpl.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            *error = QStringLiteral("\"{\" without \"}\" in \"%1\"").arg(tmpl);
            return {};
        }
        out += tmpl.mid(i, open - i);
        const QString value = Field(tmpl.mid(open + 1, close - open - 1).trimmed(), error);
        if (!error->isEmpty())
            return {};
        ++fields;
        filled += !value.trimmed().isEmpty();
        out += value;
        i = close + 1;
    }
    // With CITY empty and STATE "TX", "{CITY}, {STATE}" has fields 2 and filled 1 and gives ",
    // TX". Literal text alone has fields 0 and is kept.
    return fields > 0 && filled == 0 ? QString() : out;
}

// A field that is empty gives a key no row matches.
QString Evaluator::FieldValueText(const QString &expr, QString *error)
{
    const QString v = Field(expr, error).trimmed();
    // Left empty, the key could match rows whose key column is blank.
    return v.isEmpty() ? QStringLiteral("\x01") : v;
}

// Also cuts the key part off *table, so that Field's messages name the bare table: "Loans[NO=2,
// KIND=@TYPE]" leaves "Loans", with the keys NO = 2 and KIND = the value of TYPE. A VALUE can hold
// neither "]" nor a comma, as the pattern and the split end it there.
const DataRow *Evaluator::RowOf(QString *table, QString *error)
{
    // Table[KEY=VALUE, ...].COLUMN: the first row whose KEY columns hold the VALUEs; a VALUE
    // "@FIELD" is the value of another field (of the line's row, say).
    static const QRegularExpression keyed(QStringLiteral("^(\\w+)\\[([^\\]]*)\\]$"));
    const auto m =
        table->endsWith(QLatin1Char(']')) ? keyed.match(*table) : QRegularExpressionMatch();
    if (!m.hasMatch())
        return data_.FirstRow(*table, error);
    *table = m.captured(1);
    QList<QPair<QString, QString>> keys;
    for (const QString &condition : m.captured(2).split(QLatin1Char(','))) {
        const qsizetype is = condition.indexOf(QLatin1Char('='));
        // Rejects a missing "=" as well as one with nothing before it, and so also empty brackets;
        // an empty VALUE is let through.
        if (is <= 0) {
            *error = QStringLiteral("\"%1\" is no KEY=VALUE").arg(condition.trimmed());
            return nullptr;
        }
        QString keyValue = condition.mid(is + 1).trimmed();
        if (keyValue.startsWith(QLatin1Char('@'))) {
            keyValue = FieldValueText(keyValue.mid(1).trimmed(), error);
            if (!error->isEmpty())
                return nullptr;
        }
        keys.append({condition.left(is).trimmed(), keyValue});
    }
    return data_.KeyedRow(*table, keys, error);
}

QString Evaluator::Field(QString expr, QString *error)
{
    // "A ?? B": the first of the alternatives that is not empty.
    if (expr.contains(QLatin1String("??"))) {
        for (const QString &alternative : expr.split(QStringLiteral("??"))) {
            const QString v = Field(alternative.trimmed(), error);
            // An error, such as an unknown column, ends the search; only an empty value moves on
            // to the next alternative.
            if (!error->isEmpty())
                return {};
            if (!v.trimmed().isEmpty())
                return v;
        }
        return {};
    }
    // "A when B": A only when B is not empty (a share printed only beside its area).
    if (const qsizetype when = expr.indexOf(QLatin1String(" when "), 0, Qt::CaseInsensitive);
        when > 0) {
        // The condition is worked out first, so A is not looked up at all when B is empty. As a
        // comparison gives "X" or nothing, "A when KIND=2" works as a test.
        const QString condition = Field(expr.mid(when + 6).trimmed(), error);
        if (!error->isEmpty() || condition.trimmed().isEmpty())
            return {};
        return Field(expr.left(when).trimmed(), error);
    }
    // "code N KEY": the text of code list N for the code KEY ("#" the line number).
    static const QRegularExpression codeText(QStringLiteral("^code\\s+(\\d+)\\s+(.+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A column whose name merely starts with "code" falls through, since the pattern also wants a
    // number and a key.
    if (const auto m = expr.startsWith(QLatin1String("code"), Qt::CaseInsensitive)
                           ? codeText.match(expr)
                           : QRegularExpressionMatch();
        m.hasMatch()) {
        QString key = m.captured(2).trimmed();
        // In slot 3, "code 7 #" looks up the key 3; outside a slot table the row number is used.
        key.replace(QLatin1Char('#'), QString::number(slot > 0 ? slot : rowNumber));
        return TextOfCode(m.captured(1).toInt(), key);
    }
    // A bare "#" reads rowNumber even when slot is set, so a caller with slots must fill both.
    if (expr == QLatin1String("#"))
        return QString::number(rowNumber);
    QString format, equals;
    bool compare = false;
    // A key lookup "Table[KEY=VALUE]" ends at "]"; format and comparison come after it.
    const qsizetype start = expr.lastIndexOf(QLatin1Char(']')) + 1;
    const qsizetype colon = expr.indexOf(QLatin1Char(':'), start);
    const qsizetype eq = expr.indexOf(QLatin1Char('='), start);
    // Whichever sign comes first decides: "KIND=A:B" compares with "A:B", while "AMT:0=0" takes
    // "0=0" as its format.
    if (eq >= 0 && (colon < 0 || eq < colon)) {
        equals = expr.mid(eq + 1).trimmed();
        expr = expr.left(eq).trimmed();
        compare = true;
    } else if (colon >= 0) {
        format = expr.mid(colon + 1).trimmed();
        expr = expr.left(colon).trimmed();
    }
    // Done only after the split, so a "#" in a format such as "#,##0" survives. In slot 3,
    // "LINE#_AMT" becomes "LINE3_AMT".
    if (slot > 0)
        expr.replace(QLatin1Char('#'), QString::number(slot));
    const DataRow *r = row;
    QString column = expr;
    const qsizetype dot = expr.lastIndexOf(QLatin1Char('.'));
    // A name without a dot needs the current row; a dotted one looks up its own table even while a
    // row is set.
    if (dot < 0 && !row) {
        *error = QStringLiteral("\"{%1}\" names no table").arg(expr);
        return {};
    }
    QString table;
    if (dot >= 0) {
        table = expr.left(dot);
        column = expr.mid(dot + 1);
        r = RowOf(&table, error);
        // No row gives empty text; whether it is also an error depends on what RowOf left in
        // *error.
        if (!r)
            return {};
    }
    const int i = r->Index(column);
    if (i < 0) {
        *error = dot < 0 ? QStringLiteral("unknown column \"%1\"").arg(column)
                         : QStringLiteral("unknown column \"%1.%2\"").arg(table, column);
        return {};
    }
    const QVariant &value = r->values[i];
    // Two numbers compare by value, so "1.00" equals "1"; otherwise the texts compare in any
    // letter case. Null counts as empty, so "COL=" gives an "X" for a null or blank column.
    if (compare) {
        const QString have = value.isNull() ? QString() : value.toString().trimmed();
        bool okA = false, okB = false;
        const double a = have.toDouble(&okA), b = equals.toDouble(&okB);
        const bool match = (okA && okB) ? a == b : have.compare(equals, Qt::CaseInsensitive) == 0;
        return match ? QStringLiteral("X") : QString();
    }
    return ShowValue(value, r->types[i], format);
}

} // namespace qv
