#include "entry/memofield.h"

#include "entry/attachmentfield.h"
#include "entry/entryassist.h"
#include "entry/fields.h"
#include "entry/textfilter.h"

namespace qv {

void WireMemoField(MemoEdit *box, const MemoFieldSpec &spec, std::function<void()> save)
{
    QObject::connect(box, &MemoEdit::focusGained, box, [box, spec] {
        if (!box->isEnabled() || box->isReadOnly())
            return;
        if (spec.attachmentForm > 0)
            AttachmentFieldGotFocus(box, spec.attachmentForm, spec.attachmentTable, spec.column);
        else
            FieldGotFocus(box, kTextField, false);
    });
    QObject::connect(box, &MemoEdit::focusLost, box, [box, spec, save] {
        if (!box->isEnabled() || box->isReadOnly())
            return;
        if (spec.entryAssist)
            SaveFieldValue(spec.table, spec.column, box->StoredText());
        if (spec.attachmentForm > 0)
            AttachmentFieldLostFocus(box, spec.maxLines, spec.attachmentForm, spec.attachmentTable, spec.column);
        else
            FieldLostFocus(box, kTextField);
        if (save)
            save();
    });
    if (spec.entryAssist)
        QObject::connect(box, &MemoEdit::doubleClicked, box, [box, spec] { ShowEntryAssist(spec.table, box, spec.column); });
}

} // namespace qv
