// The shell's pictures: drawn from their SVG as Qt's SVG engine draws them, kept in the user's
// cache folder, taken from there by the next run, and drawn anew when the kept file is damaged.
#include "app/icons.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TstIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(cache_.isValid());
        // Before the first picture: the kept folder is settled then.
        qputenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit());
    }

    void drawnAsTheSvgEngineDrawsAndKept()
    {
        const QImage ours = qv::ShellPixmap(QStringLiteral("check"), 22).toImage();
        const QImage svg = QIcon(QStringLiteral(":/icons/check.svg")).pixmap(22, 22).toImage();
        QCOMPARE(ours.size(), QSize(22, 22));
        QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 svg.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(KeptFiles(QStringLiteral("check-22x22-*")).size(), 1);
        // A disabled button's picture is the style's greyed one, not the normal one.
        const QImage disabled =
            qv::ShellIcon(QStringLiteral("check")).pixmap(22, 22, QIcon::Disabled).toImage();
        QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32_Premultiplied) !=
                ours.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void damagedKeptFileDrawnAnew()
    {
        // A kept file of a size not drawn yet in this run, cut short as by a full disk.
        const QImage svg = QIcon(QStringLiteral(":/icons/save.svg")).pixmap(30, 30).toImage();
        qv::ShellPixmap(QStringLiteral("save"), 31); // creates the folder and the file's name
        const QStringList names = KeptFiles(QStringLiteral("save-31x31-*"));
        QCOMPARE(names.size(), 1);
        const QString damaged = Folder().filePath(
            QString(names[0]).replace(QStringLiteral("31x31"), QStringLiteral("30x30")));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QVP1\x1e\0\0\0\x1e\0\0\0short", 17);
        file.close();
        const QImage ours = qv::ShellPixmap(QStringLiteral("save"), 30).toImage();
        QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 svg.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QVERIFY(QFileInfo(damaged).size() > 30 * 30 * 4); // written whole this time
    }

    // What holds a kept file's name is read only when it is a regular file of a picture's size:
    // a pipe is never waited on, a device or a huge file never read whole, and what a link leads
    // to is left alone. The picture is drawn anew and kept as a file of its own.
    void unusableKeptFileDrawnAnew_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::newRow("pipe") << QStringLiteral("fifo") << 40;
        QTest::newRow("link to a pipe") << QStringLiteral("link to fifo") << 41;
        QTest::newRow("link to /dev/zero") << QStringLiteral("link to zero") << 42;
        QTest::newRow("4 GB file") << QStringLiteral("huge") << 43;
        QTest::newRow("link to a picture elsewhere") << QStringLiteral("link to file") << 44;
    }
    void unusableKeptFileDrawnAnew()
    {
        QFETCH(QString, kind);
        QFETCH(int, size);
        qv::ShellPixmap(QStringLiteral("open"), size + 100); // the kept file's name, at a size
        const QStringList names = KeptFiles(QStringLiteral("open-%1x%1-*").arg(size + 100));
        QCOMPARE(names.size(), 1);
        const QString kept = Folder().filePath(QString(names[0]).replace(
            QStringLiteral("%1x%1").arg(size + 100), QStringLiteral("%1x%1").arg(size)));
        const QString elsewhere = cache_.filePath(QStringLiteral("elsewhere-%1").arg(size));
        const QByteArray keptName = QFile::encodeName(kept);
        const QByteArray otherName = QFile::encodeName(elsewhere);
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(keptName.constData(), 0600), 0);
        } else if (kind == u"link to fifo") {
            QCOMPARE(::mkfifo(otherName.constData(), 0600), 0);
            QVERIFY(QFile::link(elsewhere, kept));
        } else if (kind == u"link to zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), kept));
        } else if (kind == u"huge") {
            QFile huge(kept);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.write("QVP1", 4) == 4 && huge.resize(qint64(4) << 30));
        } else {
            QFile other(elsewhere);
            QVERIFY(other.open(QIODevice::WriteOnly) && other.write("not to be touched") == 17);
            other.close();
            QVERIFY(QFile::link(elsewhere, kept));
        }
        const QImage svg = QIcon(QStringLiteral(":/icons/open.svg")).pixmap(size, size).toImage();
        const QImage ours = qv::ShellPixmap(QStringLiteral("open"), size).toImage();
        QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 svg.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const QFileInfo now(kept);
        QVERIFY(now.isFile() && !now.isSymLink());
        QCOMPARE(now.size(), qint64(12) + qint64(size) * size * 4);
        if (kind == u"link to fifo") {
            struct stat info {};
            QVERIFY(::stat(otherName.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        }
        if (kind == u"link to file") {
            QFile other(elsewhere);
            QVERIFY(other.open(QIODevice::ReadOnly));
            QCOMPARE(other.readAll(), QByteArray("not to be touched"));
        }
    }

private:
    QDir Folder() const
    {
        const QStringList found = QDir(cache_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return found.isEmpty()
                   ? QDir(cache_.path())
                   : QDir(cache_.path() + QLatin1Char('/') + found[0] + QStringLiteral("/icons"));
    }
    QStringList KeptFiles(const QString &pattern) const
    {
        return Folder().entryList({pattern}, QDir::Files);
    }

    QTemporaryDir cache_;
};

QTEST_MAIN(TstIcons)
#include "tst_icons.moc"
