#pragma once
// Windows-1252, the single-byte character set of project files.
#include <QByteArray>
#include <QString>

namespace qv {

QString DecodeWindows1252(const QByteArray &bytes);
// Characters that Windows-1252 cannot hold are written as "?"; callers that must not lose text
// check with IsWindows1252Text first.
QByteArray EncodeWindows1252(const QString &text);
bool IsWindows1252Char(QChar c);
bool IsWindows1252Text(const QString &text);

} // namespace qv
