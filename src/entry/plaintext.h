#pragma once
// Text from a project or a saved list is shown as the characters it holds, never read as HTML.
// Qt takes any text that looks like HTML as rich text in labels, message boxes and tooltips: a
// name typed as "<a href=...>" would show a live link and "<img src=...>" would load the file it
// names. Labels and message boxes that show such text are set to Qt::PlainText; a tooltip, which
// has no text format of its own, gets its text through PlainToolTip.
#include <QString>

namespace qv {

// The tooltip text that shows `text` literally (an empty text stays empty: no tooltip).
QString PlainToolTip(const QString &text);

} // namespace qv
