#include "store/recovery.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

QString RecoveryRecordPath(const QString &appPath) { return appPath + QStringLiteral("/QV2000.recovery"); }

QString WriteRecoveryRecord(const QString &appPath, const RecoveryRecord &record)
{
    QJsonObject o;
    o.insert(QStringLiteral("projectPath"), record.projectPath);
    o.insert(QStringLiteral("caption"), record.caption);
    o.insert(QStringLiteral("screen"), record.screen);
    o.insert(QStringLiteral("savedDigest"), QString::fromLatin1(record.savedDigest.toHex()));
    o.insert(QStringLiteral("fieldScreen"), record.fieldScreen);
    o.insert(QStringLiteral("fieldName"), record.fieldName);
    o.insert(QStringLiteral("fieldText"), record.fieldText);
    // A whole new file, written to the system in one call, then renamed over the old record in
    // one step: a kill at any moment leaves either the old record or the new one. (No sync to the
    // disk: that would cost more than leaving a field may.) Plain system calls: this runs each
    // time a typed field is left.
    const QByteArray path = QFile::encodeName(RecoveryRecordPath(appPath));
    const QByteArray next = path + ".next";
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);
    const int fd = ::open(next.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(next.constData());
        return QString::fromLocal8Bit(std::strerror(written ? errno : writeError));
    }
    if (std::rename(next.constData(), path.constData()) != 0) {
        ::unlink(next.constData());
        return QStringLiteral("The recovery record could not be put in place.");
    }
    return {};
}

std::optional<RecoveryRecord> ReadRecoveryRecord(const QString &appPath)
{
    QFile file(RecoveryRecordPath(appPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    RecoveryRecord r;
    r.projectPath = o.value(QStringLiteral("projectPath")).toString();
    r.caption = o.value(QStringLiteral("caption")).toString();
    r.screen = o.value(QStringLiteral("screen")).toInt(-1);
    r.savedDigest = QByteArray::fromHex(o.value(QStringLiteral("savedDigest")).toString().toLatin1());
    r.fieldScreen = o.value(QStringLiteral("fieldScreen")).toInt(-1);
    r.fieldName = o.value(QStringLiteral("fieldName")).toString();
    r.fieldText = o.value(QStringLiteral("fieldText")).toString();
    // A project path is either "New" or a file path: anything shorter names no project.
    if (r.projectPath != QLatin1String("New") && r.projectPath.size() < 5)
        return std::nullopt;
    return r;
}

void RemoveRecoveryRecord(const QString &appPath) { QFile::remove(RecoveryRecordPath(appPath)); }

} // namespace qv
