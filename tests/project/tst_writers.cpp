// The three files the batch commands write (--pdf, --csv, --resave) under hostile conditions: a
// full disk, a link planted where a temporary file could be expected, a pipe or a device of the
// output's name. Nothing is ever written through a link or onto a device, a failure is never
// reported as success, and the previous file stays byte for byte as it was.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The default code of -1 is what RunQv returns when waitForFinished fails, so it cannot be
// mistaken for an exit code the test expects (0 or 2).
struct Run {
    int code = -1; // -1: killed after the time limit
    QString err;
};

Run RunQv(const QStringList &args)
{
    // The child would inherit the test's environment, so the display variables and the platform
    // choice are removed: the command has to work with no screen and no plugin chosen for it.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QV_APP_PATH") + QStringLiteral("/QV2000"), args);
    // The limit of 60 seconds turns a command stuck on a pipe into a failed test instead of a
    // hanging one. After kill() the second wait lets the process end before p is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

QString Sample()
{
    // QV_SOURCE_DIR, like QV_APP_PATH in RunQv, must be set by whoever starts the test; unset, it
    // reads as empty and the path starts at the root.
    return qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
}

// The command line of a writer, writing to out.
QStringList Command(const QString &writer, const QString &out)
{
    if (writer == u"pdf")
        return {QStringLiteral("--print"), Sample(),
                QStringLiteral("--forms"), QStringLiteral("partA"),
                QStringLiteral("--pdf"),   out};
    if (writer == u"csv")
        return {QStringLiteral("--schedule"), Sample(), QStringLiteral("--csv"), out};
    // Any name other than pdf and csv ends up here, so a new writer needs its own branch above.
    return {QStringLiteral("--resave"), Sample(), out};
}

// An unopenable file gives a marker rather than empty bytes, so it does not compare equal to an
// empty file.
QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // The flush pushes out QFile's buffer, so a late write error shows in the result instead of
    // being lost when f closes.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

mode_t TypeOf(const QString &path)
{
    struct stat info {};
    // lstat does not follow links, so a link is reported as S_IFLNK whatever it points to. A
    // missing path gives 0, which equals none of the types compared here.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A small file system of its own (tmpfs), mounted while the object lives; root only.
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder) : folder_(QFile::encodeName(folder))
    {
        // The mount point must exist before the mount. Without root the mount is not attempted and
        // Mounted() stays false.
        QDir().mkpath(folder);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.constData(), "tmpfs",
                                               MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// Fills the file system of folder to its last byte.
bool Fill(const QString &folder)
{
    // Unbuffered, so each write reaches the file system at once and a short count means the disk
    // is full.
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // Whole blocks stop fitting before the last bytes are gone; single bytes use up the rest.
    while (filler.write("f", 1) == 1) {
    }
    return true;
}

} // namespace

class TestWriters : public QObject {
    Q_OBJECT
private slots:
    void refusedOrWrittenWhole_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("condition");
        for (const char *writer : {"pdf", "csv", "resave"})
            for (const char *condition :
                 {"full disk", "planted part link", "pipe", "device", "link to a pipe"})
                QTest::addRow("%s, %s", writer, condition)
                    << QString::fromLatin1(writer) << QString::fromLatin1(condition);
    }

    void refusedOrWrittenWhole()
    {
        QFETCH(QString, writer);
        QFETCH(QString, condition);
        QTemporaryDir dir;
        QString folder = dir.path();
        // Declared after dir and so destroyed before it: the disk is unmounted before the
        // temporary folder is deleted.
        std::unique_ptr<SmallDisk> disk;
        if (condition == u"full disk") {
            folder = dir.filePath(QStringLiteral("disk"));
            disk = std::make_unique<SmallDisk>(folder);
            if (!disk->Mounted())
                QSKIP("a full disk needs a tmpfs of the test's own: run as root (CI does)");
        }
        const QString out = folder + QStringLiteral("/out.") + writer;
        const QString victim = dir.filePath(QStringLiteral("victim"));
        const QByteArray old = "the previous file\n" + QByteArray(2000, 'o');
        QVERIFY(Write(victim, "not to be touched\n"));

        if (condition == u"full disk" || condition == u"planted part link")
            QVERIFY(Write(out, old));
        if (condition == u"planted part link") {
            // All the links lead to victim, so a writer that opened one of these names for writing
            // would change victim's contents, which are compared after the run.
            for (const QString &suffix : {QStringLiteral(".part"), QStringLiteral(".tmp"),
                                          QStringLiteral(".new"), QStringLiteral("~")})
                QVERIFY(QFile::link(victim, out + suffix));
        }
        // Opening a pipe for writing blocks while nobody reads it, which is why the run is first
        // checked for -1.
        if (condition == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
        if (condition == u"link to a pipe") {
            const QString pipe = dir.filePath(QStringLiteral("pipe"));
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, out));
        }
        if (condition == u"device" &&
            ::mknod(QFile::encodeName(out).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root (CI runs as root)");
        // Filling comes after the previous file is written, which would no longer fit afterwards.
        if (condition == u"full disk")
            QVERIFY(Fill(folder));
        // Taken once the set-up is complete, so the filler and the pipe belong to it. QDir::System
        // is needed to list pipes and devices.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::System |
                                                          QDir::Hidden | QDir::NoDotAndDotDot);

        const Run r = RunQv(Command(writer, out));
        QVERIFY2(r.code != -1, "the command did not end (waiting on a pipe?)");
        QCOMPARE(Contents(victim), QByteArray("not to be touched\n"));
        if (condition == u"planted part link") {
            // Written whole beside the planted names, none of which was opened or removed.
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY(Contents(out) != old && !Contents(out).isEmpty());
            QCOMPARE(TypeOf(out), mode_t(S_IFREG));
            QCOMPARE(TypeOf(out + QStringLiteral(".part")), mode_t(S_IFLNK));
            return;
        }
        // The four remaining conditions must all be refused with exit code 2.
        QVERIFY2(r.code == 2, qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("pages (")), qPrintable(r.err)); // no success line
        // Qt gives this text when no error was recorded, so its presence would mean the message
        // lacks the real reason.
        QVERIFY2(!r.err.contains(QLatin1String("Unknown error")), qPrintable(r.err));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                        QDir::NoDotAndDotDot),
                 before); // no partial or temporary file left
        if (condition == u"full disk") {
            QVERIFY2(r.err.contains(QLatin1String("the disk is full")), qPrintable(r.err));
            QVERIFY2(r.err.contains(QLatin1String("the previous file was kept")),
                     qPrintable(r.err));
            QCOMPARE(Contents(out), old);
        } else if (condition == u"device") {
            QVERIFY2(r.err.contains(QLatin1String("it is a device, not a file")),
                     qPrintable(r.err));
            QCOMPARE(TypeOf(out), mode_t(S_IFCHR));
        } else {
            QVERIFY2(r.err.contains(QLatin1String("it is a pipe, not a file")), qPrintable(r.err));
            // For the link, the message speaks of the pipe behind it, while the link itself must
            // still be there and not be replaced by a regular file.
            QCOMPARE(TypeOf(out), condition == u"pipe" ? mode_t(S_IFIFO) : mode_t(S_IFLNK));
        }
    }
};

QTEST_MAIN(TestWriters)
#include "tst_writers.moc"
