#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// The release manifest: a short text signed by the publisher that names the product, the
// package's file name, its version, the SHA-256 of its bytes and the last day it may be used.
// The package is accepted only when a signed manifest vouches for exactly its bytes, so an old
// or another signed file cannot be passed off as the current release.
//
//   product=QV2000
//   file=QV2000Update.exe
//   version=1.2.0
//   sha256=<64 hexadecimal digits>
//   expires=2027-03-31
namespace updater {

inline constexpr char kProductName[] = "QV2000";

struct Manifest {
    QString product;
    QString file;
    QString version;   // dot-separated whole numbers, e.g. "1.2.0"
    QByteArray sha256; // 32 raw bytes
    QDate expires;     // the last day (UTC) on which the manifest is accepted
};

// Reads "key=value" lines (LF or CRLF). Each of the five keys must appear exactly once; other
// keys are ignored. Empty when the text is not a manifest, with `error` set.
std::optional<Manifest> parseManifest(const QByteArray &text, QString *error);

// True for dot-separated whole numbers ("1", "1.2", "10.0.3"), each of at most nine digits.
bool isVersion(const QString &text);
// <0, 0, >0 as `a` is older than, the same as or newer than `b`; missing parts count as 0
// ("1.2" equals "1.2.0"). Both must be versions.
int compareVersions(const QString &a, const QString &b);

struct ManifestExpectations {
    QString fileName;         // the "File Name:" text
    QString installedVersion; // the release this downloader belongs to
    QString lastSeenVersion;  // the last update started on this computer; empty: none yet
    QDate today;              // UTC
};

// Empty when the manifest may be used for this update; otherwise the reason, shown to the user.
QString checkManifest(const Manifest &manifest, const ManifestExpectations &expected);

} // namespace updater
