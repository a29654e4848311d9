#pragma once
// Attachments: the full text of a long form field kept in X_attachments (working database) under
// the field's description key from X_descLst (code database); the field itself then holds
// "ATTACHMENT", which is what the form prints in its box. No windows here: the field hooks of the
// screens (entry/attachmentfield.h) and the print run call these.
#include <QList>
#include <QString>

namespace qv {

inline constexpr int kAttachmentLineWidth = 90; // characters of one printed line
inline const QString kAttachmentMarker = QStringLiteral("ATTACHMENT");

enum AttachmentStateCode : int {
    kFieldNotRegistered = 1, // no X_descLst row for the field
    kNoAttachment = 2,       // registered, no attachment row
    kAttached = 3            // registered, attachment row present
};

// Removes carriage returns and line feeds from the end of the text.
QString StripTrailingBreaks(const QString &text);
// Lines the text takes on the form: trailing breaks ignored, every line (the first included) holds
// lineWidth characters and the next character starts a new line; a CR LF pair (or a lone CR or LF)
// ends a line. An empty text is one line.
int CountTextLines(const QString &text, int lineWidth = kAttachmentLineWidth);

int AttachmentState(int formId, const QString &table, const QString &field);
// The stored full text, empty when there is none.
QString AttachmentText(int formId, const QString &table, const QString &field);
// keep true stores text as the field's attachment (added or replaced); keep false removes it.
// Returns an error text, empty on success (an unregistered field is an error only when keep is
// true).
QString StoreAttachment(const QString &text, int formId, const QString &table, const QString &field,
                        bool keep);

// The "Attachment Error" message text for a field that is not registered.
QString AttachmentErrorText(const QString &table, const QString &field,
                            const QString &supportContact);

// What entering a registered field shows: the full text of an attached field, otherwise the text
// itself; trailing breaks removed either way. *state receives AttachmentState.
QString AttachmentTextOnEnter(const QString &boxText, int formId, const QString &table,
                              const QString &field, int *state = nullptr);

// Leaving a field: a text over maxLines is stored as the attachment and the field then holds
// "ATTACHMENT"; a text that fits is padded with CR LF pairs (maxLines - lines + 1 of them, after
// its own trailing breaks are removed) and any earlier attachment of the field is removed. When the
// attachment cannot be stored (field not registered, database failure) the field keeps the full
// text, so nothing typed is lost, and error says why.
struct AttachmentLeave {
    QString fieldText;
    bool attached = false;
    QString error;
};
AttachmentLeave LeaveAttachmentField(const QString &boxText, int maxLines, int formId,
                                     const QString &table, const QString &field);

// The attachment rows of one form for the attachment page, in description-key order.
struct AttachmentRow {
    int formId = 0;
    int descKey = 0;
    QString description; // X_descLst.descText
    QString fieldId;
    QString memo;
};
QList<AttachmentRow> AttachmentRows(int formId);

// The fields registered for attachments in X_descLst (code database), in its order. table is the
// registered name ("LOAN"); the working table of that name compares without regard to case.
struct RegisteredField {
    int formId = 0;
    int descKey = 0;
    QString table;
    QString field;
    QString description;
};
QList<RegisteredField> RegisteredAttachmentFields();
bool FormHasAttachments(int formId);

} // namespace qv
