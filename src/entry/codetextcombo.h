#pragma once
// A code-list combo whose open list shows two columns, the code number and the code text, while
// the closed combo shows the text alone. The code number is the item's data (as AddCombo keeps it).
class QComboBox;

namespace qv {

void ShowCodeAndText(QComboBox *combo);

} // namespace qv
