#pragma once
// Text on the printed page: the report fonts, their metrics and line heights, and the wrapping of
// a text to a width (at blanks and after the hyphen of a hyphenated word). What a box or a
// column heading prints (FitToBox, FitHeading) and the font of a drawn text (FontOfText) are
// declared with the engine.
#include "printing/reportengine.h"

#include <QFont>
#include <QStringList>

class QFontMetricsF;

namespace qv {

const QFont &FontOf(FontRole role);
const QFontMetricsF &MetricsOf(FontRole role);
double LineHeight(FontRole role);
// The width of a text in a role's font, as its metrics give it (measured once, then kept until
// ForgetTextWidths, which each print run calls first).
double TextWidth(FontRole role, const QString &text);
void ForgetTextWidths();

// Word-wraps a text to a width; line breaks are kept, trailing ones dropped. A piece wider than
// the line is cut: callers that must not cut a word shrink the type first (FitToBox).
QStringList Wrap(QString text, FontRole role, double width);

} // namespace qv
