/*
 * Reads the release manifest and decides whether it fits the update being asked for. parseManifest
 * deals with form alone: it collects the known keys, then validates and converts their values.
 * checkManifest compares the parsed result with the caller's expectations, using isVersion to
 * guard each call of compareVersions. The signature is not examined here, so verifying it is up to
 * the caller.
 */
#include "manifest.h"

#include <QList>
#include <QRegularExpression>

namespace updater {

// Stops at the first problem, and error may be null. The lines are collected before values are
// converted, so a missing or repeated key is reported ahead of a malformed value.
std::optional<Manifest> parseManifest(const QByteArray &text, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<Manifest> {
        if (error)
            *error = QStringLiteral("The manifest cannot be read: %1.").arg(why);
        return std::nullopt;
    };
    static const QStringList keys{QStringLiteral("product"), QStringLiteral("file"),
                                  QStringLiteral("version"), QStringLiteral("sha256"),
                                  QStringLiteral("expires")};
    QStringList values(keys.size());
    // Kept apart from values, so that an empty value such as "file=" still counts as given and a
    // second "file" line is still a duplicate.
    QList<bool> seen(keys.size(), false);
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf('=');
        // Covers both a line without "=" (-1) and one with an empty key (0).
        if (equals <= 0)
            return fail(QStringLiteral("a line is not of the form key=value"));
        const QString key = QString::fromUtf8(line.left(equals));
        const qsizetype index = keys.indexOf(key);
        if (index < 0)
            continue;
        if (seen[index])
            return fail(QStringLiteral("\"%1\" is given twice").arg(key));
        seen[index] = true;
        // Cuts at the first "=" only; later ones stay in the value, and spaces are not trimmed.
        values[index] = QString::fromUtf8(line.mid(equals + 1));
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!seen[i])
            return fail(QStringLiteral("\"%1\" is missing").arg(keys[i]));
    }

    Manifest manifest;
    manifest.product = values[0];
    manifest.file = values[1];
    manifest.version = values[2];
    if (!isVersion(manifest.version))
        return fail(
            QStringLiteral("the version \"%1\" is not of the form 1.2.3").arg(manifest.version));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    // Tested beforehand because fromHex() skips characters that are not hex digits instead of
    // failing.
    if (!hex.match(values[3]).hasMatch())
        return fail(QStringLiteral("sha256 is not 64 hexadecimal digits"));
    manifest.sha256 = QByteArray::fromHex(values[3].toLatin1());
    manifest.expires = QDate::fromString(values[4], QStringLiteral("yyyy-MM-dd"));
    // Also catches impossible days such as 2027-02-30, for which fromString() returns an invalid
    // date.
    if (!manifest.expires.isValid())
        return fail(QStringLiteral("the expiry date \"%1\" is not a date of the form 2027-03-31")
                        .arg(values[4]));
    return manifest;
}

bool isVersion(const QString &text)
{
    // Nine digits keep each part within int, since 999999999 is below 2147483647, so toInt() in
    // compareVersions cannot overflow.
    static const QRegularExpression version(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    return version.match(text).hasMatch();
}

// Compares part by part as numbers, and the first difference decides: "1.10" against "1.9" gives 1
// because 10 exceeds 9, although as text it would sort first.
int compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const int l = i < left.size() ? left[i].toInt() : 0;
        const int r = i < right.size() ? right[i].toInt() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

// The first failed test supplies the reason, so a wrong product is named before an expired date.
QString checkManifest(const Manifest &manifest, const ManifestExpectations &expected)
{
    if (manifest.product != QLatin1String(kProductName)) {
        return QStringLiteral("The manifest is for the product \"%1\", not for %2.")
            .arg(manifest.product, QLatin1String(kProductName));
    }
    if (manifest.file != expected.fileName) {
        return QStringLiteral("The manifest is for the file \"%1\", not for \"%2\".")
            .arg(manifest.file, expected.fileName);
    }
    // The expiry day itself still passes; refusal starts the day after.
    if (expected.today > manifest.expires) {
        return QStringLiteral("The manifest expired on %1; the server offers an outdated release.")
            .arg(manifest.expires.toString(Qt::ISODate));
    }
    // An equal version is refused as well: 1.2.0 against 1.2 compares as 0.
    if (isVersion(expected.installedVersion) &&
        compareVersions(manifest.version, expected.installedVersion) <= 0) {
        return QStringLiteral(
                   "Version %1 on the server is not newer than the installed version %2.")
            .arg(manifest.version, expected.installedVersion);
    }
    // An empty text is not a version, so this test is skipped until an update has been recorded.
    if (isVersion(expected.lastSeenVersion) &&
        compareVersions(manifest.version, expected.lastSeenVersion) <= 0) {
        return QStringLiteral("Version %1 on the server is not newer than version %2, the last "
                              "update started on this computer.")
            .arg(manifest.version, expected.lastSeenVersion);
    }
    return {};
}

} // namespace updater
