/*
 * Keeps the print queue as rows of X_PRINT_QUE in the code database, where ascending QUE_SEQ is
 * the print order. OpenPrintQueue empties the table and opens a second connection to the same
 * file; from then on changes go through that connection and reads through CodeDb(). A flag and a
 * set of taken page files, both global, change how pages are queued and unqueued during a run. A
 * listener hears whether the queue holds pages.
 */
#include "printing/printqueue.h"

#include "db/moddb.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

// While set, QueueReport skips pages already taken and UnqueueReport does nothing.
bool g_runActive = false;
QueueListener g_listener;
// The page files a run has taken from the queue: a page queued again later in the same run (a
// list page two forms overflow into) has printed already and is not queued twice.
QSet<QString> g_takenThisRun;

void Tell(bool holdsPages)
{
    if (g_listener)
        g_listener(holdsPages);
}

QString Error(const QSqlQuery &q)
{
    return q.lastError().text();
}

} // namespace

QString OpenPrintQueue()
{
    g_runActive = false;
    const QSqlDatabase code = CodeDb();
    if (QString e = RunSql(code, QStringLiteral("DELETE FROM X_PRINT_QUE")); !e.isEmpty())
        return e;
    // The transfer fills write through a connection of their own to the same file.
    QString error;
    if (!OpenDatabaseFile(QLatin1String(kPrintConnection), code.databaseName(), &error))
        return error;
    // Queue rows and transfer rows live only for one run: they are not worth a disk flush each.
    return RunSql(PrintConnection(), QStringLiteral("PRAGMA synchronous = OFF"));
}

void ClosePrintQueue()
{
    if (QSqlDatabase::contains(QLatin1String(kPrintConnection))) {
        // The false keeps Qt from opening a closed connection just to close it. The handle is a
        // temporary, gone before removeDatabase, which needs the connection to be out of use.
        QSqlDatabase::database(QLatin1String(kPrintConnection), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(kPrintConnection));
    }
    g_runActive = false;
}

QSqlDatabase PrintConnection()
{
    // Without an open print connection, changes go through the code database's own.
    if (QSqlDatabase::contains(QLatin1String(kPrintConnection)))
        return QSqlDatabase::database(QLatin1String(kPrintConnection));
    return CodeDb();
}

QString QueueReport(const QString &reportFile, const QString &description, short formId)
{
    // The listener is still told, although no row is added.
    if (g_runActive && g_takenThisRun.contains(reportFile)) {
        Tell(true);
        return {};
    }
    QSqlQuery find(CodeDb());
    find.prepare(QStringLiteral("SELECT QUE_SEQ FROM X_PRINT_QUE WHERE reportNme = ?"));
    find.addBindValue(reportFile);
    if (!find.exec())
        return Error(find);
    // The file name alone decides: queued again with another description or form, a page keeps its
    // first row.
    if (!find.next()) {
        if (QString e = RunSql(
                PrintConnection(),
                QStringLiteral(
                    "INSERT INTO X_PRINT_QUE (reportNme, reportDesc, formID) VALUES (?, ?, ?)"),
                {reportFile, description, int(formId)});
            !e.isEmpty())
            return e;
    }
    Tell(true);
    return {};
}

QString UnqueueReport(const QString &reportFile, short formId)
{
    // Pages are not withdrawn during a run.
    if (g_runActive)
        return {};
    QSqlQuery find(CodeDb());
    // Form and file must both match, so a page first queued for another form stays.
    find.prepare(
        QStringLiteral("SELECT QUE_SEQ FROM X_PRINT_QUE WHERE reportNme = ? AND formID = ? "
                       "ORDER BY QUE_SEQ LIMIT 1"));
    find.addBindValue(reportFile);
    find.addBindValue(int(formId));
    if (!find.exec())
        return Error(find);
    if (!find.next())
        return {};
    const qint64 seq = find.value(0).toLongLong();
    // Ends the read before the delete, which uses the other connection; an open SELECT could keep
    // the file locked against it.
    find.finish();
    if (QString e = RemoveQueuedPage(seq); !e.isEmpty())
        return e;
    QSqlQuery count(CodeDb());
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM X_PRINT_QUE")) || !count.next())
        return Error(count);
    if (count.value(0).toLongLong() == 0)
        Tell(false);
    return {};
}

QList<QueuedPage> QueuedPages()
{
    QList<QueuedPage> out;
    QSqlQuery q(CodeDb());
    // A failed read looks like an empty queue.
    if (!q.exec(QStringLiteral(
            "SELECT QUE_SEQ, reportNme, reportDesc, formID FROM X_PRINT_QUE ORDER BY QUE_SEQ")))
        return out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                    short(q.value(3).toInt())});
    return out;
}

bool FirstQueuedPage(QueuedPage *page, qint64 afterSeq)
{
    QSqlQuery q(CodeDb());
    q.prepare(QStringLiteral(
        "SELECT QUE_SEQ, reportNme, reportDesc, formID FROM X_PRINT_QUE WHERE QUE_SEQ > ? "
        "ORDER BY QUE_SEQ LIMIT 1"));
    q.addBindValue(afterSeq);
    // False means no later page or a failed query; *page is then unchanged.
    if (!q.exec() || !q.next())
        return false;
    *page = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
             short(q.value(3).toInt())};
    return true;
}

QString RemoveQueuedPage(qint64 seq)
{
    return RunSql(PrintConnection(), QStringLiteral("DELETE FROM X_PRINT_QUE WHERE QUE_SEQ = ?"),
                  {seq});
}

// Puts the given pages directly behind afterSeq, keeping their relative order. With rows 1 to 5,
// afterSeq 2 and page 5, the rows 5, 3, 4 become 6, 7, 8, so the order is 1, 2, 5, 3, 4. Given
// pages at or before afterSeq stay put.
QString MoveQueuedPagesAfter(const QList<qint64> &pages, qint64 afterSeq)
{
    QList<QueuedPage> moved, behind;
    qint64 top = afterSeq;
    for (const QueuedPage &p : QueuedPages()) {
        top = std::max(top, p.seq);
        if (p.seq > afterSeq)
            (pages.contains(p.seq) ? moved : behind).append(p);
    }
    if (moved.isEmpty())
        return {};
    // Written again above every number in use, in the new order: the numbers are the order.
    QSqlDatabase db = PrintConnection();
    // One transaction, so that a failure halfway cannot leave a mixed order.
    if (!db.transaction())
        return db.lastError().text();
    for (const QueuedPage &p : moved + behind) {
        if (QString e =
                RunSql(db, QStringLiteral("UPDATE X_PRINT_QUE SET QUE_SEQ = ? WHERE QUE_SEQ = ?"),
                       {++top, p.seq});
            !e.isEmpty()) {
            db.rollback();
            return e;
        }
    }
    if (!db.commit()) {
        const QString e = db.lastError().text();
        db.rollback();
        return e;
    }
    return {};
}

bool IsRunActive()
{
    return g_runActive;
}
void SetRunActive(bool active)
{
    g_runActive = active;
    // Cleared at the start and at the end of a run, so MarkTakenInRun must come after the start.
    g_takenThisRun.clear();
}
void MarkTakenInRun(const QString &reportFile)
{
    g_takenThisRun.insert(reportFile);
}

void SetQueueListener(QueueListener listener)
{
    // There is one listener; a new one replaces it, and an empty one turns the notices off.
    g_listener = std::move(listener);
}

} // namespace qv
