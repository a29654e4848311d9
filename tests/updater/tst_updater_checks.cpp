// The downloader's input checks, URLs, Ed25519 verification, the release manifest and the
// private download file, without a window or network.

#include "inputcheck.h"
#include "manifest.h"
#include "signature.h"
#include "stagedpackage.h"
#include "testkeys.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace updater;

// Feeds accepted and refused inputs to the updater's check functions and compares the parsed
// values or the reason text they give back. Qt Test runs the slots in declaration order; a slot
// whose name ends in _data is not a test but fills the table for its namesake, which then runs
// once per row and reads the columns with QFETCH. The slots share no members, so each builds its
// own keys, folders and texts. In most of these checks an empty string means accepted and a
// non-empty one is the reason for refusal.
class TestUpdaterChecks : public QObject {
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
    void manifests_data();
    void manifests();
    void versions_data();
    void versions();
    void manifestRules_data();
    void manifestRules();
    void stagedPackageIsHashedAndPublishedWithoutLinks();
};

void TestUpdaterChecks::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default") << QStringLiteral("QV2000Update.exe") << true;
    QTest::newRow("spaces and dots") << QStringLiteral("QV 2000 Update.1.2.exe") << true;
    // Characters with a meaning in URLs are allowed in the file name, because packageUrl
    // percent-encodes them; the urls rows show the encoding.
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
    // One row for each name the program reports as its own, so a name added to that list is
    // covered without touching this table.
    for (const QString &own : programFileNames())
        QTest::addRow("program file %s", qPrintable(own)) << own << false;
    // The match is on the whole name: a longer name that merely begins like a program file is
    // accepted.
    QTest::newRow("like a program file") << QStringLiteral("guar.db.exe") << true;
}

void TestUpdaterChecks::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QString why = checkFileName(name, programFileNames());
    // checkFileName returns the reason for refusal, so an empty string has to coincide with
    // accepted being true. The wording of the reason is not compared.
    QCOMPARE(why.isEmpty(), accepted);
}

void TestUpdaterChecks::servers_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host"); // empty: refused
    // Port -1 stands for no port given, as in QUrl. In the refused rows the port and secure values
    // are fillers that servers() never compares.
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("secure");
    QTest::newRow("host name") << QStringLiteral("support.qvparvane.example")
                               << QStringLiteral("support.qvparvane.example") << -1 << false;
    QTest::newRow("host and port")
        << QStringLiteral("localhost:8080") << QStringLiteral("localhost") << 8080 << false;
    // 65535 is the highest port there is; the port zero and port too big rows below mark both ends
    // of the accepted range, 1 to 65535.
    QTest::newRow("IPv4 and port")
        << QStringLiteral("127.0.0.1:65535") << QStringLiteral("127.0.0.1") << 65535 << false;
    // The brackets delimit an IPv6 address from its port and are not part of the host: "[::1]:81"
    // gives host "::1" and port 81. Without brackets the colons would be ambiguous, so a bare
    // "::1" is refused below.
    QTest::newRow("IPv6 and port")
        << QStringLiteral("[::1]:81") << QStringLiteral("::1") << 81 << false;
    QTest::newRow("scheme and path") << QStringLiteral("http://x/y") << QString() << 0 << false;
    QTest::newRow("path") << QStringLiteral("x/y") << QString() << 0 << false;
    QTest::newRow("user part") << QStringLiteral("me@x") << QString() << 0 << false;
    QTest::newRow("query") << QStringLiteral("x?a=1") << QString() << 0 << false;
    QTest::newRow("empty port") << QStringLiteral("x:") << QString() << 0 << false;
    QTest::newRow("port zero") << QStringLiteral("x:0") << QString() << 0 << false;
    QTest::newRow("port too big") << QStringLiteral("x:65536") << QString() << 0 << false;
    QTest::newRow("space") << QStringLiteral("sup port") << QString() << 0 << false;
    QTest::newRow("empty label") << QStringLiteral("x..y") << QString() << 0 << false;
    QTest::newRow("unclosed IPv6") << QStringLiteral("[::1") << QString() << 0 << false;
    QTest::newRow("IPv6 without brackets") << QStringLiteral("::1") << QString() << 0 << false;
    QTest::newRow("empty") << QString() << QString() << 0 << false;
    QTest::newRow("https") << QStringLiteral("https://support.qvparvane.example")
                           << QStringLiteral("support.qvparvane.example") << -1 << true;
    QTest::newRow("https, port, any case")
        << QStringLiteral("HTTPS://127.0.0.1:8443") << QStringLiteral("127.0.0.1") << 8443 << true;
    QTest::newRow("https, IPv6") << QStringLiteral("https://[::1]") << QStringLiteral("::1") << -1
                                 << true;
    QTest::newRow("https alone") << QStringLiteral("https://") << QString() << 0 << false;
    QTest::newRow("https twice") << QStringLiteral("https://https://x") << QString() << 0 << false;
    QTest::newRow("https with a path") << QStringLiteral("https://x/") << QString() << 0 << false;
    QTest::newRow("plain http") << QStringLiteral("http://x") << QString() << 0 << false;
}

void TestUpdaterChecks::servers()
{
    QFETCH(QString, server);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, secure);
    ServerAddress address;
    const QString why = parseServer(server, &address);
    QCOMPARE(why.isEmpty(), !host.isEmpty());
    // The address is looked at only after success; what a refused parse leaves in it is not part
    // of the contract tested here.
    if (!host.isEmpty()) {
        QCOMPARE(address.host, host);
        QCOMPARE(address.port, port);
        QCOMPARE(address.secure, secure);
    }
}

void TestUpdaterChecks::urls_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("support");
    QTest::addColumn<QString>("package");
    QTest::newRow("defaults")
        << QStringLiteral("support.qvparvane.example") << QStringLiteral("QV2000Update.exe")
        << QStringLiteral("http://support.qvparvane.example/QV2000/support.htm")
        << QStringLiteral("http://support.qvparvane.example/QV2000/QV2000Update.exe");
    // Traced through the name "a b?#%.exe": the space becomes %20, ? becomes %3F, # becomes %23
    // and % becomes %25. Left as they are, ? would begin a query and # a fragment, and the server
    // would be asked for another path.
    QTest::newRow("port, name with URL characters")
        << QStringLiteral("127.0.0.1:8080") << QStringLiteral("a b?#%.exe")
        << QStringLiteral("http://127.0.0.1:8080/QV2000/support.htm")
        << QStringLiteral("http://127.0.0.1:8080/QV2000/a%20b%3F%23%25.exe");
    // parseServer strips the brackets from the host, so building the URL has to put them back.
    QTest::newRow("IPv6") << QStringLiteral("[::1]:81") << QStringLiteral("u.exe")
                          << QStringLiteral("http://[::1]:81/QV2000/support.htm")
                          << QStringLiteral("http://[::1]:81/QV2000/u.exe");
    QTest::newRow("https") << QStringLiteral("https://127.0.0.1:8443") << QStringLiteral("u.exe")
                           << QStringLiteral("https://127.0.0.1:8443/QV2000/support.htm")
                           << QStringLiteral("https://127.0.0.1:8443/QV2000/u.exe");
}

void TestUpdaterChecks::urls()
{
    QFETCH(QString, server);
    QFETCH(QString, fileName);
    QFETCH(QString, support);
    QFETCH(QString, package);
    ServerAddress address;
    QVERIFY(parseServer(server, &address).isEmpty());
    // FullyEncoded is needed for an exact comparison: the default form of toString() decodes some
    // escapes for display, such as %20 to a space.
    QCOMPARE(supportPageUrl(address).toString(QUrl::FullyEncoded), support);
    QCOMPARE(packageUrl(address, fileName).toString(QUrl::FullyEncoded), package);
}

void TestUpdaterChecks::knownEd25519Vector()
{
    // First test vector of RFC 8032 (empty message).
    const QByteArray key =
        QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    // Not const, because one bit of it is flipped further down.
    QByteArray sig =
        QByteArray::fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb882"
                            "1590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    // A null pointer with length 0 is how an empty message is passed, and it has to verify like
    // any other message.
    QVERIFY(verifyEd25519(key, sig, nullptr, 0));
    const uchar one = 'x';
    QVERIFY(!verifyEd25519(key, sig, &one, 1));
    // Flips the lowest bit of the byte at index 10, 0xe2 to 0xe3; a single changed bit is enough
    // for the signature to fail.
    sig[10] = char(sig[10] ^ 1);
    QVERIFY(!verifyEd25519(key, sig, nullptr, 0));
    QVERIFY(!verifyEd25519(key, sig.left(63), nullptr, 0));
    // The signature is written out again because sig has been altered by now. It is the intact one
    // that verified above, so the refusal here comes from the different key alone.
    QVERIFY(!verifyEd25519(
        defaultPublicKey(),
        QByteArray::fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb882"
                            "1590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"),
        nullptr, 0));
}

void TestUpdaterChecks::keyFiles()
{
    TestKey key;
    QVERIFY(key.isValid());
    QString error;
    // Both the raw 32 bytes and the PEM text are accepted, and both come back as the same raw
    // bytes, the form verifyEd25519 takes.
    QCOMPARE(parsePublicKey(key.rawPublicKey(), &error), key.rawPublicKey());
    QCOMPARE(parsePublicKey(key.pemPublicKey(), &error), key.rawPublicKey());
    // The PEM frame is well formed and AAAA is valid base64, but it decodes to just three bytes,
    // which is no public key.
    QVERIFY(parsePublicKey("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", &error)
                .isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(parsePublicKey(key.rawPublicKey().left(31), &error).isEmpty());

    // No key file: the built-in publisher key; a present but unusable one is an error.
    QTemporaryDir dir;
    // The folder is still empty here, so the built-in key is returned. This has to run before the
    // key file is written below.
    QCOMPARE(loadPublicKey(dir.path(), &error), defaultPublicKey());
    QCOMPARE(defaultPublicKey().size(), 32);
    QFile file(dir.filePath(QString::fromLatin1(kPublicKeyFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("garbage");
    // Closing flushes the buffered text to disk; loadPublicKey opens the file on its own and might
    // otherwise find it empty.
    file.close();
    // Earlier refusals left their text in error, so it is cleared to make sure that the file name
    // checked below comes from this call.
    error.clear();
    // An unusable key file gives an empty key, not the built-in one. Falling back silently would
    // check releases against a key other than the one the folder was meant to use.
    QVERIFY(loadPublicKey(dir.path(), &error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("QVAutoUpdate.pub")));

    // A signed manifest verifies; one byte more does not.
    const QByteArray manifest = "product=QV2000\nfile=x.exe\n";
    const QByteArray signature = key.sign(manifest);
    // verifyEd25519 takes unsigned bytes while QByteArray holds char. The pointer is valid only as
    // long as the array passed in lives and stays unchanged.
    const auto bytes = [](const QByteArray &b) {
        return reinterpret_cast<const uchar *>(b.constData());
    };
    // The signature covers the exact bytes of the manifest, not its parsed values, so even a
    // change that parses the same would break it.
    QVERIFY(verifyEd25519(key.rawPublicKey(), signature, bytes(manifest), manifest.size()));
    const QByteArray longer = manifest + "x";
    QVERIFY(!verifyEd25519(key.rawPublicKey(), signature, bytes(longer), longer.size()));
}

void TestUpdaterChecks::manifests_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // a part of the reason; empty: accepted
    // 64 hexadecimal digits "a" make 32 bytes of 0xaa, the value manifests() expects after
    // parsing.
    const QByteArray hash(64, 'a');
    // The one valid text the rows start from; nearly every row changes a single thing in it.
    // replace() edits its array in place, hence the QByteArray(good) copies.
    const QByteArray good = "product=QV2000\nfile=QV2000Update.exe\nversion=1.2.0\nsha256=" + hash +
                            "\nexpires=2027-03-31\n";
    QTest::newRow("plain") << good << QString();
    // The text ends in CRLF and the appended part begins with another, which makes a blank line.
    // The unknown key "note" is ignored rather than refused, so a manifest can carry extra keys.
    QTest::newRow("CRLF, blank lines, other keys")
        << QByteArray(good).replace("\n", "\r\n").append("\r\nnote=x\r\n") << QString();
    QTest::newRow("key missing") << QByteArray(good).replace("expires=2027-03-31\n", "")
                                 << QStringLiteral("\"expires\" is missing");
    // A repeated key is refused instead of letting the first or last value win, so a manifest has
    // a single reading.
    QTest::newRow("key twice") << good + "version=9.0\n"
                               << QStringLiteral("\"version\" is given twice");
    QTest::newRow("no key=value") << good + "hello\n" << QStringLiteral("key=value");
    // 63 digits, one short of the 32 bytes of a SHA-256 hash.
    QTest::newRow("short hash") << QByteArray(good).replace(hash, hash.left(63))
                                << QStringLiteral("64 hexadecimal");
    QTest::newRow("hash not hex") << QByteArray(good).replace(hash, QByteArray(64, 'g'))
                                  << QStringLiteral("64 hexadecimal");
    // The form is right but February has no 30th day, so the date itself is checked and not just
    // its digits.
    QTest::newRow("no date") << QByteArray(good).replace("2027-03-31", "2027-02-30")
                             << QStringLiteral("expiry date");
    QTest::newRow("other date form")
        << QByteArray(good).replace("2027-03-31", "3/31/2027") << QStringLiteral("expiry date");
    QTest::newRow("version with letters")
        << QByteArray(good).replace("1.2.0", "1.2b") << QStringLiteral("version");
    QTest::newRow("empty version")
        << QByteArray(good).replace("1.2.0", "") << QStringLiteral("version");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("missing");
}

void TestUpdaterChecks::manifests()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString why;
    const std::optional<Manifest> manifest = parseManifest(text, &why);
    // A manifest is returned exactly when the row expects no error; there is no partly filled
    // result.
    QCOMPARE(manifest.has_value(), error.isEmpty());
    if (manifest) {
        QCOMPARE(manifest->product, QStringLiteral("QV2000"));
        QCOMPARE(manifest->file, QStringLiteral("QV2000Update.exe"));
        QCOMPARE(manifest->version, QStringLiteral("1.2.0"));
        QCOMPARE(manifest->sha256, QByteArray(32, char(0xaa)));
        QCOMPARE(manifest->expires, QDate(2027, 3, 31));
    } else {
        // Only a part of the reason is compared, and the full text is printed when the check
        // fails.
        QVERIFY2(why.contains(error), qPrintable(why));
    }
}

void TestUpdaterChecks::versions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << QStringLiteral("1.2.3") << QStringLiteral("1.2.3") << 0;
    QTest::newRow("missing parts are 0") << QStringLiteral("1.2") << QStringLiteral("1.2.0.0") << 0;
    // Compared as numbers, 10 is greater than 9; as text, "1.10" would sort before "1.9".
    QTest::newRow("numbers, not text") << QStringLiteral("1.10") << QStringLiteral("1.9") << 1;
    QTest::newRow("leading zeros") << QStringLiteral("1.02") << QStringLiteral("1.2") << 0;
    QTest::newRow("older") << QStringLiteral("0.9.9") << QStringLiteral("1") << -1;
    QTest::newRow("longer and newer") << QStringLiteral("2.0.0.1") << QStringLiteral("2") << 1;
    // Nine digits is the longest part accepted, and such a number still fits in a 32-bit int. The
    // ten digits of "1234567890" are refused in versions().
    QTest::newRow("nine digits") << QStringLiteral("999999999") << QStringLiteral("999999998") << 1;
}

void TestUpdaterChecks::versions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QVERIFY(isVersion(a) && isVersion(b));
    // The result is compared exactly, so compareVersions has to return -1, 0 or 1 and not just a
    // value of the right sign.
    QCOMPARE(compareVersions(a, b), order);
    // Swapping the arguments has to flip the sign, which tests each row in both directions.
    QCOMPARE(compareVersions(b, a), -order);
    // Every part needs at least one digit, and nothing but digits and dots is allowed, so prefixes
    // and suffixes such as "v" and "-rc" are refused.
    for (const char *bad : {"", "1.", ".1", "1..2", "v1", "1.2-rc", "1234567890"})
        QVERIFY2(!isVersion(QString::fromLatin1(bad)), bad);
}

void TestUpdaterChecks::manifestRules_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("lastSeen");
    QTest::addColumn<QDate>("expires");
    QTest::addColumn<QString>("error"); // empty: accepted
    // Has to be the same day as the one in the expectations of manifestRules(), or the expiry rows
    // lose their meaning.
    const QDate today(2026, 6, 15);
    // The expiry date is the last valid day: a manifest that expires today is accepted, and one
    // day earlier it is refused. An empty lastSeen means no update has been started yet.
    QTest::newRow("newer, valid today") << QStringLiteral("1.2") << QString() << today << QString();
    QTest::newRow("expired yesterday") << QStringLiteral("1.2") << QString() << today.addDays(-1)
                                       << QStringLiteral("expired on 2026-06-14");
    // The installed version is 1.1 and "1.1.0" equals it, so the same version is refused just like
    // an older one.
    QTest::newRow("installed version")
        << QStringLiteral("1.1.0") << QString() << today << QStringLiteral("installed version 1.1");
    QTest::newRow("older than installed")
        << QStringLiteral("1.0.9") << QString() << today << QStringLiteral("installed version");
    QTest::newRow("newer than the last seen")
        << QStringLiteral("1.3") << QStringLiteral("1.2") << today << QString();
    // 1.2 is newer than the installed 1.1 and would pass that rule, but it has to be newer than
    // the last seen version as well. This keeps an old signed manifest from being offered again.
    QTest::newRow("the last seen again") << QStringLiteral("1.2") << QStringLiteral("1.2") << today
                                         << QStringLiteral("last update started");
    QTest::newRow("older than the last seen") << QStringLiteral("1.2") << QStringLiteral("1.5")
                                              << today << QStringLiteral("last update started");
}

void TestUpdaterChecks::manifestRules()
{
    QFETCH(QString, version);
    QFETCH(QString, lastSeen);
    QFETCH(QDate, expires);
    QFETCH(QString, error);
    const Manifest manifest{QStringLiteral("QV2000"), QStringLiteral("u.exe"), version,
                            QByteArray(32, 'x'), expires};
    // The values a manifest is held against: file name, installed version, last seen version and
    // the current day. Passing the day in keeps the result independent of the clock.
    const ManifestExpectations expected{QStringLiteral("u.exe"), QStringLiteral("1.1"), lastSeen,
                                        QDate(2026, 6, 15)};
    const QString why = checkManifest(manifest, expected);
    // An accepted row needs an empty reason; a refused row needs the expected part in it, so a
    // refusal by the wrong rule fails too.
    QVERIFY2(error.isEmpty() ? why.isEmpty() : why.contains(error), qPrintable(why));

    // The product and the file are part of what is signed.
    Manifest other = manifest;
    // The trailing space shows that the product is compared exactly, without trimming.
    other.product = QStringLiteral("QV2000 ");
    QVERIFY(!checkManifest(other, expected).isEmpty());
    // Starts again from the row's manifest, so that the file name is the sole change. "U.exe"
    // against "u.exe" shows that letter case counts.
    other = manifest;
    other.file = QStringLiteral("U.exe");
    QVERIFY(!checkManifest(other, expected).isEmpty());
}

void TestUpdaterChecks::stagedPackageIsHashedAndPublishedWithoutLinks()
{
    QTemporaryDir root;
    const QString privateDir = root.filePath(QStringLiteral("cache/QVAutoUpdate"));
    const QString downloads = root.filePath(QStringLiteral("downloads"));
    QVERIFY(QDir().mkpath(downloads));
    QVERIFY(QDir().mkpath(privateDir));
    // In Qt's flags 0x7777 is read, write and execute for owner, user, group and others. create()
    // has to tighten a folder that already exists, not just one it makes itself.
    QVERIFY(QFile::setPermissions(privateDir,
                                  QFile::Permissions(0x7777))); // far too open: made private

    const QByteArray bytes =
        QByteArray("#!/bin/sh\n") + QByteArray(300000, 'z'); // more than one read
    StagedPackage staged;
    QString error;
    QVERIFY2(staged.create(privateDir, &error), qPrintable(error));
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(privateDir).constData(), &info) == 0);
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky; just the owner's three may remain.
    QCOMPARE(info.st_mode & 07777, 0700u);
    // The staged file is open by now and yet the folder lists nothing, hidden entries included:
    // the file has no name there, so no other program can open it by path or swap it.
    QCOMPARE(QDir(privateDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(staged.sink()->write(bytes), bytes.size());
    // Writing has to be finished before the hash is taken, so that it covers all the bytes handed
    // to the sink.
    QVERIFY2(staged.finishWriting(&error), qPrintable(error));
    QCOMPARE(staged.sha256(&error), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));

    // A link of the package's name is refused, and what it points to stays as it was.
    const QString victim = root.filePath(QStringLiteral("victim"));
    QFile v(victim);
    QVERIFY(v.open(QIODevice::WriteOnly));
    v.write("precious");
    v.close();
    const QString target = QDir(downloads).filePath(QStringLiteral("u.exe"));
    QVERIFY(QFile::link(victim, target));
    // The link is refused twice, by the check that can run before a download and by publish()
    // itself, since the folder may change between the two.
    QVERIFY(!checkDownloadTarget(downloads, QStringLiteral("u.exe")).isEmpty());
    QVERIFY(!staged.publish(downloads, QStringLiteral("u.exe"), &error));
    QVERIFY2(error.contains(QStringLiteral("symbolic link")), qPrintable(error));
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("precious"));
    // The link is still the one entry, so the refused publish() left no temporary file behind.
    QCOMPARE(QDir(downloads).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("u.exe")});

    // A regular file is replaced whole by an executable copy; nothing else is left behind.
    QVERIFY(QFile::remove(target));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new package, 500000 bytes against 300010: writing over the old file without
    // cutting it would leave old bytes at the end and fail the comparison below.
    old.write(QByteArray(500000, 'o'));
    old.close();
    // The same staged package is published after a refused attempt, so a failed publish() must
    // leave its contents usable.
    QVERIFY2(staged.publish(downloads, QStringLiteral("u.exe"), &error), qPrintable(error));
    QFile copy(target);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
    QVERIFY(QFileInfo(target).isExecutable());
    QCOMPARE(QDir(downloads).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("u.exe")});

    // A private folder that is a link is refused, never followed.
    const QString linked = root.filePath(QStringLiteral("linked"));
    // The link leads to a folder that create() has already accepted and made private, so being a
    // link is the one reason left to refuse it.
    QVERIFY(QFile::link(privateDir, linked));
    StagedPackage second;
    QVERIFY(!second.create(linked, &error));
    QVERIFY2(error.contains(QStringLiteral("not a link")), qPrintable(error));
}

// Generates main(), which runs the slots. The moc include after it is needed because a class with
// Q_OBJECT is declared in a .cpp file and not in a header.
QTEST_MAIN(TestUpdaterChecks)
#include "tst_updater_checks.moc"
