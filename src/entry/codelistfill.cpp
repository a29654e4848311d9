#include "entry/codelistfill.h"

#include "db/codelists.h"

#include <QComboBox>

namespace qv {

void FillFromCodeList(QComboBox *box, int codeId)
{
    const QString remembered = box->currentText();
    box->clear();
    box->addItems(CodeListChoices(codeId));
    // Nothing is chosen by the fill itself (a list box would otherwise show its first entry as
    // if the user had picked it).
    const int index = remembered.isEmpty() ? -1 : box->findText(remembered, Qt::MatchExactly);
    box->setCurrentIndex(index);
    if (index < 0 && box->isEditable())
        box->setEditText(remembered);
}

} // namespace qv
