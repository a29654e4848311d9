// The downloader end to end: window, stored settings, fetches from a server on 127.0.0.1,
// the signed manifest, the check of the package's bytes, start of the package, and the exit
// codes of the real program.

#include "updaterfixture.h"

// The download tests share one pattern: fill a temporary folder, script the server's answers, open
// a window, press Get Update, then compare the result with the status lines, the list of requests,
// the files on disk and the settings. A function ending in _data supplies the rows for the test of
// the same name, and the columns it adds must match the QFETCH lines there in name and type.
class TestUpdater : public UpdaterFixture {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test; init() and cleanup() run around every single
    // data row, not just around each test function.
    void initTestCase() { setUpCase(); }
    void init() { setUpTest(); }
    void cleanup() { tearDownTest(); }

    void firstRunShowsAndStoresDefaults();
    void typingStoresEveryIntermediateText();
    void panelsShowTheirTextsCentredAndOfOneSize();
    void noConnection_data();
    void noConnection();
    void signedPackageIsWrittenStartedAndReported_data();
    void signedPackageIsWrittenStartedAndReported();
    void oldLocalFileIsReplacedNotAppended();
    void swapBetweenCheckAndStartRunsTheCheckedFile();
    void refusedReleaseLeavesOldFileAsItWas_data();
    void refusedReleaseLeavesOldFileAsItWas();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void refusedInputFetchesNothing_data();
    void refusedInputFetchesNothing();
    void linkInDownloadFolderIsRefused_data();
    void linkInDownloadFolderIsRefused();
    void httpsAddress_data();
    void httpsAddress();
    void publisherScriptSignsARelease();
    void autoRunExitCodes_data();
    void autoRunExitCodes();
};

// The first two checks prove that the store begins without the keys. Without them the defaults
// compared below could be left over from another test. Opening the window is enough to store the
// defaults; nothing is typed or pressed.
void TestUpdater::firstRunShowsAndStoresDefaults()
{
    QVERIFY(!store()->contains(QStringLiteral("UpdateFile")));
    QVERIFY(!store()->contains(QStringLiteral("SupportIP")));
    auto folder = makeFolder();
    auto window = openWindow(folder->program());

    QCOMPARE(text(*window, "txtFileName"), QStringLiteral("QV2000Update.exe"));
    QCOMPARE(text(*window, "txtSupportURL"), QStringLiteral("support.qvparvane.example"));
    QCOMPARE(store()->value(QStringLiteral("UpdateFile")).toString(),
             QStringLiteral("QV2000Update.exe"));
    QCOMPARE(store()->value(QStringLiteral("SupportIP")).toString(),
             QStringLiteral("support.qvparvane.example"));

    // Stored values, including an empty one, are shown on the next opening.
    store()->setValue(QStringLiteral("UpdateFile"), QString());
    store()->setValue(QStringLiteral("SupportIP"), QStringLiteral("10.1.2.3:8080"));
    auto again = openWindow(folder->program());
    QCOMPARE(text(*again, "txtFileName"), QString());
    QCOMPARE(text(*again, "txtSupportURL"), QStringLiteral("10.1.2.3:8080"));
    // An emptied name stays stored as empty. If the key were dropped instead, the next opening
    // would take it for a first run and bring the default name back.
    QVERIFY(store()->contains(QStringLiteral("UpdateFile")));
}

// Each change of a box must reach the store at once, not when the window closes or Get Update is
// pressed, so the store is read after each single key.
void TestUpdater::typingStoresEveryIntermediateText()
{
    auto folder = makeFolder();
    auto window = openWindow(folder->program());
    const struct {
        const char *box;
        const char *key;
        QString typed;
    } boxes[] = {
        {"txtFileName", "UpdateFile", QStringLiteral("New.exe")},
        {"txtSupportURL", "SupportIP", QStringLiteral("host:81")},
    };
    for (const auto &box : boxes) {
        auto *edit = window->findChild<QLineEdit *>(QString::fromLatin1(box.box));
        QVERIFY(edit);
        edit->setFocus();
        // With the whole default text selected, one Backspace empties the box. Without the
        // selection it would remove a single character and the comparison with an empty text would
        // fail.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(store()->value(QString::fromLatin1(box.key)).toString(), QString());
        QString soFar;
        for (const QChar c : box.typed) {
            QTest::keyClicks(edit, QString(c));
            soFar += c;
            // For "New.exe" the store must hold "N", then "Ne", then "New", and so on up to the
            // full name.
            QCOMPARE(store()->value(QString::fromLatin1(box.key)).toString(), soFar);
        }
    }
    // The first window is destroyed before the second one opens, so the second has to take its
    // texts from the store.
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
    // The progress panel is still hidden here and must be moved all the same, or it would appear
    // off centre when a run shows it. The division drops a half pixel: a panel 401 wide would
    // belong at x = (900 - 401) / 2 = 249.
    window->resize(900, 640);
    for (QFrame *panel : {input, progress}) {
        QCOMPARE(panel->x(), (900 - panel->width()) / 2);
        QCOMPARE(panel->y(), (640 - panel->height()) / 2);
    }

    // findChildren() walks the object tree in order, so this comparison fixes the number and the
    // order of the labels as well as their texts. An additional label in the input panel makes it
    // fail.
    const auto labels = input->findChildren<QLabel *>();
    QStringList inputTexts;
    for (const QLabel *l : labels)
        inputTexts << l->text();
    QCOMPARE(inputTexts,
             (QStringList{QStringLiteral("QV Parvane Auto Update"),
                          QStringLiteral("This Auto Update is to be used ONLY when instructed you "
                                         "do so AND ONLY if you have an Internet Connection.  "),
                          QStringLiteral("File Name:"), QStringLiteral("Support URL:")}));
    QCOMPARE(text(*window, "cmdGetUpdate"), QStringLiteral("Get Update"));
    // Both panels own a label called lblTitle, so the search starts from the panel. From the
    // window it could return the heading of the other one.
    auto *heading = input->findChild<QLabel *>(QStringLiteral("lblTitle"));
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->font().pointSizeF(), 12.0);

    QCOMPARE(progress->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(),
             QStringLiteral("QV Parvane Auto Update"));
    QCOMPARE(text(*progress, "lblVerifies"),
             QStringLiteral(
                 "Verifies your system has the latest version of software and support files."));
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
    // A negative status marks the server that never answers, which noConnection() sets up by a
    // separate branch. In the row with nothing listening the status plays no part, because the
    // window is pointed at another port.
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
    // A release is on offer in each row, so the run can only end early because the connection test
    // on the support page failed. The checks on the request list below would prove little if there
    // were nothing to fetch.
    serveRelease("#!/bin/sh\n");
    m_server.set(kSupportPath, {supportStatus, "error page"});
    // Replaces the answer set just above: this one is accepted by the server but never completed,
    // so the updater has to give up by itself.
    if (supportStatus < 0)
        m_server.set(kSupportPath, {200, {}, -1, true});
    auto folder = makeFolder();
    auto window = openWindow(folder->program(), 800);
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))
        ->setText(server.isEmpty() ? m_server.address() : server);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::NoConnection);
    QCOMPARE(text(*window, "lblStatus1"), kNoConnection);
    QCOMPARE(text(*window, "lblStatus2"), kConnectionNeeded);
    QVERIFY(window->isVisible());
    QVERIFY(window->findChild<QFrame *>(QStringLiteral("fraProgress"))->isVisible());
    QVERIFY(!window->findChild<QFrame *>(QStringLiteral("fraInput"))->isVisible());
    // The support page is asked for first, and its failure ends the run before the manifest or the
    // package is requested.
    QVERIFY(!m_server.requests().contains(kPackagePath));
    QVERIFY(!m_server.requests().contains(kManifestPath));
    // The key file put there by makeFolder() is still the only entry, so the run has left neither
    // a package nor a temporary file behind.
    QCOMPARE(dirEntries(folder->program()), QStringList{QStringLiteral("QVAutoUpdate.pub")});
    QVERIFY(m_messages.isEmpty());
}

void TestUpdater::signedPackageIsWrittenStartedAndReported_data()
{
    // The same public key is written to the key file as raw bytes or as PEM text, and both forms
    // have to lead to a successful update.
    QTest::addColumn<bool>("pemKey");
    QTest::newRow("raw key file") << false;
    QTest::newRow("PEM key file") << true;
}

// Follows one release through the whole run and then offers it a second time. The version stored
// by the first run is what makes the second one fail.
void TestUpdater::signedPackageIsWrittenStartedAndReported()
{
    QFETCH(bool, pemKey);
    auto folder = makeFolder(true, pemKey);
    const QByteArray package = markerScript(*folder);
    serveRelease(package);
    auto window = openWindow(*folder);
    QStringList statusLines;
    // The lines are collected as they are emitted, because the labels show only the latest one
    // after the run. The connection is therefore made before the button is pressed.
    connect(window->logic(), &UpdateLogic::status, this,
            [&](const QString &a, const QString &b) { statusLines << a + u'|' + b; });

    QCOMPARE(pressGetUpdate(*window), UpdateResult::Started);
    // The order matters as much as the set: the manifest and its signature come before the
    // package, so a bad manifest can be refused before the large download begins.
    QCOMPARE(m_server.requests(),
             (QStringList{kSupportPath, kManifestPath, kManifestSigPath, kPackagePath}));
    QVERIFY(statusLines.contains(QStringLiteral("Downloading ...|QV Parvane Update")));
    QCOMPARE(readAll(folder->package()), package);
    QVERIFY(isExecutable(folder->package()));
    // The package runs as a process of its own and writes its marker some time after
    // pressGetUpdate() returns, so the file is polled for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("started\n"), 10000);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.constFirst().text, QStringLiteral("Update Complete"));
    QCOMPARE(m_messages.constFirst().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!window->isVisible());
    // The private folder is the updater's alone and keeps nothing after the run.
    QCOMPARE(modeOf(folder->privateDir()), 0700u);
    QCOMPARE(dirEntries(folder->privateDir()), QStringList());
    // Written by a successful start. The next run compares the manifest's version with this value,
    // and kNewer is not newer than kNewer.
    QCOMPARE(store()->value(QStringLiteral("LastUpdateVersion")).toString(), kNewer);

    // The same release again is a replay: refused, and nothing runs.
    QFile::remove(folder->marker());
    m_messages.clear();
    auto again = openWindow(*folder);
    QCOMPARE(pressGetUpdate(*again), UpdateResult::VerifyFailed);
    QCOMPARE(text(*again, "lblStatus1"), kNotVerified);
    QVERIFY2(
        text(*again, "lblStatus2").contains(QStringLiteral("last update started on this computer")),
        qPrintable(text(*again, "lblStatus2")));
    // Gives a package started by mistake the time to write its marker; checking at once could pass
    // too early.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(folder->marker()));
}

void TestUpdater::oldLocalFileIsReplacedNotAppended()
{
    auto folder = makeFolder();
    // The whole content is compared afterwards, which catches a package appended to the old bytes
    // as well as an old tail left behind by writing over the file in place.
    const QByteArray old(5000, 'o');
    QVERIFY(writeFile(folder->package(), old));
    const QByteArray package = markerScript(*folder, "replaced");
    serveRelease(package);
    auto window = openWindow(*folder);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::Started);
    QCOMPARE(readAll(folder->package()), package);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("replaced\n"), 10000);
}

void TestUpdater::swapBetweenCheckAndStartRunsTheCheckedFile()
{
    // Someone who can write the download folder renames a file of their own over the package's
    // name after the check: what starts is still the package that was checked.
    auto folder = makeFolder();
    const QByteArray package = markerScript(*folder, "checked");
    serveRelease(package);
    // The file lies in the same folder as the package, so rename() stays on one file system and
    // replaces the name in a single step.
    const QString swapped = folder->root.filePath(QStringLiteral("prog/swap"));
    QVERIFY(writeFile(swapped, markerScript(*folder, "swapped")));
    // The foreign file has to be runnable. Otherwise a wrong start would fail for lack of rights,
    // write no marker and go unnoticed.
    QVERIFY(QFile::setPermissions(swapped, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Set by the hook and checked after the run. If the hook were not called or the rename failed,
    // the test would pass without having swapped anything.
    bool swappedIn = false;
    auto window = openWindow(folder->program(), 10000, qint64(1) << 30, [&](UpdateConfig &config) {
        // This hook runs inside pressGetUpdate(), after the package has been checked and before it
        // is started, which is the moment the test is about.
        config.beforeStart = [&]() {
            swappedIn =
                ::rename(QFile::encodeName(swapped), QFile::encodeName(folder->package())) == 0;
        };
    });
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(m_server.address());

    QCOMPARE(pressGetUpdate(*window), UpdateResult::Started);
    QVERIFY(swappedIn);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("checked\n"), 10000);
    // The marker is read again after a pause, because the swapped file could also be started in
    // addition to the checked one and write a little later.
    QTest::qWait(300);
    QCOMPARE(readAll(folder->marker()), QByteArray("checked\n"));
}

void TestUpdater::refusedReleaseLeavesOldFileAsItWas_data()
{
    // The word in this column selects the one thing that is wrong with an otherwise good release.
    // A new row needs a branch of its own in the test: without one, the good release would be
    // started and the row would fail.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason"); // a part of the second status line
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("manifest signed by another key")
        << QStringLiteral("other key") << QStringLiteral("signature does not match") << true;
    QTest::newRow("manifest missing")
        << QStringLiteral("no manifest") << QStringLiteral("could not be fetched") << false;
    QTest::newRow("manifest signature missing")
        << QStringLiteral("no signature") << QStringLiteral("could not be fetched") << true;
    QTest::newRow("manifest signature cut short")
        << QStringLiteral("short") << QStringLiteral("signature does not match") << false;
    QTest::newRow("manifest altered after signing")
        << QStringLiteral("altered manifest") << QStringLiteral("signature does not match") << true;
    QTest::newRow("package differs from the manifest")
        << QStringLiteral("altered package") << QStringLiteral("SHA-256 differs") << true;
    QTest::newRow("package differs, no old file")
        << QStringLiteral("altered package") << QStringLiteral("SHA-256 differs") << false;
    QTest::newRow("older than the installed version")
        << QStringLiteral("older") << QStringLiteral("not newer than the installed version")
        << true;
    QTest::newRow("the installed version again")
        << QStringLiteral("same") << QStringLiteral("not newer than the installed version")
        << false;
    QTest::newRow("not newer than the last one started")
        << QStringLiteral("last seen") << QStringLiteral("last update started") << true;
    QTest::newRow("expired manifest")
        << QStringLiteral("expired") << QStringLiteral("expired on") << true;
    QTest::newRow("manifest for another file")
        << QStringLiteral("other file") << QStringLiteral("for the file") << false;
    QTest::newRow("manifest for another product")
        << QStringLiteral("other product") << QStringLiteral("for the product") << false;
    QTest::newRow("signed text that is no manifest")
        << QStringLiteral("garbage") << QStringLiteral("cannot be read") << true;
    QTest::newRow("no key file: built-in publisher key")
        << QStringLiteral("built-in") << QStringLiteral("signature does not match") << true;
    QTest::newRow("key file unusable")
        << QStringLiteral("bad key file") << QStringLiteral("cannot be used") << true;
}

// Serves a good release first and then spoils one part of it, so each refusal has a single cause.
// The reason column makes sure that the intended check refused it and not an earlier one.
void TestUpdater::refusedReleaseLeavesOldFileAsItWas()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QFETCH(bool, oldFile);
    // Without a key file the updater falls back on the publisher key built into it. The release is
    // signed with the test key, so the signature cannot match.
    auto folder = makeFolder(how != u"built-in");
    if (how == u"bad key file")
        QVERIFY(writeFile(QDir(folder->program()).filePath(QStringLiteral("QVAutoUpdate.pub")),
                          "not a key"));
    // An old package that may be run: neither its bytes nor its rights may change.
    const QByteArray old = "#!/bin/sh\necho old\n";
    if (oldFile) {
        QVERIFY(writeFile(folder->package(), old));
        QVERIFY(QFile::setPermissions(folder->package(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Taken after the key file and the old package are in place, so the comparison at the end
    // shows only what the run itself has changed.
    const QStringList entriesBefore = dirEntries(folder->program());
    const QByteArray package = markerScript(*folder);
    // This must come before the branches below, because they replace single answers of the good
    // release and would be overwritten by a later call.
    serveRelease(package);
    // Serves another manifest text under a proper signature by the test key, so the run gets past
    // the signature check and has to be refused for what the manifest says.
    const auto signedManifest = [&](const QByteArray &text) { serveRelease(package, text); };
    // The temporary TestKey is a new key pair: the signature is well formed and covers the right
    // text, but does not belong to the key in the folder.
    if (how == u"other key")
        m_server.set(kManifestSigPath, {200, TestKey().sign(manifestText(package))});
    if (how == u"no manifest")
        m_server.set(kManifestPath, {404, "no"});
    if (how == u"no signature")
        m_server.set(kManifestSigPath, {404, "no"});
    // Leaves 32 of the 64 bytes of an Ed25519 signature.
    if (how == u"short")
        m_server.set(kManifestSigPath, {200, m_key.sign(manifestText(package)).left(32)});
    // The signature answer stays that of the original text. Version 9.0.0 would be acceptable by
    // itself, so only the signature can give the change away.
    if (how == u"altered manifest")
        m_server.set(kManifestPath, {200, manifestText(package, QStringLiteral("9.0.0"))});
    // The signed manifest still describes the original bytes. This is the one case in which the
    // package is requested, since its digest can be checked only after the download.
    if (how == u"altered package")
        m_server.set(kPackagePath, {200, package + "rm -rf \"$HOME\"\n"});
    if (how == u"older")
        signedManifest(manifestText(package, QStringLiteral("1.1.7")));
    if (how == u"same")
        signedManifest(manifestText(package, QStringLiteral("1.1.8.0")));
    // Stands for an update started earlier on this computer. The served version kNewer is above
    // the installed one but has to count as not newer than 1.10.
    if (how == u"last seen")
        store()->setValue(QStringLiteral("LastUpdateVersion"), QStringLiteral("1.10"));
    // A negative argument gives a date that has already passed, while the version and the
    // signature remain good.
    if (how == u"expired")
        signedManifest(manifestText(package, kNewer, future(-1)));
    if (how == u"other file")
        signedManifest(manifestText(package, kNewer, future(), QStringLiteral("Other.exe")));
    if (how == u"other product")
        signedManifest(manifestText(package, kNewer, future(), kPackage, QStringLiteral("QV3000")));
    // A valid signature only shows who signed the text. The text itself still has to be parsed,
    // and that is where this row must stop.
    if (how == u"garbage")
        signedManifest("hello\n");
    auto window = openWindow(*folder);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::VerifyFailed);
    QCOMPARE(text(*window, "lblStatus1"), kNotVerified);
    QVERIFY2(text(*window, "lblStatus2").contains(reason), qPrintable(text(*window, "lblStatus2")));
    QVERIFY(m_messages.isEmpty());
    QVERIFY(window->isVisible());
    QCOMPARE(dirEntries(folder->program()), entriesBefore);
    if (oldFile) {
        QCOMPARE(readAll(folder->package()), old);
        // Equal to the owner's read, write and execute rights set above, so a refused run has
        // neither removed the right to execute nor given rights to others.
        QCOMPARE(modeOf(folder->package()), 0700u);
    }
    QCOMPARE(dirEntries(folder->privateDir()), QStringList());
    if (how == u"bad key file")
        QVERIFY(m_server.requests().isEmpty()); // an unusable key stops the run before any fetch
    // Nothing refused is downloaded, except a package whose bytes are then found wrong.
    QCOMPARE(m_server.requests().contains(kPackagePath), how == u"altered package");
    QTest::qWait(300);
    QVERIFY(!QFile::exists(folder->marker()));
    // The version may be stored only when a package is started. The row "last seen" is left out
    // because it wrote the key itself.
    QVERIFY(!store()->contains(QStringLiteral("LastUpdateVersion")) || how == u"last seen");
}

void TestUpdater::failedDownloadLeavesNoFile_data()
{
    // Rows with an old file check that it survives the failure, rows without one that no partial
    // file takes its place.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("package 404") << QStringLiteral("404") << false;
    QTest::newRow("package 404, old file kept") << QStringLiteral("404") << true;
    QTest::newRow("body cut short") << QStringLiteral("truncated") << false;
    QTest::newRow("body cut short, old file kept") << QStringLiteral("truncated") << true;
    QTest::newRow("larger than the size limit") << QStringLiteral("too large") << false;
    QTest::newRow("program folder cannot be written") << QStringLiteral("no folder") << false;
    QTest::newRow("private folder cannot be made") << QStringLiteral("no private folder") << true;
}

void TestUpdater::failedDownloadLeavesNoFile()
{
    QFETCH(QString, how);
    QFETCH(bool, oldFile);
    auto folder = makeFolder();
    const QByteArray old = "old package\n";
    if (oldFile)
        QVERIFY(writeFile(folder->package(), old));
    // The padding makes the package longer than both the 1000 bytes sent in the cut row and the
    // limit of 1024 in the size row. Lines starting with # are comments to the shell, so the
    // script would still work if it were started.
    const QByteArray package = markerScript(*folder) + QByteArray(4000, '#');
    serveRelease(package);
    if (how == u"404")
        m_server.set(kPackagePath, {404, "missing"});
    // The third value makes the server stop after 1000 bytes of a body of more than 4000.
    if (how == u"truncated")
        m_server.set(kPackagePath, {200, package, 1000});
    if (how == u"no private folder") // a file where the private folder's parent should be
        QVERIFY(writeFile(folder->root.filePath(QStringLiteral("cache")), "a file"));
    const QString programDir =
        how == u"no folder" ? folder->root.filePath(QStringLiteral("missing")) : folder->program();
    // The key is always read from the real folder. In the row with a missing program folder, the
    // run would otherwise stumble over the absent key file and end with another result than
    // DownloadFailed.
    auto window = openWindow(programDir, 10000, how == u"too large" ? 1024 : qint64(1) << 30,
                             [&](UpdateConfig &config) { config.keyDir = folder->program(); });
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))->setText(m_server.address());

    QCOMPARE(pressGetUpdate(*window), UpdateResult::DownloadFailed);
    QCOMPARE(text(*window, "lblStatus1"), kDownloadFailed);
    QVERIFY(!text(*window, "lblStatus2").isEmpty());
    QStringList expected{QStringLiteral("QVAutoUpdate.pub")};
    if (oldFile)
        expected << kPackage;
    // The expected names are sorted because they are compared as lists, where the order counts.
    expected.sort();
    QCOMPARE(dirEntries(folder->program()), expected); // no partial or temporary file
    if (oldFile)
        QCOMPARE(readAll(folder->package()), old);
    // This also holds in the row where the private folder could not be made, since a folder that
    // does not exist lists no entries.
    QCOMPARE(dirEntries(folder->privateDir()), QStringList());
    QVERIFY(m_messages.isEmpty());
    QVERIFY(window->isVisible());
    QTest::qWait(200);
    QVERIFY(!QFile::exists(folder->marker()));
}

void TestUpdater::refusedInputFetchesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("first");
    const QString badName = QStringLiteral("Invalid File Name ...");
    const QString badServer = QStringLiteral("Invalid Support URL ...");
    // The null QString() in the server column is a placeholder for the address of the test server.
    // The test asks isNull() and not isEmpty(), so a row can still hand over a server text that is
    // really empty.
    QTest::newRow("parent folder") << QStringLiteral("../x") << QString() << badName;
    QTest::newRow("absolute path") << QStringLiteral("/tmp/x") << QString() << badName;
    // A backslash is an ordinary character in a Linux file name, yet the updater has to refuse it
    // like a slash.
    QTest::newRow("backslash") << QStringLiteral("dir\\x.exe") << QString() << badName;
    QTest::newRow("dot dot") << QStringLiteral("..") << QString() << badName;
    QTest::newRow("empty name") << QString() << QString() << badName;
    // The program's own files, each present in the folder: never a download's target.
    for (const char *own :
         {"QVAutoUpdate.pub", "QV2000", "QVAutoUpdate", "guar.db", "fldcodes.db", "global.db"})
        QTest::addRow("own file %s", own) << QString::fromLatin1(own) << QString() << badName;
    QTest::newRow("scheme and path") << kPackage << QStringLiteral("http://x/y") << badServer;
    QTest::newRow("plain http scheme")
        << kPackage << QStringLiteral("http://127.0.0.1") << badServer;
    QTest::newRow("https with a path") << kPackage << QStringLiteral("https://x/y") << badServer;
    QTest::newRow("https alone") << kPackage << QStringLiteral("https://") << badServer;
    QTest::newRow("path") << kPackage << QStringLiteral("127.0.0.1/QV2000") << badServer;
    QTest::newRow("user part") << kPackage << QStringLiteral("user@127.0.0.1") << badServer;
    // Port numbers end at 65535, so 70000 must be refused rather than cut down to 16 bits, which
    // would give 4464.
    QTest::newRow("port out of range")
        << kPackage << QStringLiteral("127.0.0.1:70000") << badServer;
    QTest::newRow("empty server") << kPackage << QStringLiteral("") << badServer;
}

// A bad file name or server must be found before the first request, so even the support page may
// not be asked for.
void TestUpdater::refusedInputFetchesNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, server);
    QFETCH(QString, first);
    serveRelease("#!/bin/sh\n");
    auto folder = makeFolder();
    const QStringList own = programFileNames();
    // Each of the program's own files gets its own name as content, so that a changed or exchanged
    // file is noticed at the end. The key file is skipped because makeFolder() has already written
    // a usable key there.
    for (const QString &name : own) {
        if (name != QLatin1String(kPublicKeyFileName))
            QVERIFY(writeFile(QDir(folder->program()).filePath(name), name.toUtf8()));
    }
    const QStringList entriesBefore = dirEntries(folder->program());
    auto window = openWindow(folder->program());
    // The texts are set through the input boxes, so the refusal covers what a user can type and
    // not just what is stored.
    window->findChild<QLineEdit *>(QStringLiteral("txtFileName"))->setText(fileName);
    // An empty server text stays empty: the test server's address only replaces the placeholder.
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))
        ->setText(server.isNull() ? m_server.address() : server);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::InputRefused);
    QCOMPARE(text(*window, "lblStatus1"), first);
    QVERIFY(!text(*window, "lblStatus2").isEmpty());
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(dirEntries(folder->program()), entriesBefore);
    for (const QString &name : own) {
        if (name != QLatin1String(kPublicKeyFileName))
            QCOMPARE(readAll(QDir(folder->program()).filePath(name)), name.toUtf8());
    }
}

void TestUpdater::linkInDownloadFolderIsRefused_data()
{
    QTest::addColumn<QString>("target"); // what the link of the package's name points to
    QTest::newRow("a file elsewhere") << QStringLiteral("victim");
    // QFile::exists() follows links and reports false for this one, so a check built on it alone
    // would take the name for free.
    QTest::newRow("a missing file") << QStringLiteral("nowhere");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

// Puts a symbolic link where the package should go. Writing through it would change a file outside
// the download folder, so the run has to end before the first request.
void TestUpdater::linkInDownloadFolderIsRefused()
{
    QFETCH(QString, target);
    auto folder = makeFolder();
    const QString victim = folder->root.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(victim, "precious\n"));
    // Starts without the right to execute. If the updater made the package runnable through the
    // link, the mode would no longer be 0600 at the end.
    QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QDir().mkpath(folder->root.filePath(QStringLiteral("folder"))));
    // The first argument is what the link points to, the second is the link itself, which takes
    // the package's name.
    QVERIFY(QFile::link(folder->root.filePath(target), folder->package()));
    serveRelease(markerScript(*folder));
    auto window = openWindow(*folder);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::InputRefused);
    QCOMPARE(text(*window, "lblStatus1"), QStringLiteral("Invalid File Name ..."));
    QVERIFY2(text(*window, "lblStatus2").contains(QStringLiteral("symbolic link")),
             qPrintable(text(*window, "lblStatus2")));
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(readAll(victim), QByteArray("precious\n"));
    QCOMPARE(modeOf(victim), 0600u);
    // Opening a dangling link for writing would create its target, so the missing file must still
    // be missing.
    QVERIFY(!QFile::exists(folder->root.filePath(QStringLiteral("nowhere"))));
    QCOMPARE(dirEntries(folder->root.filePath(QStringLiteral("folder"))), QStringList());
    // The link itself must be left alone too, neither removed nor replaced by a regular file.
    QCOMPARE(QFileInfo(folder->package()).symLinkTarget(), folder->root.filePath(target));
}

void TestUpdater::httpsAddress_data()
{
    QTest::addColumn<QString>("how");
    // The enum is passed as an int, which Qt Test can store in a column without a registered type;
    // the test converts the real result the same way.
    QTest::addColumn<int>("result");
    QTest::newRow("trusted certificate") << QStringLiteral("trusted") << int(UpdateResult::Started);
    QTest::newRow("untrusted certificate")
        << QStringLiteral("untrusted") << int(UpdateResult::NoConnection);
    QTest::newRow("server speaks plain HTTP")
        << QStringLiteral("plain") << int(UpdateResult::NoConnection);
}

// Runs the same release over TLS, against a server of its own with a certificate made on the spot.
// The rows differ only in whether the updater trusts the certificate and whether the server speaks
// TLS at all.
void TestUpdater::httpsAddress()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    // A throwaway certificate for 127.0.0.1 made by the openssl command.
    QTemporaryDir tlsDir;
    QProcess openssl;
    // The certificate is self-signed. The address must be in subjectAltName as an IP entry,
    // because a client compares that entry with the host it connects to; -nodes leaves the key
    // without a passphrase, so it can be loaded below.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), tlsDir.filePath(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), tlsDir.filePath(QStringLiteral("cert.pem")),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    QVERIFY(openssl.waitForFinished(30000));
    QCOMPARE(openssl.exitCode(), 0);
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(tlsDir.filePath(QStringLiteral("cert.pem")));
    QCOMPARE(certificates.size(), 1);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificates.constFirst());
    // The algorithm has to be named when a key is loaded and must agree with the ec key requested
    // above. A mismatch gives a null key, which the next check reports here instead of as a failed
    // handshake later.
    tls.setPrivateKey(QSslKey(readAll(tlsDir.filePath(QStringLiteral("key.pem"))), QSsl::Ec));
    QVERIFY(!tls.privateKey().isNull());

    TestHttpServer secure(nullptr, how == u"plain" ? QSslConfiguration() : tls);
    QVERIFY(secure.listen());
    auto folder = makeFolder();
    const QByteArray package = markerScript(*folder, "secure");
    // serveRelease() fills the shared m_server, so the answers are set by hand here. The manifest
    // is kept in a variable so that the signature covers exactly the bytes that are served.
    const QByteArray manifest = manifestText(package);
    secure.set(kSupportPath, {200, "<html>support</html>"});
    secure.set(kPackagePath, {200, package});
    secure.set(kManifestPath, {200, manifest});
    secure.set(kManifestSigPath, {200, m_key.sign(manifest)});
    auto window = openWindow(folder->program(), 10000, qint64(1) << 30, [&](UpdateConfig &config) {
        // Being self-signed, the certificate is its own authority, so adding it to the accepted
        // ones is enough. The other rows leave the configuration as it is.
        if (how == u"trusted")
            config.extraCaCertificates = certificates;
    });
    window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))
        ->setText(QStringLiteral("https://") + secure.address());

    QCOMPARE(int(pressGetUpdate(*window)), result);
    if (result == int(UpdateResult::Started)) {
        QCOMPARE(secure.requests(),
                 (QStringList{kSupportPath, kManifestPath, kManifestSigPath, kPackagePath}));
        QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("secure\n"), 10000);
    } else {
        // Never a fall-back to plain HTTP, and nothing past the connection test.
        QVERIFY(!secure.requests().contains(kManifestPath));
        QCOMPARE(text(*window, "lblStatus1"), kNoConnection);
    }
}

void TestUpdater::publisherScriptSignsARelease()
{
    // The publisher's script and the downloader agree on the manifest and its signature.
    auto folder = makeFolder();
    QTemporaryDir release;
    const QString packageFile = release.filePath(kPackage);
    const QString keyFile = release.filePath(QStringLiteral("publisher.pem"));
    const QByteArray package = markerScript(*folder, "published");
    QVERIFY(writeFile(packageFile, package));
    // The script signs with the private half of m_key, whose public half is in the folder's key
    // file. That is why the downloader can accept the result.
    QVERIFY(writeFile(keyFile, m_key.pemPrivateKey()));
    QProcess script;
    script.start(QStringLiteral(SIGN_UPDATE_SCRIPT),
                 {keyFile, packageFile, QStringLiteral("1.3.0"), future(10)});
    QVERIFY(script.waitForFinished(30000));
    // The script's error output becomes the failure message, so a broken script can be diagnosed
    // from the test log.
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
    serveRelease(package, readAll(packageFile + QStringLiteral(".manifest")));
    // Must follow serveRelease(): it puts the signature file written by the script in place of the
    // fixture's own. Otherwise the script's signature would never be tested.
    m_server.set(kManifestSigPath, {200, readAll(packageFile + QStringLiteral(".manifest.sig"))});
    auto window = openWindow(*folder);

    QCOMPARE(pressGetUpdate(*window), UpdateResult::Started);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(folder->marker()), QByteArray("published\n"), 10000);
    QCOMPARE(store()->value(QStringLiteral("LastUpdateVersion")).toString(),
             QStringLiteral("1.3.0"));

    // A past expiry date or a version that is no version: the script refuses, nothing is written.
    for (const QStringList &args :
         {QStringList{QStringLiteral("1.4.0"), QStringLiteral("2000-01-01")},
          QStringList{QStringLiteral("1.4-beta"), future(10)}}) {
        // Removes the manifest of the successful run, so that one found after the refusal must
        // have been written by this call.
        QFile::remove(packageFile + QStringLiteral(".manifest"));
        script.start(QStringLiteral(SIGN_UPDATE_SCRIPT), QStringList{keyFile, packageFile} + args);
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 1);
        QVERIFY(!QFile::exists(packageFile + QStringLiteral(".manifest")));
    }
}

void TestUpdater::autoRunExitCodes_data()
{
    QTest::addColumn<QString>("how");
    // Codes that scripts can rely on: 0 update started, 1 bad command line, 2 no connection, 3
    // download failed, 4 release not verified, 5 input refused.
    QTest::addColumn<int>("exitCode");
    QTest::newRow("update started") << QStringLiteral("ok") << 0;
    QTest::newRow("no connection") << QStringLiteral("no connection") << 2;
    QTest::newRow("package missing") << QStringLiteral("404") << 3;
    QTest::newRow("wrong signature") << QStringLiteral("bad signature") << 4;
    QTest::newRow("older than the installed program") << QStringLiteral("older") << 4;
    QTest::newRow("expired manifest") << QStringLiteral("expired") << 4;
    QTest::newRow("refused file name") << QStringLiteral("bad name") << 5;
    QTest::newRow("refused server") << QStringLiteral("bad server") << 5;
    QTest::newRow("unknown option") << QStringLiteral("bad option") << 1;
    // The key comes from the installation, never from the download folder: a key lying there
    // (with a manifest signed by it) is not trusted.
    QTest::newRow("key in the download folder") << QStringLiteral("planted key") << 4;
    QTest::newRow("relative --dir") << QStringLiteral("relative dir") << 0;
}

// Runs the built program as a separate process with --auto. Nothing can be passed to it in memory,
// so the case is set up through its settings file, environment, folders and arguments.
void TestUpdater::autoRunExitCodes()
{
    QFETCH(QString, how);
    QFETCH(int, exitCode);
    auto folder = makeFolder();
    const QByteArray package = markerScript(*folder, "auto");
    // Far newer than any version the program under test is built with.
    const QString version = how == u"older" ? QStringLiteral("0.9") : QStringLiteral("9999.0");
    serveRelease(package,
                 manifestText(package, version, how == u"expired" ? future(-3) : future()));
    if (how == u"404")
        m_server.set(kPackagePath, {404, "missing"});
    // The text is built again with the same version, so the signature fits the served manifest in
    // all but the key.
    if (how == u"bad signature")
        m_server.set(kManifestSigPath, {200, TestKey().sign(manifestText(package, version))});

    // The program under test gets its own settings and cache folders, the settings filled like a
    // user's store.
    QTemporaryDir config;
    // The child looks for its settings below XDG_CONFIG_HOME, which is set to this folder further
    // down. The file path and the group have to be the ones it reads, or it would start with its
    // defaults.
    QSettings child(config.filePath(QStringLiteral("QV2000/QV2000.conf")), QSettings::IniFormat);
    child.beginGroup(QStringLiteral("PROPERTIES"));
    child.setValue(QStringLiteral("UpdateFile"),
                   how == u"bad name" ? QStringLiteral("../x") : kPackage);
    child.setValue(QStringLiteral("SupportIP"),
                   how == u"bad server"      ? QStringLiteral("http://x/y")
                   : how == u"no connection" ? QStringLiteral("127.0.0.1:%1").arg(closedPort())
                                             : m_server.address());
    // Writes the values to disk now. QSettings otherwise saves them later, and the child could
    // start before that.
    child.sync();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // The private folder lies below this cache folder, which is why its mode can be checked
    // through folder->privateDir() after the run.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder->root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(proxy));
    process.setProcessEnvironment(env);
    // The program runs from an installation folder of its own, which holds the publisher key
    // (the test key); the download folder is another one.
    const QString install = folder->root.filePath(QStringLiteral("install"));
    QVERIFY(QDir().mkpath(install));
    const QString program = install + QStringLiteral("/QVAutoUpdate");
    // QFile::copy() keeps the permissions, so the copy can be executed.
    QVERIFY(QFile::copy(QStringLiteral(QVAUTOUPDATE_PATH), program));
    // In the planted key row the installation has no key file, while the download folder still
    // holds the matching test key from makeFolder(). Exit code 4 shows that the program did not
    // pick that one up.
    if (how != u"planted key")
        QVERIFY(writeFile(install + QLatin1Char('/') + QString::fromLatin1(kPublicKeyFileName),
                          m_key.rawPublicKey()));
    QStringList args{QStringLiteral("--auto"), QStringLiteral("--dir"),
                     how == u"relative dir" ? QStringLiteral("prog") : folder->program()};
    // "prog" is the download folder's name below the root, so it is found only if the process
    // starts there.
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
        QCOMPARE(modeOf(folder->privateDir()), 0700u);
        QSettings stored(config.filePath(QStringLiteral("QV2000/QV2000.conf")),
                         QSettings::IniFormat);
        // The slash in the key addresses the group PROPERTIES used above. The value was written by
        // the child, so a new QSettings object reads it from the file.
        QCOMPARE(stored.value(QStringLiteral("PROPERTIES/LastUpdateVersion")).toString(), version);
    } else {
        // An unattended run says why it failed.
        if (exitCode >= 2)
            QVERIFY2(process.readAllStandardError().contains("QVAutoUpdate: "),
                     "no reason on standard error");
        // A failed run leaves no package in the download folder, and after the short wait no
        // marker shows that one was started.
        QVERIFY(!QFile::exists(folder->package()));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(folder->marker()));
    }
}

// The tests open real windows, so the main function made here has to create an application object
// first. The moc file is included below because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
