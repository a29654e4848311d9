/*
 * Checks a typed file name and server text, and builds the download URLs from them. Both checks
 * return an empty string for accepted input and otherwise a sentence for the user, so callers test
 * the result with isEmpty(). parseServer also fills a ServerAddress, which supportPageUrl and
 * packageUrl turn into URLs through serverUrl. The URL builders check nothing themselves, so the
 * checks have to come first.
 */
#include "inputcheck.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace updater {

QStringList programFileNames()
{
    return {QStringLiteral("QV2000"),    QStringLiteral("QVAutoUpdate"),
            QStringLiteral("guar.db"),   QStringLiteral("fldcodes.db"),
            QStringLiteral("global.db"), QStringLiteral("QVAutoUpdate.pub")};
}

// Tests run in a fixed order and the first failure supplies the message.
QString checkFileName(const QString &name, const QStringList &reservedNames)
{
    if (name.isEmpty())
        return QStringLiteral("The File Name is empty.");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral(
            "The File Name must be a plain file name without folder parts (\"/\" or \"\\\").");
    // Two dots are refused anywhere, so "a..b" fails too, whereas a single dot is refused only as
    // the whole name.
    if (name == u"." || name.contains(QStringLiteral("..")))
        return QStringLiteral("The File Name must not contain \"..\".");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("The File Name contains a control character.");
    }
    for (const QString &reserved : reservedNames) {
        if (name == reserved)
            return QStringLiteral("The File Name \"%1\" is one of the program's own files, which a "
                                  "download never replaces.")
                .arg(name);
    }
    return {};
}

QString parseServer(const QString &text, ServerAddress *address)
{
    static const QString kUsage = QStringLiteral(
        "The Support URL must be a server name or address, optionally followed by \":\" and a "
        "port, without user name or path; only \"https://\" may stand before it.");
    if (text.isEmpty())
        return QStringLiteral("The Support URL is empty.");
    static const QString kHttps = QStringLiteral("https://");
    if (text.startsWith(kHttps, Qt::CaseInsensitive)) {
        const QString rest = text.mid(kHttps.size());
        if (rest.isEmpty() || rest.contains(u'/'))
            return kUsage;
        const QString why = parseServer(rest, address);
        // Has to follow the recursive call, which itself sets secure to false.
        if (why.isEmpty() && address)
            address->secure = true;
        return why;
    }

    QString host;
    QString portText;
    if (text.startsWith(u'[')) {
        // Bracketed IPv6 address, e.g. "[::1]:8080".
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return kUsage;
        // For "[::1]:8080" close is 4, so host becomes "::1" and rest is ":8080".
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return kUsage;
            portText = rest.mid(1);
            if (portText.isEmpty())
                return kUsage;
        }
        QHostAddress v6;
        // The protocol test turns away an IPv4 address in brackets.
        if (!v6.setAddress(host) || v6.protocol() != QAbstractSocket::IPv6Protocol)
            return kUsage;
    } else {
        // Splits at the first colon, so an IPv6 address without brackets such as "::1" leaves an
        // empty host and is refused below.
        const qsizetype colon = text.indexOf(u':');
        host = colon < 0 ? text : text.left(colon);
        if (colon >= 0) {
            portText = text.mid(colon + 1);
            if (portText.isEmpty())
                return kUsage;
        }
        // Letters, digits and hyphens in dot-separated labels; this also covers IPv4 addresses.
        static const QRegularExpression label(
            QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
        if (host.isEmpty() || host.size() > 253)
            return kUsage;
        // split() keeps empty parts, so "a..b" or a trailing dot produces an empty label, which
        // the pattern rejects.
        for (const QString &part : host.split(u'.')) {
            if (!label.match(part).hasMatch())
                return kUsage;
        }
    }

    int port = -1;
    if (!portText.isEmpty()) {
        // At most five digits keeps toInt() from overflowing; 0 and 65536 to 99999 then fail the
        // range test.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        if (!digits.match(portText).hasMatch())
            return kUsage;
        port = portText.toInt();
        if (port < 1 || port > 65535)
            return kUsage;
    }
    if (address) {
        address->host = host;
        address->port = port;
        address->secure = false;
    }
    return {};
}

namespace {

QUrl serverUrl(const ServerAddress &server, const QString &path)
{
    QUrl url;
    url.setScheme(server.secure ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(server.host);
    // A port of -1 means unset to QUrl, so the URL carries no port.
    url.setPort(server.port);
    // Decoded mode: "?", "#" or "%" in a file name stay part of the name instead of changing the
    // URL.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

} // namespace

QUrl supportPageUrl(const ServerAddress &server)
{
    return serverUrl(server, QStringLiteral("/QV2000/support.htm"));
}

QUrl packageUrl(const ServerAddress &server, const QString &fileName)
{
    return serverUrl(server, QStringLiteral("/QV2000/") + fileName);
}

} // namespace updater
