/*
 * Connects a memo box's focus and entry-assist signals to the shared field helpers. The handlers
 * hold their own copies of the declaration and the save callback, so the caller's may go once
 * wiring is done. Wiring the same box twice would run each handler twice, save included.
 */
#include "entry/memofield.h"

#include "entry/attachmentfield.h"
#include "entry/entryassist.h"
#include "entry/fields.h"
#include "entry/textfilter.h"

namespace qv {

void WireMemoField(MemoEdit *box, const MemoFieldDecl &fieldSpec, std::function<void()> save)
{
    QObject::connect(box, &MemoEdit::focusGained, box, [box, fieldSpec] {
        if (!box->isEnabled() || box->isReadOnly())
            return;
        if (fieldSpec.attachmentForm > 0)
            AttachmentFieldGotFocus(box, fieldSpec.attachmentForm, fieldSpec.attachmentTable,
                                    fieldSpec.column);
        else
            FieldGotFocus(box, kTextField, false);
    });
    QObject::connect(box, &MemoEdit::focusLost, box, [box, fieldSpec, save] {
        // A disabled or read-only box skips the whole leave sequence, save included.
        if (!box->isEnabled() || box->isReadOnly())
            return;
        if (fieldSpec.entryAssist)
            SaveFieldValue(fieldSpec.table, fieldSpec.column, box->StoredText());
        if (fieldSpec.attachmentForm > 0)
            AttachmentFieldLostFocus(box, fieldSpec.maxLines, fieldSpec.attachmentForm,
                                     fieldSpec.attachmentTable, fieldSpec.column);
        else
            FieldLostFocus(box, kTextField);
        if (save)
            save();
    });
    // Decided once, at wiring: without entry assist the signal stays unconnected.
    if (fieldSpec.entryAssist)
        QObject::connect(box, &MemoEdit::entryAssistAsked, box, [box, fieldSpec] {
            ShowEntryAssist(fieldSpec.table, box, fieldSpec.column);
        });
}

} // namespace qv
