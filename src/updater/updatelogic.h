#pragma once

#include "manifest.h"

#include <QList>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;

namespace updater {

class StagedPackage;

// Outcome of one "Get Update"; the values are the exit codes of "QVAutoUpdate --auto".
enum class UpdateResult : int {
    Started = 0,        // package verified and started
    NoConnection = 2,   // the support page could not be fetched
    DownloadFailed = 3, // fetching the package or writing the local file failed
    VerifyFailed =
        4, // manifest missing, wrongly signed, expired or not newer; package not the one it names
    InputRefused = 5, // file name, server or download target refused, nothing fetched
    StartFailed = 6,  // verified package could not be made executable or started
    Cancelled = 7,    // Cancel pressed or the window closed before the update was started
};
inline constexpr int kExitWrongUse = 1; // bad command line

struct UpdateConfig {
    QString programDir; // the download folder: where the local copy of the package is written
                        // (absolute)
    // The updater's own folder for the download while it is checked (made mode 0700).
    QString privateDir;
    // The program's own installation folder, the only place besides the program itself that the
    // publisher key may come from; never the download folder. Empty: the built-in key only.
    QString keyDir;
    QStringList reservedNames;     // files a package must never replace, besides programFileNames()
    QString installedVersion;      // the release this downloader belongs to
    int transferTimeoutMs = 30000; // no data for this long aborts a fetch
    // All the fetches of one "Get Update" together (a server that sends a byte now and then):
    // past this the download is stopped.
    qint64 downloadDeadlineMs = qint64(30) * 60 * 1000;
    qint64 maxPackageBytes = qint64(1) << 30; // 1 GiB
    // Certificate authorities trusted for HTTPS besides the system's (a test server's own).
    QList<QSslCertificate> extraCaCertificates;
    // Runs after the package was checked and published, just before it is started (tests).
    std::function<void()> beforeStart;
};

// The "Get Update" sequence without any window: input checks, connection test, signed manifest,
// download into the private folder, check of the bytes against the manifest, local copy, start.
// Progress is reported as the two status lines.
class UpdateLogic : public QObject {
    Q_OBJECT
public:
    explicit UpdateLogic(UpdateConfig config, QObject *parent = nullptr);
    ~UpdateLogic() override;

    bool isRunning() const { return m_running; }
    QString packagePath(const QString &fileName) const;

    // Starts the sequence; `finished` follows once, after any number of `status` signals.
    void run(const QString &fileName, const QString &server);
    // Stops a running sequence before anything is written or started: `finished` follows with
    // Cancelled. Once the package was checked nothing stops it any more (it is not waited on).
    void cancel();

signals:
    void status(const QString &first, const QString &second);
    // Bytes of the package received so far, of total (-1: not announced).
    void progress(qint64 received, qint64 total);
    void finished(updater::UpdateResult result);

private:
    using Done = std::function<void(const QString &error)>;
    // GET `url`; the body goes to `sink` (a file), into `memory`, or is dropped when both are null.
    void fetch(const QUrl &url, qint64 maxBytes, QIODevice *sink, QByteArray *memory, Done done,
               bool reportProgress = false);

    void fetchManifest();
    void checkManifestSignature(const QByteArray &manifest);
    void downloadPackage();
    void checkAndStart();
    void notVerified(const QString &why);
    void finish(UpdateResult result, const QString &first, const QString &second);

    UpdateConfig m_config;
    QNetworkAccessManager *m_net;
    bool m_running = false;
    bool m_cancelled = false;
    QDeadlineTimer m_deadline;
    QPointer<QNetworkReply> m_reply; // the fetch under way
    QString m_fileName;
    QUrl m_packageUrl;
    QByteArray m_publicKey;
    Manifest m_manifest;
    std::unique_ptr<StagedPackage> m_staged;
};

} // namespace updater
