/*
 * Connects a form field's focus events to the attachment logic. On entry the field's text is
 * exchanged for the text to edit; on leaving, the edited text is handed over and the field shows
 * what comes back. Both hooks read and set the box through the same two helpers, which hide the
 * widget type.
 */
#include "entry/attachmentfield.h"

#include "entry/fields.h"
#include "entry/textfilter.h"
#include "project/attachment.h"
#include "rules/message.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace qv {

namespace {

// A plain text box separates lines with "\n", so "a\nb" is handed on as "a\r\nb"; SetBoxText
// reverses this. An unsupported widget reads as empty.
QString BoxText(QWidget *box)
{
    if (auto *memo = qobject_cast<MemoEdit *>(box))
        return memo->StoredText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    return {};
}

// Setting equal text again would needlessly reset the cursor and the undo history.
void SetBoxText(QWidget *box, const QString &text)
{
    if (BoxText(box) == text)
        return;
    if (auto *memo = qobject_cast<MemoEdit *>(box))
        memo->SetStoredText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
}

} // namespace

QString AttachmentSupportContact()
{
    return QStringLiteral("QV Parvane 2000 support");
}

void AttachmentFieldGotFocus(QWidget *box, int formId, const QString &table, const QString &field)
{
    if (!box)
        return;
    SetFocusColours(box, true);
    int state = 0;
    // The state comes back through the pointer; an unregistered field is reported, yet still gets
    // the returned text.
    const QString shown = AttachmentTextOnEnter(BoxText(box), formId, table, field, &state);
    if (state == kFieldNotRegistered)
        ShowMessage(AttachmentErrorText(table, field, AttachmentSupportContact()),
                    QStringLiteral("Attachment Error"), MsgIcon::Error);
    SetBoxText(box, shown);
}

void AttachmentFieldLostFocus(QWidget *box, int maxLines, int formId, const QString &table,
                              const QString &field)
{
    if (!box)
        return;
    // Kept so that leaving an unregistered field does not report it a second time.
    const bool registered = AttachmentState(formId, table, field) != kFieldNotRegistered;
    const AttachmentLeave r = LeaveAttachmentField(BoxText(box), maxLines, formId, table, field);
    // The returned text is shown even when r.error is set.
    SetBoxText(box, r.fieldText);
    // An unregistered field was named when it got the focus; a failed write is told now.
    if (registered && !r.error.isEmpty())
        ShowMessage(QStringLiteral("The attachment could not be saved:\n") + r.error,
                    QStringLiteral("Attachment Error"), MsgIcon::Error);
    SetFocusColours(box, false);
}

} // namespace qv
