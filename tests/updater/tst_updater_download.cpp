// The download under way: a deadline for the whole of it however slowly the bytes come, its
// progress, Cancel and closing the window (a failure, never a success, and every file as it was),
// an empty package, and a key file that is no file.

#include "updaterfixture.h"

#include <QElapsedTimer>
#include <QProgressBar>

#include <unistd.h>

class TestUpdaterDownload : public UpdaterFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpCase(); }
    void init() { setUpTest(); }
    void cleanup() { tearDownTest(); }

    // A server that sends a byte now and then never trips the no-data timeout: the deadline of
    // the whole download stops it, with the progress shown meanwhile.
    void slowServerStoppedByTheDeadline()
    {
        auto folder = makeFolder();
        const QByteArray package = markerScript(*folder) + QByteArray(5000, '#');
        serveRelease(package);
        m_server.set(kPackagePath, {200, package, -1, false, 20});
        auto window = openWindow(folder->program(), 10000, qint64(1) << 30,
                                 [](UpdateConfig &config) { config.downloadDeadlineMs = 2000; });
        window->findChild<QLineEdit *>(QStringLiteral("txtSupportURL"))
            ->setText(m_server.address());
        auto *bar = window->findChild<QProgressBar *>(QStringLiteral("prgDownload"));
        QVERIFY(bar);
        QSignalSpy ended(window.get(), &AutoUpdateWindow::updateEnded);
        QElapsedTimer clock;
        clock.start();
        window->findChild<QPushButton *>(QStringLiteral("cmdGetUpdate"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->value() >= 0, 5000);
        QVERIFY(ended.wait(10000));
        QVERIFY(clock.elapsed() < 8000);
        QCOMPARE(ended.constFirst().constFirst().value<UpdateResult>(),
                 UpdateResult::DownloadFailed);
        QCOMPARE(text(*window, "lblStatus1"), kDownloadFailed);
        QVERIFY2(text(*window, "lblStatus2").contains(QStringLiteral("did not finish within 2")),
                 qPrintable(text(*window, "lblStatus2")));
        QCOMPARE(dirEntries(folder->program()), QStringList{QStringLiteral("QVAutoUpdate.pub")});
        QCOMPARE(dirEntries(folder->privateDir()), QStringList());
    }

    // Cancel, or closing the window, while the package comes: the run ends as cancelled (the
    // exit code of the program is never the success one), nothing is written or started.
    void cancelledDownloadChangesNothing_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Cancel pressed") << false;
        QTest::newRow("window closed") << true;
    }
    void cancelledDownloadChangesNothing()
    {
        QFETCH(bool, closeWindow);
        auto folder = makeFolder();
        const QByteArray old = "old package\n";
        QVERIFY(writeFile(folder->package(), old));
        const QByteArray package = markerScript(*folder) + QByteArray(100000, '#');
        serveRelease(package);
        m_server.set(kPackagePath, {200, package, -1, false, 10});
        auto window = openWindow(*folder);
        auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QVERIFY(cancel && !cancel->isVisible());
        QSignalSpy ended(window.get(), &AutoUpdateWindow::updateEnded);
        QSignalSpy closed(window.get(), &AutoUpdateWindow::windowClosed);
        window->findChild<QPushButton *>(QStringLiteral("cmdGetUpdate"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            window->findChild<QProgressBar *>(QStringLiteral("prgDownload"))->isVisible(), 5000);
        QVERIFY(cancel->isVisible());
        if (closeWindow)
            window->close();
        else
            cancel->click();
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.constFirst().constFirst().value<UpdateResult>(), UpdateResult::Cancelled);
        QCOMPARE(closed.size(), closeWindow ? 1 : 0);
        if (closeWindow)
            QCOMPARE(closed.constFirst().constFirst().value<UpdateResult>(),
                     UpdateResult::Cancelled);
        else
            QCOMPARE(text(*window, "lblStatus1"), QStringLiteral("Update Cancelled ..."));
        QCOMPARE(readAll(folder->package()), old);
        QCOMPARE(dirEntries(folder->program()), (QStringList{QStringLiteral("QV2000Update.exe"),
                                                             QStringLiteral("QVAutoUpdate.pub")}));
        QCOMPARE(dirEntries(folder->privateDir()), QStringList());
        QVERIFY(!store()->contains(QStringLiteral("LastUpdateVersion")));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(folder->marker()));

        // Closed after a failure: the program's end reports that failure, not success.
        if (!closeWindow) {
            window->close();
            QCOMPARE(closed.size(), 1);
            QCOMPARE(closed.constFirst().constFirst().value<UpdateResult>(),
                     UpdateResult::Cancelled);
        }
    }

    // An empty package, even one the manifest names, is never copied: nothing to start.
    void emptyPackageLeavesNothing_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("no old file") << false;
        QTest::newRow("old file kept") << true;
    }
    void emptyPackageLeavesNothing()
    {
        QFETCH(bool, oldFile);
        auto folder = makeFolder();
        const QByteArray old = "old package\n";
        if (oldFile)
            QVERIFY(writeFile(folder->package(), old));
        const QStringList before = dirEntries(folder->program());
        serveRelease(QByteArray(""));
        auto window = openWindow(*folder);
        QCOMPARE(pressGetUpdate(*window), UpdateResult::StartFailed);
        QVERIFY2(text(*window, "lblStatus2").contains(QStringLiteral("is empty")),
                 qPrintable(text(*window, "lblStatus2")));
        QCOMPARE(dirEntries(folder->program()), before);
        if (oldFile)
            QCOMPARE(readAll(folder->package()), old);
        QVERIFY(!store()->contains(QStringLiteral("LastUpdateVersion")));
    }

    // A key file that is a pipe, a link to one or a folder is refused at once, never waited on.
    void keyFileThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("link to a pipe") << QStringLiteral("link");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void keyFileThatIsNoFileIsRefused()
    {
        QFETCH(QString, kind);
        auto folder = makeFolder(false);
        const QString key =
            QDir(folder->program()).filePath(QString::fromLatin1(kPublicKeyFileName));
        const QString pipe = kind == u"link" ? folder->root.filePath(QStringLiteral("pipe")) : key;
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(key));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (kind == u"link")
            QVERIFY(QFile::link(pipe, key));
        serveRelease(markerScript(*folder));
        auto window = openWindow(*folder);
        QCOMPARE(pressGetUpdate(*window), UpdateResult::VerifyFailed);
        QVERIFY2(text(*window, "lblStatus2").contains(QStringLiteral("not a regular file")),
                 qPrintable(text(*window, "lblStatus2")));
        QVERIFY(m_server.requests().isEmpty());
    }
};

QTEST_MAIN(TestUpdaterDownload)
#include "tst_updater_download.moc"
