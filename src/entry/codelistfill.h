#pragma once
// Filling a plain list box from a code list.
class QComboBox;

namespace qv {

// Fills the box with the texts of a code list (an empty item for a blank entry, one empty item at
// the end when the list has none) and puts back the text it showed before, also a typed text that
// is not one of the list's entries (an editable box keeps it as its text). Without such a text
// nothing is chosen.
void FillFromCodeList(QComboBox *box, int codeId);

} // namespace qv
