#include "app/icons.h"

#include "db/outputfile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

QString SvgPath(const QString &name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

// Where the drawn pictures are kept between runs; empty when there is no such folder.
const QString &KeptFolder()
{
    static const QString folder = [] {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty())
            return QString();
        const QString icons = cache + QStringLiteral("/icons");
        return QDir().mkpath(icons) ? icons : QString();
    }();
    return folder;
}

// The kept file of a picture at one size, named by the digest of its SVG: a changed picture is
// drawn anew, never taken from an older drawing.
QString KeptFile(const QString &name, const QSize &size)
{
    if (KeptFolder().isEmpty())
        return {};
    QFile svg(SvgPath(name));
    if (!svg.open(QIODevice::ReadOnly))
        return {};
    const QByteArray digest =
        QCryptographicHash::hash(svg.readAll(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("%1/%2-%3x%4-%5.argb")
        .arg(KeptFolder(), name)
        .arg(size.width())
        .arg(size.height())
        .arg(QString::fromLatin1(digest));
}

// A kept file holds the pixels as they are in memory (premultiplied ARGB, 32 bits, row after
// row) behind a small header: read without an image decoder.
constexpr char kKeptMagic[4] = {'Q', 'V', 'P', '1'};

struct KeptHeader {
    char magic[4];
    quint32 width;
    quint32 height;
};

// The bytes of a kept file when it is a regular file of at most maxBytes; empty otherwise. A
// pipe, a device or a link in its place is never read (nor waited on): the picture is drawn anew.
QByteArray ReadKeptBytes(const QString &path, qint64 maxBytes)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        bytes.resize(qsizetype(info.st_size));
        if (::read(fd, bytes.data(), size_t(bytes.size())) != ssize_t(bytes.size()))
            bytes.clear();
    }
    ::close(fd);
    return bytes;
}

QImage ReadKept(const QString &path, const QSize &size)
{
    const QByteArray bytes =
        ReadKeptBytes(path, qint64(sizeof(KeptHeader)) + qint64(size.width()) * size.height() * 4);
    KeptHeader header;
    if (bytes.size() < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, bytes.constData(), sizeof header);
    const qsizetype pixels = qsizetype(header.width) * header.height * 4;
    if (std::memcmp(header.magic, kKeptMagic, 4) != 0 || header.width == 0 ||
        header.width > quint32(size.width()) || header.height == 0 ||
        header.height > quint32(size.height()) || bytes.size() != qsizetype(sizeof header) + pixels)
        return {};
    QImage image(int(header.width), int(header.height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y),
                    bytes.constData() + sizeof header + qsizetype(y) * header.width * 4,
                    header.width * 4);
    return image;
}

void WriteKept(const QString &path, QImage image)
{
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    KeptHeader header;
    std::memcpy(header.magic, kKeptMagic, 4);
    header.width = quint32(image.width());
    header.height = quint32(image.height());
    QByteArray bytes(reinterpret_cast<const char *>(&header), sizeof header);
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)),
                     qsizetype(image.width()) * 4);
    // Whatever else holds the name in the cache folder (a link, a pipe) is not a kept picture:
    // the name itself goes, never what it leads to.
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        ::unlink(name.constData());
    ReplaceFile(path, bytes); // a picture not kept is drawn again by the next run
}

// Drawn by Qt's own SVG icon engine (only when no kept file has the picture).
QImage DrawnFromSvg(const QString &name, const QSize &size)
{
    return QIcon(SvgPath(name)).pixmap(size, 1.0).toImage();
}

struct Pictures {
    QHash<QString, QIcon> icons;
    QHash<QString, QPixmap> drawn; // by name and size in pixels
};

Pictures &Cache()
{
    static Pictures pictures;
    return pictures;
}

// The pictures go when the application ends, while the icon engine that drew them is still there;
// the first picture of an application asks for that.
void ForgetWhenTheApplicationEnds()
{
    if (Cache().icons.isEmpty())
        qAddPostRoutine([] { Cache() = Pictures{}; });
}

// The picture at a size in pixels: drawn once per run, and read from the kept file when an
// earlier run drew it (start-up would otherwise read and draw some thirty SVGs).
QPixmap Drawn(const QString &name, const QSize &size)
{
    QHash<QString, QPixmap> &drawn = Cache().drawn;
    const QString key = QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    if (const auto it = drawn.constFind(key); it != drawn.cend())
        return *it;
    const QString kept = KeptFile(name, size);
    QImage image = kept.isEmpty() ? QImage() : ReadKept(kept, size);
    if (image.isNull()) {
        image = DrawnFromSvg(name, size);
        if (!kept.isEmpty() && !image.isNull())
            WriteKept(kept, image);
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    drawn.insert(key, pixmap);
    return pixmap;
}

class KeptSvgIconEngine : public QIconEngine {
public:
    explicit KeptSvgIconEngine(QString name) : name_(std::move(name)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap normal = Drawn(name_, size);
        if (mode == QIcon::Normal || normal.isNull())
            return normal;
        // Other modes as the style makes them (a disabled button's picture greyed).
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, normal, &option);
        return styled.isNull() ? normal : styled;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QIconEngine *clone() const override { return new KeptSvgIconEngine(name_); }
    QString key() const override { return QStringLiteral("KeptSvgIconEngine"); }

private:
    QString name_;
};

} // namespace

const QIcon &ShellIcon(const QString &name)
{
    auto it = Cache().icons.find(name);
    if (it == Cache().icons.end()) {
        ForgetWhenTheApplicationEnds();
        it = Cache().icons.insert(name, QIcon(new KeptSvgIconEngine(name)));
    }
    return *it;
}

QPixmap ShellPixmap(const QString &name, int size)
{
    return ShellIcon(name).pixmap(size, size);
}

} // namespace qv
