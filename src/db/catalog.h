#pragma once
// The column catalogue of a database: every table in its order, every column in its order with
// its field-type code, size and caption. Each database keeps it in its table QV_COLUMNS; every rule
// that depends on a field type reads it here.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace qv {

// Field-type codes as the databases have always numbered them.
enum FieldType : int {
    kBoolean = 1,
    kByte = 2,
    kInteger = 3,
    kLong = 4,
    kCurrency = 5,
    kSingle = 6,
    kDouble = 7,
    kDate = 8,
    kBinary = 9,
    kText = 10,
    kLongBinary = 11,
    kMemo = 12,
    kBigInt = 16,
    kVarBinary = 17,
    kChar = 18,
    kNumeric = 19,
    kDecimal = 20,
    kFloat = 21,
    kDateOnly = 22,
    kTimeOnly = 23
};

inline bool IsTextType(int t)
{
    return t == kText || t == kMemo || t == kChar;
}
inline bool IsBinaryType(int t)
{
    return t == kBinary || t == kLongBinary || t == kVarBinary;
}
inline bool IsWholeNumberType(int t)
{
    return t == kByte || t == kInteger || t == kLong || t == kBigInt;
}

inline constexpr const char *kCatalogTable = "QV_COLUMNS";
inline constexpr const char *kRowKeyCaption = "ROW_KEY";

struct ColumnInfo {
    QString name;
    int type = kText;
    int size = 0;
    QString caption;
};

struct TableInfo {
    QString name;
    QList<ColumnInfo> columns;
    // Index of the column named so (names compare without regard to case), or -1.
    int ColumnIndex(const QString &column) const;
    const ColumnInfo *Column(const QString &column) const;
};

class Catalog {
public:
    // Reads QV_COLUMNS of the database; an empty catalogue when it cannot be read.
    static Catalog Load(const QSqlDatabase &db);

    const QList<TableInfo> &Tables() const { return tables_; }
    const TableInfo *Table(const QString &name) const;
    bool IsEmpty() const { return tables_.isEmpty(); }
    // Changes a column's caption in memory (the caller writes it to QV_COLUMNS).
    void SetCaption(const QString &table, int column, const QString &caption);

private:
    QList<TableInfo> tables_;
    QHash<QString, int> byName_; // lower-case name -> index
};

// The catalogue of an open connection, read once and kept; Forget drops it (after a re-open).
const Catalog &CatalogOf(const QSqlDatabase &db);
void ForgetCatalog(const QString &connectionName);

// The row-key column of a table: the column captioned "ROW_KEY" (the last one when several are),
// -1 when none. A column captioned "KEY_ROW", an older spelling, is reported once with the
// "Row Key Error" message and repaired in the catalogue. Remembered per table.
int KeyColumnIndex(const QSqlDatabase &db, const QString &table);

} // namespace qv
