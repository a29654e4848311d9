/*
 * Appends a typed character to the cell's text when it passes two range tests or stands in a fixed
 * list of signs.
 */
#include "rules/marketcalc.h"

namespace qv {

QString EchoedProductName(const QString &cellText, QChar typed)
{
    static const QString kEchoed = QStringLiteral("-=+_)(*&^%$#@!~\\][|}{:?></`");
    const char16_t c = typed.unicode();
    const bool echoed =
        (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || kEchoed.contains(typed);
    return echoed ? cellText + typed : cellText;
}

} // namespace qv
