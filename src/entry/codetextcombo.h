#pragma once
// A code-list combo whose open list shows two columns, the code number and the code text (in the
// order the screen gives), while the closed combo shows the text alone. The code number is the
// item's data (as AddCombo keeps it); a combo filled again keeps its two columns.
#include <QStringList>

class QComboBox;

namespace qv {

enum class CodeTextOrder { CodeThenText, TextThenCode };

void ShowCodeAndText(QComboBox *combo, CodeTextOrder order = CodeTextOrder::CodeThenText);
// The two columns the open list shows for an entry, in their order.
QStringList CodeAndTextColumns(const QComboBox *combo, int index);

} // namespace qv
