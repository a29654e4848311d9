#include "updatelogic.h"

#include "inputcheck.h"
#include "signature.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>

#include <memory>

namespace updater {
namespace {

const QString kDownloading = QStringLiteral("Downloading ...");
const QString kPackageTitle = QStringLiteral("QV Parvane Update");
const QString kNoConnection = QStringLiteral("No Internet Connection Found ...");
const QString kConnectionNeeded = QStringLiteral("An Internet Connection Must be Available to Use the QV Auto Update");
const QString kBadFileName = QStringLiteral("Invalid File Name ...");
const QString kBadServer = QStringLiteral("Invalid Support URL ...");
const QString kDownloadFailed = QStringLiteral("Download Failed ...");
const QString kNotVerified = QStringLiteral("Update Could Not Be Verified ...");
const QString kNotStarted = QStringLiteral("Update Could Not Be Started ...");

constexpr qint64 kMaxSignatureBytes = 4096;

// Written without execute rights; they are granted only after the signature verified.
constexpr QFileDevice::Permissions kUnverified = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kVerified = kUnverified | QFileDevice::ExeOwner
    | QFileDevice::ExeGroup | QFileDevice::ExeOther;

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

UpdateLogic::UpdateLogic(UpdateConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_net(new QNetworkAccessManager(this))
{
}

QString UpdateLogic::packagePath(const QString &fileName) const
{
    return QDir(m_config.programDir).filePath(fileName);
}

void UpdateLogic::run(const QString &fileName, const QString &server)
{
    if (m_running)
        return;
    m_running = true;
    m_fileName = fileName;

    QStringList reserved = m_config.reservedNames;
    reserved << QString::fromLatin1(kPublicKeyFileName);
    if (const QString why = checkFileName(fileName, reserved); !why.isEmpty())
        return finish(UpdateResult::InputRefused, kBadFileName, why);
    ServerAddress address;
    if (const QString why = parseServer(server, &address); !why.isEmpty())
        return finish(UpdateResult::InputRefused, kBadServer, why);

    // The key is read before anything is fetched, so no download can change the key it is checked with.
    QString keyError;
    m_publicKey = m_config.keyDir.isEmpty() ? defaultPublicKey() : loadPublicKey(m_config.keyDir, &keyError);
    if (m_publicKey.isEmpty())
        return finish(UpdateResult::VerifyFailed, kNotVerified, keyError);

    m_packageUrl = packageUrl(address, fileName);
    emit status(kDownloading, QString());
    fetch(supportPageUrl(address), m_config.maxPackageBytes, nullptr, nullptr, [this](const QString &error) {
        if (!error.isEmpty())
            return finish(UpdateResult::NoConnection, kNoConnection, kConnectionNeeded);
        downloadPackage();
    });
}

void UpdateLogic::downloadPackage()
{
    emit status(kDownloading, kPackageTitle);
    const QString path = packagePath(m_fileName);
    // Written beside the old file and renamed over it only when complete: an old package is
    // replaced whole, and a failed download leaves no partial file behind.
    auto file = std::make_shared<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        return finish(UpdateResult::DownloadFailed, kDownloadFailed,
                      QStringLiteral("The update could not be saved as %1: %2").arg(native(path), file->errorString()));
    }
    // QSaveFile copies the rights of a file it replaces; a new package must not be executable yet.
    // Set on the temporary file, so no moment exists where the unchecked package may be run.
    if (!file->setPermissions(kUnverified)) {
        return finish(UpdateResult::DownloadFailed, kDownloadFailed,
                      QStringLiteral("The update could not be saved as %1: %2").arg(native(path), file->errorString()));
    }
    fetch(m_packageUrl, m_config.maxPackageBytes, file.get(), nullptr, [this, file, path](const QString &error) {
        if (!error.isEmpty()) {
            file->cancelWriting();
            return finish(UpdateResult::DownloadFailed, kDownloadFailed,
                          QStringLiteral("The update could not be downloaded: %1").arg(error));
        }
        if (!file->commit()) {
            return finish(UpdateResult::DownloadFailed, kDownloadFailed,
                          QStringLiteral("The update could not be saved as %1: %2").arg(native(path), file->errorString()));
        }
        emit status(kDownloading, QString());
        fetchSignature();
    });
}

void UpdateLogic::fetchSignature()
{
    QUrl sigUrl = m_packageUrl;
    sigUrl.setPath(m_packageUrl.path(QUrl::FullyDecoded) + QStringLiteral(".sig"), QUrl::DecodedMode);
    auto signature = std::make_shared<QByteArray>();
    fetch(sigUrl, kMaxSignatureBytes, nullptr, signature.get(), [this, signature](const QString &error) {
        if (!error.isEmpty())
            return notVerified(QStringLiteral("Its signature file %1.sig could not be fetched (%2).").arg(m_fileName, error));
        verifyAndStart(*signature);
    });
}

void UpdateLogic::verifyAndStart(const QByteArray &signature)
{
    const QString path = packagePath(m_fileName);
    if (QString why; !verifyFile(path, m_publicKey, signature, &why))
        return notVerified(QStringLiteral("Its signature does not verify: %1.").arg(why));

    if (!QFile::setPermissions(path, kVerified)) {
        return finish(UpdateResult::StartFailed, kNotStarted,
                      QStringLiteral("%1 could not be made executable.").arg(native(path)));
    }
    // Started with its own window; the downloader does not wait for it.
    if (!QProcess::startDetached(path, {}, m_config.programDir)) {
        return finish(UpdateResult::StartFailed, kNotStarted,
                      QStringLiteral("%1 could not be started.").arg(native(path)));
    }
    finish(UpdateResult::Started, QString(), QString());
}

void UpdateLogic::notVerified(const QString &why)
{
    const QString path = packagePath(m_fileName);
    const bool removed = QFile::remove(path) || !QFile::exists(path);
    finish(UpdateResult::VerifyFailed, kNotVerified,
           why + (removed ? QStringLiteral(" The downloaded file was deleted and not started.")
                          : QStringLiteral(" The downloaded file %1 was not started but could not be deleted.").arg(native(path))));
}

void UpdateLogic::finish(UpdateResult result, const QString &first, const QString &second)
{
    if (result != UpdateResult::Started)
        emit status(first, second);
    m_running = false;
    emit finished(result);
}

void UpdateLogic::fetch(const QUrl &url, qint64 maxBytes, QIODevice *sink, QByteArray *memory, Done done)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_config.transferTimeoutMs);
    // The bytes as stored on the server: no transfer compression, so lengths can be checked.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = m_net->get(request);

    struct State {
        qint64 received = 0;
        QString error; // set by our own checks; wins over the reply's error
        bool completed = false;
    };
    auto state = std::make_shared<State>();

    auto stop = [reply, state](const QString &why) {
        if (state->error.isEmpty())
            state->error = why;
        reply->abort();
    };
    auto drain = [reply, state, maxBytes, sink, memory, stop]() {
        while (state->error.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(256 * 1024);
            state->received += chunk.size();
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
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxBytes)
            stop(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, drain);
    connect(reply, &QNetworkReply::finished, this, [this, reply, state, drain, done, timeout = m_config.transferTimeoutMs]() {
        if (state->completed)
            return;
        state->completed = true;
        drain();
        QString error = state->error;
        const QVariant statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (error.isEmpty() && statusCode.isValid() && (statusCode.toInt() < 200 || statusCode.toInt() > 299)) {
            error = QStringLiteral("the server answered HTTP %1 %2")
                        .arg(statusCode.toInt())
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                        .trimmed();
        }
        if (error.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
            error = QStringLiteral("no data arrived for %1 seconds").arg(timeout / 1000.0);
        if (error.isEmpty() && reply->error() != QNetworkReply::NoError)
            error = reply->errorString();
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (error.isEmpty() && known && announced != state->received)
            error = QStringLiteral("the transfer ended after %1 of %2 bytes").arg(state->received).arg(announced);
        if (error.isEmpty() && !statusCode.isValid())
            error = QStringLiteral("no HTTP answer");
        reply->deleteLater();
        // Reported from the event loop, not from inside the reply's own signal.
        QMetaObject::invokeMethod(this, [done, error]() { done(error); }, Qt::QueuedConnection);
    });
}

} // namespace updater
