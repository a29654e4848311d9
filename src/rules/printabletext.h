#pragma once
// Outside text (a file's line, a file name) as a message or the terminal shows it.
#include <QString>
#include <QStringView>

namespace qv {

// A text from a file as a message shows it: control characters written as \xNN.
QString PrintableText(const QString &text);
// A file name as messages and the terminal show it: native separators, printable.
QString PrintableFileName(const QString &path);
// A long value in a message: its start and its length.
QString Abbreviated(QStringView text);

} // namespace qv
