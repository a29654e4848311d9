#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class QIODevice;

// The package between download and start. It is written into a file of the updater's private
// folder (mode 0700, owned by this user) whose name is removed as soon as it is created, so no
// one can reach the file by name. The file is then reopened read-only through its descriptor,
// its bytes are hashed through that descriptor, a copy is published to the download folder, and
// the package is started through the same descriptor (/proc/self/fd/N): what starts is exactly
// what was checked, whatever happens to any name meanwhile.
namespace updater {

class StagedPackage {
public:
    StagedPackage();
    ~StagedPackage();
    StagedPackage(const StagedPackage &) = delete;
    StagedPackage &operator=(const StagedPackage &) = delete;

    // Creates `privateDir` (mode 0700) when missing and the nameless file in it. The folder must
    // be a real folder (not a link) owned by this user; its mode is set to 0700.
    bool create(const QString &privateDir, QString *error);

    // The write end, valid between create() and finishWriting().
    QIODevice *sink() const;

    // Ends writing: the file is kept only through a read-only descriptor from here on.
    bool finishWriting(QString *error);

    // The size of the download in bytes (after finishWriting), -1 when it cannot be told.
    qint64 size() const;

    // SHA-256 of the bytes, read through the read-only descriptor; empty on a read error.
    QByteArray sha256(QString *error) const;

    // Writes a copy to `dir`/`name` through a new file in `dir` renamed over the name, so the old
    // file stays whole until the new one is complete. A link of that name is refused, never
    // followed.
    bool publish(const QString &dir, const QString &name, QString *error) const;

    // Makes the file executable and starts it detached in `workingDir` through its descriptor.
    bool start(const QString &workingDir, QString *error) const;

private:
    int m_writeFd = -1;
    int m_readFd = -1;
    std::unique_ptr<QFile> m_sink;
};

// Empty when `dir`/`name` is missing or a regular file; otherwise why it must not be written:
// a symbolic link is never followed, whatever it points to.
QString checkDownloadTarget(const QString &dir, const QString &name);

} // namespace updater
