/*
 * Builds on disk and over local HTTP what one update run needs, drives the window through it and
 * reads back the outcome. A test usually makes a folder, serves a release, opens a window on the
 * folder and presses the button, which returns the result carried by updateEnded. The server, key,
 * recorded messages and private folder path are shared members, so the order matters: setUpTest
 * clears the server's content, and makeFolder sets the private path that openWindow passes on. The
 * free helpers compose manifests and inspect the files left behind.
 */
#pragma once
// The downloader's test fixture: a program folder with the test key installed, a release served
// by a small HTTP server on 127.0.0.1, the window opened on the folder, and the texts it shows.

#include "autoupdatewindow.h"
#include "inputcheck.h"
#include "messageseam.h"
#include "signature.h"
#include "testhttpserver.h"
#include "testkeys.h"
#include "updatesettings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace updater;

namespace {

const QString kSupportPath = QStringLiteral("/QV2000/support.htm");
const QString kPackage = QStringLiteral("QV2000Update.exe");
const QString kPackagePath = QStringLiteral("/QV2000/QV2000Update.exe");
const QString kManifestPath = QStringLiteral("/QV2000/QV2000Update.exe.manifest");
const QString kManifestSigPath = QStringLiteral("/QV2000/QV2000Update.exe.manifest.sig");
const QString kInstalled = QStringLiteral("1.1.8");
const QString kNewer = QStringLiteral("1.2.0");
const QString kNoConnection = QStringLiteral("No Internet Connection Found ...");
const QString kConnectionNeeded =
    QStringLiteral("An Internet Connection Must be Available to Use the QV Auto Update");
const QString kNotVerified = QStringLiteral("Update Could Not Be Verified ...");
const QString kDownloadFailed = QStringLiteral("Download Failed ...");

// The shared store, read fresh each time, as the other program would.
struct Store {
    QSettings s{QString::fromLatin1(settings::kOrganisation),
                QString::fromLatin1(settings::kApplication)};
    Store() { s.beginGroup(QStringLiteral("PROPERTIES")); }
    QSettings *operator->() { return &s; }
};
// QSettings cannot be copied, so the braces construct the Store directly in the caller's object.
inline Store store()
{
    return {};
}

// A negative count gives a date already past: future(-1) is yesterday in UTC, for an expired
// manifest.
inline QString future(int days = 30)
{
    return QDateTime::currentDateTimeUtc().date().addDays(days).toString(Qt::ISODate);
}

inline QByteArray manifestText(const QByteArray &package, const QString &version = kNewer,
                               const QString &expires = future(), const QString &file = kPackage,
                               const QString &product = QStringLiteral("QV2000"))
{
    // The hash is taken from the bytes passed here, so passing other bytes than those served gives
    // a manifest that does not match its package.
    const QByteArray hash = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("product=%1\nfile=%2\nversion=%3\nsha256=%4\nexpires=%5\n")
        .arg(product, file, version, QString::fromLatin1(hash), expires)
        .toUtf8();
}

// Mode bits of a path itself (a link is not followed).
inline uint modeOf(const QString &path)
{
    struct stat info {};
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100755 becomes 0755. A failed lstat gives 0, the same as a file with no bits set.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? uint(info.st_mode & 07777)
                                                                    : 0;
}

inline bool isExecutable(const QString &path)
{
    return QFileInfo(path).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A closed port on 127.0.0.1: nothing answers there.
inline quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The number is read before probe is destroyed,
    // which closes the listener.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Needed for value<UpdateResult>() in pressGetUpdate. It stands outside the unnamed namespace
// because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(updater::UpdateResult)

class UpdaterFixture : public QObject {
protected:
    void setUpCase();    // from initTestCase
    void setUpTest();    // from init
    void tearDownTest(); // from cleanup

    // The program folder of one test, with the test key installed as the publisher key.
    struct Folder {
        // Deletes the whole tree when the Folder is destroyed, so keep the pointer from makeFolder
        // for as long as a window works on it.
        QTemporaryDir root;
        QString program() const { return root.filePath(QStringLiteral("prog")); }
        QString package() const { return root.filePath(QStringLiteral("prog/") + kPackage); }
        QString marker() const { return root.filePath(QStringLiteral("marker.txt")); }
        QString privateDir() const { return root.filePath(QStringLiteral("cache/QVAutoUpdate")); }
    };
    std::unique_ptr<Folder> makeFolder(bool installKey = true, bool pem = false);
    QByteArray markerScript(const Folder &folder, const QByteArray &tag = "started") const;
    void serveRelease(const QByteArray &package, const QByteArray &manifest = {});
    std::unique_ptr<AutoUpdateWindow> openWindow(const QString &programDir, int timeoutMs = 10000,
                                                 qint64 maxBytes = qint64(1) << 30,
                                                 std::function<void(UpdateConfig &)> adjust = {});
    std::unique_ptr<AutoUpdateWindow> openWindow(const Folder &folder, const QString &server = {});
    UpdateResult pressGetUpdate(AutoUpdateWindow &window);
    static QString text(const QWidget &window, const char *name);
    static QStringList dirEntries(const QString &dir);

    TestHttpServer m_server;
    TestKey m_key;
    QList<Message> m_messages;
    // Empty until the first makeFolder. Open a folder's window before making another folder, or it
    // gets the newer one's private path.
    QString m_privateDir; // of the folder opened last
};

inline void UpdaterFixture::setUpCase()
{
    qRegisterMetaType<UpdateResult>();
    // Only the test server on 127.0.0.1 is ever contacted, never through a proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server.listen());
    QVERIFY(m_key.isValid());
}

inline void UpdaterFixture::setUpTest()
{
    m_messages.clear();
    m_server.clear();
    QSettings s(QString::fromLatin1(settings::kOrganisation),
                QString::fromLatin1(settings::kApplication));
    // Removes the keys of this organisation and application outside the PROPERTIES group too, so
    // no test starts with values saved by the one before.
    s.clear();
    s.sync();
    setMessageResponder([this](const Message &m) {
        m_messages << m;
        return QMessageBox::Ok;
    });
}

inline void UpdaterFixture::tearDownTest()
{
    // The responder captured this, so it is replaced before the fixture can go away.
    setMessageResponder({});
}

inline std::unique_ptr<UpdaterFixture::Folder> UpdaterFixture::makeFolder(bool installKey, bool pem)
{
    auto folder = std::make_unique<Folder>();
    QDir().mkpath(folder->program());
    if (installKey) {
        writeFile(QDir(folder->program()).filePath(QString::fromLatin1(kPublicKeyFileName)),
                  pem ? m_key.pemPublicKey() : m_key.rawPublicKey());
    }
    // The private folder is merely named here, not created; mkpath above made just the program
    // folder.
    m_privateDir = folder->privateDir();
    return folder;
}

inline QByteArray UpdaterFixture::markerScript(const Folder &folder, const QByteArray &tag) const
{
    // The marker's existence shows that the package was run. The path is quoted but the tag is
    // not, so the tag should be a plain word.
    return "#!/bin/sh\necho " + tag + " > '" + folder.marker().toUtf8() + "'\n";
}

// The support page, the package, and a manifest (by default one for this package, newer than
// the installed version) signed with the test key.
inline void UpdaterFixture::serveRelease(const QByteArray &package, const QByteArray &manifest)
{
    // Tests for null, not empty: an empty but non-null manifest is served and signed as it is.
    const QByteArray text = manifest.isNull() ? manifestText(package) : manifest;
    m_server.set(kSupportPath, {200, "<html>support</html>"});
    m_server.set(kPackagePath, {200, package});
    m_server.set(kManifestPath, {200, text});
    m_server.set(kManifestSigPath, {200, m_key.sign(text)});
}

inline std::unique_ptr<AutoUpdateWindow>
UpdaterFixture::openWindow(const QString &programDir, int timeoutMs, qint64 maxBytes,
                           std::function<void(UpdateConfig &)> adjust)
{
    AutoUpdateWindow::Options options;
    options.config.programDir = programDir;
    options.config.privateDir = m_privateDir;
    options.config.keyDir = programDir; // the test folder stands for the installation too
    options.config.installedVersion = kInstalled;
    options.config.transferTimeoutMs = timeoutMs;
    options.config.maxPackageBytes = maxBytes;
    // Runs after the defaults, so it can override any of them, and before the window is
    // constructed from the options.
    if (adjust)
        adjust(options.config);
    auto window = std::make_unique<AutoUpdateWindow>(options);
    window->resize(1000, 700);
    window->show();
    return window;
}

// A window on `folder` whose "Support URL:" box names the test server (or `server`).
inline std::unique_ptr<AutoUpdateWindow> UpdaterFixture::openWindow(const Folder &folder,
                                                                    const QString &server)
{
    auto window = openWindow(folder.program());
    // An empty server means the test server, so this overload cannot leave the box blank.
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))
        ->setText(server.isEmpty() ? m_server.address() : server);
    return window;
}

inline UpdateResult UpdaterFixture::pressGetUpdate(AutoUpdateWindow &window)
{
    // The spy must exist before the click, since the update may end inside click().
    QSignalSpy ended(&window, &AutoUpdateWindow::updateEnded);
    window.findChild<QPushButton *>(QStringLiteral("cmdGetUpdate"))->click();
    // wait() counts new emissions alone, so a signal already caught is checked first. The 20
    // seconds exceed the default transfer timeout of 10; -1 means that no end was signalled.
    if (ended.isEmpty() && !ended.wait(20000))
        return UpdateResult(-1);
    return ended.constFirst().constFirst().value<UpdateResult>();
}

inline QString UpdaterFixture::text(const QWidget &window, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    if (auto *label = window.findChild<QLabel *>(objectName))
        return label->text();
    if (auto *edit = window.findChild<QLineEdit *>(objectName))
        return edit->text();
    if (auto *button = window.findChild<QPushButton *>(objectName))
        return button->text();
    // A missing widget yields its name, such as <no txtSupportURL>, so a failed comparison shows
    // what was not found.
    return QStringLiteral("<no %1>").arg(objectName);
}

inline QStringList UpdaterFixture::dirEntries(const QString &dir)
{
    // Sorted by name so that lists compare directly; hidden files count as leftovers too. A
    // missing folder gives an empty list, like an empty one.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
