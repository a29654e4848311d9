#include "entry/plaintext.h"

namespace qv {

QString PlainToolTip(const QString &text)
{
    // Escaped inside a paragraph, so the text is read as rich text whose escapes give back the
    // characters typed; blanks and line breaks are kept, long lines still wrap.
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace qv
