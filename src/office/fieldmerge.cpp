/*
 * Merges one seat's row into the stored row by comparing three values for each column: what the
 * seat read, what it has now and what the table holds. MergeRow reads the stored values through
 * ReadLocked, sorts the columns into written and differences with SameListValue, and hands the
 * first group to WriteFields. No transaction is begun here, so the caller must hold one open from
 * the read to the write, or the row lock ends with the SELECT.
 */
#include "office/fieldmerge.h"

#include "db/moddb.h"
#include "office/sharedlists.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

// A zero is a value, not an empty one; only Null, invalid and blank text count as empty.
bool IsEmptyValue(const QVariant &v)
{
    return v.isNull() || !v.isValid() ||
           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Appends the key to bound, so it must be called after the values of earlier placeholders are
// added: binding goes by position.
QString WhereOf(const RowEdit &edit, QVariantList *bound)
{
    if (edit.keyColumn.isEmpty())
        return {};
    bound->append(edit.key);
    return QStringLiteral(" WHERE %1 = ?").arg(QuotedName(edit.keyColumn));
}

// The server's values of the edited columns, the row locked until the transaction ends.
bool ReadLocked(const QSqlDatabase &db, const RowEdit &edit, QVariantList *theirs, QString *error)
{
    QStringList quoted;
    for (const QString &c : edit.columns)
        quoted.append(QuotedName(c));
    QVariantList bound;
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(quoted.join(QLatin1Char(',')), QuotedName(edit.table)) +
                  WhereOf(edit, &bound);
    if (IsServerConnection(db))
        sql += QStringLiteral(" FOR UPDATE");
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : bound)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = ReadableServerError(q.lastError().text());
        return false;
    }
    // False with no error text means that no row came back; MergeRow turns that into missing.
    if (!q.next())
        return false;
    for (int i = 0; i < edit.columns.size(); ++i)
        theirs->append(q.value(i));
    return true;
}

} // namespace

bool SameListValue(const QVariant &a, const QVariant &b)
{
    // Settled first, so that below an empty value is never compared as text or as the number 0.
    if (IsEmptyValue(a) || IsEmptyValue(b))
        return IsEmptyValue(a) && IsEmptyValue(b);
    const bool textual = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
    if (textual) {
        QString x = a.toString(), y = b.toString();
        while (x.endsWith(QLatin1Char(' ')))
            x.chop(1);
        while (y.endsWith(QLatin1Char(' ')))
            y.chop(1);
        if (x == y)
            return true;
        // A number and its text form can be spelled differently: 10.5 and "10.50" differ as texts
        // but match as numbers.
        bool okX = false, okY = false;
        const double dx = x.toDouble(&okX), dy = y.toDouble(&okY);
        return okX && okY && dx == dy;
    }
    // Byte arrays also convert to double, and unlike ones that fail to parse would both give 0, so
    // they are left to the plain comparison.
    if (a.canConvert<double>() && b.canConvert<double>() && a.typeId() != QMetaType::QByteArray)
        return a.toDouble() == b.toDouble();
    return a == b;
}

QString WriteFields(const QSqlDatabase &db, const RowEdit &edit, const QStringList &columns)
{
    if (columns.isEmpty())
        return {};
    QStringList sets;
    QVariantList bound;
    for (const QString &c : columns) {
        const qsizetype i = edit.columns.indexOf(c);
        // Found before any SQL runs, so an unknown column leaves the row untouched.
        if (i < 0)
            return QStringLiteral("The table %1 has no column %2").arg(edit.table, c);
        sets.append(QuotedName(c) + QStringLiteral(" = ?"));
        bound.append(edit.mine[i]);
    }
    // CopyOfficeDefaults takes a highest row_version of 0 as the row shipped with the tables and
    // replaces it, so this step also protects saved defaults from a later copy.
    if (IsServerConnection(db))
        sets.append(QStringLiteral("row_version = row_version + 1"));
    const QString sql = QStringLiteral("UPDATE %1 SET %2")
                            .arg(QuotedName(edit.table), sets.join(QStringLiteral(", "))) +
                        WhereOf(edit, &bound);
    const QString e = RunSql(db, sql, bound);
    return e.isEmpty() ? e : ReadableServerError(e);
}

MergeResult MergeRow(const QSqlDatabase &db, const RowEdit &edit)
{
    MergeResult out;
    // The loop below indexes all the lists by column number, so their sizes must agree; only read
    // may be empty instead.
    if (edit.mine.size() != edit.columns.size() ||
        (!edit.read.isEmpty() && edit.read.size() != edit.columns.size())) {
        out.error = QStringLiteral("The row of %1 does not match its columns").arg(edit.table);
        return out;
    }
    QVariantList theirs;
    if (!ReadLocked(db, edit, &theirs, &out.error)) {
        out.missing = out.error.isEmpty();
        return out;
    }
    const bool neverRead = edit.read.isEmpty();
    for (int i = 0; i < edit.columns.size(); ++i) {
        const QVariant &mine = edit.mine[i];
        // Two seats that made the same change land here, so they never count as a difference.
        if (SameListValue(mine, theirs[i])) {
            // The same entry in another stored form (an empty text as one blank): written in
            // this seat's form unless another seat changed the field.
            if (mine != theirs[i] && (neverRead || SameListValue(theirs[i], edit.read[i])))
                out.written.append(edit.columns[i]);
            continue;
        }
        if (neverRead) {
            if (IsEmptyValue(mine))
                continue; // nothing of this seat's to keep
            if (IsEmptyValue(theirs[i]))
                out.written.append(edit.columns[i]);
            else
                out.differences.append({edit.columns[i], QVariant(), mine, theirs[i]});
            continue;
        }
        if (SameListValue(mine, edit.read[i]))
            continue; // not changed here: the server's value stands
        // If 5 was read and this seat has 7, a stored 5 means 7 is written, while a stored 6 is
        // reported as a difference and stays.
        if (SameListValue(theirs[i], edit.read[i]))
            out.written.append(edit.columns[i]);
        else
            out.differences.append({edit.columns[i], edit.read[i], mine, theirs[i]});
    }
    // With nothing to write this returns at once, and row_version does not move. After a failure
    // written is emptied, but differences are kept.
    out.error = WriteFields(db, edit, out.written);
    if (!out.error.isEmpty())
        out.written.clear();
    return out;
}

} // namespace qv
