// The downloader's input checks, URLs and Ed25519 verification, without a window or network.

#include "inputcheck.h"
#include "signature.h"
#include "testkeys.h"

#include <QTemporaryDir>
#include <QTest>

using namespace updater;

class TestUpdaterChecks : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void servers_data();
    void servers();
    void urls_data();
    void urls();
    void knownEd25519Vector();
    void keyFiles();
};

void TestUpdaterChecks::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default") << QStringLiteral("QV2000Update.exe") << true;
    QTest::newRow("spaces and dots") << QStringLiteral("QV 2000 Update.1.2.exe") << true;
    QTest::newRow("URL characters") << QStringLiteral("a?b#c%20.exe") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("parent") << QStringLiteral("../x") << false;
    QTest::newRow("absolute") << QStringLiteral("/tmp/x") << false;
    QTest::newRow("subfolder") << QStringLiteral("sub/x.exe") << false;
    QTest::newRow("backslash") << QStringLiteral("sub\\x.exe") << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("newline") << QStringLiteral("x\n.exe") << false;
    QTest::newRow("reserved") << QStringLiteral("QVAutoUpdate") << false;
}

void TestUpdaterChecks::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QString why = checkFileName(name, {QStringLiteral("QVAutoUpdate")});
    QCOMPARE(why.isEmpty(), accepted);
}

void TestUpdaterChecks::servers_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host"); // empty: refused
    QTest::addColumn<int>("port");
    QTest::newRow("host name") << QStringLiteral("support.qvparvane.example") << QStringLiteral("support.qvparvane.example") << -1;
    QTest::newRow("host and port") << QStringLiteral("localhost:8080") << QStringLiteral("localhost") << 8080;
    QTest::newRow("IPv4 and port") << QStringLiteral("127.0.0.1:65535") << QStringLiteral("127.0.0.1") << 65535;
    QTest::newRow("IPv6 and port") << QStringLiteral("[::1]:81") << QStringLiteral("::1") << 81;
    QTest::newRow("scheme and path") << QStringLiteral("http://x/y") << QString() << 0;
    QTest::newRow("path") << QStringLiteral("x/y") << QString() << 0;
    QTest::newRow("user part") << QStringLiteral("me@x") << QString() << 0;
    QTest::newRow("query") << QStringLiteral("x?a=1") << QString() << 0;
    QTest::newRow("empty port") << QStringLiteral("x:") << QString() << 0;
    QTest::newRow("port zero") << QStringLiteral("x:0") << QString() << 0;
    QTest::newRow("port too big") << QStringLiteral("x:65536") << QString() << 0;
    QTest::newRow("space") << QStringLiteral("sup port") << QString() << 0;
    QTest::newRow("empty label") << QStringLiteral("x..y") << QString() << 0;
    QTest::newRow("unclosed IPv6") << QStringLiteral("[::1") << QString() << 0;
    QTest::newRow("IPv6 without brackets") << QStringLiteral("::1") << QString() << 0;
    QTest::newRow("empty") << QString() << QString() << 0;
}

void TestUpdaterChecks::servers()
{
    QFETCH(QString, server);
    QFETCH(QString, host);
    QFETCH(int, port);
    ServerAddress address;
    const QString why = parseServer(server, &address);
    QCOMPARE(why.isEmpty(), !host.isEmpty());
    if (!host.isEmpty()) {
        QCOMPARE(address.host, host);
        QCOMPARE(address.port, port);
    }
}

void TestUpdaterChecks::urls_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("support");
    QTest::addColumn<QString>("package");
    QTest::newRow("defaults") << QStringLiteral("support.qvparvane.example") << QStringLiteral("QV2000Update.exe")
                              << QStringLiteral("http://support.qvparvane.example/QV2000/support.htm")
                              << QStringLiteral("http://support.qvparvane.example/QV2000/QV2000Update.exe");
    QTest::newRow("port, name with URL characters")
        << QStringLiteral("127.0.0.1:8080") << QStringLiteral("a b?#%.exe")
        << QStringLiteral("http://127.0.0.1:8080/QV2000/support.htm")
        << QStringLiteral("http://127.0.0.1:8080/QV2000/a%20b%3F%23%25.exe");
    QTest::newRow("IPv6") << QStringLiteral("[::1]:81") << QStringLiteral("u.exe")
                          << QStringLiteral("http://[::1]:81/QV2000/support.htm")
                          << QStringLiteral("http://[::1]:81/QV2000/u.exe");
}

void TestUpdaterChecks::urls()
{
    QFETCH(QString, server);
    QFETCH(QString, fileName);
    QFETCH(QString, support);
    QFETCH(QString, package);
    ServerAddress address;
    QVERIFY(parseServer(server, &address).isEmpty());
    QCOMPARE(supportPageUrl(address).toString(QUrl::FullyEncoded), support);
    QCOMPARE(packageUrl(address, fileName).toString(QUrl::FullyEncoded), package);
}

void TestUpdaterChecks::knownEd25519Vector()
{
    // First test vector of RFC 8032 (empty message).
    const QByteArray key = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    QByteArray sig = QByteArray::fromHex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    QVERIFY(verifyEd25519(key, sig, nullptr, 0));
    const uchar one = 'x';
    QVERIFY(!verifyEd25519(key, sig, &one, 1));
    sig[10] = char(sig[10] ^ 1);
    QVERIFY(!verifyEd25519(key, sig, nullptr, 0));
    QVERIFY(!verifyEd25519(key, sig.left(63), nullptr, 0));
    QVERIFY(!verifyEd25519(defaultPublicKey(), QByteArray::fromHex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"), nullptr, 0));
}

void TestUpdaterChecks::keyFiles()
{
    TestKey key;
    QVERIFY(key.isValid());
    QString error;
    QCOMPARE(parsePublicKey(key.rawPublicKey(), &error), key.rawPublicKey());
    QCOMPARE(parsePublicKey(key.pemPublicKey(), &error), key.rawPublicKey());
    QVERIFY(parsePublicKey("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", &error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(parsePublicKey(key.rawPublicKey().left(31), &error).isEmpty());

    // No key file: the built-in publisher key; a present but unusable one is an error.
    QTemporaryDir dir;
    QCOMPARE(loadPublicKey(dir.path(), &error), defaultPublicKey());
    QCOMPARE(defaultPublicKey().size(), 32);
    QFile file(dir.filePath(QString::fromLatin1(kPublicKeyFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("garbage");
    file.close();
    error.clear();
    QVERIFY(loadPublicKey(dir.path(), &error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("QVAutoUpdate.pub")));

    // A signed file verifies; one byte more does not.
    const QByteArray data = "#!/bin/sh\necho hi\n";
    QFile package(dir.filePath(QStringLiteral("p")));
    QVERIFY(package.open(QIODevice::WriteOnly));
    package.write(data);
    package.close();
    QVERIFY(verifyFile(package.fileName(), key.rawPublicKey(), key.sign(data), &error));
    QVERIFY(package.open(QIODevice::Append));
    package.write("x");
    package.close();
    QVERIFY(!verifyFile(package.fileName(), key.rawPublicKey(), key.sign(data), &error));
}

QTEST_MAIN(TestUpdaterChecks)
#include "tst_updater_checks.moc"
