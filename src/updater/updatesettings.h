#pragma once

#include <QString>

// The downloader's stored settings. They live in the per-user store that the main
// program uses as well (application "QV2000", section "PROPERTIES"); every value is a text.
namespace updater::settings {

inline constexpr char kOrganisation[] = "QV2000";
inline constexpr char kApplication[] = "QV2000";
inline constexpr char kGroup[] = "PROPERTIES";
inline constexpr char kUpdateFile[] = "UpdateFile";
inline constexpr char kSupportIP[] = "SupportIP";
// The version of the last update started on this computer; an older or equal one is refused.
inline constexpr char kLastUpdateVersion[] = "LastUpdateVersion";

// Defaults used when a key is missing.
QString defaultUpdateFile();
QString defaultSupportServer();

QString readUpdateFile();
QString readSupportIP();
void writeUpdateFile(const QString &value);
void writeSupportIP(const QString &value);
QString readLastUpdateVersion(); // empty when none was started yet
void writeLastUpdateVersion(const QString &value);

} // namespace updater::settings
