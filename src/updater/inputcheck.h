#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Checks of the two texts the user types before anything is fetched or written.
// The file name becomes a path in the program's folder and a URL path, the server a URL host,
// so both are accepted only in their plain forms.
namespace updater {

struct ServerAddress {
    QString host;        // host name, IPv4 address or IPv6 address (without brackets)
    int port = -1;       // -1: the scheme's default
    bool secure = false; // "https://" before the address: every fetch goes over HTTPS
};

// Files of the program that a download must never replace: the two executables, the three
// databases and the publisher key file.
QStringList programFileNames();

// Empty when `name` is a plain file name; otherwise the reason, shown to the user.
// `reservedNames` are files that a package must never overwrite (see programFileNames()).
QString checkFileName(const QString &name, const QStringList &reservedNames = {});

// Parses "host", "host:port", "1.2.3.4:port" or "[v6]:port", each optionally after "https://".
// Empty when accepted, otherwise the reason, shown to the user.
QString parseServer(const QString &text, ServerAddress *address);

// "http://" (or "https://") + server + "/QV2000/support.htm"
QUrl supportPageUrl(const ServerAddress &server);
// "http://" (or "https://") + server + "/QV2000/" + file name (the name percent-encoded as one
// path segment)
QUrl packageUrl(const ServerAddress &server, const QString &fileName);

} // namespace updater
