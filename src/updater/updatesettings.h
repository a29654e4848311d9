#pragma once

#include <QString>

// The downloader's two stored settings. They live in the per-user store that the main
// program uses as well (application "QV2000", section "PROPERTIES"); every value is a text.
namespace updater::settings {

inline constexpr char kOrganisation[] = "QV2000";
inline constexpr char kApplication[] = "QV2000";
inline constexpr char kGroup[] = "PROPERTIES";
inline constexpr char kUpdateFile[] = "UpdateFile";
inline constexpr char kSupportIP[] = "SupportIP";

// Defaults used when a key is missing.
QString defaultUpdateFile();
QString defaultSupportServer();

QString readUpdateFile();
QString readSupportIP();
void writeUpdateFile(const QString &value);
void writeSupportIP(const QString &value);

} // namespace updater::settings
