#pragma once
// The hooks of a long form field that may overflow into an attachment page (the logic lives in
// store/attachment.h): entering shows the full text, leaving stores an overflowing text as the
// attachment and leaves "ATTACHMENT" in the field.
#include <QString>

class QWidget;

namespace qv {

// Who to contact about a field that is not registered for attachments.
QString AttachmentSupportContact();

void AttachmentFieldGotFocus(QWidget *box, int formId, const QString &table, const QString &field);
void AttachmentFieldLostFocus(QWidget *box, int maxLines, int formId, const QString &table,
                              const QString &field);

} // namespace qv
