// The batch commands of QV2000: exit codes, what they report, and that the working database of
// AppPath is never touched.
#include "store/cp1252.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString AppPath() { return qEnvironmentVariable("QV_APP_PATH"); }

// The code of -1 stays when the program could not be started or timed out; the tests expect only
// 0, 1 or 2, so such a run fails their comparison.
struct Run {
    int code = -1;
    QString err;
};

// Blocks until the program ends, for at most 60 seconds. The arguments go over as a list with no
// shell between, so paths with blanks need no quoting.
Run RunQv(const QStringList &args)
{
    QProcess p;
    p.start(AppPath() + QStringLiteral("/QV2000"), args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

QByteArray Digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void exitCodes_data()
    {
        // The check column holds the exit code expected of both --check and --resave; resaved
        // holds the lines the rewritten file must contain.
        QTest::addColumn<QStringList>("lines"); // empty: the file does not exist
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QStringList>("resaved");
        const QStringList acme{"Project\tPROJ_PURPOSE\t1\tAcme"};
        QTest::newRow("good") << acme << 0 << "1 lines read, 0 rejected, 0 skipped" << acme;
        // The bad line is the second, hence "in.qv2:2". The good first line must survive, so the
        // resaved file still holds it although the code is 1.
        QTest::newRow("rejected value") << QStringList{acme[0], "Loan_Debt\tLOAN_DEBT_KEY\tabc\t1"} << 1
                                        << "in.qv2:2: rejected: the row number \"abc\" is not a whole number from -32768 to 32767" << acme;
        // With its only line skipped, --resave must still write a file, but one without lines.
        QTest::newRow("unknown column") << QStringList{"Project\tNO_SUCH_COLUMN\t1\tx"} << 1 << "in.qv2:1: skipped"
                                        << QStringList{};
        QTest::newRow("missing file") << QStringList{} << 2 << "Could not open" << QStringList{};
    }
    void exitCodes()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, check);
        QFETCH(QString, reported);
        QFETCH(QStringList, resaved);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.qv2"));
        // The inner scope destroys the QFile, which flushes and closes it before the other process
        // reads it.
        if (!lines.isEmpty()) {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(qvtest::ProjectBytes(lines));
        }
        // Taken before the first run and compared after the second, so one comparison covers both
        // commands.
        const QByteArray before = Digest(AppPath() + QStringLiteral("/guar.db"));
        const Run r = RunQv({QStringLiteral("--check"), in});
        QCOMPARE(r.code, check);
        QVERIFY2(r.err.contains(reported), qPrintable(r.err));

        const QString out = dir.filePath(QStringLiteral("out.qv2"));
        const Run resave = RunQv({QStringLiteral("--resave"), in, out});
        QCOMPARE(resave.code, check);
        // ProjectLines returns an empty list for a missing file as well as an empty one, so only
        // this check tells codes 1 and 2 apart on disk.
        QCOMPARE(QFile::exists(out), check < 2);
        QCOMPARE(qvtest::ProjectLines(out), resaved);
        QCOMPARE(Digest(AppPath() + QStringLiteral("/guar.db")), before);
    }

    // The print run from the command line needs no display and writes one PDF.
    void printToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("forms.pdf"));
        const QString sample = qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
        QProcess p;
        // Only the child's copy of the environment changes; the test process keeps its own
        // variables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(AppPath() + QStringLiteral("/QV2000"),
                {QStringLiteral("--print"), sample, QStringLiteral("--forms"), QStringLiteral("partA,summary"), QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
    }

    void wrongUse()
    {
        QCOMPARE(RunQv({QStringLiteral("--check")}).code, 2);
        QCOMPARE(RunQv({QStringLiteral("--resave"), QStringLiteral("only-one.qv2")}).code, 2);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("in.qv2")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Project\tPROJ_PURPOSE\t1\tAcme\r\n");
        // Closing flushes the line to disk before the program opens the file; fileName() stays
        // usable afterwards.
        f.close();
        // The input is readable and its line is good, so the code of 2 must come from the output
        // path, whose directories do not exist in the new temporary directory.
        const Run r = RunQv({QStringLiteral("--resave"), f.fileName(), dir.filePath(QStringLiteral("no/such/dir/out.qv2"))});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(QLatin1String("Could not write")));
        QCOMPARE(RunQv({QStringLiteral("--version")}).code, 0);
    }
};

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
