/*
 * Makes outside text fit to show; both other functions pass their text through PrintableText.
 */
#include "rules/printabletext.h"

#include <QDir>

namespace qv {

QString Abbreviated(QStringView text)
{
    if (text.size() <= 40)
        return PrintableText(text.toString());
    // The cut comes before the escaping, so both numbers count original UTF-16 units: 41 units
    // show 30 and "(41 characters)".
    return PrintableText(text.first(30).toString()) +
           QStringLiteral("... (%1 characters)").arg(text.size());
}

QString PrintableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0 controls, delete and C1 controls: a tab becomes \x09.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString PrintableFileName(const QString &path)
{
    return PrintableText(QDir::toNativeSeparators(path));
}

} // namespace qv
