// The office's shared lists on a real PostgreSQL server: tables made on an empty database, the
// copy command run twice, two seats saving the same saved borrower, the server going away in the
// middle of work. The server comes from PostgreSQL's own environment (PGHOST, PGPORT, PGUSER,
// PGPASSWORD, PGDATABASE: scripts/test.sh runs these tests under pg_virtualenv); each test makes a
// throwaway database of its own. Without a reachable server every test skips with the reason.
#include "office/savedlists.h"
#include "db/catalog.h"
#include "office/fieldmerge.h"
#include "db/moddb.h"
#include "db/settings.h"
#include "office/sharedlists.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTemporaryDir>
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
        for (const char *offline :
             {"serverMissingAtStart", "readableServerErrors", "passwordFileWithOpenPermissions"})
            if (QLatin1String(QTest::currentTestFunction()) == QLatin1String(offline))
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
        CloseProgramDatabases();
        WriteSettingBool(setting::kSharedListsOnServer, false);
        WriteSettingText(setting::kSharedListsDatabase, QString());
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
        // Another entry of the file, named like the one before but for letter case: copied too.
        QCOMPARE(RunInsert(local, QStringLiteral("Borrower"), borrowerColumns,
                           {3, QStringLiteral("BIRCH BAKERY"), QStringLiteral("Cedar Falls")}),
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

        // A seat still keeping its lists on this computer is told to choose the server first.
        auto refused = [&] {
            QProcess p;
            p.start(AppPath() + QStringLiteral("/QV2000"),
                    {QStringLiteral("--app-path"), app.Path(),
                     QStringLiteral("--copy-lists-to-server")});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 2);
            QVERIFY(QString::fromUtf8(p.readAllStandardError())
                        .contains(QStringLiteral("choose the office server")));
        };
        refused();
        WriteSettingText(setting::kSharedListsDatabase, database_);
        WriteSettingBool(setting::kSharedListsOnServer, true);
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
        QVERIFY2(first.contains(QStringLiteral("Borrower: 2 copied, 1 already on the server")),
                 qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Lender: 1 copied, 0 already")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Field_Values: 1 copied")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("AGCY_GLOBAL: this seat's office defaults copied")),
                 qPrintable(first));
        run(&second);
        QVERIFY2(second.contains(QStringLiteral("Borrower: 0 copied, 3 already on the server")),
                 qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("Lender: 0 copied, 1 already")),
                 qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("Field_Values: 0 copied, 1 already")),
                 qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("office defaults kept")), qPrintable(second));

        QCOMPARE(Count(server, QStringLiteral("SELECT COUNT(*) FROM \"Borrower\"")), 3);
        QCOMPARE(Count(server, QStringLiteral("SELECT COUNT(*) FROM \"Borrower\" WHERE "
                                              "\"BORR_CITY\" = 'Cedar Falls'")),
                 1);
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

    // Two seats took the same saved borrower. Each save writes only the fields its seat changed:
    // different fields of both seats are kept; a field both changed differently is left as the
    // server holds it and reported (read, mine, theirs) until the officer keeps this seat's. A
    // project named like a saved entry it never read erases nothing.
    void twoSeatsSaveTheSameBorrower()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        QCOMPARE(OpenServerLists(QStringLiteral("other-seat"), Here()), QString());
        const QSqlDatabase other = QSqlDatabase::database(QStringLiteral("other-seat"));
        QCOMPARE(RunInsert(other, QStringLiteral("Borrower"),
                           {QStringLiteral("BORR_KEY"), QStringLiteral("BORR_NAME"),
                            QStringLiteral("BORR_CITY"), QStringLiteral("BORR_PHONE")},
                           {1, QStringLiteral("Acme Mills"), QStringLiteral("Ames"),
                            QStringLiteral("515-555-0100")}),
                 QString());
        qvtest::ScriptedMessages messages;
        QCOMPARE(UseServerForSharedLists(Here()), QString());
        QVERIFY(IsServerConnection(GlobalDb()));
        const auto serverValue = [&](const char *column) {
            return qvtest::Scalar(QStringLiteral("other-seat"),
                                  QStringLiteral("SELECT \"%1\" FROM \"Borrower\" WHERE "
                                                 "\"BORR_KEY\" = 1")
                                      .arg(QLatin1String(column)))
                .toString();
        };
        const auto setHere = [&](const char *column, const QString &value) {
            QCOMPARE(
                RunSql(
                    WorkingDb(),
                    QStringLiteral("UPDATE \"Borrower\" SET \"%1\" = ?").arg(QLatin1String(column)),
                    {value}),
                QString());
        };

        // A project never read from the list, named like the saved entry: its empty fields erase
        // nothing, its own phone differs from the saved one and is reported, not written.
        QCOMPARE(RunSql(WorkingDb(), QStringLiteral("INSERT INTO \"Borrower\" (\"BORR_NAME\", "
                                                    "\"BORR_PHONE\") VALUES ('Acme Mills', "
                                                    "'515-555-0199')")),
                 QString());
        ListSave save = SaveBorrowerToList();
        QCOMPARE(save.error, QString());
        QCOMPARE(save.key, 1);
        QCOMPARE(save.differences.size(), 1);
        QCOMPARE(save.differences[0].column, QStringLiteral("BORR_PHONE"));
        QVERIFY(!save.differences[0].read.isValid());
        QCOMPARE(serverValue("BORR_CITY"), QStringLiteral("Ames"));
        QCOMPARE(serverValue("BORR_PHONE"), QStringLiteral("515-555-0100"));

        QString error;
        QVERIFY2(CopySavedBorrower(1, &error), qPrintable(error));
        // The other seat changes the city, this seat the phone: both stay.
        QCOMPARE(RunSql(other, QStringLiteral("UPDATE \"Borrower\" SET \"BORR_CITY\" = 'Boone'")),
                 QString());
        setHere("BORR_PHONE", QStringLiteral("515-555-0123"));
        save = SaveBorrowerToList();
        QCOMPARE(save.error, QString());
        QVERIFY(save.differences.isEmpty());
        QCOMPARE(serverValue("BORR_CITY"), QStringLiteral("Boone"));
        QCOMPARE(serverValue("BORR_PHONE"), QStringLiteral("515-555-0123"));
        // Closing again writes nothing back: the other seat's next change stands.
        QCOMPARE(RunSql(other, QStringLiteral("UPDATE \"Borrower\" SET \"BORR_CITY\" = 'Cedar'")),
                 QString());
        save = SaveBorrowerToList();
        QVERIFY(save.differences.isEmpty());
        QCOMPARE(serverValue("BORR_CITY"), QStringLiteral("Cedar"));

        // Both change the city, differently: reported, the server's kept until chosen.
        QCOMPARE(RunSql(other, QStringLiteral("UPDATE \"Borrower\" SET \"BORR_CITY\" = 'Dubuque'")),
                 QString());
        setHere("BORR_CITY", QStringLiteral("Eldora"));
        save = SaveBorrowerToList();
        QCOMPARE(save.error, QString());
        QCOMPARE(save.differences.size(), 1);
        const FieldDifference d = save.differences[0];
        QCOMPARE(d.column, QStringLiteral("BORR_CITY"));
        QCOMPARE(d.mine.toString(), QStringLiteral("Eldora"));
        QCOMPARE(d.theirs.toString(), QStringLiteral("Dubuque"));
        QCOMPARE(d.read.toString(), QStringLiteral("Ames")); // as this seat read it
        QCOMPARE(serverValue("BORR_CITY"), QStringLiteral("Dubuque"));
        QCOMPARE(KeepMine(save, {QStringLiteral("BORR_CITY")}), QString());
        QCOMPARE(serverValue("BORR_CITY"), QStringLiteral("Eldora"));
        QCOMPARE(qvtest::Scalar(QStringLiteral("other-seat"),
                                QStringLiteral("SELECT changed_by IS NOT NULL AND changed_at IS "
                                               "NOT NULL FROM \"Borrower\"")),
                 QVariant(true));

        // A new borrower saved here is on the other seat's next look-up, and back.
        setHere("BORR_NAME", QStringLiteral("Birch Bakery"));
        QCOMPARE(SaveBorrowerToList().key, 2);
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

    // The office defaults: two seats read the row; one enters the signing official, the other
    // changes the street; both are kept. The same field changed by both is reported.
    void officeDefaultsFieldByField()
    {
        QCOMPARE(OpenServerLists(QStringLiteral("seat1"), Here()), QString());
        QCOMPARE(OpenServerLists(QStringLiteral("seat2"), Here()), QString());
        const QSqlDatabase seat1 = QSqlDatabase::database(QStringLiteral("seat1"));
        const QSqlDatabase seat2 = QSqlDatabase::database(QStringLiteral("seat2"));
        const QStringList columns{QStringLiteral("AGCY_OFFICER_1"), QStringLiteral("AGCY_ADDRESS")};
        const auto read = [&](const QSqlDatabase &db) {
            QSqlQuery q(db);
            q.exec(
                QStringLiteral("SELECT \"AGCY_OFFICER_1\", \"AGCY_ADDRESS\" FROM \"AGCY_GLOBAL\""));
            return q.next() ? QVariantList{q.value(0), q.value(1)} : QVariantList{};
        };
        const QVariantList read1 = read(seat1), read2 = read(seat2);
        QCOMPARE(read1.size(), 2);
        const auto save = [&](const QSqlDatabase &db, const QVariantList &base,
                              const QVariantList &mine) {
            return MergeRow(db,
                            RowEdit{QStringLiteral("AGCY_GLOBAL"), {}, {}, columns, base, mine});
        };
        MergeResult r = save(seat1, read1, {QStringLiteral("Chris Gomez"), read1[1]});
        QCOMPARE(r.error, QString());
        QCOMPARE(r.written, QStringList{QStringLiteral("AGCY_OFFICER_1")});
        r = save(seat2, read2, {read2[0], QStringLiteral("12 Elm Street")});
        QCOMPARE(r.error, QString());
        QCOMPARE(r.written, QStringList{QStringLiteral("AGCY_ADDRESS")});
        QCOMPARE(read(seat1),
                 (QVariantList{QStringLiteral("Chris Gomez"), QStringLiteral("12 Elm Street")}));
        r = save(seat2, read2, {QStringLiteral("Pat Lee"), QStringLiteral("12 Elm Street")});
        QCOMPARE(r.written, QStringList());
        QCOMPARE(r.differences.size(), 1);
        QCOMPARE(r.differences[0].theirs.toString(), QStringLiteral("Chris Gomez"));
        QCOMPARE(read(seat1).first().toString(), QStringLiteral("Chris Gomez"));
    }

    // A seat saving while another holds the list's lock waits a few seconds at most and says why
    // in words; after the server ends its session (a restart) the seat reconnects cleanly:
    // the next save works, with its own transaction, and the connection is never replaced while
    // a transaction is open on it.
    void heldLockAndRestart()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        QCOMPARE(OpenServerLists(QStringLiteral("holder"), Here()), QString());
        QSqlQuery hold(QSqlDatabase::database(QStringLiteral("holder")));
        // A seat starting while another copies its lists (which holds the schema lock) opens
        // the lists at once.
        QVERIFY(hold.exec(QStringLiteral("SELECT pg_advisory_lock(2000160501)")));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(UseServerForSharedLists(Here()), QString());
        QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(RunSql(WorkingDb(), QStringLiteral("INSERT INTO \"Borrower\" (\"BORR_NAME\") "
                                                    "VALUES ('Acme Mills')")),
                 QString());
        QVERIFY(hold.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('borrower'))")));
        waited.start();
        ListSave save = SaveBorrowerToList();
        QVERIFY2(waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(save.key, -1);
        QVERIFY2(save.error.startsWith(QStringLiteral("Another seat is saving")),
                 qPrintable(save.error));
        QVERIFY(hold.exec(QStringLiteral("SELECT pg_advisory_unlock_all()")));

        {
            // Never closed or replaced while a transaction is open on it.
            const QSqlDatabase before = GlobalDb();
            Transaction t(before);
            QVERIFY(t.Begun());
            QVERIFY(!KeepSharedListsConnected(QStringLiteral("gone")));
            QVERIFY(!SharedListsUnavailable());
            QCOMPARE(GlobalDb().driver(), before.driver());
        }

        // The server ends this seat's session, as a restart does.
        const QVariant pid =
            qvtest::Scalar(QLatin1String(kGlobalDb), QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(hold.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.toInt())));
        QThread::msleep(200);
        save = SaveBorrowerToList();
        QCOMPARE(save.key, -1);
        QVERIFY2(!save.error.contains(QStringLiteral("57P01")) &&
                     !save.error.contains(QStringLiteral("No transaction")),
                 qPrintable(save.error));
        KeepSharedListsConnected(ProbeServer(Here()));
        QVERIFY(!SharedListsUnavailable());
        save = SaveBorrowerToList();
        QCOMPARE(save.error, QString());
        QCOMPARE(save.key, 1);
        QCOMPARE(OpenTransactionCount(GlobalDb()), 0);
    }

    // The server goes away in the middle of work: the background check finds it, look-ups find
    // nothing, writes fail and nothing goes to the local file; no message unless the officer asks
    // for a saved list; when the server answers again the lists are back.
    void serverGoneInTheMiddleOfWork()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        qvtest::ScriptedMessages messages;
        QCOMPARE(UseServerForSharedLists(Here()), QString());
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
        const QString reason = ProbeServer(Here());
        QVERIFY(!reason.isEmpty());
        QVERIFY(KeepSharedListsConnected(reason));
        QVERIFY(SharedListsUnavailable());
        QVERIFY(SavedListIsEmpty(QStringLiteral("Lender")));
        QCOMPARE(SavedLenderName(1), QString());
        QVERIFY(!RunInsert(GlobalDb(), QStringLiteral("Lender"),
                           {QStringLiteral("Lend_Key"), QStringLiteral("LEND_NAME")},
                           {2, QStringLiteral("Second Bank")})
                     .isEmpty());
        QVERIFY(!KeepSharedListsConnected(ProbeServer(Here())));
        QVERIFY(messages.Seen().isEmpty());
        // Asking for the saved lenders says why there are none, once, not that none exist.
        QVERIFY(!ChooseExistingEntry(
            QStringLiteral("Lender"),
            QStringLiteral("No Other Lender Information Exist in This System"), 33, {}));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Shared Lists Unavailable")});
        QVERIFY2(
            messages.Texts().first().contains(QStringLiteral("The project screens keep working")),
            qPrintable(messages.Texts().first()));
        messages.Clear();
        // The project goes on; closing the borrower screen leaves the saved list alone without
        // another message.
        QCOMPARE(RunSql(WorkingDb(),
                        QStringLiteral(
                            "INSERT INTO \"Borrower\" (\"BORR_NAME\") VALUES ('Acme Mills')")),
                 QString());
        const ListSave save = SaveBorrowerToList();
        QCOMPARE(save.key, -1);
        QCOMPARE(save.error, QString());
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
        QVERIFY(KeepSharedListsConnected(ProbeServer(Here())));
        QVERIFY(!SavedListIsEmpty(QStringLiteral("Lender")));
        QCOMPARE(SavedLenderName(1), QStringLiteral("First Bank"));
        QVERIFY(messages.Seen().isEmpty());
    }

    // A server paused mid-statement, or a statement that runs long, ends within the statement
    // timeout instead of holding the window.
    void longStatementEnds()
    {
        qvtest::TempAppPath app;
        QCOMPARE(UseServerForSharedLists(Here()), QString());
        QElapsedTimer waited;
        waited.start();
        const QString e = RunSql(GlobalDb(), QStringLiteral("SELECT pg_sleep(30)"));
        QVERIFY(waited.elapsed() < 8000);
        QCOMPARE(ReadableServerError(e),
                 QStringLiteral("The server did not finish in time; nothing was changed."));
    }

    // At start a server that does not answer leaves the lists unavailable with the reason; start-up
    // goes on with the project's databases and the store itself shows nothing.
    void serverMissingAtStart()
    {
        qvtest::TempAppPath app(false);
        WriteSettingBool(setting::kSharedListsOnServer, true);
        WriteSettingText(setting::kSharedListsHost, QStringLiteral("127.0.0.1"));
        WriteSettingNumber(setting::kSharedListsPort, 1);
        qvtest::ScriptedMessages messages;
        const auto failure = OpenProgramDatabases(app.Path());
        WriteSettingBool(setting::kSharedListsOnServer, false);
        WriteSettingText(setting::kSharedListsHost, QString());
        WriteSettingNumber(setting::kSharedListsPort, 0);
        QVERIFY(!failure);
        QVERIFY(WorkingDb().isOpen());
        QVERIFY(messages.Seen().isEmpty());
        QVERIFY(SharedListsUnavailable());
        QVERIFY2(SharedListsUnavailableText().contains(QStringLiteral("127.0.0.1:1")),
                 qPrintable(SharedListsUnavailableText()));
        QVERIFY(SavedListIsEmpty(QStringLiteral("Borrower")));
    }

    // Server errors as an officer reads them.
    void readableServerErrors_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("starts");
        QTest::newRow("restart") << "FATAL:  terminating connection due to administrator command "
                                    "QPSQL: Unable to create query(57P01)"
                                 << "The server was stopped or restarted";
        QTest::newRow("lock") << "ERROR:  canceling statement due to lock timeout(55P03)"
                              << "Another seat is saving";
        QTest::newRow("read-only") << "ERROR:  permission denied for table Borrower(42501)"
                                   << "This seat may read the shared lists";
        QTest::newRow("other") << "ERROR:  something else"
                               << "ERROR:  something else";
    }
    void readableServerErrors()
    {
        QFETCH(QString, raw);
        QFETCH(QString, starts);
        QVERIFY2(ReadableServerError(raw).startsWith(starts), qPrintable(ReadableServerError(raw)));
    }

    // A password file others may read is refused by the server's library: the reason says so.
    void passwordFileWithOpenPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pgpass"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("*:*:*:*:secret\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        qputenv("PGPASSFILE", path.toLocal8Bit());
        const QString e = ReadableServerError(QStringLiteral("fe_sendauth: no password supplied"));
        qunsetenv("PGPASSFILE");
        QVERIFY2(e.contains(QStringLiteral("was refused: its permissions")), qPrintable(e));
        QVERIFY(e.contains(path));
    }
};

QTEST_GUILESS_MAIN(TestSharedLists)
#include "tst_sharedlists.moc"
