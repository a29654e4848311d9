// The downloader end to end: window, stored settings, fetches from a server on 127.0.0.1,
// signature check, start of the package, and the exit codes of the real program.

#include "autoupdatewindow.h"
#include "messageseam.h"
#include "signature.h"
#include "testhttpserver.h"
#include "testkeys.h"
#include "updatesettings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace updater;

namespace {

const QString kSupportPath = QStringLiteral("/QV2000/support.htm");
const QString kPackage = QStringLiteral("QV2000Update.exe");
const QString kPackagePath = QStringLiteral("/QV2000/QV2000Update.exe");
const QString kSignaturePath = QStringLiteral("/QV2000/QV2000Update.exe.sig");
const QString kNoConnection = QStringLiteral("No Internet Connection Found ...");
const QString kConnectionNeeded = QStringLiteral("An Internet Connection Must be Available to Use the QV Auto Update");
const QString kNotVerified = QStringLiteral("Update Could Not Be Verified ...");
const QString kDownloadFailed = QStringLiteral("Download Failed ...");

// The shared store, read fresh each time, as the other program would.
struct Store {
    QSettings s{QString::fromLatin1(settings::kOrganisation), QString::fromLatin1(settings::kApplication)};
    Store() { s.beginGroup(QStringLiteral("PROPERTIES")); }
    QSettings *operator->() { return &s; }
};
Store store() { return {}; }

bool isExecutable(const QString &path)
{
    return QFileInfo(path).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A closed port on 127.0.0.1: nothing answers there.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

Q_DECLARE_METATYPE(updater::UpdateResult)

class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRunShowsAndStoresDefaults();
    void typingStoresEveryIntermediateText();
    void panelsShowTheirTextsCentredAndOfOneSize();
    void noConnection_data();
    void noConnection();
    void signedPackageIsWrittenStartedAndReported_data();
    void signedPackageIsWrittenStartedAndReported();
    void oldLocalFileIsReplacedNotAppended();
    void packageIsNotExecutableBeforeItVerifies();
    void unverifiedPackageIsDeletedAndNeverStarted_data();
    void unverifiedPackageIsDeletedAndNeverStarted();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void refusedInputFetchesNothing_data();
    void refusedInputFetchesNothing();
    void autoRunExitCodes_data();
    void autoRunExitCodes();

private:
    // The program folder of one test, with the test key installed as the publisher key.
    struct Folder {
        QTemporaryDir root;
        QString program() const { return root.filePath(QStringLiteral("prog")); }
        QString package() const { return root.filePath(QStringLiteral("prog/") + kPackage); }
        QString marker() const { return root.filePath(QStringLiteral("marker.txt")); }
    };
    std::unique_ptr<Folder> makeFolder(bool installKey = true, bool pem = false);
    QByteArray markerScript(const Folder &folder, const QByteArray &tag = "started") const;
    void serveSignedPackage(const QByteArray &package);
    std::unique_ptr<AutoUpdateWindow> openWindow(const QString &programDir, int timeoutMs = 10000,
                                                  qint64 maxBytes = qint64(1) << 30);
    UpdateResult pressGetUpdate(AutoUpdateWindow &window);
    static QString text(const QWidget &window, const char *name);
    static QStringList dirEntries(const QString &dir);

    TestHttpServer m_server;
    TestKey m_key;
    QList<Message> m_messages;
};

void TestUpdater::initTestCase()
{
    qRegisterMetaType<UpdateResult>();
    // Only the test server on 127.0.0.1 is ever contacted, never through a proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server.listen());
    QVERIFY(m_key.isValid());
}

void TestUpdater::init()
{
    m_messages.clear();
    m_server.clear();
    QSettings s(QString::fromLatin1(settings::kOrganisation), QString::fromLatin1(settings::kApplication));
    s.clear();
    s.sync();
    setMessageResponder([this](const Message &m) {
        m_messages << m;
        return QMessageBox::Ok;
    });
}

void TestUpdater::cleanup()
{
    setMessageResponder({});
}

std::unique_ptr<TestUpdater::Folder> TestUpdater::makeFolder(bool installKey, bool pem)
{
    auto folder = std::make_unique<Folder>();
    QDir().mkpath(folder->program());
    if (installKey) {
        writeFile(QDir(folder->program()).filePath(QString::fromLatin1(kPublicKeyFileName)),
                  pem ? m_key.pemPublicKey() : m_key.rawPublicKey());
    }
    return folder;
}

QByteArray TestUpdater::markerScript(const Folder &folder, const QByteArray &tag) const
{
    return "#!/bin/sh\necho " + tag + " > '" + folder.marker().toUtf8() + "'\n";
}

void TestUpdater::serveSignedPackage(const QByteArray &package)
{
    m_server.set(kSupportPath, {200, "<html>support</html>"});
    m_server.set(kPackagePath, {200, package});
    m_server.set(kSignaturePath, {200, m_key.sign(package)});
}

std::unique_ptr<AutoUpdateWindow> TestUpdater::openWindow(const QString &programDir, int timeoutMs, qint64 maxBytes)
{
    AutoUpdateWindow::Options options;
    options.config.programDir = programDir;
    options.config.keyDir = programDir; // the test folder stands for the installation too
    options.config.transferTimeoutMs = timeoutMs;
    options.config.maxPackageBytes = maxBytes;
    auto window = std::make_unique<AutoUpdateWindow>(options);
    window->resize(1000, 700);
    window->show();
    return window;
}

UpdateResult TestUpdater::pressGetUpdate(AutoUpdateWindow &window)
{
    QSignalSpy ended(&window, &AutoUpdateWindow::updateEnded);
    window.findChild<QPushButton *>(QStringLiteral("cmdGetUpdate"))->click();
    if (ended.isEmpty() && !ended.wait(20000))
        return UpdateResult(-1);
    return ended.constFirst().constFirst().value<UpdateResult>();
}

QString TestUpdater::text(const QWidget &window, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    if (auto *label = window.findChild<QLabel *>(objectName))
        return label->text();
    if (auto *edit = window.findChild<QLineEdit *>(objectName))
        return edit->text();
    if (auto *button = window.findChild<QPushButton *>(objectName))
        return button->text();
    return QStringLiteral("<no %1>").arg(objectName);
}

QStringList TestUpdater::dirEntries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void TestUpdater::firstRunShowsAndStoresDefaults()
{
    QVERIFY(!store()->contains(QStringLiteral("UpdateFile")));
    QVERIFY(!store()->contains(QStringLiteral("SupportIP")));
    auto folder = makeFolder();
    auto window = openWindow(folder->program());

    QCOMPARE(text(*window, "txtFileName"), QStringLiteral("QV2000Update.exe"));
    QCOMPARE(text(*window, "txtSupportURL"), QStringLiteral("support.qvparvane.example"));
    QCOMPARE(store()->value(QStringLiteral("UpdateFile")).toString(), QStringLiteral("QV2000Update.exe"));
    QCOMPARE(store()->value(QStringLiteral("SupportIP")).toString(), QStringLiteral("support.qvparvane.example"));

    // Stored values, including an empty one, are shown on the next opening.
    store()->setValue(QStringLiteral("UpdateFile"), QString());
    store()->setValue(QStringLiteral("SupportIP"), QStringLiteral("10.1.2.3:8080"));
    auto again = openWindow(folder->program());
    QCOMPARE(text(*again, "txtFileName"), QString());
    QCOMPARE(text(*again, "txtSupportURL"), QStringLiteral("10.1.2.3:8080"));
    QVERIFY(store()->contains(QStringLiteral("UpdateFile")));
}

void TestUpdater::typingStoresEveryIntermediateText()
{
    auto folder = makeFolder();
    auto window = openWindow(folder->program());
    const struct { const char *box; const char *key; QString typed; } boxes[] = {
        {"txtFileName", "UpdateFile", QStringLiteral("New.exe")},
        {"txtSupportURL", "SupportIP", QStringLiteral("host:81")},
    };
    for (const auto &box : boxes) {
        auto *edit = window->findChild<QLineEdit *>(QString::fromLatin1(box.box));
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(store()->value(QString::fromLatin1(box.key)).toString(), QString());
        QString soFar;
        for (const QChar c : box.typed) {
            QTest::keyClicks(edit, QString(c));
            soFar += c;
            QCOMPARE(store()->value(QString::fromLatin1(box.key)).toString(), soFar);
        }
    }
    window.reset();
    // The last text typed is what the next opening shows.
    auto again = openWindow(folder->program());
    QCOMPARE(text(*again, "txtFileName"), QStringLiteral("New.exe"));
    QCOMPARE(text(*again, "txtSupportURL"), QStringLiteral("host:81"));
}

void TestUpdater::panelsShowTheirTextsCentredAndOfOneSize()
{
    auto folder = makeFolder();
    auto window = openWindow(folder->program());
    QCOMPARE(window->windowTitle(), QStringLiteral("Automatic Update"));
    auto *input = window->findChild<QFrame *>(QStringLiteral("fraInput"));
    auto *progress = window->findChild<QFrame *>(QStringLiteral("fraProgress"));
    QVERIFY(input && progress);
    QVERIFY(input->isVisible());
    QVERIFY(!progress->isVisible());
    QCOMPARE(input->size(), progress->size());
    window->resize(900, 640);
    for (QFrame *panel : {input, progress}) {
        QCOMPARE(panel->x(), (900 - panel->width()) / 2);
        QCOMPARE(panel->y(), (640 - panel->height()) / 2);
    }

    const auto labels = input->findChildren<QLabel *>();
    QStringList inputTexts;
    for (const QLabel *l : labels)
        inputTexts << l->text();
    QCOMPARE(inputTexts, (QStringList{
        QStringLiteral("QV Parvane Auto Update"),
        QStringLiteral("This Auto Update is to be used ONLY when instructed you do so AND ONLY if you have an Internet Connection.  "),
        QStringLiteral("File Name:"), QStringLiteral("Support URL:")}));
    QCOMPARE(text(*window, "cmdGetUpdate"), QStringLiteral("Get Update"));
    auto *heading = input->findChild<QLabel *>(QStringLiteral("lblTitle"));
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->font().pointSizeF(), 12.0);

    QCOMPARE(progress->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("QV Parvane Auto Update"));
    QCOMPARE(text(*progress, "lblVerifies"), QStringLiteral("Verifies your system has the latest version of software and support files."));
    auto *status1 = progress->findChild<QLabel *>(QStringLiteral("lblStatus1"));
    auto *status2 = progress->findChild<QLabel *>(QStringLiteral("lblStatus2"));
    QCOMPARE(status1->text(), QStringLiteral("Downloading ..."));
    QVERIFY(status1->font().bold());
    QCOMPARE(status1->font().pointSizeF(), 11.25);
    QCOMPARE(status1->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(status2->font().pointSizeF(), 9.75);
    QVERIFY(!status2->font().bold());
    QVERIFY(status2->wordWrap());
}

void TestUpdater::noConnection_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("supportStatus"); // 0: no answer at all
    QTest::newRow("nothing listening") << QStringLiteral("127.0.0.1:%1").arg(closedPort()) << 0;
    QTest::newRow("support page 404") << QString() << 404;
    QTest::newRow("support page 500") << QString() << 500;
    QTest::newRow("server never answers") << QString() << -1;
}

void TestUpdater::noConnection()
{
    QFETCH(QString, server);
    QFETCH(int, supportStatus);
    if (supportStatus > 0)
        m_server.set(kSupportPath, {supportStatus, "error page"});
    if (supportStatus < 0)
        m_server.set(kSupportPath, {200, {}, -1, true});
    m_server.set(kPackagePath, {200, "#!/bin/sh\n"});
    auto folder = makeFolder();
    auto window = openWindow(folder->program(), 800);
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(server.isEmpty() ? m_server.address() : server);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::NoConnection);
    QCOMPARE(text(*window, "lblStatus1"), kNoConnection);
    QCOMPARE(text(*window, "lblStatus2"), kConnectionNeeded);
    QVERIFY(window->isVisible());
    QVERIFY(window->findChild<QFrame *>(QStringLiteral("fraProgress"))->isVisible());
    QVERIFY(!window->findChild<QFrame *>(QStringLiteral("fraInput"))->isVisible());
    QVERIFY(!m_server.requests().contains(kPackagePath));
    QCOMPARE(dirEntries(folder->program()), QStringList{QStringLiteral("QVAutoUpdate.pub")});
    QVERIFY(m_messages.isEmpty());
}

void TestUpdater::signedPackageIsWrittenStartedAndReported_data()
{
    QTest::addColumn<bool>("pemKey");
    QTest::newRow("raw key file") << false;
    QTest::newRow("PEM key file") << true;
}

void TestUpdater::signedPackageIsWrittenStartedAndReported()
{
    QFETCH(bool, pemKey);
    auto folder = makeFolder(true, pemKey);
    const QByteArray package = markerScript(*folder);
    serveSignedPackage(package);
    auto window = openWindow(folder->program());
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(m_server.address());
    QStringList statusLines;
    connect(window->logic(), &UpdateLogic::status, this,
            [&](const QString &a, const QString &b) { statusLines << a + u'|' + b; });

    QCOMPARE(pressGetUpdate(*window), UpdateResult::Started);
    QCOMPARE(m_server.requests(), (QStringList{kSupportPath, kPackagePath, kSignaturePath}));
    QVERIFY(statusLines.contains(QStringLiteral("Downloading ...|QV Parvane Update")));
    QCOMPARE(readAll(folder->package()), package);
    QVERIFY(isExecutable(folder->package()));
    QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("started\n"), 10000);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.constFirst().text, QStringLiteral("Update Complete"));
    QCOMPARE(m_messages.constFirst().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!window->isVisible());
}

void TestUpdater::oldLocalFileIsReplacedNotAppended()
{
    auto folder = makeFolder();
    const QByteArray old(5000, 'o');
    QVERIFY(writeFile(folder->package(), old));
    const QByteArray package = markerScript(*folder, "replaced");
    serveSignedPackage(package);
    auto window = openWindow(folder->program());
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(m_server.address());

    QCOMPARE(pressGetUpdate(*window), UpdateResult::Started);
    QCOMPARE(readAll(folder->package()), package);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("replaced\n"), 10000);
}

void TestUpdater::packageIsNotExecutableBeforeItVerifies()
{
    // An executable old file must not lend its rights to the new, still unchecked package.
    auto folder = makeFolder();
    QVERIFY(writeFile(folder->package(), "old"));
    QVERIFY(QFile::setPermissions(folder->package(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray package = markerScript(*folder);
    m_server.set(kSupportPath, {200, "ok"});
    m_server.set(kPackagePath, {200, package});
    m_server.set(kSignaturePath, {200, {}, -1, true}); // the signature never comes
    auto window = openWindow(folder->program(), 1500);
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(m_server.address());
    QSignalSpy ended(window.get(), &AutoUpdateWindow::updateEnded);
    window->findChild<QPushButton *>(QStringLiteral("cmdGetUpdate"))->click();

    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests().contains(kSignaturePath), 10000);
    QCOMPARE(readAll(folder->package()), package);
    QVERIFY(!isExecutable(folder->package()));
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.constFirst().constFirst().value<UpdateResult>(), UpdateResult::VerifyFailed);
    QVERIFY(!QFile::exists(folder->package()));
}

void TestUpdater::unverifiedPackageIsDeletedAndNeverStarted_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("signed by another key") << QStringLiteral("other key");
    QTest::newRow("signature missing") << QStringLiteral("missing");
    QTest::newRow("package altered after signing") << QStringLiteral("altered");
    QTest::newRow("signature cut short") << QStringLiteral("short");
    QTest::newRow("no key file: built-in publisher key") << QStringLiteral("built-in");
    QTest::newRow("key file unusable") << QStringLiteral("bad key file");
}

void TestUpdater::unverifiedPackageIsDeletedAndNeverStarted()
{
    QFETCH(QString, how);
    auto folder = makeFolder(how != u"built-in");
    if (how == u"bad key file")
        QVERIFY(writeFile(QDir(folder->program()).filePath(QStringLiteral("QVAutoUpdate.pub")), "not a key"));
    const QByteArray package = markerScript(*folder);
    serveSignedPackage(package);
    if (how == u"other key")
        m_server.set(kSignaturePath, {200, TestKey().sign(package)});
    if (how == u"missing")
        m_server.set(kSignaturePath, {404, "no"});
    if (how == u"altered")
        m_server.set(kPackagePath, {200, package + "rm -rf \"$HOME\"\n"});
    if (how == u"short")
        m_server.set(kSignaturePath, {200, m_key.sign(package).left(32)});
    auto window = openWindow(folder->program());
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(m_server.address());

    QCOMPARE(pressGetUpdate(*window), UpdateResult::VerifyFailed);
    QCOMPARE(text(*window, "lblStatus1"), kNotVerified);
    QVERIFY(!QFile::exists(folder->package()));
    QVERIFY(m_messages.isEmpty());
    QVERIFY(window->isVisible());
    if (how == u"bad key file")
        QVERIFY(m_server.requests().isEmpty()); // an unusable key stops the run before any fetch
    else
        QVERIFY2(text(*window, "lblStatus2").contains(QStringLiteral("deleted and not started")),
                 qPrintable(text(*window, "lblStatus2")));
    QTest::qWait(500);
    QVERIFY(!QFile::exists(folder->marker()));
}

void TestUpdater::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("package 404") << QStringLiteral("404") << false;
    QTest::newRow("package 404, old file kept") << QStringLiteral("404") << true;
    QTest::newRow("body cut short") << QStringLiteral("truncated") << false;
    QTest::newRow("body cut short, old file kept") << QStringLiteral("truncated") << true;
    QTest::newRow("larger than the size limit") << QStringLiteral("too large") << false;
    QTest::newRow("program folder cannot be written") << QStringLiteral("no folder") << false;
}

void TestUpdater::failedDownloadLeavesNoFile()
{
    QFETCH(QString, how);
    QFETCH(bool, oldFile);
    auto folder = makeFolder();
    const QByteArray old = "old package\n";
    if (oldFile)
        QVERIFY(writeFile(folder->package(), old));
    const QByteArray package = markerScript(*folder) + QByteArray(4000, '#');
    serveSignedPackage(package);
    if (how == u"404")
        m_server.set(kPackagePath, {404, "missing"});
    if (how == u"truncated")
        m_server.set(kPackagePath, {200, package, 1000});
    const QString programDir = how == u"no folder" ? folder->root.filePath(QStringLiteral("missing")) : folder->program();
    auto window = openWindow(programDir, 10000, how == u"too large" ? 1024 : qint64(1) << 30);
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(m_server.address());

    QCOMPARE(pressGetUpdate(*window), UpdateResult::DownloadFailed);
    QCOMPARE(text(*window, "lblStatus1"), kDownloadFailed);
    QVERIFY(!text(*window, "lblStatus2").isEmpty());
    QVERIFY(!m_server.requests().contains(kSignaturePath));
    QStringList expected{QStringLiteral("QVAutoUpdate.pub")};
    if (oldFile)
        expected << kPackage;
    expected.sort();
    QCOMPARE(dirEntries(folder->program()), expected); // no partial or temporary file
    if (oldFile)
        QCOMPARE(readAll(folder->package()), old);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(window->isVisible());
}

void TestUpdater::refusedInputFetchesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("first");
    const QString badName = QStringLiteral("Invalid File Name ...");
    const QString badServer = QStringLiteral("Invalid Support URL ...");
    QTest::newRow("parent folder") << QStringLiteral("../x") << QString() << badName;
    QTest::newRow("absolute path") << QStringLiteral("/tmp/x") << QString() << badName;
    QTest::newRow("backslash") << QStringLiteral("dir\\x.exe") << QString() << badName;
    QTest::newRow("dot dot") << QStringLiteral("..") << QString() << badName;
    QTest::newRow("empty name") << QString() << QString() << badName;
    QTest::newRow("the key file") << QStringLiteral("QVAutoUpdate.pub") << QString() << badName;
    QTest::newRow("scheme and path") << kPackage << QStringLiteral("http://x/y") << badServer;
    QTest::newRow("path") << kPackage << QStringLiteral("127.0.0.1/QV2000") << badServer;
    QTest::newRow("user part") << kPackage << QStringLiteral("user@127.0.0.1") << badServer;
    QTest::newRow("port out of range") << kPackage << QStringLiteral("127.0.0.1:70000") << badServer;
    QTest::newRow("empty server") << kPackage << QStringLiteral("") << badServer;
}

void TestUpdater::refusedInputFetchesNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, server);
    QFETCH(QString, first);
    serveSignedPackage("#!/bin/sh\n");
    auto folder = makeFolder();
    auto window = openWindow(folder->program());
    window->findChild<QLineEdit *>(QStringLiteral("txtFileName"))->setText(fileName);
    // An empty server text stays empty: the test server's address only replaces the placeholder.
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))
        ->setText(server.isNull() ? m_server.address() : server);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::InputRefused);
    QCOMPARE(text(*window, "lblStatus1"), first);
    QVERIFY(!text(*window, "lblStatus2").isEmpty());
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(dirEntries(folder->program()), QStringList{QStringLiteral("QVAutoUpdate.pub")});
}

void TestUpdater::autoRunExitCodes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("update started") << QStringLiteral("ok") << 0;
    QTest::newRow("no connection") << QStringLiteral("no connection") << 2;
    QTest::newRow("package missing") << QStringLiteral("404") << 3;
    QTest::newRow("wrong signature") << QStringLiteral("bad signature") << 4;
    QTest::newRow("refused file name") << QStringLiteral("bad name") << 5;
    QTest::newRow("refused server") << QStringLiteral("bad server") << 5;
    QTest::newRow("unknown option") << QStringLiteral("bad option") << 1;
    // The key comes from the installation, never from the download folder: a key lying there
    // (with a package signed by it) is not trusted.
    QTest::newRow("key in the download folder") << QStringLiteral("planted key") << 4;
    QTest::newRow("relative --dir") << QStringLiteral("relative dir") << 0;
}

void TestUpdater::autoRunExitCodes()
{
    QFETCH(QString, how);
    QFETCH(int, exitCode);
    auto folder = makeFolder();
    const QByteArray package = markerScript(*folder, "auto");
    serveSignedPackage(package);
    if (how == u"404")
        m_server.set(kPackagePath, {404, "missing"});
    if (how == u"bad signature")
        m_server.set(kSignaturePath, {200, TestKey().sign(package)});

    // The program under test gets its own settings folder, filled like a user's store.
    QTemporaryDir config;
    QSettings child(config.filePath(QStringLiteral("QV2000/QV2000.conf")), QSettings::IniFormat);
    child.beginGroup(QStringLiteral("PROPERTIES"));
    child.setValue(QStringLiteral("UpdateFile"), how == u"bad name" ? QStringLiteral("../x") : kPackage);
    child.setValue(QStringLiteral("SupportIP"),
                   how == u"bad server" ? QStringLiteral("http://x/y")
                   : how == u"no connection" ? QStringLiteral("127.0.0.1:%1").arg(closedPort())
                                             : m_server.address());
    child.sync();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(proxy));
    process.setProcessEnvironment(env);
    // The program runs from an installation folder of its own, which holds the publisher key
    // (the test key); the download folder is another one.
    const QString install = folder->root.filePath(QStringLiteral("install"));
    QVERIFY(QDir().mkpath(install));
    const QString program = install + QStringLiteral("/QVAutoUpdate");
    QVERIFY(QFile::copy(QStringLiteral(QVAUTOUPDATE_PATH), program));
    if (how != u"planted key")
        QVERIFY(writeFile(install + QLatin1Char('/') + QString::fromLatin1(kPublicKeyFileName), m_key.rawPublicKey()));
    QStringList args{QStringLiteral("--auto"), QStringLiteral("--dir"),
                     how == u"relative dir" ? QStringLiteral("prog") : folder->program()};
    if (how == u"relative dir")
        process.setWorkingDirectory(folder->root.path());
    if (how == u"bad option")
        args << QStringLiteral("--no-such-option");
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(program, args);
    QVERIFY(process.waitForStarted(10000));
    QVERIFY(finished.wait(30000)); // the event loop keeps the test server answering meanwhile
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    if (exitCode == 0) {
        QVERIFY(process.readAllStandardOutput().contains("Update Complete"));
        QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("auto\n"), 10000);
    } else {
        QVERIFY(!QFile::exists(folder->package()));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(folder->marker()));
    }
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
