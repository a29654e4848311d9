// The office's shared lists on a real PostgreSQL server: tables made on an empty database, the
// copy command run twice, two seats saving the same saved borrower, the server going away in the
// middle of work. The server comes from PostgreSQL's own environment (PGHOST, PGPORT, PGUSER,
// PGPASSWORD, PGDATABASE: scripts/test.sh runs these tests under pg_virtualenv); each test makes a
// throwaway database of its own. Without a reachable server every test skips with the reason.
#include "office/savedlists.h"
#include "db/catalog.h"
#include "db/moddb.h"
#include "db/settings.h"
#include "office/sharedlists.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

using namespace qv;

namespace {

const QString kAdmin = QStringLiteral("qv-test-admin");

QString AppPath()
{
    return qEnvironmentVariable("QV_APP_PATH");
}

qint64 Count(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

} // namespace

class TestSharedLists : public QObject {
    Q_OBJECT

    QString serverError_; // why no server could be reached; empty when one answers
    QString database_;    // this test's throwaway database

    ServerLocation Here() const { return ServerLocation{{}, 0, database_, {}}; }

private slots:
    void initTestCase()
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdmin);
        admin.setConnectOptions(QStringLiteral("connect_timeout=3"));
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            serverError_ =
                QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) is not installed");
        else if (!admin.open())
            serverError_ = admin.lastError().text();
    }

    void init()
    {
        if (QLatin1String(QTest::currentTestFunction()) == QLatin1String("serverMissingAtStart"))
            return; // needs no server
        if (!serverError_.isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("no PostgreSQL server reachable (run the tests under pg_virtualenv, "
                               "as scripts/test.sh does): ") +
                serverError_));
        database_ = QStringLiteral("qvtest_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QSqlQuery q(QSqlDatabase::database(kAdmin));
        QVERIFY2(q.exec(QStringLiteral("CREATE DATABASE ") + database_),
                 qPrintable(q.lastError().text()));
    }

    void cleanup()
    {
        CloseDatabases();
        for (const QString &name : QSqlDatabase::connectionNames())
            if (name != kAdmin) {
                QSqlDatabase::database(name, false).close();
                QSqlDatabase::removeDatabase(name);
                ForgetCatalog(name);
            }
        if (!database_.isEmpty()) {
            QSqlQuery q(QSqlDatabase::database(kAdmin));
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
        }
        database_.clear();
    }

    // An empty database gets the tables of the local global.db, its catalogue, the shipped office
    // defaults and the schema version; a second seat opens them as they are; another version is
    // refused.
    void tablesCreatedOnAnEmptyDatabase()
    {
        QCOMPARE(OpenServerLists(QStringLiteral("seat1"), Here()), QString());
        const QSqlDatabase server = QSqlDatabase::database(QStringLiteral("seat1"));
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const Catalog &local = CatalogOf(GlobalDb());
        const Catalog &remote = CatalogOf(server);
        QCOMPARE(remote.Tables().size(), local.Tables().size());
        for (const TableInfo &t : local.Tables()) {
            const TableInfo *r = remote.Table(t.name);
            QVERIFY2(r, qPrintable(t.name));
            QCOMPARE(r->columns.size(), t.columns.size());
            for (int i = 0; i < t.columns.size(); ++i) {
                QCOMPARE(r->columns[i].name, t.columns[i].name);
                QCOMPARE(r->columns[i].type, t.columns[i].type);
                QCOMPARE(r->columns[i].caption, t.columns[i].caption);
            }
        }
        QCOMPARE(KeyColumnIndex(server, QStringLiteral("Borrower")), 0);
        QCOMPARE(
            Count(server,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM \"AGCY_GLOBAL\" WHERE \"Default_Conditions\" <> ''")),
            1);
        // Text compares without regard to case, as on the local file.
        QCOMPARE(RunInsert(server, QStringLiteral("Borrower"),
                           {QStringLiteral("BORR_KEY"), QStringLiteral("BORR_NAME")},
                           {1, QStringLiteral("O'Neil Tools")}),
                 QString());
        QCOMPARE(
            Count(server,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM \"Borrower\" WHERE \"BORR_NAME\" = ? COLLATE NOCASE"),
                  {QStringLiteral("o'neil TOOLS")}),
            1);

        QCOMPARE(OpenServerLists(QStringLiteral("seat2"), Here()), QString());
        QCOMPARE(Count(QSqlDatabase::database(QStringLiteral("seat2")),
                       QStringLiteral("SELECT COUNT(*) FROM \"Borrower\"")),
                 1);

        QCOMPARE(RunSql(server, QStringLiteral("UPDATE QV_SCHEMA SET VERSION = 99")), QString());
        const QString e = OpenServerLists(QStringLiteral("seat3"), Here());
        QVERIFY2(e.contains(QStringLiteral("schema version 99")), qPrintable(e));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("seat3")));
    }

    // The command copies a seat's lists once: a second run, and entries the server already holds
    // under another letter case, copy nothing; a lender's previous loans follow it to its new key.
    void copyCommandRunTwice()
    {
        if (!QFileInfo::exists(AppPath() + QStringLiteral("/QV2000")))
            QSKIP("QV2000 is not built");
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const QSqlDatabase local = GlobalDb();
        const QStringList borrowerColumns{QStringLiteral("BORR_KEY"), QStringLiteral("BORR_NAME"),
                                          QStringLiteral("BORR_CITY")};
        QCOMPARE(RunInsert(local, QStringLiteral("Borrower"), borrowerColumns,
                           {1, QStringLiteral("Acme Mills"), QStringLiteral("Ames")}),
                 QString());
        QCOMPARE(RunInsert(local, QStringLiteral("Borrower"), borrowerColumns,
                           {2, QStringLiteral("Birch Bakery"), QStringLiteral("Boone")}),
                 QString());
        QCOMPARE(RunInsert(local, QStringLiteral("Lender"),
                           {QStringLiteral("Lend_Key"), QStringLiteral("LEND_NAME")},
                           {7, QStringLiteral("First Bank")}),
                 QString());
        QCOMPARE(RunInsert(local, QStringLiteral("Lender_Prev_Loans"),
                           {QStringLiteral("PREV_LOAN_KEY"), QStringLiteral("Lend_Key"),
                            QStringLiteral("BORR_NAME"), QStringLiteral("FULL_LOAN_AMT")},
                           {1, 7, QStringLiteral("Old Mill"), 250000.0}),
                 QString());
        QCOMPARE(RunInsert(local, QStringLiteral("Field_Values"),
                           {QStringLiteral("Table_Name"), QStringLiteral("Field_Name"),
                            QStringLiteral("File_Name"), QStringLiteral("Field_Value")},
                           {QStringLiteral("Loan"), QStringLiteral("PURPOSE"),
                            QStringLiteral("/p/a"), QStringLiteral("Working capital")}),
                 QString());
        QCOMPARE(RunSql(local, QStringLiteral("UPDATE \"AGCY_GLOBAL\" SET \"AGCY_OFFICER_1\" = ?"),
                        {QStringLiteral("Dana Reyes")}),
                 QString());

        // The server already holds one of the borrowers (another seat copied it), under a key the
        // seat's lender uses.
        QCOMPARE(OpenServerLists(QStringLiteral("office"), Here()), QString());
        const QSqlDatabase server = QSqlDatabase::database(QStringLiteral("office"));
        QCOMPARE(RunInsert(server, QStringLiteral("Borrower"),
                           {QStringLiteral("BORR_KEY"), QStringLiteral("BORR_NAME")},
                           {1, QStringLiteral("ACME MILLS")}),
                 QString());
        QCOMPARE(RunInsert(server, QStringLiteral("Lender"),
                           {QStringLiteral("Lend_Key"), QStringLiteral("LEND_NAME")},
                           {7, QStringLiteral("Other Bank")}),
                 QString());

        WriteSettingText(setting::kSharedListsDatabase, database_);
        auto run = [&](QString *out) {
            QProcess p;
            p.start(AppPath() + QStringLiteral("/QV2000"),
                    {QStringLiteral("--app-path"), app.Path(),
                     QStringLiteral("--copy-lists-to-server")});
            QVERIFY(p.waitForFinished(60000));
            *out = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        };
        QString first, second;
        run(&first);
        QVERIFY2(first.contains(QStringLiteral("Borrower: 1 copied, 1 already on the server")),
                 qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Lender: 1 copied, 0 already")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Field_Values: 1 copied")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("AGCY_GLOBAL: this seat's office defaults copied")),
                 qPrintable(first));
        run(&second);
        QVERIFY2(second.contains(QStringLiteral("Borrower: 0 copied, 2 already on the server")),
                 qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("Lender: 0 copied, 1 already")),
                 qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("Field_Values: 0 copied, 1 already")),
                 qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("office defaults kept")), qPrintable(second));

        QCOMPARE(Count(server, QStringLiteral("SELECT COUNT(*) FROM \"Borrower\"")), 2);
        QCOMPARE(Count(server, QStringLiteral("SELECT COUNT(*) FROM \"Field_Values\"")), 1);
        QCOMPARE(Count(server, QStringLiteral("SELECT COUNT(*) FROM \"AGCY_GLOBAL\" WHERE "
                                              "\"AGCY_OFFICER_1\" = 'Dana Reyes'")),
                 1);
        const qint64 firstBank = Count(
            server, QStringLiteral(
                        "SELECT \"Lend_Key\" FROM \"Lender\" WHERE \"LEND_NAME\" = 'First Bank'"));
        QCOMPARE(firstBank, 8);
        QCOMPARE(Count(server,
                       QStringLiteral("SELECT COUNT(*) FROM \"Lender_Prev_Loans\" WHERE "
                                      "\"Lend_Key\" = ? AND \"BORR_NAME\" = 'Old Mill'"),
                       {firstBank}),
                 1);
        QCOMPARE(Count(server, QStringLiteral("SELECT COUNT(*) FROM \"Lender_Prev_Loans\"")), 1);
    }

    // Two seats took the same saved borrower; the first saves, the second is told and loses
    // nothing: its project keeps its entries, the server keeps the first seat's, and a second
    // save replaces them knowingly. A row one seat adds is seen by the other at once.
    void twoSeatsSaveTheSameBorrower()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        QCOMPARE(OpenServerLists(QStringLiteral("other-seat"), Here()), QString());
        const QSqlDatabase other = QSqlDatabase::database(QStringLiteral("other-seat"));
        QCOMPARE(RunInsert(other, QStringLiteral("Borrower"),
                           {QStringLiteral("BORR_KEY"), QStringLiteral("BORR_NAME"),
                            QStringLiteral("BORR_CITY")},
                           {1, QStringLiteral("Acme Mills"), QStringLiteral("Ames")}),
                 QString());
        qvtest::ScriptedMessages messages;
        UseServerForSharedLists(Here());
        QVERIFY(messages.Seen().isEmpty());
        QVERIFY(IsServerConnection(GlobalDb()));

        QString error;
        QVERIFY2(CopySavedBorrower(1, &error), qPrintable(error));
        const qint64 seen =
            SavedRowVersion(other, QStringLiteral("Borrower"), QStringLiteral("BORR_KEY"), 1);
        // The other seat saves first.
        bool conflict = true;
        QCOMPARE(UpdateSavedRow(other, QStringLiteral("Borrower"), {QStringLiteral("BORR_CITY")},
                                {QStringLiteral("Boone")}, QStringLiteral("BORR_KEY"), 1, seen,
                                &conflict),
                 QString());
        QVERIFY(!conflict);
        // Then this seat.
        QCOMPARE(RunSql(WorkingDb(),
                        QStringLiteral("UPDATE \"Borrower\" SET \"BORR_CITY\" = 'Cedar Falls'")),
                 QString());
        QCOMPARE(SaveBorrowerToList(&error), -1);
        QVERIFY2(error.contains(QStringLiteral("was changed on another seat")), qPrintable(error));
        QCOMPARE(
            Count(other, QStringLiteral(
                             "SELECT COUNT(*) FROM \"Borrower\" WHERE \"BORR_CITY\" = 'Boone'")),
            1);
        QCOMPARE(
            Count(WorkingDb(),
                  QStringLiteral(
                      "SELECT COUNT(*) FROM \"Borrower\" WHERE \"BORR_CITY\" = 'Cedar Falls'")),
            1);
        // The other seat trying again with its old version is refused the same way.
        QCOMPARE(UpdateSavedRow(other, QStringLiteral("Borrower"), {QStringLiteral("BORR_CITY")},
                                {QStringLiteral("Dubuque")}, QStringLiteral("BORR_KEY"), 1, seen,
                                &conflict),
                 QString());
        QVERIFY(conflict);
        // Saving again, after the message, replaces the entry.
        error.clear();
        QCOMPARE(SaveBorrowerToList(&error), 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(
            Count(other,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM \"Borrower\" WHERE \"BORR_CITY\" = 'Cedar Falls'")),
            1);
        QCOMPARE(Count(other, QStringLiteral("SELECT COUNT(*) FROM \"Borrower\"")), 1);

        // A new borrower saved here is on the other seat's next look-up, and back.
        QCOMPARE(RunSql(WorkingDb(),
                        QStringLiteral("UPDATE \"Borrower\" SET \"BORR_NAME\" = 'Birch Bakery'")),
                 QString());
        QCOMPARE(SaveBorrowerToList(&error), 2);
        QCOMPARE(
            Count(other,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM \"Borrower\" WHERE \"BORR_NAME\" = 'birch bakery'")),
            1);
        QCOMPARE(RunInsert(other, QStringLiteral("Lender"),
                           {QStringLiteral("Lend_Key"), QStringLiteral("LEND_NAME")},
                           {1, QStringLiteral("First Bank")}),
                 QString());
        QVERIFY(!SavedListIsEmpty(QStringLiteral("Lender")));
        QCOMPARE(SavedLenderName(1), QStringLiteral("First Bank"));
        QVERIFY(messages.Seen().isEmpty());
    }

    // The server goes away in the middle of work: one message, look-ups find nothing, writes fail
    // and nothing goes to the local file; when it answers again the lists are back.
    void serverGoneInTheMiddleOfWork()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        qvtest::ScriptedMessages messages;
        UseServerForSharedLists(Here());
        QVERIFY(messages.Seen().isEmpty());
        QCOMPARE(RunInsert(GlobalDb(), QStringLiteral("Lender"),
                           {QStringLiteral("Lend_Key"), QStringLiteral("LEND_NAME")},
                           {1, QStringLiteral("First Bank")}),
                 QString());
        QVERIFY(!SavedListIsEmpty(QStringLiteral("Lender")));

        // The server stops answering this database: its sessions end, new ones are refused.
        QSqlQuery admin(QSqlDatabase::database(kAdmin));
        QVERIFY2(
            admin.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(database_)),
            qPrintable(admin.lastError().text()));
        QVERIFY(admin.exec(
            QStringLiteral(
                "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'")
                .arg(database_)));
        QThread::msleep(1100);
        QVERIFY(SavedListIsEmpty(QStringLiteral("Lender")));
        QCOMPARE(SavedLenderName(1), QString());
        QVERIFY(!RunInsert(GlobalDb(), QStringLiteral("Lender"),
                           {QStringLiteral("Lend_Key"), QStringLiteral("LEND_NAME")},
                           {2, QStringLiteral("Second Bank")})
                     .isEmpty());
        QThread::msleep(1100);
        QVERIFY(SavedListIsEmpty(QStringLiteral("Lender")));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Shared Lists Unavailable")});
        QVERIFY2(
            messages.Texts().first().contains(QStringLiteral("The project screens keep working")),
            qPrintable(messages.Texts().first()));
        // Asking for the saved lenders says why there are none, not that none exist.
        QVERIFY(!ChooseExistingEntry(
            QStringLiteral("Lender"),
            QStringLiteral("No Other Lender Information Exist in This System"), 33, {}));
        QCOMPARE(messages.Titles(), QStringList(2, QStringLiteral("Shared Lists Unavailable")));
        messages.Clear();
        // The project goes on; closing the borrower screen leaves the saved list alone without
        // another message.
        QCOMPARE(RunSql(WorkingDb(),
                        QStringLiteral(
                            "INSERT INTO \"Borrower\" (\"BORR_NAME\") VALUES ('Acme Mills')")),
                 QString());
        QString error;
        QCOMPARE(SaveBorrowerToList(&error), -1);
        QCOMPARE(error, QString());
        // Nothing went to the local file instead.
        {
            QSqlDatabase file =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("local-file"));
            file.setDatabaseName(app.File(QStringLiteral("global.db")));
            QVERIFY(file.open());
            QCOMPARE(Count(file, QStringLiteral("SELECT COUNT(*) FROM \"Lender\"")), 0);
        }

        QVERIFY(
            admin.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(database_)));
        QThread::msleep(3100);
        QVERIFY(!SavedListIsEmpty(QStringLiteral("Lender")));
        QCOMPARE(SavedLenderName(1), QStringLiteral("First Bank"));
        QVERIFY(messages.Seen().isEmpty());
    }

    // At start a server that does not answer is one message; start-up goes on with the project's
    // databases.
    void serverMissingAtStart()
    {
        qvtest::TempAppPath app(false);
        WriteSettingBool(setting::kSharedListsOnServer, true);
        WriteSettingText(setting::kSharedListsHost, QStringLiteral("127.0.0.1"));
        WriteSettingNumber(setting::kSharedListsPort, 1);
        qvtest::ScriptedMessages messages;
        const auto failure = OpenDatabases(app.Path());
        WriteSettingBool(setting::kSharedListsOnServer, false);
        WriteSettingText(setting::kSharedListsHost, QString());
        WriteSettingNumber(setting::kSharedListsPort, 0);
        QVERIFY(!failure);
        QVERIFY(WorkingDb().isOpen());
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Shared Lists Unavailable")});
        QVERIFY(SavedListIsEmpty(QStringLiteral("Borrower")));
    }
};

QTEST_GUILESS_MAIN(TestSharedLists)
#include "tst_sharedlists.moc"
