// The change log behind Undo and Redo, on a small working database: applying a step's range puts
// every row back as it was (inserted rows gone, changed values and deleted rows back, texts with
// quotes and empty values exact) and returns the range that takes it forward again; a statement
// that writes a row as it was logs nothing; a pause logs nothing; a range the database refuses
// changes nothing and stays in the log.
#include "db/moddb.h"
#include "project/undolog.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace qv;

namespace {

const char *kFixture = R"(
CREATE TABLE Project (PROJ_NAME TEXT(50), PROJ_DESC LONGTEXT, PROJ_LOAN_AMT CURRENCY);
CREATE TABLE Debt (Debt_Key INTEGER ROW_KEY, CREDITOR TEXT(50), BALANCE CURRENCY);
)";

QString Run(const QString &sql)
{
    return RunSql(WorkingDb(), sql);
}

// Every row of both tables as one text, for comparing database states.
QString Dump()
{
    QStringList out;
    for (const QString &sql :
         {QStringLiteral("SELECT rowid, quote(PROJ_NAME), quote(PROJ_DESC), quote(PROJ_LOAN_AMT) "
                         "FROM Project ORDER BY rowid"),
          QStringLiteral("SELECT rowid, quote(Debt_Key), quote(CREDITOR), quote(BALANCE) FROM Debt "
                         "ORDER BY rowid")}) {
        QSqlQuery q(WorkingDb());
        if (!q.exec(sql))
            return QStringLiteral("query failed");
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row.append(q.value(i).toString());
            out.append(row.join(QLatin1Char('|')));
        }
        out.append(QStringLiteral("--"));
    }
    return out.join(QLatin1Char('\n'));
}

// The range of what the statements wrote.
UndoRange Step(const QStringList &statements)
{
    UndoRange range;
    range.after = UndoLog::Newest();
    for (const QString &sql : statements) {
        const QString error = Run(sql);
        if (!error.isEmpty())
            qWarning("%s: %s", qPrintable(sql), qPrintable(error));
    }
    range.last = UndoLog::Newest();
    return range;
}

} // namespace

class TstUndoLog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void undoAndRedo_data();
    void undoAndRedo();
    void unchangedRowLogsNothing();
    void pauseLogsNothing();
    void refusedRangeChangesNothing();

private:
    std::unique_ptr<qvtest::FixtureWorkingDb> db_;
};

void TstUndoLog::init()
{
    db_ = std::make_unique<qvtest::FixtureWorkingDb>(QString::fromLatin1(kFixture));
    QVERIFY2(db_->Error().isEmpty(), qPrintable(db_->Error()));
    {
        UndoLogPause pause; // nothing installed yet: a pause is then no-op
    }
    QCOMPARE(UndoLog::Install(), QString());
    QVERIFY(UndoLog::Installed());
    UndoLogPause pause; // the project as opened is no step
    QCOMPARE(Run(QStringLiteral("INSERT INTO Project VALUES ('Acme', 'first|CR|second', 950000)")),
             QString());
    QCOMPARE(Run(QStringLiteral("INSERT INTO Debt VALUES (1, 'First Bank', 95000), "
                                "(2, 'O''Neil Leasing', 12000.5), (3, NULL, NULL)")),
             QString());
}

void TstUndoLog::cleanup()
{
    db_.reset();
}

void TstUndoLog::undoAndRedo_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("a typed value")
        << QStringList{QStringLiteral("UPDATE Project SET PROJ_LOAN_AMT = 1000000")};
    QTest::newRow("a value emptied, a text with a quote")
        << QStringList{QStringLiteral("UPDATE Project SET PROJ_DESC = NULL, PROJ_NAME = 'A''s'")};
    QTest::newRow("a value with its recomputed total")
        << QStringList{QStringLiteral("UPDATE Debt SET BALANCE = 100000 WHERE Debt_Key = 1"),
                       QStringLiteral("UPDATE Project SET PROJ_LOAN_AMT = 1005000")};
    QTest::newRow("two rows deleted at once")
        << QStringList{QStringLiteral("DELETE FROM Debt WHERE Debt_Key IN (1, 2)")};
    QTest::newRow("a new row")
        << QStringList{QStringLiteral("INSERT INTO Debt VALUES (4, 'New', 1)")};
    QTest::newRow("every row of a list")
        << QStringList{QStringLiteral("DELETE FROM Debt"),
                       QStringLiteral("INSERT INTO Debt VALUES (1, 'Only', 5)")};
}

void TstUndoLog::undoAndRedo()
{
    QFETCH(QStringList, statements);
    const QString before = Dump();
    const UndoRange step = Step(statements);
    QVERIFY(!step.IsEmpty());
    const QString after = Dump();
    QVERIFY(after != before);

    QString error;
    const UndoRange redo = UndoLog::Apply(step, &error);
    QCOMPARE(error, QString());
    QCOMPARE(Dump(), before);
    QVERIFY(!redo.IsEmpty());

    const UndoRange undoAgain = UndoLog::Apply(redo, &error);
    QCOMPARE(error, QString());
    QCOMPARE(Dump(), after);
    QVERIFY(!undoAgain.IsEmpty());
    QCOMPARE(UndoLog::Apply(undoAgain, &error).IsEmpty(), false);
    QCOMPARE(Dump(), before);
}

void TstUndoLog::unchangedRowLogsNothing()
{
    const qint64 newest = UndoLog::Newest();
    QCOMPARE(Run(QStringLiteral("UPDATE Project SET PROJ_LOAN_AMT = 950000")), QString());
    QCOMPARE(Run(QStringLiteral("UPDATE Debt SET CREDITOR = CREDITOR")), QString());
    QCOMPARE(UndoLog::Newest(), newest);
}

void TstUndoLog::pauseLogsNothing()
{
    const qint64 newest = UndoLog::Newest();
    {
        UndoLogPause pause;
        QCOMPARE(Run(QStringLiteral("DELETE FROM Debt")), QString());
        QCOMPARE(UndoLog::Newest(), newest);
    }
    QCOMPARE(Run(QStringLiteral("INSERT INTO Debt VALUES (9, 'After', 1)")), QString());
    QVERIFY(UndoLog::Newest() > newest);
    UndoLog::Clear();
    QCOMPARE(UndoLog::Newest(), 0);
}

// A deleted row whose place another row took meanwhile (written without the log) cannot come
// back: the whole range is refused, nothing of it is applied and it stays in the log, so the
// step can still be offered.
void TstUndoLog::refusedRangeChangesNothing()
{
    const UndoRange step =
        Step({QStringLiteral("UPDATE Project SET PROJ_LOAN_AMT = 1"),
              QStringLiteral("DELETE FROM Debt WHERE Debt_Key = 1")});
    {
        UndoLogPause pause;
        QCOMPARE(Run(QStringLiteral("INSERT INTO Debt (rowid, Debt_Key, CREDITOR) "
                                    "VALUES (1, 7, 'Squatter')")),
                 QString());
    }
    const QString state = Dump();
    QString error;
    QVERIFY(UndoLog::Apply(step, &error).IsEmpty());
    QVERIFY(!error.isEmpty());
    QCOMPARE(Dump(), state);
    QCOMPARE(UndoLog::Newest(), step.last);
}

QTEST_GUILESS_MAIN(TstUndoLog)
#include "tst_undolog.moc"
