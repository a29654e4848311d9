#include "updatesettings.h"

#include <QSettings>

namespace updater::settings {
namespace {

QString read(const char *key, const QString &fallback)
{
    QSettings store(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
    store.beginGroup(QString::fromLatin1(kGroup));
    // An existing key keeps its text, even an empty one; only a missing key takes the default.
    return store.value(QString::fromLatin1(key), fallback).toString();
}

void write(const char *key, const QString &value)
{
    QSettings store(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
    store.beginGroup(QString::fromLatin1(kGroup));
    store.setValue(QString::fromLatin1(key), value);
    // Written through at once: the other program and a crash must both see the last text typed.
    store.sync();
}

} // namespace

QString defaultUpdateFile()
{
    return QStringLiteral("QV2000Update.exe");
}
QString defaultSupportServer()
{
    return QStringLiteral("support.qvparvane.example");
}

QString readUpdateFile()
{
    return read(kUpdateFile, defaultUpdateFile());
}
QString readSupportIP()
{
    return read(kSupportIP, defaultSupportServer());
}
void writeUpdateFile(const QString &value)
{
    write(kUpdateFile, value);
}
void writeSupportIP(const QString &value)
{
    write(kSupportIP, value);
}
QString readLastUpdateVersion()
{
    return read(kLastUpdateVersion, QString());
}
void writeLastUpdateVersion(const QString &value)
{
    write(kLastUpdateVersion, value);
}

} // namespace updater::settings
