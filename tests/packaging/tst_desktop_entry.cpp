// The desktop entry and the MIME type of project files, as a desktop installs them: in a data
// folder of their own (a test XDG environment), the desktop's own tools must say that a .qv2
// file is a QV Parvane 2000 project and that a double click on one starts QV2000 with the file.
// Skipped with a message where the tools (xdg-utils, desktop-file-utils, shared-mime-info) are
// missing.
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kMimeType = QStringLiteral("application/x-qv2-project");

QString Packaging(const QString &name)
{
    return qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/packaging/") + name;
}

struct Run {
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class TstDesktopEntry : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QString data_;
    QProcessEnvironment env_;

    Run Tool(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(program, args);
        Run r;
        if (!p.waitForFinished(30000))
            return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return r;
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"xdg-mime", "update-desktop-database", "update-mime-database",
                                 "desktop-file-validate"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (xdg-utils, "
                                                "desktop-file-utils, shared-mime-info)")
                                     .arg(QString::fromLatin1(tool))));
        QVERIFY(home_.isValid());
        // The entry and the type as the package installs them, in a data folder of their own.
        data_ = home_.path() + QStringLiteral("/share");
        QVERIFY(QDir().mkpath(data_ + QStringLiteral("/applications")));
        QVERIFY(QDir().mkpath(data_ + QStringLiteral("/mime/packages")));
        QVERIFY(QFile::copy(Packaging(QStringLiteral("qv2000.desktop")),
                            data_ + QStringLiteral("/applications/qv2000.desktop")));
        QVERIFY(QFile::copy(Packaging(QStringLiteral("qv2000.xml")),
                            data_ + QStringLiteral("/mime/packages/qv2000.xml")));
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("HOME"), home_.path());
        env_.insert(QStringLiteral("XDG_DATA_HOME"), data_);
        env_.insert(QStringLiteral("XDG_DATA_DIRS"), data_);
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        env_.insert(QStringLiteral("XDG_CONFIG_DIRS"), home_.path() + QStringLiteral("/etc"));
        // xdg-mime asks the running desktop first; here it must read the files alone.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "DE"})
            env_.remove(QString::fromLatin1(name));
        const Run mime = Tool(QStringLiteral("update-mime-database"), {data_ + "/mime"});
        QVERIFY2(mime.code == 0, qPrintable(mime.err));
        const Run desktop =
            Tool(QStringLiteral("update-desktop-database"), {data_ + "/applications"});
        QVERIFY2(desktop.code == 0, qPrintable(desktop.err));
    }

    void entryIsValid()
    {
        const Run r = Tool(QStringLiteral("desktop-file-validate"),
                           {data_ + QStringLiteral("/applications/qv2000.desktop")});
        QVERIFY2(r.code == 0 && r.out.isEmpty(), qPrintable(r.out + r.err));
    }

    // A double click asks for the default application of the file's type: the program, given
    // the file.
    void doubleClickStartsTheProgramWithTheFile()
    {
        const Run r = Tool(QStringLiteral("xdg-mime"),
                           {QStringLiteral("query"), QStringLiteral("default"), kMimeType});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("qv2000.desktop"));
        QSettings entry(data_ + QStringLiteral("/applications/") + r.out, QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        const QStringList exec = entry.value(QStringLiteral("Exec")).toString().split(' ');
        QCOMPARE(exec, QStringList({QStringLiteral("QV2000"), QStringLiteral("%f")}));
        // The program the entry names is the one the package installs into bin/.
        QVERIFY(QFileInfo(qEnvironmentVariable("QV_APP_PATH") + QStringLiteral("/QV2000"))
                    .isExecutable());
        QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("qv2000"));
    }

    // The file manager takes the type from the name: a .qv2 file (any letter case) is a project,
    // other names are not.
    void projectFilesHaveTheirType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("project");
        QTest::newRow("sample") << "expansion.qv2" << true;
        QTest::newRow("capitals") << "ACME LOAN.QV2" << true;
        QTest::newRow("a copy put aside") << "expansion.qv2.bak" << false;
        QTest::newRow("text file") << "notes.txt" << false;
    }
    void projectFilesHaveTheirType()
    {
        QFETCH(QString, name);
        QFETCH(bool, project);
        // The type database of a child process that sees only the test's data folders.
        QProcess p;
        QProcessEnvironment env = env_;
        env.insert(QStringLiteral("QV_MIME_PROBE"), name);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed() == kMimeType, project);
    }
};

int main(int argc, char **argv)
{
    // The probe: the MIME type Qt's type database gives a file name, printed, nothing else.
    if (const QString name = qEnvironmentVariable("QV_MIME_PROBE"); !name.isEmpty()) {
        QCoreApplication app(argc, argv);
        QTextStream(stdout)
            << QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name() << '\n';
        return 0;
    }
    QCoreApplication app(argc, argv);
    TstDesktopEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_entry.moc"
