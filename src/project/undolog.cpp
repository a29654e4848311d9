/*
 * Records how to reverse each row change and replays those records on request. Install() gives the
 * connection a log table, a one-row logging switch and triggers whose SQL builds the reversing
 * statement while the old or new row is at hand. Apply() takes a range of log numbers, runs its
 * statements backwards and returns the range the same triggers wrote meanwhile, which serves as
 * the next step in the opposite direction. UndoLogPause turns the switch off and on around writes
 * that are not to be logged.
 */
#include "project/undolog.h"

#include "db/catalog.h"
#include "db/moddb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace qv {
namespace {

bool Exec(QSqlQuery &q, const QString &sql, QString *error = nullptr)
{
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// A name inside the text of a statement that a trigger builds (itself inside an SQL literal).
// Trigger bodies name the log tables unqualified: temporary tables come first.
QString Name(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A logged statement with the table it writes (an SQL literal), so a step can tell which tables
// it changed.
QString LoggedInsert(const QString &text, const QString &tableLiteral)
{
    // The text is an SQL expression, evaluated when the trigger fires, not a finished statement.
    // Both values go in through one arg() call, so a %1 or %2 inside the first is not taken for a
    // placeholder.
    return QStringLiteral("INSERT INTO qv_undo_log(stmt, tbl) VALUES(%1, %2);")
        .arg(text, tableLiteral);
}

// The three triggers of a table.
QStringList TriggersOf(const TableInfo &t, int n)
{
    const QString table = Name(t.name);
    QString tableLiteral = t.name;
    tableLiteral.replace(QLatin1Char('\''), QStringLiteral("''"));
    tableLiteral = QLatin1Char('\'') + tableLiteral + QLatin1Char('\'');
    const QString when = QStringLiteral(" WHEN (SELECT logging FROM qv_undo_state) = 1 BEGIN ");
    QStringList sets, names, values, differs;
    for (const ColumnInfo &c : t.columns) {
        // IS NOT compares NULL like a value: NULL to NULL is no change, NULL to 5 is one. With <>
        // both would yield NULL and a change from or to NULL would go unlogged.
        differs.append(QStringLiteral("old.%1 IS NOT new.%1").arg(Name(c.name)));
        sets.append(QStringLiteral("'%1=' || quote(old.%1)").arg(Name(c.name)));
        names.append(Name(c.name));
        values.append(QStringLiteral("quote(old.%1)").arg(Name(c.name)));
    }
    // The old rowid is written explicitly, because the other logged statements find their row by
    // it.
    const QString insertBack =
        QStringLiteral("'INSERT INTO %1(rowid,%2) VALUES(' || old.rowid || ',' || %3 || ')'")
            .arg(table, names.join(QLatin1Char(',')), values.join(QStringLiteral(" || ',' || ")));
    // For table T with columns A and B, a row 7 that held 5 and 'x' is logged as UPDATE "T" SET
    // "A"=5,"B"='x' WHERE rowid=7; quote() turns each old value into a literal when the trigger
    // fires.
    const QString updateBack =
        QStringLiteral("'UPDATE %1 SET ' || %2 || ' WHERE rowid=' || old.rowid")
            .arg(table, sets.join(QStringLiteral(" || ',' || ")));
    const QString deleteBack =
        QStringLiteral("'DELETE FROM %1 WHERE rowid=' || new.rowid").arg(table);
    const QString prefix = QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS qv_undo_%1_").arg(n);
    // In the update trigger, chopped(7) takes " BEGIN " off the shared condition so that the
    // column comparison can be added to it before the body starts.
    return {prefix + QStringLiteral("i AFTER INSERT ON main.%1").arg(table) + when +
                LoggedInsert(deleteBack, tableLiteral) + QStringLiteral(" END"),
            // A statement that writes a row as it was (a field passed through) logs nothing.
            prefix + QStringLiteral("u AFTER UPDATE ON main.%1").arg(table) + when.chopped(7) +
                QStringLiteral(" AND (") + differs.join(QStringLiteral(" OR ")) +
                QStringLiteral(") BEGIN ") + LoggedInsert(updateBack, tableLiteral) +
                QStringLiteral(" END"),
            prefix + QStringLiteral("d BEFORE DELETE ON main.%1").arg(table) + when +
                LoggedInsert(insertBack, tableLiteral) + QStringLiteral(" END")};
}

bool SetLogging(bool on)
{
    QSqlQuery q(WorkingDb());
    return q.exec(QStringLiteral("UPDATE temp.qv_undo_state SET logging = %1").arg(on ? 1 : 0));
}

// False as well when the switch table does not exist, since the query then fails.
bool Logging()
{
    QSqlQuery q(WorkingDb());
    return q.exec(QStringLiteral("SELECT logging FROM temp.qv_undo_state")) && q.next() &&
           q.value(0).toInt() == 1;
}

} // namespace

// Temporary tables belong to a connection, so this turns false once the database is opened anew,
// and Install() then does its work again.
bool UndoLog::Installed()
{
    QSqlQuery q(WorkingDb());
    return q.exec(QStringLiteral(
               "SELECT COUNT(*) FROM temp.sqlite_master WHERE name = 'qv_undo_state'")) &&
           q.next() && q.value(0).toInt() == 1;
}

QString UndoLog::Install()
{
    // Going on would insert a second row into qv_undo_state, which the triggers and Logging() read
    // as a single value.
    if (Installed())
        return {};
    QSqlDatabase db = WorkingDb();
    // One transaction for the few hundred statements: each would otherwise be one of its own.
    Transaction transaction(db);
    QSqlQuery q(db);
    QString error;
    // AUTOINCREMENT keeps the number of a dropped entry from being given out again, so a range
    // already applied does not come to cover later entries.
    if (!Exec(q,
              QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS qv_undo_log(seq INTEGER PRIMARY KEY "
                             "AUTOINCREMENT, stmt TEXT NOT NULL, tbl TEXT NOT NULL)"),
              &error) ||
        !Exec(q,
              QStringLiteral(
                  "CREATE TEMP TABLE IF NOT EXISTS qv_undo_state(logging INTEGER NOT NULL)"),
              &error) ||
        !Exec(q, QStringLiteral("INSERT INTO temp.qv_undo_state VALUES(1)"), &error))
        return error;
    // A table that refuses its triggers is left out (its changes cannot be undone); the others
    // still get theirs.
    QStringList refused;
    int n = 0;
    for (const TableInfo &t : CatalogOf(db).Tables()) {
        ++n;
        if (t.columns.isEmpty() || t.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        // The first refusal ends the work on this table, and the loop goes on with the next one.
        for (const QString &sql : TriggersOf(t, n))
            if (!Exec(q, sql, &error)) {
                refused.append(t.name + QStringLiteral(": ") + error);
                break;
            }
    }
    if (transaction.Begun() && !transaction.Commit())
        return db.lastError().text();
    // A text returned here still leaves a working log for the tables not named in it, one refused
    // table to a line.
    return refused.join(QLatin1Char('\n'));
}

// Read before and after a group of writes, this gives the two bounds of their range, as Apply()
// does. A failed query also gives 0.
qint64 UndoLog::Newest()
{
    QSqlQuery q(WorkingDb());
    if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM temp.qv_undo_log")) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

// Has to be asked before the range is applied, because Apply() drops the entries it reads.
QStringList UndoLog::TablesOf(const UndoRange &range)
{
    QSqlQuery q(WorkingDb());
    q.prepare(QStringLiteral("SELECT DISTINCT tbl FROM temp.qv_undo_log WHERE seq > ? AND seq <= ? "
                             "ORDER BY tbl"));
    q.addBindValue(range.after);
    q.addBindValue(range.last);
    QStringList tables;
    if (q.exec())
        while (q.next())
            tables.append(q.value(0).toString());
    return tables;
}

UndoRange UndoLog::Apply(const UndoRange &range, QString *error)
{
    QSqlDatabase db = WorkingDb();
    Transaction transaction(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT stmt FROM temp.qv_undo_log WHERE seq > ? AND seq <= ? ORDER BY seq DESC"));
    q.addBindValue(range.after);
    q.addBindValue(range.last);
    // Newest first matters when a row changed twice: after an update and a delete of row 7, the
    // insert must bring the row back before the update can restore its earlier values. The list is
    // filled before anything runs, since running adds to the log.
    QStringList statements;
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return {};
    }
    while (q.next())
        statements.append(q.value(0).toString());
    QSqlQuery drop(db);
    drop.prepare(QStringLiteral("DELETE FROM temp.qv_undo_log WHERE seq > ? AND seq <= ?"));
    drop.addBindValue(range.after);
    drop.addBindValue(range.last);
    if (!drop.exec()) {
        if (error)
            *error = drop.lastError().text();
        return {};
    }
    // With entries 1 to 5 and the range after 3 up to 5, dropping leaves 3 as the newest; two
    // reversing statements that change one row each are logged as 6 and 7, and the range returned
    // is after 3 up to 7. With logging off, both bounds are equal and the step cannot be taken
    // back.
    UndoRange back;
    back.after = Newest();
    QSqlQuery run(db);
    for (const QString &sql : statements) {
        // The statements were written by the triggers: names from the catalogue, values through
        // the database's own quote().
        if (!Exec(run, sql, error))
            return {};
    }
    back.last = Newest();
    if (!transaction.Commit()) {
        if (error)
            *error = db.lastError().text();
        return {};
    }
    return back;
}

// The triggers and the switch stay, so logging goes on; ranges taken earlier no longer find their
// entries.
void UndoLog::Clear()
{
    QSqlQuery q(WorkingDb());
    q.exec(QStringLiteral("DELETE FROM temp.qv_undo_log"));
}

UndoLogPause::UndoLogPause()
{
    // Remembering the earlier state lets pauses nest: an inner one finds logging off and leaves it
    // off when it ends, and only the outermost turns it on again.
    wasOn_ = UndoLog::Installed() && Logging();
    if (wasOn_)
        SetLogging(false);
}

UndoLogPause::~UndoLogPause()
{
    if (wasOn_)
        SetLogging(true);
}

} // namespace qv
