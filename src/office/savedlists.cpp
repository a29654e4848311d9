/*
 * Copies a borrower or lender row between the project's working database and the shared global
 * lists, matching columns by position and not by name. Saving finds the entry by its name, then
 * either adds a row or merges into the one found; loading overwrites the project's single row.
 * Both directions record the entry's values in one in-memory table, which the next save uses as
 * its base for telling what changed here. Writes to the global lists run inside a transaction that
 * the public functions open, with the list locked before it is read. Helpers report failure as a
 * non-empty text, and the first such text stops the remaining steps.
 */
#include "office/savedlists.h"

#include "db/catalog.h"
#include "office/fieldmerge.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "office/sharedlists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace qv {

int ChosenBorrowerKey = -1;
int ChosenLenderKey = -1;

namespace {

// Each saved entry as this seat last read or saved it ("table/key" → its values): a save writes
// only the fields this seat changed since.
QHash<QString, QVariantList> &SeenRows()
{
    // Kept in memory for the life of the process. An entry not read or saved in this run has no
    // record, and looking it up gives an empty list.
    static QHash<QString, QVariantList> seen;
    return seen;
}

QString SeenKey(const QString &table, int key)
{
    // The table name is lowered so that differently cased spellings share one record: "Lender"
    // with key 7 gives "lender/7".
    return table.toLower() + QLatin1Char('/') + QString::number(key);
}

// On the office server, saves of one list wait for each other, so two seats adding the same new
// entry at once make one entry, not two.
QString LockSavedList(const QSqlDatabase &db, const QString &table)
{
    // The local file takes no lock here; the empty text counts as success.
    if (!IsServerConnection(db))
        return {};
    // PostgreSQL holds this lock until the transaction ends, so the caller must already have one
    // open. Lowering the name makes every spelling of a table hash to the same lock.
    return RunSql(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"),
                  {table.toLower()});
}

// The order is the catalogue's, and all copying by position rests on it. A table the catalogue
// does not know gives an empty list.
QStringList ColumnNames(const QSqlDatabase &db, const QString &table)
{
    QStringList out;
    if (const TableInfo *t = CatalogOf(db).Table(table))
        for (const ColumnInfo &c : t->columns)
            out.append(c.name);
    return out;
}

// All values of the first row of a table (optionally where column = value), in column order.
QVariantList RowValues(const QSqlDatabase &db, const QString &table,
                       const QString &whereColumn = {}, const QVariant &whereValue = {})
{
    const QStringList names = ColumnNames(db, table);
    QVariantList out;
    if (names.isEmpty())
        return out;
    QStringList quoted;
    // Naming the columns instead of using * keeps result column i equal to catalogue column i,
    // whatever else the table carries.
    for (const QString &n : names)
        quoted.append(QuotedName(n));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid LIMIT 1")
                  .arg(quoted.join(QLatin1Char(',')), QuotedName(table),
                       whereColumn.isEmpty()
                           ? QString()
                           : QStringLiteral(" WHERE %1 = ?").arg(QuotedName(whereColumn))));
    if (!whereColumn.isEmpty())
        q.addBindValue(whereValue);
    // No row and a failed query both leave the list empty, so callers can only tell that there is
    // nothing to copy.
    if (q.exec() && q.next())
        for (int i = 0; i < names.size(); ++i)
            out.append(q.value(i));
    return out;
}

// Sets columns first .. first + values.size() - 1 of a table by position.
QString UpdateByPosition(const QSqlDatabase &db, const QString &table, int first,
                         const QVariantList &values, const QString &whereColumn = {},
                         const QVariant &whereValue = {})
{
    const QStringList names = ColumnNames(db, table);
    // Refused before any SQL is built, since names[first + i] would otherwise run past the end of
    // the list.
    if (first + values.size() > names.size())
        return QStringLiteral("%1 has fewer columns than the row copied into it").arg(table);
    QStringList sets;
    QVariantList bound;
    for (int i = 0; i < values.size(); ++i) {
        sets.append(QuotedName(names[first + i]) + QStringLiteral(" = ?"));
        bound.append(values[i]);
    }
    QString sql =
        QStringLiteral("UPDATE %1 SET %2").arg(QuotedName(table), sets.join(QStringLiteral(", ")));
    // Without a condition the statement changes every row, which suits the project's single-row
    // tables.
    if (!whereColumn.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(QuotedName(whereColumn));
        // Bound last because its placeholder comes after those of the SET list.
        bound.append(whereValue);
    }
    return RunSql(db, sql, bound);
}

QString InsertByPosition(const QSqlDatabase &db, const QString &table, const QVariantList &values)
{
    const QStringList names = ColumnNames(db, table);
    if (values.size() > names.size())
        return QStringLiteral("%1 has fewer columns than the row copied into it").arg(table);
    // Only as many columns as there are values are named; later columns of the table are left out
    // of the INSERT.
    return RunInsert(db, table, names.mid(0, values.size()), values);
}

// The key of the first saved entry whose name column equals name (without regard to case).
int KeyOfName(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
              const QString &nameColumn, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                  .arg(QuotedName(keyColumn), QuotedName(table), QuotedName(nameColumn)));
    q.addBindValue(name);
    // When several entries share the name, the one added first is taken. -1 means no key was
    // found.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

QString NameOfKey(const QString &table, const QString &keyColumn, const QString &nameColumn,
                  int key)
{
    QSqlQuery q(GlobalDb());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                  .arg(QuotedName(nameColumn), QuotedName(table), QuotedName(keyColumn)));
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

// Adds the saved entry of the project's single-row table, or writes the fields this seat changed
// into the entry of the same name.
ListSave SaveToList(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                    const QString &nameColumn)
{
    ListSave out;
    const QVariantList working = RowValues(WorkingDb(), table);
    const int nameIndex = int(ColumnNames(WorkingDb(), table).indexOf(nameColumn));
    // Returning here or at the next check leaves key -1 and no error, which callers read as
    // nothing to save.
    if (working.isEmpty() || nameIndex < 0)
        return out;
    const QString name = working[nameIndex].toString();
    if (name.isEmpty() || SharedListsUnavailable() || SharedListsReadOnly())
        return out;
    out.name = name;
    // The lock has to come before the look-up by name. Otherwise two seats could both find no
    // entry and both add one.
    if (QString e = LockSavedList(db, table); !e.isEmpty()) {
        out.error = ReadableServerError(e); // the list could not be locked: nothing is written
        return out;
    }
    const QStringList names = ColumnNames(db, table);
    // The extra 1 is the saved table's own key: 25 working columns need at least 26 saved ones.
    if (1 + working.size() > names.size()) {
        out.error = QStringLiteral("%1 has fewer columns than the row copied into it").arg(table);
        return out;
    }
    // mid(1) skips that key, so columns[i] names the saved column for working[i]. The entry's key
    // and the values last read are filled in below, once it is known whether the entry exists.
    out.edit = RowEdit{table, keyColumn, {}, names.mid(1, working.size()), {}, working};
    const int key = KeyOfName(db, table, keyColumn, nameColumn, name);
    if (key < 0) {
        const qint64 next = NextKeyValue(db, table, keyColumn);
        // Keys are handled as int elsewhere, so 2147483647 is the last one accepted and 2147483648
        // is refused before the narrowing cast.
        if (next > std::numeric_limits<qint32>::max()) {
            out.error = QStringLiteral("The saved list %1 is full").arg(table);
            return out;
        }
        QVariantList row{int(next)};
        row.append(working);
        if (QString e = InsertByPosition(db, table, row); !e.isEmpty()) {
            out.error = ReadableServerError(e);
            return out;
        }
        out.key = int(next);
        // The edit must carry the new key too, because a later KeepMine works from the edit alone.
        out.edit.key = out.key;
        return out;
    }
    out.edit.key = key;
    // The values last seen here are the base of the merge: a field that differs from them was
    // changed by this seat.
    out.edit.read = SeenRows().value(SeenKey(table, key));
    const MergeResult merged = MergeRow(db, out.edit);
    out.error = merged.error;
    if (merged.missing)
        out.error = QStringLiteral("The saved entry %1 no longer exists").arg(name);
    out.differences = merged.differences;
    // The key is set only on success, so callers can take key >= 0 as "written". Differences alone
    // are no error and still leave a key.
    if (out.error.isEmpty())
        out.key = key;
    return out;
}

// Remembers the entry as this seat has it now: the next save writes only what changes after.
void Remember(const ListSave &save)
{
    // Must run after the commit: a save that was not committed has its key set back to -1 and so
    // leaves the old base in place.
    if (save.key >= 0 && save.error.isEmpty())
        SeenRows()[SeenKey(save.edit.table, save.key)] = save.edit.mine;
}

bool CopyFromList(const QString &table, const QString &keyColumn, int key, QString *error)
{
    QVariantList saved = RowValues(GlobalDb(), table, keyColumn, key);
    if (saved.isEmpty()) {
        if (error)
            *error = QStringLiteral("The saved entry %1 no longer exists").arg(key);
        return false;
    }
    saved.removeFirst(); // the saved list's own key
    // Cut to the working table's width so that it lines up, value for value, with the row a later
    // save compares against it.
    SeenRows()[SeenKey(table, key)] = saved.mid(0, ColumnNames(WorkingDb(), table).size());
    const int count = int(ColumnNames(WorkingDb(), table).size());
    while (saved.size() > count)
        saved.removeLast();
    // The copy is an UPDATE, which would change nothing in an empty table, so the row has to exist
    // first.
    if (QString e = EnsureOneRow(WorkingDb(), table); !e.isEmpty()) {
        if (error)
            *error = e;
        return false;
    }
    const QString e = UpdateByPosition(WorkingDb(), table, 0, saved);
    if (error)
        *error = e;
    return e.isEmpty();
}

} // namespace

bool SavedListIsEmpty(const QString &table)
{
    return !RowExists(GlobalDb(), table, -1, 0);
}

QString SavedBorrowerName(int key)
{
    return NameOfKey(QStringLiteral("Borrower"), QStringLiteral("BORR_KEY"),
                     QStringLiteral("BORR_NAME"), key);
}

QString SavedLenderName(int key)
{
    return NameOfKey(QStringLiteral("Lender"), QStringLiteral("Lend_Key"),
                     QStringLiteral("LEND_NAME"), key);
}

ListSave SaveBorrowerToList()
{
    const QSqlDatabase db = GlobalDb();
    // Opened before SaveToList so that the lock, the look-up and the write all belong to one
    // transaction.
    Transaction t(db);
    ListSave save = SaveToList(db, QStringLiteral("Borrower"), QStringLiteral("BORR_KEY"),
                               QStringLiteral("BORR_NAME"));
    // A negative key skips the commit. If the commit itself fails, the key is withdrawn so that
    // neither Remember nor the caller takes the entry as saved.
    if (save.key >= 0 && !t.Commit()) {
        save.key = -1;
        save.error = QStringLiteral("The saved borrower could not be written");
    }
    Remember(save);
    return save;
}

QString KeepMine(const ListSave &save, const QStringList &columns)
{
    // Uses the key and values held in the save result, so the project's row is not read again.
    return WriteFields(GlobalDb(), save.edit, columns);
}

bool CopySavedBorrower(int key, QString *error)
{
    return CopyFromList(QStringLiteral("Borrower"), QStringLiteral("BORR_KEY"), key, error);
}

ListSave SaveLenderToList()
{
    const QSqlDatabase db = GlobalDb();
    Transaction t(db);
    ListSave save = SaveToList(db, QStringLiteral("Lender"), QStringLiteral("Lend_Key"),
                               QStringLiteral("LEND_NAME"));
    // With no lender saved there is no key to attach loans to, so the loans already in the list
    // stay as they are.
    if (save.key < 0)
        return save;
    // The saved previous loans become the project's: own key, the lender's key, five data columns.
    QString e = RunSql(
        db, QStringLiteral("DELETE FROM \"Lender_Prev_Loans\" WHERE \"Lend_Key\" = ?"), {save.key});
    QSqlQuery q(WorkingDb());
    if (e.isEmpty() && !q.exec(QStringLiteral("SELECT * FROM Lender_Prev_Loans ORDER BY rowid")))
        e = q.lastError().text();
    while (e.isEmpty() && q.next()) {
        // The next key is asked for again for every loan, after the previous insert, so each row
        // gets its own.
        QVariantList row{
            NextKeyValue(db, QStringLiteral("Lender_Prev_Loans"), QStringLiteral("PREV_LOAN_KEY")),
            save.key};
        // Working column 0 is the loan's number in the project and is dropped; columns 1 to 5 land
        // in saved columns 2 to 6, behind the new key and the lender's key.
        for (int j = 1; j <= 5; ++j)
            row.append(q.value(j));
        e = InsertByPosition(db, QStringLiteral("Lender_Prev_Loans"), row);
    }
    // One commit covers the lender and its loans, so a loan that fails to copy also keeps the
    // lender's changes from being committed.
    if (e.isEmpty() && !t.Commit())
        e = QStringLiteral("The saved lender could not be written");
    if (!e.isEmpty()) {
        save.key = -1;
        save.error = ReadableServerError(e);
    }
    Remember(save);
    return save;
}

bool CopySavedLender(int key, QString *error)
{
    // Covers the lender row and its loans together, so the project does not end up with one
    // lender's details and another's loans.
    Transaction t(WorkingDb());
    if (!CopyFromList(QStringLiteral("Lender"), QStringLiteral("Lend_Key"), key, error))
        return false;
    QString e = RunSql(WorkingDb(), QStringLiteral("DELETE FROM Lender_Prev_Loans"));
    QSqlQuery q(GlobalDb());
    // The names are quoted because the lists may be on PostgreSQL, which folds unquoted names to
    // lower case.
    q.prepare(QStringLiteral(
        "SELECT * FROM \"Lender_Prev_Loans\" WHERE \"Lend_Key\" = ? ORDER BY rowid"));
    q.addBindValue(key);
    if (e.isEmpty() && !q.exec())
        e = q.lastError().text();
    int number = 0;
    while (e.isEmpty() && q.next()) {
        QVariantList row{++number};
        // Saved rows begin with two keys, so the data is shifted by one: j = 1 reads saved column
        // 2 and j = 5 reads column 6.
        for (int j = 1; j <= 5; ++j)
            row.append(q.value(j + 1));
        e = InsertByPosition(WorkingDb(), QStringLiteral("Lender_Prev_Loans"), row);
    }
    if (e.isEmpty() && !t.Commit())
        e = QStringLiteral("The lender could not be copied");
    if (error)
        *error = e;
    return e.isEmpty();
}

namespace {

QString KeyColumnOf(const QString &savedTable)
{
    // Any name other than Lender, in whatever case, is treated as the borrower list.
    return savedTable.compare(QLatin1String("Lender"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("Lend_Key")
               : QStringLiteral("BORR_KEY");
}

bool IsLenderList(const QString &savedTable)
{
    return savedTable.compare(QLatin1String("Lender"), Qt::CaseInsensitive) == 0;
}

QString RemoveEntry(const QSqlDatabase &db, const QString &savedTable, int key)
{
    // A lender's loans go first, and an error there stops the removal of the lender itself. The
    // caller owns the transaction and commits.
    if (IsLenderList(savedTable))
        if (QString e = RunSql(
                db, QStringLiteral("DELETE FROM \"Lender_Prev_Loans\" WHERE \"Lend_Key\" = ?"),
                {key});
            !e.isEmpty())
            return e;
    return RunSql(db,
                  QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(QuotedName(savedTable), QuotedName(KeyColumnOf(savedTable))),
                  {key});
}

QString Finish(Transaction &t, const QString &e)
{
    // With an error pending the transaction is deliberately not committed; the caller gets the
    // text in its readable form.
    if (!e.isEmpty())
        return ReadableServerError(e);
    return t.Commit() ? QString() : QStringLiteral("The saved list could not be written");
}

} // namespace

QString DeleteSavedEntry(const QString &savedTable, int key)
{
    const QSqlDatabase db = GlobalDb();
    Transaction t(db);
    // Takes the same lock as a save, so on the server a removal cannot fall between another seat's
    // look-up and its write.
    QString e = LockSavedList(db, savedTable);
    if (e.isEmpty())
        e = RemoveEntry(db, savedTable, key);
    return Finish(t, e);
}

QString MergeSavedEntries(const QString &savedTable, int keep, int remove)
{
    const QSqlDatabase db = GlobalDb();
    const QString keyColumn = KeyColumnOf(savedTable);
    Transaction t(db);
    QString e = LockSavedList(db, savedTable);
    const QVariantList kept = RowValues(db, savedTable, keyColumn, keep);
    const QVariantList other = RowValues(db, savedTable, keyColumn, remove);
    // Equal keys must be refused: the last step would otherwise remove the very entry that is to
    // be kept.
    if (e.isEmpty() && (kept.isEmpty() || other.isEmpty() || keep == remove))
        e = QStringLiteral("The entries to merge are no longer both there");
    if (e.isEmpty()) {
        // Both value lists start as the kept row, so the edit holds no change until an empty field
        // is filled below.
        RowEdit edit{savedTable, keyColumn, keep, ColumnNames(db, savedTable), kept, kept};
        QStringList filled;
        // Starts at 1 to leave the key alone. For example, kept {4, "Ann", ""} and other {9,
        // "Anne", "12 Elm"} fill only column 2; the name stays "Ann" because it is not empty.
        for (int i = 1; i < edit.columns.size(); ++i)
            if (SameListValue(kept[i], QString()) && !SameListValue(other[i], QString())) {
                edit.mine[i] = other[i];
                filled.append(edit.columns[i]);
            }
        e = WriteFields(db, edit, filled);
    }
    // The loans must move before the entry is removed, because RemoveEntry deletes whatever loans
    // still carry the removed key.
    if (e.isEmpty() && IsLenderList(savedTable))
        e = RunSql(db,
                   QStringLiteral("UPDATE \"Lender_Prev_Loans\" SET \"Lend_Key\" = ? WHERE "
                                  "\"Lend_Key\" = ?"),
                   {keep, remove});
    if (e.isEmpty())
        e = RemoveEntry(db, savedTable, remove);
    return Finish(t, e);
}

bool ChooseExistingEntry(const QString &savedTable, const QString &emptyText, int chooserSection,
                         const std::function<void(int)> &showChooser)
{
    // Asked before the emptiness check, since look-ups on the closed connection find nothing and
    // the list would pass for empty.
    if (SharedListsUnavailable()) {
        // Not "no entries": the office server does not answer.
        ShowMessage(SharedListsUnavailableText(), QStringLiteral("Shared Lists Unavailable"),
                    MsgIcon::Warning);
        return false;
    }
    if (SavedListIsEmpty(savedTable)) {
        ShowMessage(emptyText, QString(), MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    // Calling an empty std::function would throw. Without a chooser the result is still true,
    // meaning that there are entries to choose from.
    if (showChooser)
        showChooser(chooserSection);
    return true;
}

} // namespace qv
