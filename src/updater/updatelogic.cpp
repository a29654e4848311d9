/*
 * Runs one update as a chain of network fetches in which each callback begins the next step:
 * support page, manifest, signature, package, then check and start. run() checks the input and
 * loads the key, fetch() brings each request to one result delivered from the event loop, and
 * finish() ends the run by dropping the staged package and emitting finished. The steps share
 * members: m_packageUrl is the base of the manifest, signature and package addresses, m_publicKey
 * judges the manifest, and m_manifest judges the package. m_manifest is therefore set only after
 * its signature and content were accepted.
 */
#include "updatelogic.h"

#include "inputcheck.h"
#include "signature.h"
#include "stagedpackage.h"
#include "updatesettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QLocale>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include <memory>

namespace updater {
namespace {

const QString kDownloading = QStringLiteral("Downloading ...");
const QString kPackageTitle = QStringLiteral("QV Parvane Update");
const QString kNoConnection = QStringLiteral("No Internet Connection Found ...");
const QString kConnectionNeeded =
    QStringLiteral("An Internet Connection Must be Available to Use the QV Auto Update");
const QString kBadFileName = QStringLiteral("Invalid File Name ...");
const QString kBadServer = QStringLiteral("Invalid Support URL ...");
const QString kDownloadFailed = QStringLiteral("Download Failed ...");
const QString kNotVerified = QStringLiteral("Update Could Not Be Verified ...");
const QString kNotStarted = QStringLiteral("Update Could Not Be Started ...");
const QString kCancelled = QStringLiteral("Update Cancelled ...");

// The manifest and its signature are collected in memory, so their limits are small and fixed; the
// package goes to a file and takes its limit from m_config.
constexpr qint64 kMaxManifestBytes = 64 * 1024;
constexpr qint64 kMaxSignatureBytes = 4096;

// Changes only the path, so a query stays behind it: /a/p.run?x=1 becomes /a/p.run.manifest?x=1.
// Reading and setting the path in decoded form keeps a percent sign in a name from being encoded
// twice.
QUrl withSuffix(const QUrl &url, const QString &suffix)
{
    QUrl result = url;
    result.setPath(url.path(QUrl::FullyDecoded) + suffix, QUrl::DecodedMode);
    return result;
}

} // namespace

UpdateLogic::UpdateLogic(UpdateConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_net(new QNetworkAccessManager(this))
{}

UpdateLogic::~UpdateLogic() = default;

QString UpdateLogic::packagePath(const QString &fileName) const
{
    return QDir(m_config.programDir).filePath(fileName);
}

void UpdateLogic::run(const QString &fileName, const QString &server)
{
    // A call during a run is ignored and emits nothing; the run under way keeps its file name and
    // address.
    if (m_running)
        return;
    m_running = true;
    m_cancelled = false;
    m_fileName = fileName;
    m_staged.reset();
    // The clock starts once per run and not per fetch, so slow early steps leave less time for the
    // package.
    m_deadline.setRemainingTime(m_config.downloadDeadlineMs);

    // No fetch has begun yet, so a refusal here emits status and finished before run() returns.
    // Receivers must be connected before the call.
    if (const QString why = checkFileName(fileName, programFileNames() + m_config.reservedNames);
        !why.isEmpty())
        return finish(UpdateResult::InputRefused, kBadFileName, why);
    ServerAddress address;
    if (const QString why = parseServer(server, &address); !why.isEmpty())
        return finish(UpdateResult::InputRefused, kBadServer, why);
    if (const QString why = checkDownloadTarget(m_config.programDir, fileName); !why.isEmpty())
        return finish(UpdateResult::InputRefused, kBadFileName, why);

    // The key is read before anything is fetched, so no download can change the key it is checked
    // with.
    QString keyError;
    m_publicKey =
        m_config.keyDir.isEmpty() ? defaultPublicKey() : loadPublicKey(m_config.keyDir, &keyError);
    if (m_publicKey.isEmpty())
        return finish(UpdateResult::VerifyFailed, kNotVerified, keyError);

    m_packageUrl = packageUrl(address, fileName);
    emit status(kDownloading, QString());
    // With neither sink nor memory the page's body is dropped; only the success of the fetch
    // counts. Each failure, an HTTP 404 included, is reported as NoConnection.
    fetch(supportPageUrl(address), m_config.maxPackageBytes, nullptr, nullptr,
          [this](const QString &error) {
              if (!error.isEmpty())
                  return finish(UpdateResult::NoConnection, kNoConnection, kConnectionNeeded);
              fetchManifest();
          });
}

void UpdateLogic::cancel()
{
    if (!m_running || m_cancelled)
        return;
    // The flag is set before abort(), which can end the reply at once. The queued step at the end
    // of fetch() reads the flag, so a cancel that comes after the reply has ended, but before that
    // step, still ends the run.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort(); // its end reports the cancel
}

void UpdateLogic::fetchManifest()
{
    emit status(kDownloading, kPackageTitle);
    auto manifest = std::make_shared<QByteArray>();
    // fetch() gets a bare pointer; the lambda's copy of the shared pointer keeps the buffer alive
    // until the callback has run.
    fetch(withSuffix(m_packageUrl, QStringLiteral(".manifest")), kMaxManifestBytes, nullptr,
          manifest.get(), [this, manifest](const QString &error) {
              if (!error.isEmpty())
                  return notVerified(
                      QStringLiteral("Its manifest %1.manifest could not be fetched (%2).")
                          .arg(m_fileName, error));
              checkManifestSignature(*manifest);
          });
}

void UpdateLogic::checkManifestSignature(const QByteArray &manifest)
{
    auto signature = std::make_shared<QByteArray>();
    fetch(
        withSuffix(m_packageUrl, QStringLiteral(".manifest.sig")), kMaxSignatureBytes, nullptr,
        signature.get(), [this, manifest, signature](const QString &error) {
            if (!error.isEmpty()) {
                return notVerified(
                    QStringLiteral("Its signature file %1.manifest.sig could not be fetched (%2).")
                        .arg(m_fileName, error));
            }
            // The signature covers the bytes as received, so it is checked before parsing;
            // parseManifest() sees only text that the publisher's key has signed.
            if (!verifyEd25519(m_publicKey, *signature,
                               reinterpret_cast<const uchar *>(manifest.constData()),
                               manifest.size()))
                return notVerified(
                    QStringLiteral("The manifest's signature does not match the publisher's key."));
            QString why;
            const std::optional<Manifest> parsed = parseManifest(manifest, &why);
            if (!parsed)
                return notVerified(why);
            // The date is taken in UTC, so the time zone of the computer does not affect the
            // answer.
            why = checkManifest(*parsed, {m_fileName, m_config.installedVersion,
                                          settings::readLastUpdateVersion(),
                                          QDateTime::currentDateTimeUtc().date()});
            if (!why.isEmpty())
                return notVerified(why);
            m_manifest = *parsed;
            downloadPackage();
        });
}

void UpdateLogic::downloadPackage()
{
    m_staged = std::make_unique<StagedPackage>();
    if (QString why; !m_staged->create(m_config.privateDir, &why))
        return finish(UpdateResult::DownloadFailed, kDownloadFailed, why);
    // sink() belongs to m_staged, which has to live until the callback runs; only finish() or a
    // new run() drops it.
    fetch(
        m_packageUrl, m_config.maxPackageBytes, m_staged->sink(), nullptr,
        [this](const QString &error) {
            if (!error.isEmpty()) {
                return finish(UpdateResult::DownloadFailed, kDownloadFailed,
                              QStringLiteral("The update could not be downloaded: %1").arg(error));
            }
            // The sink is closed here, before checkAndStart(), because hashing needs the read-only
            // descriptor that finishWriting() opens.
            if (QString why; !m_staged->finishWriting(&why))
                return finish(UpdateResult::DownloadFailed, kDownloadFailed, why);
            emit status(kDownloading, QString());
            checkAndStart();
        },
        true);
}

void UpdateLogic::checkAndStart()
{
    QString why;
    const QByteArray digest = m_staged->sha256(&why);
    if (digest.isEmpty())
        return finish(UpdateResult::DownloadFailed, kDownloadFailed, why);
    // The comparison comes before publish(), so a package with the wrong digest never reaches the
    // download folder.
    if (digest != m_manifest.sha256) {
        return notVerified(QStringLiteral(
            "The downloaded file is not the one the manifest names (its SHA-256 differs)."));
    }
    // An empty file cannot be started: it is not copied either.
    if (m_staged->size() == 0)
        return finish(UpdateResult::StartFailed, kNotStarted,
                      QStringLiteral("The update package %1 is empty. Nothing was written or "
                                     "started.")
                          .arg(m_fileName));
    // From here on the download folder holds the new package, and a failed start does not take it
    // away again.
    if (!m_staged->publish(m_config.programDir, m_fileName, &why))
        return finish(UpdateResult::DownloadFailed, kDownloadFailed, why);
    if (m_config.beforeStart)
        m_config.beforeStart();
    // Started with its own window, from the checked bytes; the downloader does not wait for it.
    if (!m_staged->start(m_config.programDir, &why))
        return finish(UpdateResult::StartFailed, kNotStarted, why);
    // Stored only after a successful start. A failed one leaves the old value, which the next run
    // hands to checkManifest().
    settings::writeLastUpdateVersion(m_manifest.version);
    finish(UpdateResult::Started, QString(), QString());
}

void UpdateLogic::notVerified(const QString &why)
{
    // The calls to notVerified() all come before publish(), so a file found under this name was
    // there before this run's package and is untouched.
    const QString kept = QFileInfo::exists(packagePath(m_fileName))
                             ? QStringLiteral(" Nothing was started; %1 was left as it was.")
                                   .arg(QDir::toNativeSeparators(packagePath(m_fileName)))
                             : QStringLiteral(" Nothing was written or started.");
    finish(UpdateResult::VerifyFailed, kNotVerified, why + kept);
}

void UpdateLogic::finish(UpdateResult result, const QString &first, const QString &second)
{
    m_staged.reset(); // the download in the private folder goes with its descriptors
    // Success emits no status, only finished.
    if (result != UpdateResult::Started)
        emit status(first, second);
    // Cleared before the signal, so a slot connected to finished can call run() again directly.
    m_running = false;
    emit finished(result);
}

// Ends in a single queued step: done() with an empty text for success or a reason for failure, or
// finish() with Cancelled when cancel() was called. sink and memory must stay valid until the
// reply has finished.
void UpdateLogic::fetch(const QUrl &url, qint64 maxBytes, QIODevice *sink, QByteArray *memory,
                        Done done, bool reportProgress)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_config.transferTimeoutMs);
    // The bytes as stored on the server: no transfer compression, so lengths can be checked.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!m_config.extraCaCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_config.extraCaCertificates);
        request.setSslConfiguration(tls);
    }
    QNetworkReply *reply = m_net->get(request);
    m_reply = reply;

    struct State {
        qint64 received = 0;
        QString error; // set by our own checks; wins over the reply's error
        bool completed = false;
    };
    // Shared because the lambdas below run after fetch() has returned.
    auto state = std::make_shared<State>();

    // The reason is stored before abort(), since the finished handler may run inside that call and
    // reads it. The first reason is kept and later ones are ignored.
    auto stop = [reply, state](const QString &why) {
        if (state->error.isEmpty())
            state->error = why;
        reply->abort();
    };
    auto drain = [reply, state, maxBytes, sink, memory, stop]() {
        // Once a reason is stored nothing more is read, so the last drain() after a stop does
        // nothing.
        while (state->error.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(256 * 1024);
            state->received += chunk.size();
            // Checked before the chunk is written, so the target never gets more than maxBytes:
            // with a limit of 4096 and 4000 bytes received, a chunk of 200 makes 4200 and is not
            // stored.
            if (state->received > maxBytes)
                return stop(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
            if (sink && sink->write(chunk) != chunk.size())
                return stop(QStringLiteral("writing failed: %1").arg(sink->errorString()));
            if (memory)
                memory->append(chunk);
        }
    };

    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, maxBytes, stop]() {
        bool known = false;
        const qint64 announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // Refuses an oversized file by its announced length before the body is fetched. Without a
        // readable length, the count in drain() does this.
        if (known && announced > maxBytes)
            stop(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, drain);
    if (reportProgress)
        connect(reply, &QNetworkReply::downloadProgress, this, &UpdateLogic::progress);
    // However slowly the bytes come, the whole download ends by its deadline.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [stop, limit = m_config.downloadDeadlineMs]() {
        // The text names the limit of the whole run, not what was left for this fetch: 1800000 ms
        // gives 30 minutes, 90000 gives 1.5 minutes and 45000 gives 45 seconds.
        stop(limit >= 60000 ? QStringLiteral("it did not finish within %1 minutes")
                                  .arg(QLocale::c().toString(limit / 60000.0, 'g', 3))
                            : QStringLiteral("it did not finish within %1 seconds")
                                  .arg(QLocale::c().toString(limit / 1000.0, 'g', 3)));
    });
    // Each fetch gets what the earlier ones left: of 30 minutes with 4 used, 26 remain. With
    // nothing left the timer gets 0 and fires on the next turn of the event loop.
    deadline->start(std::chrono::milliseconds(std::max<qint64>(m_deadline.remainingTime(), 0)));
    connect(
        reply, &QNetworkReply::finished, this,
        [this, reply, state, drain, done, timeout = m_config.transferTimeoutMs]() {
            // A repeated finished signal must not report twice, or the next step would be started
            // a second time.
            if (state->completed)
                return;
            state->completed = true;
            // Takes bytes that arrived without a readyRead of their own; otherwise they would be
            // missing from the target and from the count compared below.
            drain();
            QString error = state->error;
            const QVariant statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Tested before reply->error(), because Qt reports an answer such as 404 as an error
            // too and the server's own number and phrase would be lost.
            if (error.isEmpty() && statusCode.isValid() &&
                (statusCode.toInt() < 200 || statusCode.toInt() > 299)) {
                error =
                    QStringLiteral("the server answered HTTP %1 %2")
                        .arg(statusCode.toInt())
                        .arg(
                            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                        .trimmed();
            }
            // Our own stops have already filled error, so a cancelled reply here means the
            // transfer timeout, 30 seconds by default. A cancel by the user also comes this way,
            // but its text is dropped in the queued step.
            if (error.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
                error = QStringLiteral("no data arrived for %1 seconds").arg(timeout / 1000.0);
            if (error.isEmpty() && reply->error() != QNetworkReply::NoError)
                error = reply->errorString();
            bool known = false;
            const qint64 announced =
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            // Catches a body cut short even when the reply shows no error, such as 700 bytes of
            // 1000 announced. The comparison needs the identity encoding requested above; without
            // an announced length it is skipped.
            if (error.isEmpty() && known && announced != state->received)
                error = QStringLiteral("the transfer ended after %1 of %2 bytes")
                            .arg(state->received)
                            .arg(announced);
            // Success needs an HTTP status, so a reply that ended without one is not taken for an
            // empty file.
            if (error.isEmpty() && !statusCode.isValid())
                error = QStringLiteral("no HTTP answer");
            // The reply is still emitting its signal here, so it is deleted later from the event
            // loop.
            reply->deleteLater();
            // Reported from the event loop, not from inside the reply's own signal.
            QMetaObject::invokeMethod(
                this,
                [this, done, error]() {
                    // Every step goes on from here: a cancel meanwhile ends the run, before
                    // anything is written or started.
                    if (m_cancelled)
                        return finish(UpdateResult::Cancelled, kCancelled,
                                      QStringLiteral("Nothing was changed."));
                    // done() may start the next fetch(), which then puts its own reply into
                    // m_reply.
                    done(error);
                },
                Qt::QueuedConnection);
        });
}

} // namespace updater
