// The shell's pictures: drawn from their SVG as Qt's SVG engine draws them, kept in the user's
// cache folder, taken from there by the next run, and drawn anew when the kept file is damaged.
#include "app/icons.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
