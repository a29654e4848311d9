/*
 * Holds a downloaded package in a file without a name and takes it through writing, hashing,
 * copying and starting by descriptor. The calls have an order: create() opens the write end,
 * finishWriting() swaps it for a read-only one, and sha256(), publish() and start() work on that.
 * m_writeFd and m_readFd carry this state, with -1 for not open, while m_sink only wraps m_writeFd
 * and does not own it. When the last descriptor is closed the system frees the file, so an
 * abandoned download leaves nothing to delete.
 */
#include "stagedpackage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace updater {
namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
// Reads errno, so it must be called before another system call can overwrite it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
// This path leads to the open file itself and works after its name was removed.
QByteArray fdPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// 64 random bits in base 36 give at most 13 characters. A clash is not retried; O_EXCL makes the
// open fail instead.
QByteArray randomName(const QByteArray &prefix)
{
    return prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

// A descriptor closed when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// pread() the whole file from offset 0 and hand every chunk to `use`; false on a read error.
template <typename Use>
bool readAll(int fd, Use use)
{
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // pread() takes its own offset and leaves the file position alone, so sha256() and publish()
    // each read from the start, whichever comes first.
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer.data(), size_t(buffer.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // A refusal by the callback, such as a failed write in publish(), gives the same false as
        // a read error.
        if (!use(buffer.constData(), size_t(got)))
            return false;
        offset += got;
    }
}

bool writeAll(int fd, const char *data, size_t size)
{
    // write() may take less than asked: if 600 of 1000 bytes are stored, data moves on by 600 and
    // the other 400 are tried again.
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= size_t(put);
    }
    return true;
}

} // namespace

StagedPackage::StagedPackage() = default;

StagedPackage::~StagedPackage()
{
    // The QFile goes first, while its descriptor is still open, because closing it may flush
    // buffered bytes.
    m_sink.reset();
    if (m_writeFd >= 0)
        ::close(m_writeFd);
    if (m_readFd >= 0)
        ::close(m_readFd);
}

bool StagedPackage::create(const QString &privateDir, QString *error)
{
    auto fail = [error, &privateDir](const QString &why) {
        *error = QStringLiteral("The private download folder %1 %2").arg(native(privateDir), why);
        return false;
    };
    const QByteArray dirPath = QFile::encodeName(privateDir);
    if (!QDir().mkpath(QFileInfo(privateDir).path()))
        return fail(QStringLiteral("cannot be created."));
    // An existing name is accepted for now; the open and fstat() below decide whether it can be
    // used.
    if (::mkdir(dirPath.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot be created: %1.").arg(systemError()));
    Fd dir{::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (dir.fd < 0)
        return fail(QStringLiteral("cannot be opened (it must be a folder, not a link): %1.")
                        .arg(systemError()));
    struct stat info {};
    if (::fstat(dir.fd, &info) != 0 || info.st_uid != ::geteuid())
        return fail(QStringLiteral("belongs to another user."));
    // The mask includes the setuid, setgid and sticky bits, so a folder of mode 02700 is also set
    // back to 0700.
    if ((info.st_mode & 07777) != 0700 && ::fchmod(dir.fd, 0700) != 0)
        return fail(QStringLiteral("cannot be made private: %1.").arg(systemError()));

    const QByteArray name = randomName(".download-");
    // Opened relative to dir.fd, so the file lands in the folder just checked even if its path is
    // renamed meanwhile.
    m_writeFd = ::openat(dir.fd, name.constData(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_writeFd < 0)
        return fail(QStringLiteral("cannot hold the download: %1.").arg(systemError()));
    // From here on the file is reached only through its descriptors.
    ::unlinkat(dir.fd, name.constData(), 0);
    m_sink = std::make_unique<QFile>();
    // DontCloseHandle leaves the descriptor to m_writeFd, because finishWriting() still needs it
    // after the sink is gone.
    if (!m_sink->open(m_writeFd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(QStringLiteral("cannot hold the download: %1.").arg(m_sink->errorString()));
    return true;
}

QIODevice *StagedPackage::sink() const
{
    return m_sink.get();
}

bool StagedPackage::finishWriting(QString *error)
{
    // Bytes may still sit in the QFile's buffer, so a full disk can show up only at this flush.
    if (!m_sink || !m_sink->flush()) {
        *error = QStringLiteral("The download could not be written: %1.")
                     .arg(m_sink ? m_sink->errorString() : QString());
        return false;
    }
    m_sink.reset();
    // A read-only descriptor of the same file; once the write end is closed, nothing can change
    // the bytes any more, and the file can be started (a file open for writing cannot).
    m_readFd = ::open(fdPath(m_writeFd).constData(), O_RDONLY | O_CLOEXEC);
    // The write end is closed only after the reopening, since a nameless file with no descriptor
    // left would be freed. close() may change errno, so the reason for a failed open is kept
    // across it.
    const int saved = errno;
    ::close(m_writeFd);
    m_writeFd = -1;
    if (m_readFd < 0) {
        errno = saved;
        *error = QStringLiteral("The download could not be reopened for checking: %1.")
                     .arg(systemError());
        return false;
    }
    return true;
}

qint64 StagedPackage::size() const
{
    struct stat info {};
    return m_readFd >= 0 && ::fstat(m_readFd, &info) == 0 ? qint64(info.st_size) : -1;
}

QByteArray StagedPackage::sha256(QString *error) const
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        *error = QStringLiteral("SHA-256 is not available.");
        return {};
    }
    // Before finishWriting() m_readFd is -1, so the read fails and the result is empty.
    const bool read = readAll(m_readFd, [&ctx](const char *data, size_t size) {
        return EVP_DigestUpdate(ctx.get(), data, size) == 1;
    });
    QByteArray digest(32, '\0');
    unsigned int length = 0;
    if (!read ||
        EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(digest.data()), &length) !=
            1 ||
        length != 32) {
        *error = QStringLiteral("The download could not be read back: %1.").arg(systemError());
        return {};
    }
    return digest;
}

QString checkDownloadTarget(const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name);
    struct stat info {};
    // lstat() describes a link itself and not its target, so a link that points nowhere is found
    // too.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {}; // missing: the download creates it
    if (S_ISLNK(info.st_mode)) {
        return QStringLiteral("%1 is a symbolic link. The updater never writes through a link; "
                              "remove it or choose another File Name.")
            .arg(native(path));
    }
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 exists and is not a regular file.").arg(native(path));
    return {};
}

bool StagedPackage::publish(const QString &dir, const QString &name, QString *error) const
{
    const QString path = QDir(dir).filePath(name);
    auto fail = [error, &path](const QString &why) {
        *error = QStringLiteral("The update could not be saved as %1: %2").arg(native(path), why);
        return false;
    };
    // The new file and the rename both go through this descriptor, so they stay in one folder even
    // if its path changes.
    Fd folder{::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return fail(systemError());
    // run() asked the same before the download; the name may have been taken by something else
    // since.
    if (const QString why = checkDownloadTarget(dir, name); !why.isEmpty()) {
        *error = why;
        return false;
    }
    // A new file beside the target: created, never opened through an existing name or link.
    const QByteArray temporary = randomName("." + QFile::encodeName(name) + ".new-");
    Fd copy{::openat(folder.fd, temporary.constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (copy.fd < 0)
        return fail(systemError());
    // fchmod() sets the mode whatever the umask is. fsync() comes before the rename, so that after
    // a crash the name does not stand for a file whose bytes never reached the disk.
    const bool written =
        readAll(m_readFd,
                [&copy](const char *data, size_t size) { return writeAll(copy.fd, data, size); }) &&
        ::fchmod(copy.fd, 0755) == 0 && ::fsync(copy.fd) == 0;
    // rename() replaces whatever holds the name, a link included, without following it.
    if (!written || ::renameat(folder.fd, temporary.constData(), folder.fd,
                               QFile::encodeName(name).constData()) != 0) {
        // The reason is taken before unlinkat() can overwrite errno.
        const QString why = systemError();
        ::unlinkat(folder.fd, temporary.constData(), 0);
        return fail(why);
    }
    return true;
}

bool StagedPackage::start(const QString &workingDir, QString *error) const
{
    // create() made the file 0600, without an execute bit. fchmod() depends on ownership, so a
    // read-only descriptor is enough.
    if (::fchmod(m_readFd, 0700) != 0) {
        *error = QStringLiteral("The update could not be made executable: %1.").arg(systemError());
        return false;
    }
    // The descriptor is inherited for the moment of the start: the system resolves the program
    // through it, and a script's interpreter opens it by the same /proc path.
    ::fcntl(m_readFd, F_SETFD, 0);
    const bool started =
        QProcess::startDetached(QString::fromLatin1(fdPath(m_readFd)), {}, workingDir);
    ::fcntl(m_readFd, F_SETFD, FD_CLOEXEC);
    // The close-on-exec flag is back by now whether or not the start worked, so programs started
    // later do not inherit the descriptor.
    if (!started)
        *error = QStringLiteral("The update could not be started.");
    return started;
}

} // namespace updater
