#pragma once
// Saving one row of the office's shared lists (a saved borrower or lender, the office defaults)
// field by field: a seat writes only the fields it changed since it read the row, so two officers
// who change different fields of one entry both keep their change. A field both changed, each
// differently, is left as the server holds it and reported, so the officer can see what differs
// and choose.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace qv {

// The row a seat saves: its columns, the values it read (empty when it never read the row, as
// when a new project is named like a saved entry) and the values it has now. keyColumn empty: the
// table's single row.
struct RowEdit {
    QString table;
    QString keyColumn;
    QVariant key;
    QStringList columns;
    QVariantList read;
    QVariantList mine;
};

// A field changed on this seat and on another, to different values.
struct FieldDifference {
    QString column;
    QVariant read;   // what this seat read (invalid when it never read the row)
    QVariant mine;   // what this seat has
    QVariant theirs; // what the server holds now
};

struct MergeResult {
    QString error;        // empty on success
    bool missing = false; // the row is no longer there
    QStringList written;  // the columns this seat's values went to
    QList<FieldDifference> differences;
};

// True when two values of a saved list are the same entry: texts compare exactly after trailing
// blanks (a blank text field is stored as one blank), empty texts and Null are the same.
bool SameListValue(const QVariant &a, const QVariant &b);

// Writes the fields of edit.mine that differ from edit.read, unless the server changed them too
// to something else (those become differences). A field this seat never read is written only
// when the server's is empty; a different value there is a difference. The row is locked while
// it is compared and written, so a third seat waits rather than interleaving.
MergeResult MergeRow(const QSqlDatabase &db, const RowEdit &edit);

// Writes the given columns of the row as they are (the officer chose this seat's values).
QString WriteFields(const QSqlDatabase &db, const RowEdit &edit, const QStringList &columns);

} // namespace qv
