#pragma once
// The data a page definition names: first rows of the project's single-row tables (working
// database), of the transfer tables (code database) and of AGCY_GLOBAL (global database), rows
// of a project list table, and the attachment texts. Table and column names are checked against
// the catalogues before any statement is built; filter values are bound.
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

struct DataRow {
    QStringList columns; // upper-case names
    QList<int> types;    // field-type codes
    QVariantList values;
    int Index(const QString &column) const { return columns.indexOf(column.toUpper()); }
};

class ReportData {
public:
    // The first row of a table (an empty row when it has none); error for an unknown table.
    const DataRow *FirstRow(const QString &table, QString *error);
    // The first row whose key columns hold the values, compared without regard to case or
    // surrounding blanks (an empty row when none does).
    const DataRow *KeyedRow(const QString &table, const QList<QPair<QString, QString>> &keys,
                            QString *error);
    // Every row of a table, optionally where a column equals a value (no regard to case), in the
    // order they were added, or by a column.
    QList<DataRow> Rows(const QString &table, const QString &filterColumn,
                        const QString &filterValue, const QString &orderColumn, QString *error);

    struct Attachment {
        int formID = 0;
        QString formName;    // "6150-1"
        QString description; // the field's description
        QString text;
    };
    QList<Attachment> Attachments(QString *error);

private:
    // The database that holds a table, and its catalogue name; false when none does.
    bool Locate(const QString &table, QSqlDatabase *db, QString *name) const;
    QHash<QString, DataRow> first_;
    QSet<QString> withoutRows_; // tables found empty: a form asks for each of their fields
    QHash<QString, QList<DataRow>> all_;
};

} // namespace qv
