// Project files: what is written for each kind of value, what reading restores, the lines that are
// skipped or rejected, and the failures that must leave files and the working database whole.
#include "db/catalog.h"
#include "db/moddb.h"
#include "db/outputfile.h"
#include "project/projectfile.h"
#include "db/schema.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <unistd.h>
#include <cerrno>
#include <dlfcn.h>
#include <QTest>
#include <algorithm>

using qvtest::Scalar;

// fdatasync as the store calls it: this program's own definition comes first, so a test can make
// the flush to disk fail as a full or failing disk would.
static int g_failSync = 0; // the errno to fail with, 0: the real call
extern "C" int fdatasync(int fd)
{
    if (g_failSync) {
        errno = g_failSync;
        return -1;
    }
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

namespace {
const char *kFixture = R"(
CREATE TABLE Project (PROJ_NAME TEXT(50), PROJ_DESC LONGTEXT, PROJ_LOAN_AMT CURRENCY, PROJ_RATE DOUBLE,
                      PROJ_START DATETIME, PROJ_MINORITY BOOLEAN, PROJ_JOBS SMALLINT, CHK_LOAN_INFO_0 SMALLINT);
CREATE TABLE Collateral (Coll_Key INTEGER ROW_KEY, Collateral_Type TEXT(50), COLL_VALUE CURRENCY,
                         COLL_DATE DATETIME);
)";
const QString W = QString::fromLatin1(qv::kWorkingDb);

QString Run(const QString &sql, const QVariantList &values = {})
{
    return qv::RunSql(qv::WorkingDb(), sql, values);
}

// Every row of both tables as one text, for comparing database states.
QString Dump()
{
    QStringList out;
    for (const QString &sql :
         {QStringLiteral(
              "SELECT quote(PROJ_NAME), quote(PROJ_DESC), quote(PROJ_LOAN_AMT), quote(PROJ_RATE), "
              "quote(PROJ_START), quote(PROJ_MINORITY), quote(PROJ_JOBS), quote(CHK_LOAN_INFO_0) "
              "FROM Project ORDER BY rowid"),
          QStringLiteral(
              "SELECT quote(Coll_Key), quote(Collateral_Type), quote(COLL_VALUE), quote(COLL_DATE) "
              "FROM Collateral ORDER BY Coll_Key")}) {
        QSqlQuery q(qv::WorkingDb());
        q.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row.append(q.value(i).toString());
            out.append(row.join(QLatin1Char('|')));
        }
    }
    return out.join(QLatin1Char('\n'));
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reads the bytes as a project file of the fixture's folder; an empty result when they could not
// be written.
qv::ReadResult ReadBytes(qvtest::FixtureWorkingDb &db, const QByteArray &bytes)
{
    const QString path = db.File(QStringLiteral("in.qv2"));
    if (!WriteBytes(path, bytes))
        return qv::ReadResult{QStringLiteral("cannot write ") + path};
    return qv::ReadProjectFile(path);
}
} // namespace

class TestProjectFile : public QObject {
    Q_OBJECT
private slots:
    void init() { qv::InitUnusedFieldList(); }

    void lineFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "Project\tPROJ_NAME\t1\tAcme"
                               << QStringList{"Project", "PROJ_NAME", "1", "Acme"};
        QTest::newRow("tab in value")
            << "Project\tPROJ_DESC\t1\ta\tb" << QStringList{"Project", "PROJ_DESC", "1", "a\tb"};
        QTest::newRow("two fields")
            << "Project\tPROJ_NAME"
            << QStringList{"Project", "PROJ_NAME", "PROJ_NAME", "PROJ_NAME"};
        QTest::newRow("one field")
            << "Project" << QStringList{"Project", "Project", "Project", "Project"};
    }
    void lineFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(qv::LineField(line, n), fields[n - 1]);
    }

    void replaceTextRepeats()
    {
        QCOMPARE(
            qv::ReplaceText(QStringLiteral("  "), QStringLiteral(" "), QStringLiteral("a     b")),
            QStringLiteral("a b"));
        QCOMPARE(
            qv::ReplaceText(QStringLiteral("'"), QStringLiteral("''"), QStringLiteral("O'Neil")),
            QStringLiteral("O''Neil"));
    }

    // Writing: every non-empty value is a line, in table, row and column order, in the file's form.
    void writesEveryValueInItsForm()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY2(db.Error().isEmpty(), qPrintable(db.Error()));
        QVERIFY(Run(QStringLiteral("INSERT INTO Project VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("O'Neil \u20AC Tools"),
                     QStringLiteral("first line\r\nsecond\tline\nthird"), 0, 0.25,
                     QStringLiteral("2002-06-05 14:30:00"), 0, QVariant(), 1})
                    .isEmpty());
        // A second row of a single-row table, an empty text, a key-only row, a row with a gap.
        QVERIFY(Run(QStringLiteral(
                        "INSERT INTO Project (PROJ_NAME, PROJ_LOAN_AMT) VALUES ('', 950000)"))
                    .isEmpty());
        QVERIFY(Run(QStringLiteral("INSERT INTO Collateral VALUES (3, 'Land', 250.5, "
                                   "'2001-12-31'), (1, NULL, NULL, NULL)"))
                    .isEmpty());
        const QString path = db.File(QStringLiteral("out.qv2"));
        QCOMPARE(qv::WriteProjectFile(path), QString());
        QCOMPARE(qvtest::ProjectLines(path),
                 (QStringList{
                     QStringLiteral("Project\tPROJ_NAME\t1\tO'Neil \u20AC Tools"),
                     QStringLiteral("Project\tPROJ_DESC\t1\tfirst line|CR|second\tline|CR|third"),
                     QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t0"),
                     QStringLiteral("Project\tPROJ_RATE\t1\t0.25"),
                     QStringLiteral("Project\tPROJ_START\t1\t6/5/2002 2:30:00 PM"),
                     QStringLiteral("Project\tPROJ_MINORITY\t1\tFalse"),
                     QStringLiteral("Project\tCHK_LOAN_INFO_0\t1\t1"),
                     QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t950000"),
                     QStringLiteral("Collateral\tColl_Key\t3\t3"),
                     QStringLiteral("Collateral\tCollateral_Type\t3\tLand"),
                     QStringLiteral("Collateral\tCOLL_VALUE\t3\t250.5"),
                     QStringLiteral("Collateral\tCOLL_DATE\t3\t12/31/2001"),
                     QStringLiteral("Collateral\tColl_Key\t1\t1")}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("O'Neil \x80 Tools\r\n")); // Windows-1252, CR LF
        QVERIFY(!bytes.contains("\r\r"));
    }

    // Reading what was written restores every non-empty value; Null and empty text both come
    // back as Null, the time of day is dropped, the two single-row rows merge into one.
    void roundTrip()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(Run(QStringLiteral("INSERT INTO Project VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("O'Neil"), QStringLiteral("a\r\nb\tc |CR| typed"), 0, 0.8,
                     QStringLiteral("2002-06-05 14:30:00"), 0, 12, QVariant()})
                    .isEmpty());
        QVERIFY(Run(QStringLiteral(
                        "INSERT INTO Project (PROJ_NAME, PROJ_JOBS) VALUES ('Second', NULL)"))
                    .isEmpty());
        QVERIFY(Run(QStringLiteral("INSERT INTO Collateral VALUES (2, '', NULL, NULL), (5, "
                                   "'Building', 0, '2002-01-31')"))
                    .isEmpty());
        const QString path = db.File(QStringLiteral("p.qv2"));
        QCOMPARE(qv::WriteProjectFile(path), QString());
        const qv::ReadResult r = qv::ReadProjectFile(path);
        QVERIFY2(r.Ok(), qPrintable(r.error));
        QCOMPARE(r.rejected.size(), 0);
        QCOMPARE(Dump(),
                 QStringLiteral("'Second'|'a\r\nb\tc \r\n typed'|0|0.8|'2002-06-05'|0|12|NULL\n"
                                "2|NULL|NULL|NULL\n"
                                "5|'Building'|0|'2002-01-31'"));
        // Writing again gives the same file: what we write, we read back to the same lines.
        const QString again = db.File(QStringLiteral("again.qv2"));
        QCOMPARE(qv::WriteProjectFile(again), QString());
        QCOMPARE(qv::ReadProjectFile(again).rejected.size(), 0);
        QCOMPARE(qvtest::ProjectLines(again).size(),
                 qvtest::ProjectLines(path).size() - 1); // the two single rows merged
    }

    void readsLinesByTheirRules_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QList<int>>("rejectedLines");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>(
            "lastLineEnded"); // false: the file ends without the last line's line end
        QTest::addColumn<QList<int>>("warnedLines");
        QTest::newRow("key-only row")
            << QStringList{"Collateral\tColl_Key\t4\t4"} << "4|NULL|NULL|NULL" << QList<int>{} << 0
            << true << QList<int>{};
        QTest::newRow("value before key")
            << QStringList{"Collateral\tCollateral_Type\t7\tLand", "Collateral\tColl_Key\t7\t7"}
            << "7|'Land'|NULL|NULL" << QList<int>{} << 0 << true << QList<int>{};
        QTest::newRow("names in other case") << QStringList{"PROJECT\tproj_name\t1\tAcme"}
                                             << "'Acme'|NULL|NULL|NULL|NULL|NULL|NULL|NULL"
                                             << QList<int>{} << 0 << true << QList<int>{};
        QTest::newRow("unknown table and column")
            << QStringList{"Nowhere\tX\t1\ta", "Project\tGONE\t1\tb", "Project\tPROJ_NAME\t1\tc"}
            << "'c'|NULL|NULL|NULL|NULL|NULL|NULL|NULL" << QList<int>{} << 2 << true
            << QList<int>{};
        QTest::newRow("short lines") << QStringList{"Project\tPROJ_NAME", "Project\tPROJ_NAME\t1"}
                                     << "" << QList<int>{1, 2} << 0 << true << QList<int>{};
        QTest::newRow("values the column cannot take")
            << QStringList{"Project\tPROJ_LOAN_AMT\t1\tabc", "Project\tPROJ_START\t1\t2/30/2002",
                           "Project\tPROJ_MINORITY\t1\tMaybe", "Project\tPROJ_JOBS\t1\t40000",
                           "Project\tPROJ_NAME\t1\tkept"}
            << "'kept'|NULL|NULL|NULL|NULL|NULL|NULL|NULL" << QList<int>{1, 2, 3, 4} << 0 << true
            << QList<int>{};
        QTest::newRow("row numbers")
            << QStringList{"Collateral\tColl_Key\t40000\t1", "Collateral\tColl_Key\tx\t1",
                           "Collateral\tColl_Key\t-3\t-3"}
            << "-3|NULL|NULL|NULL" << QList<int>{1, 2} << 0 << true << QList<int>{};
        QTest::newRow("booleans and numbers")
            << QStringList{"Project\tPROJ_MINORITY\t1\tTrue", "Project\tPROJ_RATE\t1\t0.0725",
                           "Project\tPROJ_LOAN_AMT\t1\t-0"}
            << "NULL|NULL|0|0.0725|NULL|1|NULL|NULL" << QList<int>{} << 0 << true << QList<int>{};
        QTest::newRow("apostrophes stay apostrophes")
            << QStringList{"Project\tPROJ_NAME\t1\tO'Neil's 'Best'"}
            << "'O''Neil''s ''Best'''|NULL|NULL|NULL|NULL|NULL|NULL|NULL" << QList<int>{} << 0
            << true << QList<int>{};
        // A row number is checked and read by one rule: an optional sign and decimal digits within
        // the 16-bit range; anything else is a rejected line, never another row.
        QTest::newRow("row numbers by one rule")
            << QStringList{"Collateral\tColl_Key\t1\t1",
                           "Collateral\tCollateral_Type\t1\tFirst",
                           "Collateral\tCollateral_Type\t1e9\tA",
                           "Collateral\tCollateral_Type\t3e1\tB",
                           "Collateral\tCollateral_Type\t1e-9\tC",
                           QString::fromUtf8("Collateral\tCollateral_Type\t\u00a07\tD"),
                           "Collateral\tCollateral_Type\t 7\tE",
                           "Collateral\tCollateral_Type\t7.0\tF",
                           "Collateral\tCollateral_Type\t" + QString(70, QLatin1Char('0')) +
                               "5\tFive",
                           "Collateral\tCollateral_Type\t+2\tTwo",
                           "Collateral\tCollateral_Type\t-32768\tMin",
                           "Collateral\tCollateral_Type\t32768\tG",
                           "Collateral\tCollateral_Type\t\tH",
                           "Collateral\tCollateral_Type\t--1\tI",
                           "Collateral\tCollateral_Type\t0x1\tJ"}
            << "-32768|'Min'|NULL|NULL\n1|'First'|NULL|NULL\n2|'Two'|NULL|NULL\n5|'Five'|NULL|NULL"
            << QList<int>{3, 4, 5, 6, 7, 8, 12, 13, 14, 15} << 0 << true << QList<int>{};
        // Numbers beyond the range of a double are rejected with their reason, never stored as 0.
        QTest::newRow("numbers beyond a double")
            << QStringList{"Project\tPROJ_LOAN_AMT\t1\t1e309",
                           "Project\tPROJ_RATE\t1\t-1e400",
                           "Project\tPROJ_LOAN_AMT\t1\t" + QString(400, QLatin1Char('9')),
                           "Project\tPROJ_JOBS\t1\t1e309",
                           "Project\tPROJ_NAME\t1\tkept",
                           "Project\tPROJ_RATE\t1\t1e300"}
            << "'kept'|NULL|NULL|1.0e+300|NULL|NULL|NULL|NULL" << QList<int>{1, 2, 3, 4} << 0
            << true << QList<int>{};
        // A file cut short in the middle of a value: the line is read, and reported.
        QTest::newRow("cut short")
            << QStringList{"Project\tPROJ_NAME\t1\tAcme",
                           "Project\tPROJ_DESC\t1\tThe first half of a lo"}
            << "'Acme'|'The first half of a lo'|NULL|NULL|NULL|NULL|NULL|NULL" << QList<int>{} << 0
            << false << QList<int>{2};
        QTest::newRow("empty and line-break texts")
            << QStringList{"Project\tPROJ_NAME\t1\t", "Project\tPROJ_DESC\t1\ta\rb|CR|c"}
            << "NULL|'a\r\nb\r\nc'|NULL|NULL|NULL|NULL|NULL|NULL" << QList<int>{} << 0 << true
            << QList<int>{};
        // "|CR" before a break would be written as "|CR|CR|" and read back otherwise: rejected.
        QTest::newRow("|CR before a line break")
            << QStringList{"Project\tPROJ_DESC\t1\tx|CR\ry", "Project\tPROJ_NAME\t1\tx|CR|CR|y"}
            << "'x\r\nCR|y'|NULL|NULL|NULL|NULL|NULL|NULL|NULL" << QList<int>{1} << 0 << true
            << QList<int>{};
    }
    void readsLinesByTheirRules()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, dump);
        QFETCH(QList<int>, rejectedLines);
        QFETCH(int, skipped);
        QFETCH(bool, lastLineEnded);
        QFETCH(QList<int>, warnedLines);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        const QString path = db.File(QStringLiteral("in.qv2"));
        QByteArray bytes = qvtest::ProjectBytes(lines);
        if (!lastLineEnded)
            bytes.chop(2);
        QVERIFY(WriteBytes(path, bytes));
        qvtest::ScriptedMessages messages;
        const qv::ReadResult r = qv::ReadProjectFile(path);
        QVERIFY2(r.Ok(), qPrintable(r.error));
        QList<int> rejected;
        for (const auto &p : r.rejected)
            rejected.append(p.line);
        QCOMPARE(rejected, rejectedLines);
        QCOMPARE(r.skipped.size(), skipped);
        QList<int> warned;
        for (const auto &p : r.warnings) {
            warned.append(p.line);
            QCOMPARE(p.reason,
                     QStringLiteral("the last line has no line end: the file may be cut short"));
        }
        QCOMPARE(warned, warnedLines);
        QCOMPARE(Dump(), dump);
        QCOMPARE(messages.Seen().size(), 0);
        if (!rejected.isEmpty())
            QVERIFY(
                r.RejectedReport().startsWith(QStringLiteral("Line %1: ").arg(rejected.first())));
    }

    // A value of a type no column of a project takes is refused with its reason, to be listed in
    // the file's one report: no window of its own.
    void unknownTypeIsAReasonNotAWindow()
    {
        qvtest::ScriptedMessages messages;
        for (int type : {int(qv::kDateOnly), int(qv::kTimeOnly)}) {
            const qv::FileValue v = qv::ValueFromFileText(u"12:30", type);
            QCOMPARE(v.error, QStringLiteral("Unknown Datatype - Could not save value!"));
            QVERIFY(!v.value.isValid());
        }
        QVERIFY(messages.Texts().isEmpty());
    }

    // A fraction in a whole-number column (a term of 0.5 or 1.5 years) is rounded as the column
    // takes it, halves to even, and reported as a warning of its line naming what was kept.
    void fractionsInWholeNumberColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("warning"); // empty: none
        QTest::newRow("half a year") << "0.5"
                                     << "0"
                                     << "0.5 is not a whole number: 0 was kept (column "
                                        "Project.PROJ_JOBS)";
        QTest::newRow("one and a half") << "1.5"
                                        << "2"
                                        << "1.5 is not a whole number: 2 was kept (column "
                                           "Project.PROJ_JOBS)";
        QTest::newRow("two and a half") << "2.5"
                                        << "2"
                                        << "2.5 is not a whole number: 2 was kept (column "
                                           "Project.PROJ_JOBS)";
        QTest::newRow("negative") << "-1.25"
                                  << "-1"
                                  << "-1.25 is not a whole number: -1 was kept (column "
                                     "Project.PROJ_JOBS)";
        QTest::newRow("whole with a decimal point") << "12.0"
                                                    << "12"
                                                    << "";
        QTest::newRow("whole") << "20"
                               << "20"
                               << "";
    }
    void fractionsInWholeNumberColumns()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, warning);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        const qv::ReadResult r =
            ReadBytes(db, qvtest::ProjectBytes({QStringLiteral("Project\tPROJ_NAME\t1\tAcme"),
                                                QStringLiteral("Project\tPROJ_JOBS\t1\t") + text}));
        QVERIFY2(r.Ok(), qPrintable(r.error));
        QCOMPARE(r.applied, 2);
        QVERIFY(r.rejected.isEmpty());
        QCOMPARE(Scalar(W, QStringLiteral("SELECT PROJ_JOBS FROM Project")).toString(), kept);
        if (warning.isEmpty()) {
            QVERIFY(r.Clean());
            return;
        }
        QCOMPARE(qv::ReadReportLines(r, QStringLiteral("in.qv2:")),
                 QStringList{QStringLiteral("in.qv2:2: ") + warning});
    }

    // A value the database itself refuses is reported against its own line; the rest of its row
    // and of the file is still read.
    void databaseRefusalIsReportedPerLine()
    {
        qvtest::FixtureWorkingDb db(
            QStringLiteral("CREATE TABLE Limits (LIM_KEY INTEGER ROW_KEY, LIM_VALUE CURRENCY CHECK "
                           "(LIM_VALUE < 100), LIM_NAME TEXT(10));"));
        QVERIFY2(db.Error().isEmpty(), qPrintable(db.Error()));
        const QString path = db.File(QStringLiteral("in.qv2"));
        QVERIFY(
            WriteBytes(path, qvtest::ProjectBytes({QStringLiteral("Limits\tLIM_KEY\t1\t1"),
                                                   QStringLiteral("Limits\tLIM_VALUE\t1\t50"),
                                                   QStringLiteral("Limits\tLIM_KEY\t2\t2"),
                                                   QStringLiteral("Limits\tLIM_VALUE\t2\t500"),
                                                   QStringLiteral("Limits\tLIM_NAME\t2\tkept")})));
        const qv::ReadResult r = qv::ReadProjectFile(path);
        QVERIFY2(r.Ok(), qPrintable(r.error));
        QCOMPARE(r.rejected.size(), 1);
        QCOMPARE(r.rejected.first().line, 4);
        QVERIFY(r.rejected.first().reason.contains(QLatin1String("CHECK"), Qt::CaseInsensitive));
        QCOMPARE(r.applied, 4);
        QCOMPARE(Scalar(W, QStringLiteral("SELECT group_concat(LIM_KEY || ':' || ifnull(LIM_VALUE, "
                                          "'-') || ':' || ifnull(LIM_NAME, '-'), ' ') "
                                          "FROM Limits"))
                     .toString(),
                 QStringLiteral("1:50:- 2:-:kept"));
    }

    // Retired columns are gathered into the one report of the file (a notice for a column still
    // read, the reason of a skipped line otherwise): no message window per line, however many.
    void retiredColumnsAreReported()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        const QString path = db.File(QStringLiteral("old.qv2"));
        QStringList lines{QStringLiteral("PROJECT\tCHK_ALL\t1\t1"),
                          QStringLiteral("PROJECT\tCHK_LOAN_INFO_0\t1\t3"),
                          QStringLiteral("Project\tCHK_ALL\t1\t1")};
        for (int i = 0; i < 200; ++i)
            lines.append(QStringLiteral("PROJECT\tCHK_ALL\t1\t1"));
        QVERIFY(WriteBytes(path, qvtest::ProjectBytes(lines)));
        qvtest::ScriptedMessages messages;
        const qv::ReadResult r = qv::ReadProjectFile(path);
        QCOMPARE(messages.Seen().size(), 0);
        // Compared case-sensitively: "Project" "CHK_ALL" is not on the list and is skipped plainly.
        QCOMPARE(r.skipped.size(), 202);
        QCOMPARE(r.skipped.first().reason,
                 QStringLiteral("Unused Database Field Found: Table - PROJECT, Field - CHK_ALL: "
                                "unused field will be corrected"));
        QCOMPARE(r.skipped[1].line, 3);
        QVERIFY2(
            r.skipped[1].reason.startsWith(QLatin1String("the working database has no column")),
            qPrintable(r.skipped[1].reason));
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices.first().line, 2);
        QVERIFY(r.notices.first().reason.contains(QLatin1String("Field - CHK_LOAN_INFO_0")));
        QCOMPARE(Scalar(W, QStringLiteral("SELECT CHK_LOAN_INFO_0 FROM Project")).toInt(), 3);
        // The message of the lookup itself stays as it was.
        QVERIFY(!qv::IsKnownField(QStringLiteral("PROJECT"), QStringLiteral("CHK_ALL")));
        QCOMPARE(messages.Texts(),
                 QStringList{QStringLiteral(
                     "Unused Database Field Found:  \n\nTable - PROJECT\nField - CHK_ALL\n\n"
                     "unused field will be corrected")});
    }

    // A text longer than its column is stored whole and reported as a warning of its line (so
    // --check says 1); a text that fits, and a long memo, are not.
    void overLongTextIsKeptWholeAndReported()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        const QString path = db.File(QStringLiteral("long.qv2"));
        const QString longName = QString(51, QLatin1Char('n'));
        QVERIFY(WriteBytes(
            path,
            qvtest::ProjectBytes(
                {QStringLiteral("Project\tPROJ_DESC\t1\t") + QString(5000, QLatin1Char('d')),
                 QStringLiteral("Collateral\tCollateral_Type\t1\t") + QString(50, QLatin1Char('t')),
                 QStringLiteral("Project\tPROJ_NAME\t1\t") + longName})));
        const qv::ReadResult r = qv::ReadProjectFile(path);
        QVERIFY(!r.Clean());
        QCOMPARE(r.applied, 3);
        QCOMPARE(r.warnings.size(), 1);
        QCOMPARE(r.warnings.first().line, 3);
        QCOMPARE(r.warnings.first().reason,
                 QStringLiteral(
                     "the text has 51 characters, more than the 50 of column Project.PROJ_NAME: "
                     "it is kept whole"));
        QCOMPARE(Scalar(W, QStringLiteral("SELECT PROJ_NAME FROM Project")).toString(), longName);
        QCOMPARE(qv::ReadReportLines(r, QStringLiteral("Line ")),
                 QStringList{QStringLiteral("Line 3: ") + r.warnings.first().reason});
    }

    // Line ends and marks an editor may leave: carriage returns alone are line ends (never one
    // giant value), a UTF-8 byte-order mark is skipped with a notice and the file read as UTF-8
    // when it is that (characters a project file cannot hold reject their line).
    void lineEndsAndByteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("carriage returns alone")
            << QByteArray("Project\tPROJ_NAME\t1\tAcme\rProject\tPROJ_DESC\t1\tx|CR|"
                          "y\rCollateral\tColl_Key\t2\t2\r")
            << "'Acme'|'x\r\ny'|NULL|NULL|NULL|NULL|NULL|NULL\n2|NULL|NULL|NULL"
            << QStringList{
                   "1: the line ends are carriage returns alone: the file was read line by line"};
        QTest::newRow("carriage returns alone, cut short")
            << QByteArray("Project\tPROJ_NAME\t1\tAcme\rProject\tPROJ_DESC\t1\tx")
            << "'Acme'|'x'|NULL|NULL|NULL|NULL|NULL|NULL"
            << QStringList{
                   "1: the line ends are carriage returns alone: the file was read line by line",
                   "2: the last line has no line end: the file may be cut short"};
        QTest::newRow("byte-order mark, UTF-8")
            << QByteArray("\xEF\xBB\xBFProject\tPROJ_NAME\t1\tCaf\xC3\xA9 \xE2\x82\xAC\r\n")
            << QString::fromUtf8("'Caf\u00e9 \u20ac'|NULL|NULL|NULL|NULL|NULL|NULL|NULL")
            << QStringList{"1: a UTF-8 byte-order mark before the first line was skipped; the file "
                           "was read as UTF-8"};
        QTest::newRow("byte-order mark, Windows-1252")
            << QByteArray("\xEF\xBB\xBFProject\tPROJ_NAME\t1\tCaf\xE9\r\n")
            << QString::fromUtf8("'Caf\u00e9'|NULL|NULL|NULL|NULL|NULL|NULL|NULL")
            << QStringList{"1: a UTF-8 byte-order mark before the first line was skipped"};
        QTest::newRow("byte-order mark, a character no project file holds")
            << QByteArray("\xEF\xBB\xBFProject\tPROJ_NAME\t1\tAcme\r\nProject\tPROJ_"
                          "DESC\t1\t\xE4\xB8\xAD\r\n")
            << "'Acme'|NULL|NULL|NULL|NULL|NULL|NULL|NULL"
            << QStringList{"1: a UTF-8 byte-order mark before the first line was skipped; the file "
                           "was read as UTF-8",
                           "2: rejected: the line holds characters outside Windows-1252, which a "
                           "project file cannot hold"};
    }
    void lineEndsAndByteOrderMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, dump);
        QFETCH(QStringList, report);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        const qv::ReadResult r = ReadBytes(db, bytes);
        QVERIFY2(r.Ok(), qPrintable(r.error));
        QCOMPARE(Dump(), dump);
        QCOMPARE(qv::ReadReportLines(r, QString()), report);
        QCOMPARE(r.skipped.size(), 0);
    }

    // Files longer than the blocks the reader reads: whatever the end of a block cuts (a value, a
    // CR LF pair, a character of several UTF-8 bytes) reads as if the file were read whole, and
    // rows gathered in several batches come out whole, a late line of an early row included.
    void longFilesReadAsWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("desc"); // PROJ_DESC as stored
        QTest::addColumn<QString>("report");
        const int block = 1 << 18, rows = 3000;
        QByteArray collateral;
        for (int n = 1; n <= rows; ++n)
            collateral += "Collateral\tColl_Key\t" + QByteArray::number(n) + '\t' +
                          QByteArray::number(n) + "\r\nCollateral\tCollateral_Type\t" +
                          QByteArray::number(n) + "\tType " + QByteArray::number(n) + "\r\n";
        const QByteArray late = "Collateral\tCollateral_Type\t1\tLate\r\n";

        // A value of accented letters whose line end is cut between CR and LF by the block end.
        QByteArray head = "Project\tPROJ_DESC\t1\t";
        const qsizetype accents = block - 1 - head.size();
        QByteArray cp1252 = head + QByteArray(accents, '\xE9') + "\r\n" + collateral + late;
        QTest::newRow("Windows-1252, CR LF cut by a block")
            << cp1252 << QString(accents, QChar(0xE9)) << QString();

        // Two-byte characters, one of them cut by the block end (blocks follow the mark).
        QByteArray utf8 = "\xEF\xBB\xBF" + head;
        QByteArray value = "x";
        while (value.size() < block)
            value += "\xC3\xA9";
        utf8 += value + "\r\n" + collateral + late;
        QTest::newRow("UTF-8, a character cut by a block")
            << utf8 << QString::fromUtf8(value)
            << "1: a UTF-8 byte-order mark before the first line was skipped; the file was read "
               "as UTF-8";

        // Carriage returns alone: known only when the file has ended without a line feed.
        QByteArray cr = cp1252;
        cr.replace("\r\n", "\r");
        QTest::newRow("carriage returns alone")
            << cr << QString(accents, QChar(0xE9))
            << "1: the line ends are carriage returns alone: the file was read line by line";
    }
    void longFilesReadAsWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, desc);
        QFETCH(QString, report);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        const qv::ReadResult r = ReadBytes(db, bytes);
        QVERIFY2(r.Ok(), qPrintable(r.error));
        QCOMPARE(qv::ReadReportLines(r, QString()).join(QLatin1Char('\n')), report);
        QCOMPARE(r.applied, 1 + 2 * 3000 + 1);
        QCOMPARE(Scalar(W, QStringLiteral("SELECT PROJ_DESC FROM Project")).toString(), desc);
        QCOMPARE(Scalar(W, QStringLiteral("SELECT COUNT(*) || ' ' || SUM(Coll_Key = CAST(substr("
                                          "Collateral_Type, 6) AS INTEGER)) FROM Collateral"))
                     .toString(),
                 QStringLiteral("3000 2999"));
        QCOMPARE(
            Scalar(W, QStringLiteral("SELECT Collateral_Type FROM Collateral WHERE Coll_Key = 1"))
                .toString(),
            QStringLiteral("Late"));
        QCOMPARE(Scalar(W, QStringLiteral("SELECT group_concat(Coll_Key) FROM (SELECT Coll_Key "
                                          "FROM Collateral ORDER BY rowid LIMIT 3)"))
                     .toString(),
                 QStringLiteral("1,2,3"));
    }

    void lineFeedOnlyFilesRead()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        const QString path = db.File(QStringLiteral("lf.qv2"));
        QVERIFY(WriteBytes(path, "Project\tPROJ_NAME\t1\tAcme\nProject\tPROJ_DESC\t1\tx|CR|"
                                 "y\n\nCollateral\tColl_Key\t2\t2"));
        const qv::ReadResult r = qv::ReadProjectFile(path);
        QCOMPARE(r.applied, 3);
        QCOMPARE(Scalar(W, QStringLiteral("SELECT PROJ_DESC FROM Project")).toString(),
                 QStringLiteral("x\r\ny"));
    }

    void unreadableFileLeavesDatabaseUnchanged()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(Run(QStringLiteral("INSERT INTO Project (PROJ_NAME) VALUES ('Open project')"))
                    .isEmpty());
        const qv::ReadResult r = qv::ReadProjectFile(db.File(QStringLiteral("missing.qv2")));
        QVERIFY(!r.Ok());
        QVERIFY(r.error.startsWith(QLatin1String("Could not open ")));
        QCOMPARE(Scalar(W, QStringLiteral("SELECT PROJ_NAME FROM Project")).toString(),
                 QStringLiteral("Open project"));
    }

    void failedWriteKeepsThePreviousFile()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(
            Run(QStringLiteral("INSERT INTO Project (PROJ_NAME) VALUES ('New text')")).isEmpty());
        QVERIFY(!qv::WriteProjectFile(db.File(QStringLiteral("no/such/folder/p.qv2"))).isEmpty());
        // A folder that cannot be written: the old file stays whole.
        const QString folder = db.File(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/p.qv2");
        QVERIFY(WriteBytes(path, "Project\tPROJ_NAME\t1\tOld text\r\n"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        const QString error = qv::WriteProjectFile(path);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (::geteuid() != 0) { // root writes anywhere
            QVERIFY(error.startsWith(QLatin1String("Could not write ")));
            QCOMPARE(qvtest::ProjectLines(path),
                     QStringList{QStringLiteral("Project\tPROJ_NAME\t1\tOld text")});
        }
        // A row key a project file cannot hold is refused before anything is written.
        QVERIFY(Run(QStringLiteral("INSERT INTO Collateral (Coll_Key) VALUES (70000)")).isEmpty());
        QVERIFY(qv::WriteProjectFile(path).contains(QLatin1String("outside the range")));
    }

    // A flush to disk that fails (EIO, ENOSPC) is a failed save: the old file stays.
    void failedFlushKeepsThePreviousFile_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("EIO") << EIO;
        QTest::newRow("ENOSPC") << ENOSPC;
    }
    void failedFlushKeepsThePreviousFile()
    {
        QFETCH(int, error);
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(
            Run(QStringLiteral("INSERT INTO Project (PROJ_NAME) VALUES ('New text')")).isEmpty());
        const QString path = db.File(QStringLiteral("p.qv2"));
        QVERIFY(WriteBytes(path, "Project\tPROJ_NAME\t1\tOld text\r\n"));
        g_failSync = error;
        const QString message = qv::WriteProjectFile(path);
        g_failSync = 0;
        QVERIFY2(message.startsWith(QLatin1String("Could not write ")), qPrintable(message));
        QVERIFY2(message.contains(QString::fromLocal8Bit(strerror(error))), qPrintable(message));
        QCOMPARE(qvtest::ProjectLines(path),
                 QStringList{QStringLiteral("Project\tPROJ_NAME\t1\tOld text")});
        QCOMPARE(QDir(db.Path()).entryList({QStringLiteral("p.qv2*")}, QDir::Files),
                 QStringList{QStringLiteral("p.qv2")});
        QCOMPARE(qv::WriteProjectFile(path), QString());
        QCOMPARE(qvtest::ProjectLines(path),
                 QStringList{QStringLiteral("Project\tPROJ_NAME\t1\tNew text")});
    }

    // A disk that fills up while the file is written: the message says so, the previous file
    // stays whole and no partial file is left beside it.
    void fullDiskKeepsThePreviousFile()
    {
        qvtest::FixtureWorkingDb db(QString::fromLatin1(kFixture));
        QVERIFY(
            Run(QStringLiteral("INSERT INTO Project (PROJ_NAME, PROJ_DESC) VALUES ('New text', ?)"),
                {QString(100000, QLatin1Char('x'))})
                .isEmpty());
        const QString path = db.File(QStringLiteral("p.qv2"));
        QVERIFY(WriteBytes(path, "Project\tPROJ_NAME\t1\tOld text\r\n"));
        // The disk takes 4096 bytes, then is full.
        static unsigned long room;
        room = 4096;
        const qv::FileWriteCall previous =
            qv::SetFileWriteCall([](int fd, const void *data, unsigned long size) -> long {
                if (room == 0) {
                    errno = ENOSPC;
                    return -1;
                }
                const unsigned long n = std::min(size, room);
                room -= n;
                return long(::write(fd, data, n));
            });
        const QString message = qv::WriteProjectFile(path);
        qv::SetFileWriteCall(previous);
        QVERIFY2(message.contains(QLatin1String("the disk is full")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("the previous file was kept")),
                 qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("Unknown error")), qPrintable(message));
        QCOMPARE(qvtest::ProjectLines(path),
                 QStringList{QStringLiteral("Project\tPROJ_NAME\t1\tOld text")});
        QCOMPARE(QDir(db.Path()).entryList({QStringLiteral("p.qv2*")}, QDir::Files),
                 QStringList{QStringLiteral("p.qv2")});
        QCOMPARE(qv::WriteProjectFile(path), QString());
        QCOMPARE(qvtest::ProjectLines(path).first(),
                 QStringLiteral("Project\tPROJ_NAME\t1\tNew text"));
    }

    // The shipped sample reads without a problem and is written back byte for byte.
    void sampleProjectRoundTrip()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const QString sample =
            qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
        if (!QFile::exists(sample))
            QSKIP("no sample project");
        const qv::ReadResult r = qv::ReadProjectFile(sample);
        QVERIFY2(r.Ok(), qPrintable(r.error));
        QVERIFY2(r.rejected.isEmpty(), qPrintable(r.RejectedReport()));
        QCOMPARE(r.skipped.size(), 0);
        const QString out = app.File(QStringLiteral("resaved.qv2"));
        QCOMPARE(qv::WriteProjectFile(out), QString());
        QFile a(sample), b(out);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
    }
};

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
