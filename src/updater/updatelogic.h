#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QIODevice;
class QNetworkAccessManager;

namespace updater {

// Outcome of one "Get Update"; the values are the exit codes of "QVAutoUpdate --auto".
enum class UpdateResult : int {
    Started = 0, // package verified and started
    NoConnection = 2, // the support page could not be fetched
    DownloadFailed = 3, // fetching the package or writing the local file failed
    VerifyFailed = 4, // signature missing or wrong, or the publisher key unusable
    InputRefused = 5, // file name or server refused, nothing fetched
    StartFailed = 6, // verified package could not be made executable or started
};
inline constexpr int kExitWrongUse = 1; // bad command line

struct UpdateConfig {
    QString programDir; // where the package is written (an absolute path)
    // The program's own installation folder, the only place besides the program itself that the
    // publisher key may come from; never the download folder. Empty: the built-in key only.
    QString keyDir;
    QStringList reservedNames; // files of programDir a package must never replace
    int transferTimeoutMs = 30000; // no data for this long aborts a fetch
    qint64 maxPackageBytes = qint64(1) << 30; // 1 GiB
};

// The "Get Update" sequence without any window: input checks, connection test, download into
// the program folder, signature check, start. Progress is reported as the two status lines.
class UpdateLogic : public QObject
{
    Q_OBJECT
public:
    explicit UpdateLogic(UpdateConfig config, QObject *parent = nullptr);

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

    void downloadPackage();
    void fetchSignature();
    void verifyAndStart(const QByteArray &signature);
    void notVerified(const QString &why);
    void finish(UpdateResult result, const QString &first, const QString &second);

    UpdateConfig m_config;
    QNetworkAccessManager *m_net;
    bool m_running = false;
    QString m_fileName;
    QUrl m_packageUrl;
    QByteArray m_publicKey;
};

} // namespace updater
