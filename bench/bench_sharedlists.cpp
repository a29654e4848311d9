// The shared lists on a PostgreSQL server of this machine, reached through PostgreSQL's own
// environment (PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE; bench/run starts one with
// pg_virtualenv). A throwaway database gets 1,000 saved borrowers and 2,000 entry-assist texts
// over 20 fields; the figures are a saved-borrower look-up as Open Existing makes it (the entry's
// name and row), the same with the entry copied into the project's local working database (whose
// write is most of it), the entry-assist list of one field, and the copy command's copy of a
// seat's global.db with 10,000 and with 20,000 borrowers (linear: the second about twice the
// first). The floor is one bare round trip ("SELECT 1") on the same connection.
//   bench_sharedlists [--rounds N]
#include "figure.h"

#include "entry/entryassist.h"
#include "entry/gridmodel.h"
#include "office/savedlists.h"
#include "db/moddb.h"
#include "db/schema.h"
#include "office/sharedlists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace qv;

namespace {

// One stream serves the whole run, made at first use. Lines ended with a plain '\n' stay in its
// buffer and are written out at the latest when the static object is destroyed at exit.
QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

// Gives the time of a single call: each round times a block of repeat calls, and the median is
// taken over the rounds. work gets the index within its round, starting again at 0, so every round
// does the same calls.
template <typename F>
double MedianMs(int rounds, int repeat, F &&work)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < repeat; ++i)
            work(i);
        // A block of 200 calls that took 10,000,000 ns gives 10 ms / 200 = 0.05 ms a call. Timing
        // the block keeps short calls well above the clock's resolution.
        times.push_back(double(t.nsecsElapsed()) / 1e6 / repeat);
    }
    return bench::Median(times);
}

// A seat's global.db holding count borrowers, in dir.
QString SeatFile(const QTemporaryDir &dir, int count, QString *error)
{
    // The count is part of the name, so the 10,000 and 20,000 files can stand in the same
    // directory.
    const QString path = dir.filePath(QStringLiteral("seat%1.db").arg(count));
    if (*error = CreateDatabase(DbKind::Global, path); !error->isEmpty())
        return path;
    const QString name = QStringLiteral("bench-seat");
    {
        // The handle lives in this inner block because Qt wants no QSqlDatabase copy left when
        // removeDatabase is called. That call frees the fixed name for the next seat file.
        QSqlDatabase seat = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        seat.setDatabaseName(path);
        seat.open();
        // One transaction around the loop; otherwise SQLite would commit each row to disk by
        // itself.
        seat.transaction();
        // Keys run from 1 to count and the tax number is padded to seven digits: row 42 gets
        // "43-0000042". The first failed insert ends the loop.
        for (int i = 1; error->isEmpty() && i <= count; ++i)
            *error = RunInsert(seat, QStringLiteral("Borrower"),
                               {QStringLiteral("BORR_KEY"), QStringLiteral("BORR_NAME"),
                                QStringLiteral("BORR_CITY"), QStringLiteral("BORR_TAX_ID")},
                               {i, QStringLiteral("Seat Borrower %1 Holdings").arg(i),
                                QStringLiteral("Boone"),
                                QStringLiteral("43-%1").arg(i, 7, 10, QLatin1Char('0'))});
        seat.commit();
        seat.close();
    }
    QSqlDatabase::removeDatabase(name);
    return path;
}

// The copy of a seat's file to the server, the copied borrowers removed after each round.
double CopyMs(int rounds, const QString &seatFile, const QSqlDatabase &server, QString *error)
{
    return MedianMs(rounds, 1, [&](int) {
        QStringList report;
        if (QString e = CopyListsToServer(seatFile, server, &report); !e.isEmpty())
            *error = e;
        // Keys 1 to 1000 are the borrowers main put in. Removing the rest lets each round start
        // from the same table and leaves the keys from 1001 free for ChooserMs. The delete is
        // inside the timed call, so its time counts in the figure.
        RunSql(server, QStringLiteral("DELETE FROM \"Borrower\" WHERE \"BORR_KEY\" > 1000"));
    });
}

// The borrower choose list over 20,000 saved borrowers: reading them, and the find box keeping
// the entries that hold a text (a median over a few texts, from one that matches one entry to one
// that matches every tenth).
struct ChooserFigures {
    double load = 0;
    double filter = 0;
};
ChooserFigures ChooserMs(int rounds, const QSqlDatabase &server, QString *error)
{
    // Adds 19,000 rows to the 1,000 already there, which makes 20,000. A single statement lets the
    // server generate them without a round trip for each row.
    if (QString e = RunSql(
            server, QStringLiteral("INSERT INTO \"Borrower\" (\"BORR_KEY\", \"BORR_NAME\", "
                                   "\"BORR_ADDRESS\", \"BORR_CITY\", \"BORR_CONTACT_NAME\") "
                                   "SELECT g, 'Borrower ' || g || ' Trading', g || ' Main "
                                   "Street', 'Ames', 'Contact ' || g FROM generate_series(1001, "
                                   "20000) g"));
        !e.isEmpty()) {
        *error = e;
        return {};
    }
    GridDef d;
    d.table = QStringLiteral("Borrower");
    d.database = QLatin1String(kGlobalDb);
    d.readOnly = true;
    d.keyFilter = false;
    d.columns = {
        KeyColumn(QStringLiteral("BORR_KEY")),
        TextColumn(QStringLiteral("Borrower Name"), QStringLiteral("BORR_NAME"), Qt::AlignLeft,
                   190),
        TextColumn(QStringLiteral("Address"), QStringLiteral("BORR_ADDRESS"), Qt::AlignLeft, 170),
        TextColumn(QStringLiteral("City"), QStringLiteral("BORR_CITY"), Qt::AlignLeft, 110),
        TextColumn(QStringLiteral("Contact Name"), QStringLiteral("BORR_CONTACT_NAME"),
                   Qt::AlignLeft, 140)};
    GridModel model(d);
    ChooserFigures f;
    f.load = MedianMs(rounds, 1, [&](int) { model.Reload(); });
    // The timings hold for the stated size only, so another row count is reported as an error,
    // which main turns into exit status 1.
    if (model.DataRowCount() != 20000)
        *error = QStringLiteral("the choose list shows %1 borrowers").arg(model.DataRowCount());
    // "no such entry" occurs in no row, while "7 main" aims at addresses such as "1007 Main
    // Street": keys ending in 7, 1,900 of the 19,000 rows added above. The letter case differs
    // from the stored texts on purpose of the search only, not of the data.
    const QStringList texts{QStringLiteral("borrower 19999 "), QStringLiteral("TRADING"),
                            QStringLiteral("contact 12"), QStringLiteral("no such entry"),
                            QStringLiteral("7 main")};
    // The repeat count equals the number of texts, so i stays a valid index. Each call makes two
    // passes, one with the text and one without, hence the halving: a round of 100 ms is 20 ms a
    // call and 10 ms a pass.
    f.filter = MedianMs(rounds, int(texts.size()),
                        [&](int i) {
                            model.ShowMatching(texts[i]);
                            model.ShowMatching(QString());
                        }) /
               2;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    // The option counts only as the first argument with a value after it. A value that is no
    // number reads as 0 and is raised to 1, so there is at least one sample.
    if (argc >= 3 && QByteArray(argv[1]) == "--rounds")
        rounds = qMax(1, QByteArray(argv[2]).toInt());

    const QString admin = QStringLiteral("bench-admin");
    // Twelve random hex digits keep runs apart. The name is all lower case and starts with a
    // letter, so it can stand unquoted in CREATE DATABASE and still match the name used to
    // connect.
    QString database =
        QStringLiteral("qvbench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        // The connection stays registered and open under its name after this block, because the
        // final DROP DATABASE has to come from a session outside the database being dropped.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
        db.setConnectOptions(QStringLiteral("connect_timeout=3"));
        // A missing server is not a failure: the program says so and exits with 0.
        if (!db.open()) {
            Err() << "bench_sharedlists: no PostgreSQL server reachable, no figures: "
                  << db.lastError().text() << '\n';
            return 0;
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE DATABASE ") + database)) {
            Err() << "bench_sharedlists: " << q.lastError().text() << '\n';
            return 1;
        }
    }
    int status = 0;
    {
        // Holds the working database and the seat files. It is deleted at the end of this block,
        // after CloseProgramDatabases has run.
        QTemporaryDir dir;
        const QString workingPath = dir.filePath(DatabaseFileName(DbKind::Working));
        // From here each setup step runs only while e is empty, so the first error is the one
        // reported below.
        QString e = CreateDatabase(DbKind::Working, workingPath);
        if (e.isEmpty())
            OpenDatabaseFile(QLatin1String(kWorkingDb), workingPath, &e);
        const ServerLocation here{{}, 0, database, {}};
        if (e.isEmpty())
            e = OpenServerLists(QLatin1String(kGlobalDb), here);
        if (e.isEmpty())
            UseServerForSharedLists(here);
        QSqlDatabase server = GlobalDb();
        {
            // All rows go in under one transaction, committed only if every insert succeeded.
            Transaction t(server);
            for (int i = 1; e.isEmpty() && i <= 1000; ++i)
                e = RunInsert(server, QStringLiteral("Borrower"),
                              {QStringLiteral("BORR_KEY"), QStringLiteral("BORR_NAME"),
                               QStringLiteral("BORR_CITY"), QStringLiteral("BORR_TAX_ID")},
                              {i, QStringLiteral("Borrower %1 Manufacturing").arg(i),
                               QStringLiteral("Ames"),
                               QStringLiteral("42-%1").arg(i, 7, 10, QLatin1Char('0'))});
            // i % 20 spreads 2,000 texts over 20 fields, 100 each: FIELD_0 gets i = 0, 20, ...
            // 1980. The case number makes every text different.
            for (int i = 0; e.isEmpty() && i < 2000; ++i)
                e = RunInsert(
                    server, QStringLiteral("Field_Values"),
                    {QStringLiteral("Table_Name"), QStringLiteral("Field_Name"),
                     QStringLiteral("File_Name"), QStringLiteral("Field_Value")},
                    {QStringLiteral("Loan"), QStringLiteral("FIELD_%1").arg(i % 20),
                     QStringLiteral("/projects/p%1").arg(i),
                     QStringLiteral(
                         "The proceeds will finance equipment and working capital, case %1. ")
                         .arg(i)
                         .repeated(8)});
            if (e.isEmpty())
                t.Commit();
        }
        // A failed setup skips the measuring but still reaches the closing and the drop below.
        if (!e.isEmpty()) {
            Err() << "bench_sharedlists: " << e << '\n';
            status = 1;
        } else {
            const double floor = MedianMs(rounds, 200, [&](int) {
                QSqlQuery q(server);
                q.exec(QStringLiteral("SELECT 1"));
            });
            QString error;
            const double lookUp = MedianMs(rounds, 50, [&](int i) {
                // 37 and 1000 share no factor, so the 50 calls of a round ask for 50 different
                // keys, all within 1 to 1000: i = 0 gives 1, i = 1 gives 38, i = 27 gives 1000, i
                // = 28 gives 37.
                const int key = 1 + (i * 37) % 1000;
                SavedBorrowerName(key);
                QSqlQuery q(GlobalDb());
                // The PostgreSQL driver prepares on the server, so prepare and exec each cost a
                // round trip; the ratio to the floor counts several trips, not one.
                q.prepare(QStringLiteral("SELECT * FROM \"Borrower\" WHERE \"BORR_KEY\" = ?"));
                q.addBindValue(key);
                q.exec();
                q.next();
            });
            // Takes the same keys as the look-up, so that the two figures can be compared.
            const double copied = MedianMs(rounds, 50, [&](int i) {
                const int key = 1 + (i * 37) % 1000;
                SavedBorrowerName(key);
                CopySavedBorrower(key, &error);
            });
            const double list = MedianMs(rounds, 50, [&](int i) {
                StoredFieldValues(QStringLiteral("Loan"), QStringLiteral("FIELD_%1").arg(i % 20));
            });
            const QString seat10k = SeatFile(dir, 10000, &error);
            const QString seat20k = SeatFile(dir, 20000, &error);
            const double copy10k = error.isEmpty() ? CopyMs(rounds, seat10k, server, &error) : 0;
            const double copy20k = error.isEmpty() ? CopyMs(rounds, seat20k, server, &error) : 0;
            // Has to come after the copies: it leaves its 19,000 rows in the table, and its keys
            // would collide with copied borrowers still there.
            const ChooserFigures chooser =
                error.isEmpty() ? ChooserMs(rounds, server, &error) : ChooserFigures{};
            if (!error.isEmpty()) {
                Err() << "bench_sharedlists: " << error << '\n';
                status = 1;
            }
            // With a goal ratio of 0 the limit decides: 0.6 ms against a floor of 0.05 ms shows
            // 12.00x and meets the 20 ms goal.
            bench::Print({QStringLiteral("saved-borrower look-up, server (1,000)"), lookUp, floor,
                          QStringLiteral("ms"), 0, 20});
            bench::Print({QStringLiteral("Open Existing borrower into project (1,000)"), copied,
                          floor, QStringLiteral("ms"), 0, 20});
            bench::Print({QStringLiteral("entry-assist list, server (100 of 2,000)"), list, floor,
                          QStringLiteral("ms"), 0, 20});
            bench::Print({QStringLiteral("copy of a seat's lists, 10,000 borrowers"), copy10k, 0,
                          QStringLiteral("ms"), 0, 1000});
            // Twice the limit of the 10,000 copy, as linear growth allows.
            bench::Print({QStringLiteral("copy of a seat's lists, 20,000 borrowers"), copy20k, 0,
                          QStringLiteral("ms"), 0, 2000});
            bench::Print({QStringLiteral("borrower choose list read (20,000)"), chooser.load, 0,
                          QStringLiteral("ms"), 0, 1000});
            bench::Print({QStringLiteral("borrower choose list find (20,000)"), chooser.filter, 0,
                          QStringLiteral("ms"), 0, 50});
            Err() << "floor: one bare round trip (SELECT 1) to the local server on the same "
                     "connection\n";
        }
        // Lets go of this copy of the connection before the program's databases are closed.
        server = QSqlDatabase();
        CloseProgramDatabases();
    }
    QSqlQuery drop(QSqlDatabase::database(admin));
    // FORCE ends any session still connected, which would otherwise make the server refuse the
    // drop.
    drop.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    return status;
}
