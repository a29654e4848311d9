// Where the program's files are: a build folder holds everything; an installed program reads its
// report definitions, help and templates from share/qv2000 beside its bin/ and gives each user an
// AppPath made from the templates; --app-path names the AppPath in every case.
#include "db/programfolders.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

void Touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QStringList kDatabases{QStringLiteral("guar.db"), QStringLiteral("fldcodes.db"),
                             QStringLiteral("global.db")};

} // namespace

class TstProgramFolders : public QObject {
    Q_OBJECT
    QTemporaryDir root_;

    QString At(const QString &relative) const { return root_.path() + QLatin1Char('/') + relative; }

private slots:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        // A build folder (the databases beside the program) and an installed tree.
        Touch(At("build/bin/guar.db"));
        Touch(At("usr/bin/QV2000"));
        QVERIFY(QDir().mkpath(At("usr/share/qv2000/reports")));
        for (const QString &db : kDatabases)
            Touch(At("usr/share/qv2000/templates/") + db, "template " + db.toUtf8());
    }
    void cleanup() { SetProgramDataFolder({}); }

    void choose_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("exeDir");
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<QString>("dataFolder");
        QTest::newRow("build folder") << ""
                                      << "build/bin"
                                      << "build/bin"
                                      << "";
        QTest::newRow("installed") << ""
                                   << "usr/bin"
                                   << "home/.local/share/QV2000"
                                   << "usr/share/qv2000";
        QTest::newRow("installed, --app-path") << "office/seat"
                                               << "usr/bin"
                                               << "office/seat"
                                               << "usr/share/qv2000";
        QTest::newRow("build folder, --app-path") << "elsewhere"
                                                  << "build/bin"
                                                  << "elsewhere"
                                                  << "";
        QTest::newRow("neither: the program's folder") << ""
                                                       << "loose"
                                                       << "loose"
                                                       << "";
    }
    void choose()
    {
        QFETCH(QString, given);
        QFETCH(QString, exeDir);
        QFETCH(QString, appPath);
        QFETCH(QString, dataFolder);
        const ProgramFolders f = ChooseProgramFolders(given.isEmpty() ? QString() : At(given),
                                                      At(exeDir), At("home/.local/share"));
        QCOMPARE(f.appPath, At(appPath));
        QCOMPARE(f.dataFolder, dataFolder.isEmpty() ? QString() : At(dataFolder));
    }

    // The first start copies the templates; later starts keep the user's databases, except the
    // code database (the program's own lists) after another version of the program.
    void prepareUserAppPath()
    {
        const QString app = At("home1/.local/share/QV2000");
        const QString data = At("usr/share/qv2000");
        QCOMPARE(PrepareUserAppPath(app, data, QStringLiteral("1.1.8")), QString());
        for (const QString &db : kDatabases) {
            QCOMPARE(Bytes(app + '/' + db), "template " + db.toUtf8());
            QVERIFY(QFileInfo(app + '/' + db).isWritable());
        }
        for (const QString &db : kDatabases)
            Touch(app + '/' + db, "work " + db.toUtf8());
        QCOMPARE(PrepareUserAppPath(app, data, QStringLiteral("1.1.8")), QString());
        for (const QString &db : kDatabases)
            QCOMPARE(Bytes(app + '/' + db), "work " + db.toUtf8());
        QCOMPARE(PrepareUserAppPath(app, data, QStringLiteral("1.2.0")), QString());
        QCOMPARE(Bytes(app + "/guar.db"), QByteArray("work guar.db"));
        QCOMPARE(Bytes(app + "/global.db"), QByteArray("work global.db"));
        QCOMPARE(Bytes(app + "/fldcodes.db"), QByteArray("template fldcodes.db"));
        // A database the user lost is made again; the others stay.
        QVERIFY(QFile::remove(app + "/global.db"));
        QCOMPARE(PrepareUserAppPath(app, data, QStringLiteral("1.2.0")), QString());
        QCOMPARE(Bytes(app + "/global.db"), QByteArray("template global.db"));
        QCOMPARE(Bytes(app + "/guar.db"), QByteArray("work guar.db"));
    }

    void prepareFailuresAreNamed()
    {
        // No templates: the missing one is named.
        const QString e = PrepareUserAppPath(At("home2/QV2000"), At("nowhere"), "1.1.8");
        QVERIFY2(e.contains(QStringLiteral("guar.db")), qPrintable(e));
        // A file where the folder should be.
        Touch(At("home3/QV2000"));
        QVERIFY(!PrepareUserAppPath(At("home3/QV2000"), At("usr/share/qv2000"), "1.1.8").isEmpty());
    }

    // Read-only files: AppPath's own first (an office's edited report definition), then the
    // installed one; a file found nowhere is named in AppPath.
    void programFile()
    {
        const QString app = At("home4/QV2000");
        Touch(app + "/reports/own.rpt");
        Touch(At("usr/share/qv2000/reports/own.rpt"));
        Touch(At("usr/share/qv2000/reports/shipped.rpt"));
        QCOMPARE(ProgramFile(app, "reports/shipped.rpt"), app + "/reports/shipped.rpt");
        SetProgramDataFolder(At("usr/share/qv2000"));
        QCOMPARE(ProgramFile(app, "reports/own.rpt"), app + "/reports/own.rpt");
        QCOMPARE(ProgramFile(app, "reports/shipped.rpt"),
                 At("usr/share/qv2000/reports/shipped.rpt"));
        QCOMPARE(ProgramFile(app, "reports/none.rpt"), app + "/reports/none.rpt");
    }
};

QTEST_GUILESS_MAIN(TstProgramFolders)
#include "tst_programfolders.moc"
