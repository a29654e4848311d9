#include "entry/plaintext.h"

#include <QTextDocument>

namespace qv {

QString PlainToolTip(const QString &text)
{
    // Escaped and wrapped as rich text, so the escapes are read back into the characters typed;
    // line breaks stay line breaks.
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace qv
