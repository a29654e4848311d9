#pragma once

#include "manifest.h"

#include <QList>
#include <QObject>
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

signals:
    void status(const QString &first, const QString &second);
    void finished(updater::UpdateResult result);

private:
    using Done = std::function<void(const QString &error)>;
    // GET `url`; the body goes to `sink` (a file), into `memory`, or is dropped when both are null.
    void fetch(const QUrl &url, qint64 maxBytes, QIODevice *sink, QByteArray *memory, Done done);

    void fetchManifest();
    void checkManifestSignature(const QByteArray &manifest);
    void downloadPackage();
    void checkAndStart();
    void notVerified(const QString &why);
    void finish(UpdateResult result, const QString &first, const QString &second);

    UpdateConfig m_config;
    QNetworkAccessManager *m_net;
    bool m_running = false;
    QString m_fileName;
    QUrl m_packageUrl;
    QByteArray m_publicKey;
    Manifest m_manifest;
    std::unique_ptr<StagedPackage> m_staged;
};

} // namespace updater
