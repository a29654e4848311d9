// Keys, row writes, the value rules of the SQL builders, emptying the working database, and
// opening the three databases at start-up.
#include "db/catalog.h"
#include "db/codelists.h"
#include "db/moddb.h"
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "support/testsupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using qvtest::Scalar;

namespace {
// Exercises the database layer against temporary files: a test builds its databases, calls the qv
// functions on them and, where stored data matters, reads it back with plain SQL instead of
// relying on the return value. The tests of working rows and the value builders run on this small
// schema, which mixes text, money, date, count and boolean columns with a keyed table, a table
// whose key lacks ROW_KEY and one with no key. The code list and start-up tests use a temporary
// application folder instead. Most calls report failure as text, so an empty string means no
// error; the start-up and upgrade calls return an optional failure.
const char *kFixture = R"(
CREATE TABLE Project (PROJ_NAME TEXT(50), PROJ_LOAN_AMT CURRENCY, PROJ_START DATETIME, PROJ_MINORITY BOOLEAN);
CREATE TABLE Loan_Debt (LOAN_DEBT_KEY INTEGER ROW_KEY, DEBT_NAME TEXT(50), DEBT_BALANCE CURRENCY,
                        DEBT_DATE DATETIME, DEBT_COUNT SMALLINT);
CREATE TABLE Proj_Mgmt (PROJ_MGMT_KEY INTEGER, MGMT_NAME TEXT(50));
)";
// The working connection's name as a QString, the form Scalar and ForgetCatalog are given here.
const QString W = QString::fromLatin1(qv::kWorkingDb);

// Gives back the error text of the statement, empty on success, so callers wrap it in isEmpty()
// and a failed setup stops the test there.
QString Run(const QString &sql)
{
    return qv::RunSql(qv::WorkingDb(), sql);
}

// Turns the fresh global database at path into one of an older schema version holding one
// saved field value.
bool MakeOlderGlobalDb(const QString &path)
{
    // Stays false when the file cannot be opened, so the caller's QVERIFY catches a setup that did
    // nothing.
    bool ok = false;
    {
        // The inner block ends the life of the db handle before removeDatabase below; Qt warns
        // that a connection is still in use when a handle to it is left.
        QString error;
        if (qv::OpenDatabaseFile(QStringLiteral("old"), path, &error)) {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("old"));
            // The single row with default values is what the upgrade tests count afterwards.
            // Setting user_version to 0 is what makes the file old: its tables keep their present
            // form, and just the version number tells the upgrade there is work to do.
            ok = qv::RunSql(db, QStringLiteral("INSERT INTO Field_Values DEFAULT VALUES"))
                     .isEmpty() &&
                 qv::RunSql(db, QStringLiteral("PRAGMA user_version = 0")).isEmpty();
            // Closed here so that the upgrade can later replace the file without this connection
            // holding it.
            db.close();
        }
    }
    // Frees the name "old", so the next call can open another file under it.
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    return ok;
}
} // namespace

// Qt Test runs the private slots one by one, and a slot with a _data partner once per row of that
// partner. The tests build their own databases, so none needs rows left by another.
class TestModDb : public QObject {
    Q_OBJECT
private slots:
    // The next key is the highest key plus one, but at least 1: keys 1, 2, 7 give 8 and the gap
    // from 3 to 6 is not filled, while a lone -4 gives 1 and not -3.
    void nextKey_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<qint64>("next");
        QTest::newRow("empty table") << QList<int>{} << qint64(1);
        QTest::newRow("gap") << QList<int>{1, 2, 7} << qint64(8);
        QTest::newRow("only negative") << QList<int>{-4} << qint64(1);
    }
    void nextKey()
    {
        QFETCH(QList<int>, keys);
        QFETCH(qint64, next);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY2(db.Error().isEmpty(), qPrintable(db.Error()));
        for (int k : keys)
            QVERIFY(qv::RunSql(qv::WorkingDb(),
                               QStringLiteral("INSERT INTO Loan_Debt (LOAN_DEBT_KEY) VALUES (?)"),
                               {k})
                        .isEmpty());
        QCOMPARE(qv::NextKeyValue(qv::WorkingDb(), QStringLiteral("Loan_Debt"),
                                  QStringLiteral("LOAN_DEBT_KEY")),
                 next);
        // SavingRow is state shared beyond this call, so working out a key must leave it down.
        QVERIFY(!qv::SavingRow);
    }

    // Looks up a key column whose caption in the catalog is KEY_ROW. The first lookup has to tell
    // the user, correct the stored caption and still find the column.
    void keyRowCaptionIsRepairedOnce()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(Run(QStringLiteral("UPDATE QV_COLUMNS SET CAPTION = 'KEY_ROW' WHERE COLUMN_NAME = "
                                   "'PROJ_MGMT_KEY'"))
                    .isEmpty());
        // The caption was changed by plain SQL, behind the catalog's back; forgetting what is held
        // for this connection makes the next lookup read the changed value.
        qv::ForgetCatalog(W);
        qvtest::ScriptedMessages messages;
        // Index 0 is the first column of the table. The two lookups spell the table differently on
        // purpose: the name is matched without case, and the second one must find the caption
        // already repaired.
        QCOMPARE(qv::KeyColumnIndex(qv::WorkingDb(), QStringLiteral("PROJ_MGMT")), 0);
        QCOMPARE(qv::KeyColumnIndex(qv::WorkingDb(), QStringLiteral("Proj_Mgmt")), 0);
        // Exactly one title after two lookups shows that the repair was announced once.
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Row Key Error")});
        QCOMPARE(messages.Texts().first(),
                 QStringLiteral("Multirow Key Error\nThe caption found is KEY_ROW and should be "
                                "ROW_KEY\n\nThis will be fixed now"));
        QCOMPARE(
            Scalar(W, QStringLiteral(
                          "SELECT CAPTION FROM QV_COLUMNS WHERE COLUMN_NAME = 'PROJ_MGMT_KEY'"))
                .toString(),
            QStringLiteral("ROW_KEY"));
        // A table without a row key gives -1, which is distinct from the valid index 0.
        QCOMPARE(qv::KeyColumnIndex(qv::WorkingDb(), QStringLiteral("Project")), -1);
    }

    // Saves the same GridRow twice: the first save inserts because the key text is empty, the
    // second updates because the first one filled the key in.
    void gridRowInsertThenUpdate()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(Run(QStringLiteral("INSERT INTO Loan_Debt (LOAN_DEBT_KEY) VALUES (1), (2), (7)"))
                    .isEmpty());
        // Columns and texts run in parallel, so texts[i] belongs to column i. The last value is
        // the index of the current cell, here 1 for DEBT_NAME, which matters when a date cannot be
        // read.
        qv::GridRow row{{QStringLiteral("LOAN_DEBT_KEY"), QStringLiteral("DEBT_NAME"),
                         QStringLiteral("DEBT_BALANCE"), QStringLiteral("DEBT_DATE"),
                         QStringLiteral("DEBT_COUNT")},
                        {QString(), QStringLiteral("O'Neil Supply"), QStringLiteral("$1,250"),
                         QStringLiteral("6/5/02"), QString()},
                        1};
        QCOMPARE(qv::SaveGridRow(QStringLiteral("Loan_Debt"), row), QString());
        // The highest seeded key is 7, so the new row gets 8. Writing it back into the row is what
        // lets a later save find the same record.
        QCOMPARE(row.texts[0], QStringLiteral("8"));
        QCOMPARE(
            Scalar(W, QStringLiteral("SELECT DEBT_NAME FROM Loan_Debt WHERE LOAN_DEBT_KEY = 8"))
                .toString(),
            QStringLiteral("O'Neil Supply"));
        // "$1,250" is read by the one number rule: the user's 1250 is kept, not turned into 0.
        QCOMPARE(
            Scalar(W, QStringLiteral("SELECT DEBT_BALANCE FROM Loan_Debt WHERE LOAN_DEBT_KEY = 8"))
                .toDouble(),
            1250.0);
        // The two-digit year 02 is read as 2002, and the date is stored as year-month-day text.
        QCOMPARE(
            Scalar(W, QStringLiteral("SELECT DEBT_DATE FROM Loan_Debt WHERE LOAN_DEBT_KEY = 8"))
                .toString(),
            QStringLiteral("2002-06-05"));
        // The empty count must be Null and not 0, and reading it as a number could not tell them
        // apart, so SQL is asked directly.
        QVERIFY(Scalar(W, QStringLiteral(
                              "SELECT DEBT_COUNT IS NULL FROM Loan_Debt WHERE LOAN_DEBT_KEY = 8"))
                    .toBool());

        row.texts[1] = QString();
        row.texts[2] = QString();
        QCOMPARE(qv::SaveGridRow(QStringLiteral("Loan_Debt"), row), QString());
        // Three seeded rows and the inserted one make 4; a second insert would have made 5.
        QCOMPARE(Scalar(W, QStringLiteral("SELECT COUNT(*) FROM Loan_Debt")).toInt(), 4);
        // An empty text cell is an empty text, an empty number cell is Null.
        QCOMPARE(Scalar(W, QStringLiteral("SELECT quote(DEBT_NAME) || quote(DEBT_BALANCE) FROM "
                                          "Loan_Debt WHERE LOAN_DEBT_KEY = 8"))
                     .toString(),
                 QStringLiteral("''NULL"));
    }

    // A transaction inside another one of the same connection (a grid's row write around a
    // screen's own transaction) begins and commits as a savepoint: its work stays only when both
    // commit, and rolling it back undoes its own work only.
    void nestedTransaction_data()
    {
        // The columns say which of the two transactions commits and which names remain in the
        // table, in key order.
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QString>("kept");
        QTest::newRow("both commit") << true << true << QStringLiteral("outer,inner");
        QTest::newRow("inner rolled back") << false << true << QStringLiteral("outer");
        // Committing the inner transaction just releases its savepoint, so the outer rollback
        // still removes both rows.
        QTest::newRow("outer rolled back") << true << false << QString();
    }
    void nestedTransaction()
    {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(QString, kept);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        {
            // The blocks decide when a transaction ends: one that leaves its scope without Commit
            // is rolled back. That produces the rollback cases and also cleans up when a QVERIFY
            // returns early.
            qv::Transaction outer(qv::WorkingDb());
            QVERIFY(outer.Begun());
            QVERIFY(Run(QStringLiteral(
                            "INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_NAME) VALUES (1, 'outer')"))
                        .isEmpty());
            {
                qv::Transaction inner(qv::WorkingDb());
                QVERIFY(inner.Begun());
                QVERIFY(
                    Run(QStringLiteral(
                            "INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_NAME) VALUES (2, 'inner')"))
                        .isEmpty());
                // Without the Commit the inner work is undone at the closing brace, before the
                // outer transaction ends. Savepoints nest, so the inner one must be finished
                // first.
                if (innerCommits)
                    QVERIFY(inner.Commit());
            }
            if (outerCommits)
                QVERIFY(outer.Commit());
        }
        // The subquery puts the rows in key order before they are joined, so the text can be
        // compared exactly. With no rows group_concat gives Null, which reads as the empty text
        // expected when the outer transaction is rolled back.
        QCOMPARE(
            Scalar(W, QStringLiteral(
                          "SELECT group_concat(MGMT_NAME) FROM (SELECT MGMT_NAME FROM Proj_Mgmt "
                          "ORDER BY PROJ_MGMT_KEY)"))
                .toString(),
            kept);
        // Nothing is left open: a new transaction begins and commits at the top level.
        qv::Transaction next(qv::WorkingDb());
        QVERIFY(next.Begun());
        QVERIFY(next.Commit());
    }

    // A date that cannot be read has two outcomes, depending on whether the user is still in its
    // cell.
    void gridRowWithBadDateInCurrentCellIsNotWritten()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        // The current cell is 2, DEBT_DATE itself, and February has no 30th day.
        qv::GridRow row{{QStringLiteral("LOAN_DEBT_KEY"), QStringLiteral("DEBT_NAME"),
                         QStringLiteral("DEBT_DATE")},
                        {QString(), QStringLiteral("Bank"), QStringLiteral("02/30/02")},
                        2};
        // The empty result here means that there is nothing to report, not that the row was
        // stored: the count stays 0. A caller cannot take an empty result as proof of a write.
        QCOMPARE(qv::SaveGridRow(QStringLiteral("Loan_Debt"), row), QString());
        QCOMPARE(Scalar(W, QStringLiteral("SELECT COUNT(*) FROM Loan_Debt")).toInt(), 0);
        // Out of the current cell a bad date is refused with a reason instead of being lost.
        row.currentColumn = 1;
        // With the current cell moved to DEBT_NAME the same text becomes an error, and again no
        // row is written.
        QVERIFY(qv::SaveGridRow(QStringLiteral("Loan_Debt"), row)
                    .contains(QLatin1String("not a valid date")));
        QCOMPARE(Scalar(W, QStringLiteral("SELECT COUNT(*) FROM Loan_Debt")).toInt(), 0);
    }

    // The same text goes through the builder for the working database and the one for the global
    // database; control and global hold the value expected from each. They differ in how they
    // treat blank text.
    void assignRules_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("control");
        QTest::addColumn<QVariant>("global");
        // An empty text becomes an empty string for the working database but one space for the
        // global one. Neither is Null.
        QTest::newRow("empty text") << "PROJ_NAME"
                                    << "" << QVariant(QString("")) << QVariant(QString(" "));
        // Two spaces are reduced to an empty string by the first builder and kept as typed by the
        // second.
        QTest::newRow("blank text") << "PROJ_NAME"
                                    << "  " << QVariant(QString("")) << QVariant(QString("  "));
        // An empty number has no value at all, so both builders give Null instead of 0.
        QTest::newRow("empty number") << "PROJ_LOAN_AMT"
                                      << "" << QVariant() << QVariant();
        QTest::newRow("apostrophe")
            << "PROJ_NAME"
            << "O'Neil" << QVariant(QString("O'Neil")) << QVariant(QString("O'Neil"));
        // The currency sign and the thousands comma are dropped, leaving the number 950000.
        QTest::newRow("money") << "PROJ_LOAN_AMT"
                               << "$950,000.00" << QVariant(950000.0) << QVariant(950000.0);
        QTest::newRow("date") << "PROJ_START"
                              << "6/5/2002" << QVariant(QString("2002-06-05"))
                              << QVariant(QString("2002-06-05"));
        // A boolean is stored as a number, so the word True becomes 1.
        QTest::newRow("boolean") << "PROJ_MINORITY"
                                 << "True" << QVariant(1) << QVariant(1);
    }
    void assignRules()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QVariant, control);
        QFETCH(QVariant, global);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        // The fixture doubles as the global database so both builders see the same types.
        QString error;
        QVERIFY(qv::OpenDatabaseFile(QLatin1String(qv::kGlobalDb),
                                     db.File(QStringLiteral("guar.db")), &error));
        // Both builders look up the column's type and return a value with an error text; no row is
        // written at this point.
        const qv::SqlAssign a = qv::SqlAssignOfControl(QStringLiteral("Project"), column, text);
        const qv::SqlAssign g =
            qv::SqlAssignOfGlobalControl(QStringLiteral("Project"), column, text);
        QCOMPARE(a.error, QString());
        // Null and an empty string both read as empty text, so the Null state is compared on its
        // own before the text. This separates the "empty text" row from "empty number".
        QCOMPARE(a.value.isNull(), control.isNull());
        QCOMPARE(a.value.toString(), control.toString());
        QCOMPARE(g.value.isNull(), global.isNull());
        QCOMPARE(g.value.toString(), global.toString());
    }

    // RunUpdate is given a table and assignments but no key, which suits Project with its one row.
    // The assignments stand or fall together.
    void singleRowUpdateHasNoWhere()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(Run(QStringLiteral("INSERT INTO Project (PROJ_NAME) VALUES ('x')")).isEmpty());
        // The name is fine but there is no month 13. The one bad date must stop the whole update,
        // so PROJ_NAME still holds x afterwards.
        const QString e = qv::RunUpdate(
            qv::WorkingDb(), QStringLiteral("PROJECT"),
            {qv::SqlAssignOfControl(QStringLiteral("Project"), QStringLiteral("PROJ_NAME"),
                                    QStringLiteral("Acme")),
             qv::SqlAssignOfControl(QStringLiteral("Project"), QStringLiteral("PROJ_START"),
                                    QStringLiteral("13/45/02"))});
        QVERIFY(e.contains(QLatin1String("not a valid date")));
        QCOMPARE(Scalar(W, QStringLiteral("SELECT PROJ_NAME FROM Project")).toString(),
                 QStringLiteral("x"));
        // The same name without the bad date goes through, which shows that the date alone held it
        // back.
        QVERIFY(qv::RunUpdate(
                    qv::WorkingDb(), QStringLiteral("PROJECT"),
                    {qv::SqlAssignOfControl(QStringLiteral("Project"), QStringLiteral("PROJ_NAME"),
                                            QStringLiteral("Acme"))})
                    .isEmpty());
        QCOMPARE(Scalar(W, QStringLiteral("SELECT PROJ_NAME FROM Project")).toString(),
                 QStringLiteral("Acme"));
        QVERIFY(!qv::RunUpdate(qv::WorkingDb(), QStringLiteral("Project; DROP TABLE Project"), {})
                     .isEmpty());
    }

    void textComparesWithoutCase()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(Run(QStringLiteral(
                        "INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_NAME) VALUES (1, 'LIFE')"))
                    .isEmpty());
        // SQLite compares text with case by default and kFixture names no collation, so the match
        // of LIFE with Life has to come from how the working database is set up.
        QCOMPARE(
            Scalar(W, QStringLiteral("SELECT COUNT(*) FROM Proj_Mgmt WHERE MGMT_NAME = 'Life'"))
                .toInt(),
            1);
        // The catalog keeps the declared type and length: TEXT(50) is recorded as type code 10
        // with size 50.
        QCOMPARE(Scalar(W, QStringLiteral("SELECT TYPE_CODE || '/' || SIZE FROM QV_COLUMNS WHERE "
                                          "COLUMN_NAME = 'MGMT_NAME'"))
                     .toString(),
                 QStringLiteral("10/50"));
    }

    // Clearing empties the tables but keeps them and their catalog, so the database can be filled
    // again.
    void clearWorkingDatabaseReportsEveryTable()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(Run(QStringLiteral("INSERT INTO Loan_Debt (LOAN_DEBT_KEY) VALUES (1)")).isEmpty());
        QStringList status;
        // The callback gets one text per table, in the order kFixture creates them, and an empty
        // text at the end, so a status line fed by it ends up blank. The texts are compared letter
        // for letter.
        QCOMPARE(qv::ClearWorkingDatabase([&](const QString &s) { status.append(s); }), QString());
        QCOMPARE(status, (QStringList{QStringLiteral("Initalizing database table : Project"),
                                      QStringLiteral("Initalizing database table : Loan_Debt"),
                                      QStringLiteral("Initalizing database table : Proj_Mgmt"),
                                      QString()}));
        QCOMPARE(Scalar(W, QStringLiteral("SELECT COUNT(*) FROM Loan_Debt")).toInt(), 0);
        // The catalog must keep its rows, since key columns and column types are looked up there;
        // it is not among the tables reported either.
        QVERIFY(Scalar(W, QStringLiteral("SELECT COUNT(*) FROM QV_COLUMNS")).toInt() > 0);
    }

    void codeLists()
    {
        // Made without an argument, the folder comes with its databases already open, so CodeDb
        // can be used at once. The start-up tests pass false and open the files themselves.
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const QSqlDatabase code = qv::CodeDb();
        // Removes whatever the shipped file may hold under these two ids, so the lists below
        // consist of the test's rows alone.
        QVERIFY(qv::RunSql(code, QStringLiteral("DELETE FROM FldCodes WHERE Code_ID IN (900, 901)"))
                    .isEmpty());
        // Code 3 goes in before code 1, so row order and sorted order differ for list 900. List
        // 901 has a blank entry in the middle.
        QVERIFY(qv::RunSql(
                    code,
                    QStringLiteral("INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES "
                                   "(900, 3, 'Owner''s equity'), (900, 1, 'Bank'), "
                                   "(901, 1, 'Yes'), (901, 2, ' '), (901, 3, 'No')"))
                    .isEmpty());
        // Without a blank entry one empty item ends the list; with one, none is added.
        QCOMPARE(qv::CodeListChoices(900), (QStringList{QStringLiteral("Owner's equity"),
                                                        QStringLiteral("Bank"), QString()}));
        // The single space comes back as empty text in its own second place, and no further empty
        // item follows.
        QCOMPARE(qv::CodeListChoices(901),
                 (QStringList{QStringLiteral("Yes"), QString(), QStringLiteral("No")}));
        // With true the list is sorted, so Bank comes ahead of the entry inserted before it;
        // CodeListChoices above kept the row order.
        QCOMPARE(qv::CodeList(900, true).first().text, QStringLiteral("Bank"));
        // An apostrophe is matched as written and cannot change the statement.
        QCOMPARE(qv::CodeOfText(900, QStringLiteral("Owner's equity")), QStringLiteral("3"));
        QCOMPARE(qv::CodeOfText(900, QStringLiteral("x' OR '1'='1")), QString());
        QCOMPARE(qv::TextOfCode(900, QStringLiteral("1")), QStringLiteral("Bank"));
        // An unknown code gives empty text and not the code itself.
        QCOMPARE(qv::TextOfCode(900, QStringLiteral("99")), QString());
    }

    // Checks the code lists as shipped, by position and size as well as content: moving or adding
    // a row in fldcodes.db can break a rule here even when the texts stay the same.
    void shippedCodeListRules()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const auto business = qv::CodeList(2);
        // The size is checked first because the next line reads index 6, and a failed QVERIFY
        // leaves the test before that read.
        QVERIFY(business.size() >= 7);
        // The seventh entry carries number 9, so a position in this list cannot be used as its
        // code.
        QCOMPARE(business[6].number.toInt(), 9);
        // These two lists may have from one to eight entries; a ninth fails the test.
        QVERIFY(qv::CodeList(3).size() <= 8 && !qv::CodeList(3).isEmpty());
        QVERIFY(qv::CodeList(5).size() <= 8 && !qv::CodeList(5).isEmpty());
        const auto env = qv::CodeList(4);
        QVERIFY(env.size() >= 35);
        // The item codes: "1" ... "32", then "Item 1a", "Item 2", "Item 4": "Item 2" is the 34th
        // row.
        QCOMPARE(env[0].number.toString(), QStringLiteral("1"));
        QCOMPARE(env[31].number.toString(), QStringLiteral("32"));
        QCOMPARE(env[33].number.toString(), QStringLiteral("Item 2"));
        // Just the leading choices are compared, because CodeListChoices may put an empty item at
        // the end.
        QCOMPARE(qv::CodeListChoices(8).mid(0, 2),
                 (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        QCOMPARE(qv::CodeListChoices(9).mid(0, 2),
                 (QStringList{QStringLiteral("360"), QStringLiteral("365")}));
        QCOMPARE(
            qv::CodeListChoices(14).mid(0, 3),
            (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Unknown")}));
        // For these lists it is enough that they are not empty; the id is passed as the message so
        // a failure names the list.
        for (int id : {10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 28})
            QVERIFY2(!qv::CodeList(id).isEmpty(), qPrintable(QString::number(id)));
    }

    // A row names the file to remove, the step number the failure must carry and the titles of the
    // messages shown. Step 0 stands for no failure.
    void openDatabases_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("all present") << QString() << 0 << QStringList{};
        // A missing global database fails at step 62 without a message, whereas the other two
        // files fail at 69 and the user is told.
        QTest::newRow("global") << "global.db" << 62 << QStringList{};
        QTest::newRow("code") << "fldcodes.db" << 69 << QStringList{QStringLiteral("Missing File")};
        QTest::newRow("working") << "guar.db" << 69 << QStringList{QStringLiteral("Missing File")};
    }
    void openDatabases()
    {
        QFETCH(QString, missing);
        QFETCH(int, step);
        QFETCH(QStringList, titles);
        // The false leaves the databases closed, so a file can be removed before OpenDatabases
        // first touches it.
        qvtest::TempAppPath app(false);
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        if (!missing.isEmpty())
            QVERIFY(QFile::remove(app.File(missing)));
        // Records the messages raised during the call, so their titles and texts can be compared
        // afterwards.
        qvtest::ScriptedMessages messages;
        const auto failure = qv::OpenDatabases(app.Path());
        // The result is empty when everything opened; it is turned into 0 to match the first row
        // of the table.
        QCOMPARE(failure ? failure->step : 0, step);
        QCOMPARE(messages.Titles(), titles);
        if (!titles.isEmpty())
            QCOMPARE(messages.Texts().first(),
                     QStringLiteral("Could not find file : '%1'").arg(app.File(missing)));
        // A missing file is never created by trying to open it.
        if (!missing.isEmpty())
            QVERIFY(!QFile::exists(app.File(missing)));
    }

    void olderGlobalDatabaseIsUpgradedKeepingRows()
    {
        qvtest::TempAppPath app(false);
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const QString path = app.File(QStringLiteral("global.db"));
        QVERIFY(MakeOlderGlobalDb(path));
        // A file of this name is where an upgrade builds its new database. It is filled with text
        // that is no database, so the upgrade can succeed only by getting rid of it first.
        QFile leftover(path + QStringLiteral("Tmp"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("left from an interrupted upgrade");
        // Closed so the text reaches the disk and the file can be deleted by the upgrade.
        leftover.close();

        // The result holds a failure if there was one, so an empty result is success.
        QVERIFY(!qv::UpgradeDatabaseFormat(path));
        QVERIFY(!QFile::exists(path + QStringLiteral("Tmp")));
        QString error;
        QVERIFY(qv::OpenDatabaseFile(QLatin1String(qv::kGlobalDb), path, &error));
        QCOMPARE(
            Scalar(QLatin1String(qv::kGlobalDb), QStringLiteral("PRAGMA user_version")).toInt(),
            qv::kSchemaVersion);
        // The one row written by MakeOlderGlobalDb must have been carried over, neither lost nor
        // doubled.
        QCOMPARE(Scalar(QLatin1String(qv::kGlobalDb),
                        QStringLiteral("SELECT COUNT(*) FROM Field_Values"))
                     .toInt(),
                 1);
        // The upgraded file must also hold at least one AGCY_GLOBAL row, beside the rows it was
        // given.
        QVERIFY(
            Scalar(QLatin1String(qv::kGlobalDb), QStringLiteral("SELECT COUNT(*) FROM AGCY_GLOBAL"))
                .toInt() >= 1);
        // This test opened the global connection by hand, so it also closes it before the next
        // test uses the name.
        qv::CloseDatabases();
    }

    // An upgrade stopped after any of its steps (as a crash would stop it) leaves the global
    // database whole: the old file or the new one, with the saved rows; the next start finishes it.
    void upgradeStoppedAtAnyStepKeepsAWholeFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("version"); // the file's schema version after the stop
        // Up to the rename the work happens beside the real file, so a stop at this step or the
        // next two leaves version 0 in place. From the rename on, the path holds the new file.
        QTest::newRow("leftover removed") << int(qv::UpgradeStep::LeftoverRemoved) << 0;
        QTest::newRow("rows copied") << int(qv::UpgradeStep::Copied) << 0;
        QTest::newRow("new file flushed") << int(qv::UpgradeStep::Flushed) << 0;
        QTest::newRow("renamed") << int(qv::UpgradeStep::Renamed) << qv::kSchemaVersion;
    }
    void upgradeStoppedAtAnyStepKeepsAWholeFile()
    {
        QFETCH(int, step);
        QFETCH(int, version);
        qvtest::TempAppPath app(false);
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const QString path = app.File(QStringLiteral("global.db"));
        QVERIFY(MakeOlderGlobalDb(path));

        // The hook is called with the step just reached, and returning false stops the upgrade
        // there. The former hook is kept so it can be put back.
        const qv::UpgradeStepHook previous = qv::SetUpgradeStepHook(
            [step](qv::UpgradeStep reached) { return int(reached) != step; });
        const auto stopped = qv::UpgradeDatabaseFormat(path);
        // Restored before the first check that could return early; a hook left in place would also
        // stop the second upgrade below and those of later tests.
        qv::SetUpgradeStepHook(previous);
        // After the rename the new file is already in place, so this case accepts either result.
        if (step != int(qv::UpgradeStep::Renamed))
            QVERIFY(stopped.has_value());
        // Opens the file afresh under a name of its own, so it sees what is on disk: the file
        // exists, has the expected version and still holds its one saved row.
        auto check = [&](int expectedVersion) {
            QString error;
            QVERIFY2(QFile::exists(path), "the global database is gone");
            QVERIFY2(qv::OpenDatabaseFile(QStringLiteral("check"), path, &error),
                     qPrintable(error));
            QCOMPARE(Scalar(QStringLiteral("check"), QStringLiteral("PRAGMA user_version")).toInt(),
                     expectedVersion);
            QCOMPARE(
                Scalar(QStringLiteral("check"), QStringLiteral("SELECT COUNT(*) FROM Field_Values"))
                    .toInt(),
                1);
            // Closed and removed so the second check can use the name again and the upgrade
            // between them finds no connection on the file.
            QSqlDatabase::database(QStringLiteral("check")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("check"));
        };
        check(version);
        // The next start finishes the upgrade (a leftover temporary file is removed first).
        QVERIFY(!qv::UpgradeDatabaseFormat(path));
        QVERIFY(!QFile::exists(path + QStringLiteral("Tmp")));
        // For the "renamed" row the version was current before the second call, so that call must
        // also succeed when there is nothing left to upgrade.
        check(qv::kSchemaVersion);
    }
};

// Runs on a core application without windows, so these tests need no display.
QTEST_GUILESS_MAIN(TestModDb)
#include "tst_moddb.moc"
