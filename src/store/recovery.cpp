#include "store/recovery.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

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
    // A whole new file, flushed to the system, then renamed over the old record in one step: a
    // kill at any moment leaves either the old record or the new one. (No sync to the disk: that
    // would cost more than leaving a field may.)
    const QString path = RecoveryRecordPath(appPath);
    const QString next = path + QStringLiteral(".next");
    QFile file(next);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.close();
        QFile::remove(next);
        return error;
    }
    file.close();
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(next);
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
