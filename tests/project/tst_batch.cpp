// The batch commands of QV2000: exit codes, what they report, and that the working database of
// AppPath is never touched.
#include "rules/cp1252.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Tests the QV2000 program from outside, as a child process, by its exit code, its two output
// streams and the files it leaves. RunQv starts it without a display and returns a Run; tests that
// must kill it, limit its memory or change its environment further drive their own QProcess.
// Inputs are written into temporary folders, and Digest compares files before and after a run to
// show that they did not change. The environment variables QV_APP_PATH and QV_SOURCE_DIR must
// point to the built program with its databases and to the source tree with the sample. Across the
// commands, 0 means done, 1 means done with something to report, and 2 means refused or failed.
QString AppPath()
{
    return qEnvironmentVariable("QV_APP_PATH");
}

// The code starts at -1, which is none of the exit codes the tests expect, so a default Run fails
// every comparison with 0, 1 or 2.
struct Run {
    int code = -1;
    QString err;
    QString out;
};

// Runs QV2000 without a display; a run that does not end within the time is killed (code -1).
Run RunQv(const QStringList &args, const QString &tmpDir = {}, int timeoutMs = 60000)
{
    // The child gets a copy of the test's environment, changed only here. QT_QPA_PLATFORM is
    // passed on if it is set, which is why printToPdf builds its own process without it.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!tmpDir.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), tmpDir);
    p.setProcessEnvironment(env);
    p.start(AppPath() + QStringLiteral("/QV2000"), args);
    // This also returns false when the program could not be started, so a missing executable ends
    // as code -1 too.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waiting again after the kill lets the process end before the QProcess is destroyed.
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

QString Sample()
{
    return qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
}

// Lists the scratch folders that runs have made below the given temporary folder. Plain files
// there, such as a PDF, are left out by the folder filter.
QStringList ScratchFolders(const QString &tmp)
{
    return QDir(tmp).entryList({QStringLiteral("QV2000-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// The file closes when the function returns, so a child process started afterwards reads all the
// bytes. A short write counts as failure.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse its call in the same condition.
// memoryExhaustionIsExitCode2 needs the answer.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The hash stands for the whole content, so two equal digests around a run mean the file has the
// same bytes as before.
QByteArray Digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row. The tests share no members: each builds its own files, so they can run alone or in another
// order.
class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("lines"); // empty: the file does not exist
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QStringList>("resaved");
        const QStringList acme{"Project\tPROJ_PURPOSE\t1\tAcme"};
        // The expected report is a fragment to be found in stderr, not the whole output. The last
        // column holds the lines that --resave must write.
        QTest::newRow("good") << acme << 0 << "1 lines read, 0 rejected, 0 skipped" << acme;
        QTest::newRow("rejected value")
            << QStringList{acme[0], "Loan_Debt\tLOAN_DEBT_KEY\tabc\t1"} << 1
            << "in.qv2:2: rejected: the row number \"abc\" is not a whole number from -32768 to "
               "32767"
            << acme;
        // A term of half a year cannot be stored in the whole years of its column: told, with
        // what was kept, and the resaved file holds what was kept.
        QTest::newRow("fractional term")
            << QStringList{"Loan_Term\tLOAN_TERM_KEY\t1\t1", "Loan_Term\tLOAN_TERM\t1\t0.5"} << 1
            << "in.qv2:2: 0.5 is not a whole number: 0 was kept (column Loan_Term.LOAN_TERM)"
            << QStringList{"Loan_Term\tLOAN_TERM_KEY\t1\t1", "Loan_Term\tLOAN_TERM\t1\t0"};
        // Nothing is left after the only line is skipped, but the code is 1 and not 2, so --resave
        // still writes a file, one without project lines.
        QTest::newRow("unknown column") << QStringList{"Project\tNO_SUCH_COLUMN\t1\tx"} << 1
                                        << "in.qv2:1: skipped" << QStringList{};
        QTest::newRow("missing file") << QStringList{} << 2 << "Could not open" << QStringList{};
    }
    void exitCodes()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, check);
        QFETCH(QString, reported);
        QFETCH(QStringList, resaved);
        QTemporaryDir dir;
        // The name in.qv2 is fixed because the expected reports begin with it.
        const QString in = dir.filePath(QStringLiteral("in.qv2"));
        if (!lines.isEmpty()) {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, before the program starts; otherwise
            // the child could read it before the bytes are written out.
            f.write(qvtest::ProjectBytes(lines));
        }
        const QByteArray before = Digest(AppPath() + QStringLiteral("/guar.db"));
        const Run r = RunQv({QStringLiteral("--check"), in});
        QCOMPARE(r.code, check);
        QVERIFY2(r.err.contains(reported), qPrintable(r.err));

        const QString out = dir.filePath(QStringLiteral("out.qv2"));
        const Run resave = RunQv({QStringLiteral("--resave"), in, out});
        // Reading decides the code, so --resave must return the same one as --check for the same
        // input.
        QCOMPARE(resave.code, check);
        // Codes 0 and 1 still produce the output file; with code 2 none may appear.
        QCOMPARE(QFile::exists(out), check < 2);
        QCOMPARE(qvtest::ProjectLines(out), resaved);
        // The digest was taken before both runs, so this one comparison covers --check and
        // --resave together.
        QCOMPARE(Digest(AppPath() + QStringLiteral("/guar.db")), before);
    }

    // The package review from the command line: one line per problem, sorted by section; exit 1
    // for an error or a warning, 0 for notices alone, 2 for a file that cannot be read.
    void review_data()
    {
        QTest::addColumn<QStringList>("lines"); // empty: the file does not exist
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("output");
        // These six values are enough for a review without a single line of output. Other rows add
        // to them, so what is reported there comes from the added values.
        const QStringList complete{"Borrower\tBORR_NAME\t1\tHollis Creek Fabrication",
                                   "Borrower\tBORR_TAX_ID\t1\t39-1234567",
                                   "Lender\tLEND_NAME\t1\tFirst Pell Bank",
                                   "Lender\tLEND_TAX_ID\t1\t39-7654321",
                                   "Project\tPROJ_PURPOSE\t1\tExpand the plant",
                                   "Project\tPROJ_LOAN_AMT\t1\t500000"};
        QTest::newRow("complete") << complete << 0 << QStringList{};
        // The output names the place as table, row in brackets and column, while the item number
        // in the text comes from ENV_KEY, here 22. A notice is printed but leaves the exit code at
        // 0.
        QTest::newRow("a notice alone")
            << complete + QStringList{"ENV_INFO\tENV_INFO_KEY\t1\t1", "ENV_INFO\tENV_KEY\t1\t22",
                                      "ENV_INFO\tYES_BOX\t1\tTrue"}
            << 0
            << QStringList{"notice\tEnvironmental Info\tENV_INFO[1].YES_BOX\tItem 22 is answered "
                           "\"Yes\". Contacting the AGCY "
                           "Fieldhaven early, in almost all cases, will result in lessening the "
                           "time needed to process the "
                           "Environmental Review."};
        // The warning comes before the error because its section comes first: the order follows
        // the sections, not the severity. The tax ID of the borrower is left out on purpose, and
        // the total is missing although common stock of 1000 was entered.
        QTest::newRow("errors and a warning, sorted by section")
            << QStringList{"Project\tPROJ_PURPOSE\t1\tExpand the plant",
                           "Project\tPROJ_LOAN_AMT\t1\t500000",
                           "Project\tEQUITY_COMMON_STOCK\t1\t1000",
                           "Borrower\tBORR_NAME\t1\tHollis Creek Fabrication",
                           "Lender\tLEND_NAME\t1\tFirst Pell Bank",
                           "Lender\tLEND_TAX_ID\t1\t39-7654321"}
            << 1
            << QStringList{"warning\tEquity & Collateral Info\tProject.EQUITY_TOTAL\tThe equity "
                           "\"TOTAL\" is empty but its "
                           "inputs give $1,000.00.",
                           "error\tBorrower Information\tBorrower.BORR_TAX_ID\tThe borrower's tax "
                           "ID is not entered."};
        // The first month's interest is 1,850,000 x 0.99 / 12 = 152,625.00. A payment of 1.00 is
        // below it, so the balance would grow and no schedule exists.
        QTest::newRow("a payment that cannot pay its loan")
            << complete +
                   QStringList{
                       "Loan_Term\tLOAN_TERM_KEY\t1\t1",     "Loan_Term\tLOAN_DESC\t1\tTerm loan",
                       "Loan_Term\tLOAN_AMOUNT\t1\t1850000", "Loan_Term\tLOAN_INTEREST\t1\t0.99",
                       "Loan_Term\tINTEREST_DAYS\t1\t360",   "Loan_Term\tLOAN_TERM\t1\t20",
                       "Loan_Term\tLOAN_PAYMENT\t1\t1"}
            << 1
            << QStringList{"error\tProposed Financing\tLoan_Term[1].LOAN_PAYMENT\tLoan 1 - Term "
                           "loan has no amortization schedule: The payment of $1.00 does not "
                           "cover the first month's interest of $152,625.00: the loan would never "
                           "be paid off."};
        QTest::newRow("missing file") << QStringList{} << 2 << QStringList{};
    }
    void review()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, code);
        QFETCH(QStringList, output);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.qv2"));
        if (!lines.isEmpty())
            QVERIFY(WriteFile(in, qvtest::ProjectBytes(lines)));
        const QByteArray before = Digest(AppPath() + QStringLiteral("/guar.db"));
        const Run r = RunQv({QStringLiteral("--review"), in});
        // The condition is spelled out so that a failure prints both streams; comparing the codes
        // alone would hide which problem was reported.
        QVERIFY2(r.code == code, qPrintable(r.err + r.out));
        // The whole of stdout is compared, order included, so one extra or missing line fails the
        // row.
        QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), output);
        if (code == 2)
            QVERIFY2(r.err.contains(QStringLiteral("Could not open")), qPrintable(r.err));
        QCOMPARE(Digest(AppPath() + QStringLiteral("/guar.db")), before);
    }

    // The sample project reviews without errors or warnings.
    void reviewSample()
    {
        // The exit code covers errors and warnings already. The second check looks for the
        // severity with its tab, so a notice that merely contains the word does not fail it.
        const Run r = RunQv({QStringLiteral("--review"), Sample()});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        QVERIFY2(!r.out.contains(QStringLiteral("error\t")) &&
                     !r.out.contains(QStringLiteral("warning\t")),
                 qPrintable(r.out));
    }

    // Amortization schedules as CSV: a header line, then one line per payment; --loan picks a row
    // of Proposed Financing; a loan without a schedule is named on stderr (exit 1); a loan that
    // does not exist is wrong use (exit 2).
    void schedule_data()
    {
        QTest::addColumn<QStringList>(
            "args"); // after --schedule PROJECT; "CSV" stands for the output file
        QTest::addColumn<QStringList>("project"); // empty: the sample
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lines");          // CSV lines after the header
        QTest::addColumn<QStringList>("expect"); // lines the CSV holds
        QTest::addColumn<QString>("reported");
        QTest::newRow("every loan of the sample")
            << QStringList{} << QStringList{} << 0 << 240 + 120 + 12
            << QStringList{"1,1,10/1/2002,15077.50,11784.25,3293.25,1846706.75",
                           "1,240,9/1/2022,8936.44,56.56,8879.88,0.00",
                           "3,1,9/30/2002,21765.00,1695.21,20069.79,229930.21",
                           "3,12,8/30/2003,21739.41,146.42,21592.99,0.00"}
            << "";
        // Interest of 500.00 leaves 1,019.50 of the 1,519.50 payment for principal. The lines
        // still begin with 2, the row of the loan, although it is the only one written.
        QTest::newRow("loan 2 into a file")
            << QStringList{"--loan", "2", "--csv", "CSV"} << QStringList{} << 0 << 120
            << QStringList{"2,1,10/1/2002,1519.50,500.00,1019.50,148980.50",
                           "2,120,9/1/2012,1398.34,4.65,1393.69,0.00"}
            << "";
        // A line count of -1 means that stdout must stay empty, without even the header; 0 means
        // the header alone.
        QTest::newRow("no such loan")
            << QStringList{"--loan", "9"} << QStringList{} << 2 << -1 << QStringList{}
            << "there is no loan 9; Proposed Financing has 3 rows";
        // Row 1 has no amount and row 2 is complete. The first month's interest of row 2 is
        // 300,000 x 0.05 / 12 = 1,250.00, and 30 years make 360 payments.
        const QStringList twoLoans{
            "Loan_Term\tLOAN_TERM_KEY\t1\t1",    "Loan_Term\tLOAN_DESC\t1\tNo amount yet",
            "Loan_Term\tLOAN_TERM_KEY\t2\t2",    "Loan_Term\tLOAN_AMOUNT\t2\t300000",
            "Loan_Term\tLOAN_INTEREST\t2\t0.05", "Loan_Term\tINTEREST_DAYS\t2\t360",
            "Loan_Term\tLOAN_TERM\t2\t30",       "Loan_Term\tFIRST_PAYMENT_DATE\t2\t1/1/2003"};
        // One loan without a schedule does not stop the others: loan 2 is written in full, and
        // loan 1 is named on stderr with exit code 1.
        QTest::newRow("a loan without a schedule")
            << QStringList{} << twoLoans << 1 << 360
            << QStringList{"2,1,1/1/2003,1611.00,1250.00,361.00,299639.00",
                           "2,360,12/1/2032,1165.96,4.84,1161.12,0.00"}
            << "loan 1: no schedule: The loan has no amount.";
        // Payments that cannot pay their loan, figures beyond a schedule: no lines, exit 1.
        auto loan = [](const QString &amount, const QString &rate, const QString &payment) {
            QStringList lines{"Loan_Term\tLOAN_TERM_KEY\t1\t1",
                              "Loan_Term\tLOAN_AMOUNT\t1\t" + amount,
                              "Loan_Term\tLOAN_INTEREST\t1\t" + rate,
                              "Loan_Term\tINTEREST_DAYS\t1\t360",
                              "Loan_Term\tLOAN_TERM\t1\t20",
                              "Loan_Term\tFIRST_PAYMENT_DATE\t1\t1/1/2003"};
            if (!payment.isEmpty())
                lines << "Loan_Term\tLOAN_PAYMENT\t1\t" + payment;
            return lines;
        };
        // The rate is given as 99 here and as 0.99 in the review test, yet both lead to the same
        // interest of 152,625.00: the two ways of writing the rate mean the same.
        QTest::newRow("$1 a month on $1.85M at 99 %")
            << QStringList{} << loan("1850000", "99", "1") << 1 << 0 << QStringList{}
            << "loan 1: no schedule: The payment of $1.00 does not cover the first month's "
               "interest of $152,625.00: the loan would never be paid off.";
        QTest::newRow("$1 a month on 999,999,999,999.99 at 99 %")
            << QStringList{} << loan("999999999999.99", "99", "1") << 1 << 0 << QStringList{}
            << "loan 1: no schedule: The payment of $1.00 does not cover the first month's "
               "interest of $82,500,000,000.00: the loan would never be paid off.";
        // With no payment given, the huge rate is refused by its own limit before any figures are
        // computed from it.
        QTest::newRow("a rate of 1e300")
            << QStringList{} << loan("1850000", "1e300", "") << 1 << 0 << QStringList{}
            << "loan 1: no schedule: The interest rate is above 100% a year.";
        // The term is 240 months but 114 lines are expected. The payment of 82,510,000,000 exceeds
        // the first interest by 10,000,000, and this principal part grows by 8.25 % each month, so
        // the loan is paid off long before its term ends.
        QTest::newRow("999,999,999,999.99 at 99 %, the program's payment")
            << QStringList{} << loan("999999999999.99", "99", "") << 0 << 114
            << QStringList{"1,1,1/1/2003,82510000000.00,82500000000.00,10000000.00,"
                           "999989999999.99"}
            << "";
    }
    void schedule()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, project);
        QFETCH(int, code);
        QFETCH(int, lines);
        QFETCH(QStringList, expect);
        QFETCH(QString, reported);
        QTemporaryDir dir;
        QString in = Sample();
        if (!project.isEmpty()) {
            in = dir.filePath(QStringLiteral("in.qv2"));
            QVERIFY(WriteFile(in, qvtest::ProjectBytes(project)));
        }
        const QString csv = dir.filePath(QStringLiteral("out.csv"));
        // The data rows cannot know the temporary folder, so the placeholder is replaced here by
        // the real path. The later test for this path tells whether the CSV went to a file or to
        // stdout.
        for (QString &a : args)
            if (a == QLatin1String("CSV"))
                a = csv;
        const QByteArray before = Digest(AppPath() + QStringLiteral("/guar.db"));
        const Run r = RunQv(QStringList{QStringLiteral("--schedule"), in} + args);
        QVERIFY2(r.code == code, qPrintable(r.err));
        QVERIFY2(r.err.contains(reported), qPrintable(r.err));
        QString out = r.out;
        if (args.contains(csv)) {
            // With --csv the lines go to the file alone; stdout must stay empty.
            QVERIFY(r.out.isEmpty());
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            out = QString::fromUtf8(f.readAll());
        }
        if (lines < 0) {
            QVERIFY(out.isEmpty());
        } else {
            const QStringList got = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // value(0) gives an empty string when there are no lines, so missing output fails this
            // comparison instead of reading past the end of the list.
            QCOMPARE(got.value(0),
                     QStringLiteral("loan,number,date,payment,interest,principal,balance"));
            // The header is one of the lines in the list and is subtracted, since the data rows
            // count payments only.
            QCOMPARE(got.size() - 1, lines);
            for (const QString &e : expect)
                QVERIFY2(got.contains(e), qPrintable(e));
        }
        QCOMPARE(Digest(AppPath() + QStringLiteral("/guar.db")), before);
    }

    // The print run from the command line needs no display and writes one PDF.
    void printToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("forms.pdf"));
        const QString sample =
            qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
        // This test does not use RunQv because QT_QPA_PLATFORM must go as well: the program has to
        // print without the caller choosing a platform plugin for it.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(AppPath() + QStringLiteral("/QV2000"),
                {QStringLiteral("--print"), sample, QStringLiteral("--forms"),
                 QStringLiteral("partA,summary"), QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, so this tells a real document from an empty or
        // foreign file. The pages themselves are not examined.
        QVERIFY(f.read(5) == "%PDF-");
    }

    // --check and --print read a file alike: the same report lines, the same exit code (1 for a
    // skipped, rejected or suspect line; a notice alone leaves 0).
    void readCommandsReportAlike_data()
    {
        // The rows hold raw bytes instead of project lines, because line ends and the byte-order
        // mark are what is being tested here.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QStringList>("resaved");
        QTest::newRow("unknown column")
            << QByteArray("Project\tNO_SUCH_COLUMN\t1\tx\r\nProject\tPROJ_PURPOSE\t1\tAcme\r\n")
            << 1 << "in.qv2:1: skipped: the working database has no column Project.NO_SUCH_COLUMN"
            << QStringList{"Project\tPROJ_PURPOSE\t1\tAcme"};
        // The mark is three bytes before the table name. If it were taken as part of the name, the
        // line would be skipped; the resaved line shows that it was read as Project. The escape
        // ends before the P, which is not a hexadecimal digit.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBFProject\tPROJ_PURPOSE\t1\tAcme\r\n") << 0
            << "in.qv2:1: a UTF-8 byte-order mark before the first line was skipped"
            << QStringList{"Project\tPROJ_PURPOSE\t1\tAcme"};
        // Split at carriage returns, the bytes give two lines, and both come back from the resave.
        // This is a notice, so the code stays 0.
        QTest::newRow("carriage returns alone")
            << QByteArray("Project\tPROJ_PURPOSE\t1\tAcme\rProject\tPROJ_LOAN_AMT\t1\t950\r") << 0
            << "in.qv2:1: the line ends are carriage returns alone: the file was read line by line"
            << QStringList{"Project\tPROJ_PURPOSE\t1\tAcme", "Project\tPROJ_LOAN_AMT\t1\t950"};
        // 304 characters are 49 more than the column's 255. The text is not cut, as the resaved
        // line shows, but the code is 1 so that a script notices.
        const QByteArray purpose(304, 'p');
        QTest::newRow("text longer than its column")
            << QByteArray("Project\tPROJ_PURPOSE\t1\t" + purpose + "\r\n") << 1
            << "in.qv2:1: the text has 304 characters, more than the 255 of column "
               "Project.PROJ_PURPOSE: it is kept whole"
            << QStringList{"Project\tPROJ_PURPOSE\t1\t" + QString::fromLatin1(purpose)};
    }
    void readCommandsReportAlike()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(QString, reported);
        QFETCH(QStringList, resaved);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.qv2"));
        QVERIFY(WriteFile(in, bytes));
        const Run check = RunQv({QStringLiteral("--check"), in});
        QCOMPARE(check.code, code);
        QVERIFY2(check.err.contains(reported), qPrintable(check.err));
        const QString out = dir.filePath(QStringLiteral("out.qv2"));
        // --check, --resave and --print each read the same untouched input, so a difference in
        // their codes can only come from the commands themselves.
        QCOMPARE(RunQv({QStringLiteral("--resave"), in, out}).code, code);
        QCOMPARE(qvtest::ProjectLines(out), resaved);
        const Run print = RunQv({QStringLiteral("--print"), in, QStringLiteral("--forms"),
                                 QStringLiteral("summary"), QStringLiteral("--pdf"),
                                 dir.filePath(QStringLiteral("o.pdf"))});
        QCOMPARE(print.code, code);
        QVERIFY2(print.err.contains(reported), qPrintable(print.err));
    }

    // File names reach the terminal in the printable form of values: an escape sequence in a
    // name is shown, never sent.
    void fileNamesArePrintable()
    {
        QTemporaryDir dir;
        // The name holds a real escape byte followed by the characters of a clear-screen sequence.
        // Such names are allowed on Unix file systems.
        const QString in = dir.filePath(QStringLiteral("in\x1b[2J.qv2"));
        QVERIFY(
            WriteFile(in, "Project\tNO_SUCH_COLUMN\t1\tx\r\nProject\tPROJ_PURPOSE\t1\tAcme\r\n"));
        Run r = RunQv({QStringLiteral("--check"), in});
        // Only the control byte changes, into the four visible characters \x1b; the rest of the
        // name is shown as it is. The doubled backslash in the expected text stands for a single
        // one.
        QVERIFY2(r.err.contains(QLatin1String("in\\x1b[2J.qv2:1: skipped")), qPrintable(r.err));
        // The skipped line is not counted as read: of the two lines in the file, one is.
        QVERIFY2(r.err.contains(QLatin1String("in\\x1b[2J.qv2: 1 lines read")), qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1Char('\x1b')));

        // A file that cannot be opened takes another path through the program, so its message is
        // tested separately, here with an escape and a bell character.
        r = RunQv(
            {QStringLiteral("--check"), dir.filePath(QStringLiteral("gone\x1b]0;x\x07.qv2"))});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QLatin1String("Could not open")) &&
                     r.err.contains(QLatin1String("gone\\x1b]0;x\\x07.qv2")),
                 qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1Char('\x1b')) && !r.err.contains(QLatin1Char('\x07')));

        // Only the message changes the name. The last check of this test finds the PDF under its
        // raw name, with the escape byte in it.
        const QString pdf = dir.filePath(QStringLiteral("out\x1b[31m.pdf"));
        r = RunQv({QStringLiteral("--print"), in, QStringLiteral("--forms"),
                   QStringLiteral("summary"), QStringLiteral("--pdf"), pdf});
        QVERIFY2(r.err.contains(QLatin1String("written to")) &&
                     r.err.contains(QLatin1String("out\\x1b[31m.pdf")),
                 qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1Char('\x1b')));
        QVERIFY(QFile::exists(pdf));
    }

    // Wrong use ends at once with the usage and exit code 2; it never starts the windowed program.
    void wrongUseIsRefused_data()
    {
        // Each row is a full argument list with a part of the expected message. Names ending in
        // .qv2 are moved into the temporary folder by the test.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reported");
        QTest::newRow("misspelt option")
            << QStringList{"--chek", "in.qv2"} << "unknown option --chek";
        QTest::newRow("two commands")
            << QStringList{"--check", "in.qv2", "--resave", "in.qv2", "out.qv2"}
            << "cannot be combined";
        QTest::newRow("unknown extra option")
            << QStringList{"--check", "in.qv2", "--fast"} << "unknown option --fast";
        // The expected text stops after the space because the argument itself becomes a path in
        // the temporary folder, different on each run.
        QTest::newRow("extra argument")
            << QStringList{"--check", "in.qv2", "more.qv2"} << "unexpected argument ";
        QTest::newRow("print option without print")
            << QStringList{"--check", "in.qv2", "--pdf", "x.pdf"} << "belong to --print";
        QTest::newRow("review with check")
            << QStringList{"--review", "in.qv2", "--check", "in.qv2"} << "cannot be combined";
        QTest::newRow("review without a file")
            << QStringList{"--review"} << "--review needs an argument";
        QTest::newRow("loan without schedule")
            << QStringList{"--check", "in.qv2", "--loan", "1"} << "belong to --schedule";
        // Rows count from 1, so 0 is wrong on its face and gets the usage. A number past the last
        // row, as in the schedule test, can be judged only after the project has been read.
        QTest::newRow("loan 0") << QStringList{"--schedule", "in.qv2", "--loan", "0"}
                                << "--loan needs a row number from 1: 0";
        QTest::newRow("schedule with review")
            << QStringList{"--schedule", "in.qv2", "--review", "in.qv2"} << "cannot be combined";
        QTest::newRow("control characters escaped")
            << QStringList{"--bad\x01\x1b[31m"} << "unknown option --bad\\x01\\x1b[31m";
    }
    void wrongUseIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reported);
        QTemporaryDir dir;
        // The input exists and is good, so a code of 2 cannot come from a missing file and must
        // come from the arguments.
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("in.qv2")),
                          "Project\tPROJ_PURPOSE\t1\tAcme\r\n"));
        for (QString &a : args)
            if (a.endsWith(QLatin1String(".qv2")))
                a = dir.filePath(a);
        // If the program opened its window instead of refusing, it would not end by itself. After
        // 15 seconds RunQv kills it and returns -1, which fails the next comparison.
        const Run r = RunQv(args, {}, 15000);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(reported), qPrintable(r.err));
        QVERIFY2(r.err.contains(QLatin1String("Usage:")), qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1Char('\x01')));
        // For the row with two commands, the output file would show that --resave had run before
        // the arguments were refused.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.qv2"))));
    }

    // The PDF never replaces the project it is printed from, also through a link; a folder as
    // PDF fails at once with one message.
    void pdfOntoTheProjectIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("same path") << "same";
        QTest::newRow("symbolic link") << "symlink";
        QTest::newRow("hard link") << "hardlink";
        QTest::newRow("folder") << "folder";
    }
    void pdfOntoTheProjectIsRefused()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("p.qv2"));
        // The test works on a copy, so a failure here cannot damage the sample that other tests
        // read.
        QVERIFY(QFile::copy(Sample(), project));
        const QByteArray before = Digest(project);
        QString pdf = project;
        if (how == u"symlink") {
            // Comparing path strings would not be enough: the link has another name but opens the
            // same file.
            pdf = dir.filePath(QStringLiteral("link.pdf"));
            QVERIFY(QFile::link(project, pdf));
        } else if (how == u"hardlink") {
            pdf = dir.filePath(QStringLiteral("hard.pdf"));
            // QFile::link makes a symbolic link on Unix, so the system call is needed for a hard
            // link. Here neither name points to the other, and resolving the path reveals nothing;
            // only the identity of the file does.
            QCOMPARE(
                ::link(QFile::encodeName(project).constData(), QFile::encodeName(pdf).constData()),
                0);
        } else if (how == u"folder") {
            pdf = dir.filePath(QStringLiteral("folder"));
            QVERIFY(QDir().mkpath(pdf));
        }
        const Run r = RunQv({QStringLiteral("--print"), project, QStringLiteral("--forms"),
                             QStringLiteral("all"), QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.code, 2);
        // The project must be unchanged after the refusal, also when the PDF path was a link to
        // it.
        QCOMPARE(Digest(project), before);
        // Each message of the program begins with its name, so counting the prefix counts the
        // messages.
        QCOMPARE(r.err.count(QLatin1String("QV2000: ")), 1); // one message, no painter warnings
        QVERIFY2(!r.err.contains(QLatin1String("QPainter")), qPrintable(r.err));
        QVERIFY2(r.err.contains(how == u"folder" ? QLatin1String("names a folder")
                                                 : QLatin1String("names the project file")),
                 qPrintable(r.err));
        // Onto its own input, --resave stays allowed.
        QCOMPARE(RunQv({QStringLiteral("--resave"), project, project}).code, 0);
        // Equal digests here say more than that the file survived: resaving the sample onto itself
        // writes exactly the same bytes.
        QCOMPARE(Digest(project), before);
    }

    // What is not a regular file, or is too large, is refused at once and with a message.
    void unreadableInputsAreRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reported");
        // Reading this device would never reach an end, so the kind of file has to be checked
        // before its content is read.
        QTest::newRow("/dev/zero") << "/dev/zero"
                                   << "not a regular file";
        QTest::newRow("/dev/urandom") << "/dev/urandom"
                                      << "not a regular file";
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here. A program that opened it plainly would hang until the timeout.
        QTest::newRow("FIFO") << "fifo"
                              << "not a regular file";
        QTest::newRow("folder") << "folder"
                                << "not a regular file";
        QTest::newRow("300 MB") << "huge"
                                << "a project file may hold at most 256 MB";
    }
    void unreadableInputsAreRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, reported);
        QTemporaryDir dir;
        QString path = how;
        if (how == u"fifo") {
            path = dir.filePath(QStringLiteral("fifo.qv2"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (how == u"folder") {
            path = dir.path();
        } else if (how == u"huge") {
            path = dir.filePath(QStringLiteral("huge.qv2"));
            QFile f(path);
            // 300 shifted left by 20 bits is 314,572,800 bytes, above the limit of 256 MB, which
            // is 268,435,456. Resizing only sets the length.
            QVERIFY(f.open(QIODevice::WriteOnly) &&
                    f.resize(qint64(300) << 20)); // sparse: no disk used
        }
        // Both commands must refuse in the same way, although --print needs forms and a PDF path
        // to get past its argument check.
        for (const char *command : {"--check", "--print"}) {
            QStringList args{QString::fromLatin1(command), path};
            if (args[0] == u"--print")
                args << QStringLiteral("--forms") << QStringLiteral("partA")
                     << QStringLiteral("--pdf") << dir.filePath(QStringLiteral("o.pdf"));
            // The short limit turns a hang into code -1, so a program that blocks or reads without
            // end fails the comparison with 2.
            const Run r = RunQv(args, {}, 15000);
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains(reported), qPrintable(r.err));
        }
    }

    // Under a memory limit a file within the size limit can still exhaust memory: that is exit
    // code 2 with a message, not an abort.
    void memoryExhaustionIsExitCode2()
    {
        if (kSanitized)
            QSKIP("AddressSanitizer reserves more address space than the limit this test sets");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.qv2"));
        {
            // The inner block closes the file before the program starts. Its size is 250 MB,
            // 262,144,000 bytes, just below the 256 MB limit, so the size check lets it through
            // and the memory limit is what stops the run.
            QFile f(path);
            // One value of 250 MB: the line and the value made of it do not fit in the limit.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("Project\tPROJ_DESC\t1\t") > 0 &&
                    f.resize(qint64(250) << 20));
        }
        QProcess p;
        // The function runs in the child between fork and exec. The limit therefore applies to
        // QV2000 and not to the test, and it stays in force after exec. 700 shifted left by 20
        // bits is 734,003,200 bytes of address space.
        p.setChildProcessModifier([] {
            const rlimit limit{rlim_t(700) << 20, rlim_t(700) << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        p.start(AppPath() + QStringLiteral("/QV2000"), {QStringLiteral("--check"), path});
        QVERIFY(p.waitForFinished(60000));
        // An abort would end the process by a signal. Checking for a normal exit first makes the
        // exit code below meaningful.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("not enough memory"));
    }

    // A file cut short in the middle of its last value is read, reported, and --check says 1.
    void cutShortFileIsReported()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("cut.qv2"));
        // The second line stops within the value, without a line end. A shorter value looks like
        // any other, so the missing line end is the only sign of the cut.
        QVERIFY(
            WriteFile(in, "Project\tPROJ_PURPOSE\t1\tAcme\r\nProject\tPROJ_PURPOSE\t1\tAcme Mach"));
        const Run r = RunQv({QStringLiteral("--check"), in});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String(
                     "cut.qv2:2: the last line has no line end: the file may be cut short")),
                 qPrintable(r.err));
    }

    // Names from a file and a broken database are shown as the user knows them.
    void messagesNameWhatTheUserGave()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.qv2"));
        // The control characters are in the table and column names this time, so they come from
        // the content of the file and not from its path.
        QVERIFY(WriteFile(in, "Pro\x01ject\tNO\x1b[2JCOL\t1\tx\r\n"));
        Run r = RunQv({QStringLiteral("--check"), in});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("Pro\\x01ject.NO\\x1b[2JCOL")), qPrintable(r.err));
        QVERIFY(!r.err.contains(QLatin1Char('\x1b')));

        // This folder stands in for the real AppPath, with a text file in place of the database.
        // The --app-path option lets the test do so without touching the databases of the build.
        const QString app = dir.filePath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(app));
        QVERIFY(WriteFile(app + QStringLiteral("/guar.db"), "this is not a database"));
        r = RunQv({QStringLiteral("--app-path"), app, QStringLiteral("--check"), in});
        QCOMPARE(r.code, 2);
        // A run works on a guar.db in its scratch folder, so an error could easily name that copy.
        // The message must name the file in the folder the user gave.
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(app + QStringLiteral("/guar.db"))),
                 qPrintable(r.err));
    }

    // A killed run leaves its scratch folder; the next run removes it, and leaves the folders of
    // runs that still go on.
    void staleScratchFoldersAreRemoved()
    {
        // Both runs must use this folder as TMPDIR, since the second one can clean up only where
        // the first one left its files.
        QTemporaryDir tmp;
        // A run killed with kill -9: its folder stays behind.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        p.setProcessEnvironment(env);
        const QString pdf = tmp.filePath(QStringLiteral("o.pdf"));
        p.start(AppPath() + QStringLiteral("/QV2000"),
                {QStringLiteral("--print"), Sample(), QStringLiteral("--forms"),
                 QStringLiteral("all"), QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForStarted());
        // The kill must hit a run that has its scratch folder set up, so the test waits until the
        // database is in it. The empty check comes first because first() must not be called on an
        // empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!ScratchFolders(tmp.path()).isEmpty() &&
                                     QFile::exists(tmp.filePath(ScratchFolders(tmp.path()).first() +
                                                                QStringLiteral("/guar.db"))),
                                 20000);
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        // Exactly one folder must be left after the kill; with none, the cleaning below would
        // prove nothing.
        const QStringList killed = ScratchFolders(tmp.path());
        QCOMPARE(killed.size(), 1);
        // A folder of a run that still goes on: its lock is held (here by this test).
        const QString live = tmp.filePath(QStringLiteral("QV2000-live00"));
        QVERIFY(QDir().mkpath(live));
        // The lock belongs to this open file and lasts until the descriptor is closed, so it must
        // stay open while the other run looks at the folder. The lock of the killed run ended with
        // its process, which is how the two folders differ.
        const int fd = ::open(QFile::encodeName(live + QStringLiteral("/scratch.lock")).constData(),
                              O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);

        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.qv2"));
        QVERIFY(WriteFile(in, "Project\tPROJ_PURPOSE\t1\tAcme\r\n"));
        // This run makes a scratch folder as well. Only the live one may remain afterwards, so the
        // run must remove its own folder and the killed one's.
        QCOMPARE(RunQv({QStringLiteral("--check"), in}, tmp.path()).code, 0);
        QCOMPARE(ScratchFolders(tmp.path()), QStringList{QStringLiteral("QV2000-live00")});
        ::close(fd);
    }

    // A save killed at any moment of a large --resave leaves the old file or the new one whole.
    void killedSaveLeavesOldOrNewFile()
    {
        QTemporaryDir dir;
        // A large project: the sample's list rows repeated under new keys.
        QStringList lines = qvtest::ProjectLines(Sample());
        // The loop appends to lines, so it goes through an unchanged copy; otherwise it would walk
        // over a list that grows under it.
        const QStringList base = lines;
        for (int copy = 1; copy <= 40; ++copy)
            for (const QString &line : base) {
                const QStringList f = line.split(QLatin1Char('\t'));
                // The fields are table, column, row number and value. Lines of row 1 and
                // attachment rows are not repeated. Each copy adds 500 to the row number: row 2
                // becomes 502 in the first copy and 20002 in the fortieth, within the 32767 a row
                // number may have.
                if (f.size() >= 4 && f[2] != u"1" && f[0] != u"X_attachments")
                    lines << (QStringList{f[0], f[1], QString::number(f[2].toInt() + copy * 500)} +
                              f.mid(3))
                                 .join(QLatin1Char('\t'));
            }
        const QString in = dir.filePath(QStringLiteral("big.qv2"));
        QVERIFY(WriteFile(in, qvtest::ProjectBytes(lines)));
        const QString out = dir.filePath(QStringLiteral("out.qv2"));
        // The old content is tiny and differs from the new, so a look at the bytes tells which
        // version is on disk.
        const QByteArray oldBytes = "Project\tPROJ_PURPOSE\t1\tthe old file\r\n";
        QVERIFY(WriteFile(out, oldBytes));
        QElapsedTimer timer;
        timer.start();
        // One undisturbed run supplies both references: the complete new file and the time a save
        // takes.
        QCOMPARE(RunQv({QStringLiteral("--resave"), in, out}).code, 0);
        const qint64 full = timer.elapsed();
        QFile done(out);
        QVERIFY(done.open(QIODevice::ReadOnly));
        const QByteArray newBytes = done.readAll();
        done.close();
        // The file must be large enough for writing it to take a while; with a small one, hardly
        // any kill would come during the save.
        QVERIFY(newBytes.size() > 100000);

        int sawOld = 0, sawNew = 0;
        for (int trial = 0; trial < 10; ++trial) {
            // The old file is put back before each trial, as an earlier one may have finished its
            // save.
            QVERIFY(WriteFile(out, oldBytes));
            QProcess p;
            p.start(AppPath() + QStringLiteral("/QV2000"), {QStringLiteral("--resave"), in, out});
            QVERIFY(p.waitForStarted());
            // The delay is random from 0 up to 50 ms past the measured time, so kills fall before,
            // during and after the save. The bound itself is not reached.
            QTest::qSleep(int(QRandomGenerator::global()->bounded(qint64(full) + 50)));
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray now = f.readAll();
            // Whatever the moment of the kill, the file must be one of the two complete versions.
            // The failure message gives its size, which shows how far a partial write got.
            QVERIFY2(now == oldBytes || now == newBytes,
                     qPrintable(QStringLiteral("a partial file of %1 bytes").arg(now.size())));
            (now == oldBytes ? sawOld : sawNew)++;
        }
        // The counts are reported but not checked, because timing decides them: ten kills may all
        // fall on the same side of the save.
        qInfo("killed saves: %d left the old file, %d the new one", sawOld, sawNew);
    }

    // Covers commands with too few arguments, a target that cannot be written, and --version,
    // which must end with 0.
    void wrongUse()
    {
        QCOMPARE(RunQv({QStringLiteral("--check")}).code, 2);
        QCOMPARE(RunQv({QStringLiteral("--resave"), QStringLiteral("only-one.qv2")}).code, 2);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("in.qv2")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Project\tPROJ_PURPOSE\t1\tAcme\r\n");
        // The file is closed by hand because f lives until the end of the test, and the program
        // must see the written bytes.
        f.close();
        const Run r = RunQv({QStringLiteral("--resave"), f.fileName(),
                             dir.filePath(QStringLiteral("no/such/dir/out.qv2"))});
        // The input is good and is read, so the failure comes from the output folder, which does
        // not exist and is not created. It gives 2, like an input that cannot be read.
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(QLatin1String("Could not write")));
        QCOMPARE(RunQv({QStringLiteral("--version")}).code, 0);
    }
};

// The test process itself needs no display either, since all it does is start programs and compare
// files. The moc file must follow for the class defined above.
QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
