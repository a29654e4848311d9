#include "office/savedlists.h"

#include "db/catalog.h"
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

// The row version of each saved entry as this seat last read or wrote it ("table/key"): a save
// over a version another seat has raised since is refused once with a message.
QHash<QString, qint64> &SeenVersions()
{
    static QHash<QString, qint64> seen;
    return seen;
}

QString SeenKey(const QString &table, int key)
{
    return table.toLower() + QLatin1Char('/') + QString::number(key);
}

QString ConflictText(const QString &table, const QString &name)
{
    const QString kind = table.compare(QLatin1String("Lender"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("lender")
                             : QStringLiteral("borrower");
    return QStringLiteral(
               "The saved %1 \"%2\" was changed on another seat after this seat read it, so this "
               "project's entries were not saved over it. This project keeps its own entries; "
               "close this "
               "screen again to save them over the other seat's, or use Open Existing to take the "
               "saved ones.")
        .arg(kind, name);
}

// On the office server, saves of one list wait for each other, so two seats adding the same new
// entry at once make one entry, not two.
QString LockSavedList(const QString &table)
{
    if (!IsServerConnection(GlobalDb()))
        return {};
    return RunSql(GlobalDb(), QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"),
                  {table.toLower()});
}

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
    if (!whereColumn.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(QuotedName(whereColumn));
        bound.append(whereValue);
    }
    return RunSql(db, sql, bound);
}

QString InsertByPosition(const QSqlDatabase &db, const QString &table, const QVariantList &values)
{
    const QStringList names = ColumnNames(db, table);
    if (values.size() > names.size())
        return QStringLiteral("%1 has fewer columns than the row copied into it").arg(table);
    return RunInsert(db, table, names.mid(0, values.size()), values);
}

// The key of the first saved entry whose name column equals name (without regard to case).
int KeyOfName(const QString &table, const QString &keyColumn, const QString &nameColumn,
              const QString &name)
{
    QSqlQuery q(GlobalDb());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                  .arg(QuotedName(keyColumn), QuotedName(table), QuotedName(nameColumn)));
    q.addBindValue(name);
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

// Adds or refreshes the saved entry of the project's single-row table; returns its key.
int SaveToList(const QString &table, const QString &keyColumn, const QString &nameColumn,
               QString *error)
{
    const QVariantList working = RowValues(WorkingDb(), table);
    const int nameIndex = ColumnNames(WorkingDb(), table).indexOf(nameColumn);
    if (working.isEmpty() || nameIndex < 0)
        return -1;
    const QString name = working[nameIndex].toString();
    if (name.isEmpty() || SharedListsUnavailable())
        return -1;
    QString e = LockSavedList(table);
    int key = KeyOfName(table, keyColumn, nameColumn, name);
    if (!e.isEmpty()) {
        key = -1; // the list could not be locked: nothing is written
    } else if (key < 0) {
        const qint64 next = NextKeyValue(GlobalDb(), table, keyColumn);
        if (next > std::numeric_limits<qint32>::max()) {
            e = QStringLiteral("The saved list %1 is full").arg(table);
        } else {
            key = int(next);
            QVariantList row{key};
            row.append(working);
            e = InsertByPosition(GlobalDb(), table, row);
            if (e.isEmpty())
                SeenVersions()[SeenKey(table, key)] =
                    SavedRowVersion(GlobalDb(), table, keyColumn, key);
        }
    } else {
        const QStringList names = ColumnNames(GlobalDb(), table);
        const QString seen = SeenKey(table, key);
        const qint64 current = SavedRowVersion(GlobalDb(), table, keyColumn, key);
        const qint64 expected = SeenVersions().value(seen, current);
        bool conflict = false;
        if (1 + working.size() > names.size())
            e = QStringLiteral("%1 has fewer columns than the row copied into it").arg(table);
        else
            e = UpdateSavedRow(GlobalDb(), table, names.mid(1, working.size()), working, keyColumn,
                               key, expected, &conflict);
        if (e.isEmpty() && conflict) {
            // The next save of this seat replaces the other seat's entry knowingly.
            SeenVersions()[seen] = current;
            e = ConflictText(table, name);
        } else if (e.isEmpty()) {
            SeenVersions()[seen] = expected + 1;
        }
    }
    if (!e.isEmpty()) {
        if (error)
            *error = e;
        return -1;
    }
    return key;
}

bool CopyFromList(const QString &table, const QString &keyColumn, int key, QString *error)
{
    // The version first: a change between the two reads makes the next save ask, never overwrite.
    const qint64 version = SavedRowVersion(GlobalDb(), table, keyColumn, key);
    QVariantList saved = RowValues(GlobalDb(), table, keyColumn, key);
    if (saved.isEmpty()) {
        if (error)
            *error = QStringLiteral("The saved entry %1 no longer exists").arg(key);
        return false;
    }
    SeenVersions()[SeenKey(table, key)] = version;
    saved.removeFirst(); // the saved list's own key
    const int count = int(ColumnNames(WorkingDb(), table).size());
    while (saved.size() > count)
        saved.removeLast();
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

int SaveBorrowerToList(QString *error)
{
    Transaction t(GlobalDb());
    const int key = SaveToList(QStringLiteral("Borrower"), QStringLiteral("BORR_KEY"),
                               QStringLiteral("BORR_NAME"), error);
    if (key >= 0 && !t.Commit()) {
        if (error)
            *error = QStringLiteral("The saved borrower could not be written");
        return -1;
    }
    return key;
}

bool CopySavedBorrower(int key, QString *error)
{
    return CopyFromList(QStringLiteral("Borrower"), QStringLiteral("BORR_KEY"), key, error);
}

int SaveLenderToList(QString *error)
{
    Transaction t(GlobalDb());
    const int key = SaveToList(QStringLiteral("Lender"), QStringLiteral("Lend_Key"),
                               QStringLiteral("LEND_NAME"), error);
    if (key < 0)
        return key;
    // The saved previous loans become the project's: own key, the lender's key, five data columns.
    QString e =
        RunSql(GlobalDb(),
               QStringLiteral("DELETE FROM \"Lender_Prev_Loans\" WHERE \"Lend_Key\" = ?"), {key});
    QSqlQuery q(WorkingDb());
    if (e.isEmpty() && !q.exec(QStringLiteral("SELECT * FROM Lender_Prev_Loans ORDER BY rowid")))
        e = q.lastError().text();
    while (e.isEmpty() && q.next()) {
        QVariantList row{NextKeyValue(GlobalDb(), QStringLiteral("Lender_Prev_Loans"),
                                      QStringLiteral("PREV_LOAN_KEY")),
                         key};
        for (int j = 1; j <= 5; ++j)
            row.append(q.value(j));
        e = InsertByPosition(GlobalDb(), QStringLiteral("Lender_Prev_Loans"), row);
    }
    if (e.isEmpty() && !t.Commit())
        e = QStringLiteral("The saved lender could not be written");
    if (!e.isEmpty()) {
        if (error)
            *error = e;
        return -1;
    }
    return key;
}

bool CopySavedLender(int key, QString *error)
{
    Transaction t(WorkingDb());
    if (!CopyFromList(QStringLiteral("Lender"), QStringLiteral("Lend_Key"), key, error))
        return false;
    QString e = RunSql(WorkingDb(), QStringLiteral("DELETE FROM Lender_Prev_Loans"));
    QSqlQuery q(GlobalDb());
    q.prepare(QStringLiteral(
        "SELECT * FROM \"Lender_Prev_Loans\" WHERE \"Lend_Key\" = ? ORDER BY rowid"));
    q.addBindValue(key);
    if (e.isEmpty() && !q.exec())
        e = q.lastError().text();
    int number = 0;
    while (e.isEmpty() && q.next()) {
        QVariantList row{++number};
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

bool ChooseExistingEntry(const QString &savedTable, const QString &emptyText, int chooserSection,
                         const std::function<void(int)> &showChooser)
{
    if (SharedListsUnavailable()) {
        // Not "no entries": the office server does not answer.
        ShowSharedListsUnavailable();
        return false;
    }
    if (SavedListIsEmpty(savedTable)) {
        ShowMessage(emptyText, QString(), MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    if (showChooser)
        showChooser(chooserSection);
    return true;
}

} // namespace qv
