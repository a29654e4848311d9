#pragma once
// The values of a page definition: the text in braces ("{Borrower.BORR_NAME:money}") replaced by
// the data it names, in its display format (formats in resources/reports/README.md).
#include <QString>
#include <QVariant>

namespace qv {

class ReportData;
struct DataRow;

// A stored value as a page prints it: type is the column's field-type code, format the one written
// after ":" (empty: the type's default).
QString ShowValue(const QVariant &v, int type, const QString &format);

// Evaluates a template: literal text with {Table.COLUMN[:format]}, {Table.COLUMN=value} (an
// "X" when the value matches), {COLUMN} for a column of the current list row and {#} for its
// number.
class Evaluator {
public:
    explicit Evaluator(ReportData &data) : data_(data) {}
    const DataRow *row = nullptr;
    int rowNumber = 0;
    int slot = 0; // "#" inside names is the slot number

    // A template whose fields are all empty prints nothing, so the separators between empty
    // values ("{CITY}, {STATE}") do not print alone.
    QString Eval(const QString &tmpl, QString *error);

private:
    QString Field(QString expr, QString *error);
    // The stored value of a field as text (no format), for a lookup key.
    QString FieldValueText(const QString &expr, QString *error);
    // The row a "Table.COLUMN" or "Table[KEY=VALUE, ...].COLUMN" reads; nullptr with *error set
    // (or an unknown table).
    const DataRow *RowOf(QString *table, QString *error);

    ReportData &data_;
};

} // namespace qv
