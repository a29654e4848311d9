/*
 * Long field texts are kept in two steps. DescKeyOf turns a form, table and field name into a
 * description key from the code database, and the single-field functions then find the
 * X_attachments row in the working database by form, key and duplicateNum 0. Nothing is cached, so
 * each call looks the key up again. Entering a field reads the stored text into the box; leaving
 * it counts the lines and stores or removes the row through StoreAttachment.
 */
#include "project/attachment.h"

#include "db/moddb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace qv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The description key of a registered field. Names compare without regard to case, as the
// databases have always compared them.
std::optional<int> DescKeyOf(int formId, const QString &table, const QString &field)
{
    // The lowest rowid wins when a field is registered twice. A failed query gives the same empty
    // result as a missing row, so callers treat both as not registered.
    QSqlQuery q(CodeDb());
    q.prepare(QStringLiteral(
        "SELECT descKey FROM X_descLst WHERE formID = ? AND fieldID = ? COLLATE NOCASE "
        "AND tableNme = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    q.addBindValue(formId);
    q.addBindValue(field);
    q.addBindValue(table);
    if (q.exec() && q.next())
        return q.value(0).toInt();
    return std::nullopt;
}

// Presence is held apart from the text because a row with an empty memo still counts as an
// attachment.
struct FoundRow {
    bool found = false;
    QString memo;
};

FoundRow AttachmentRowOf(int formId, int descKey)
{
    QSqlQuery q(WorkingDb());
    q.prepare(QStringLiteral(
        "SELECT memo FROM X_attachments WHERE formID = ? AND descKey = ? AND duplicateNum = 0 "
        "ORDER BY rowid LIMIT 1"));
    q.addBindValue(formId);
    q.addBindValue(descKey);
    FoundRow r;
    if (q.exec() && q.next()) {
        r.found = true;
        r.memo = q.value(0).toString();
    }
    return r;
}

} // namespace

// Breaks inside the text stay, and a trailing space stops the trimming. A text made only of breaks
// becomes empty.
QString StripTrailingBreaks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == QLatin1Char('\r') || text[n - 1] == QLatin1Char('\n')))
        --n;
    return text.left(n);
}

// With a width of 90, 90 characters give 1 line and 91 give 2. "A", CR LF, CR LF, "B" gives 3,
// because the blank line between them counts.
int CountTextLines(const QString &text, int lineWidth)
{
    const QString t = StripTrailingBreaks(text);
    int count = 1;
    int column = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++count;
            column = 0;
            // Skipping the LF makes the pair one line end; otherwise each CR LF would count twice.
            if (c == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n'))
                ++i;
            continue;
        }
        // The count rises only when a character no longer fits, so a line of exactly lineWidth
        // characters followed by a break does not gain an extra blank line.
        if (++column > lineWidth) {
            ++count;
            // This character begins the new line.
            column = 1;
        }
    }
    return count;
}

int AttachmentState(int formId, const QString &table, const QString &field)
{
    const auto key = DescKeyOf(formId, table, field);
    if (!key)
        return kFieldNotRegistered;
    return AttachmentRowOf(formId, *key).found ? kAttached : kNoAttachment;
}

QString AttachmentText(int formId, const QString &table, const QString &field)
{
    const auto key = DescKeyOf(formId, table, field);
    return key ? AttachmentRowOf(formId, *key).memo : QString();
}

// The present row and keep together choose the action: absent and keep inserts, present and keep
// updates, present without keep deletes, absent without keep does nothing. Looking for the row
// first keeps a second save from adding another duplicateNum 0 row.
QString StoreAttachment(const QString &text, int formId, const QString &table, const QString &field,
                        bool keep)
{
    const auto key = DescKeyOf(formId, table, field);
    if (!key)
        return keep ? QStringLiteral("%1.%2 has no attachment entry").arg(table, field) : QString();
    const bool present = AttachmentRowOf(formId, *key).found;
    if (!present && !keep)
        return {};
    if (!present)
        return RunSql(WorkingDb(),
                      QStringLiteral("INSERT INTO X_attachments (formID, descKey, duplicateNum, "
                                     "memo) VALUES (?, ?, 0, ?)"),
                      {formId, *key, text});
    if (!keep)
        return RunSql(
            WorkingDb(),
            QStringLiteral(
                "DELETE FROM X_attachments WHERE formID = ? AND descKey = ? AND duplicateNum = 0"),
            {formId, *key});
    return RunSql(WorkingDb(),
                  QStringLiteral("UPDATE X_attachments SET memo = ? WHERE formID = ? AND descKey = "
                                 "? AND duplicateNum = 0"),
                  {text, formId, *key});
}

QString AttachmentErrorText(const QString &table, const QString &field,
                            const QString &supportContact)
{
    return QStringLiteral("Error in assigning attachment value \nTABLE: ") + table +
           QStringLiteral("\nFIELD: ") + field + QStringLiteral("\nContact ") + supportContact;
}

// For an attached field the box text is ignored, since the field then holds only the marker. The
// line breaks that LeaveAttachmentField added as padding are trimmed here.
QString AttachmentTextOnEnter(const QString &boxText, int formId, const QString &table,
                              const QString &field, int *state)
{
    const int s = AttachmentState(formId, table, field);
    if (state)
        *state = s;
    const QString shown = s == kAttached ? AttachmentText(formId, table, field) : boxText;
    return StripTrailingBreaks(shown);
}

// The box must hold the full text by now, as AttachmentTextOnEnter supplies it. If it still held
// the marker of an attached field, that one line would fit and the stored text would be deleted.
AttachmentLeave LeaveAttachmentField(const QString &boxText, int maxLines, int formId,
                                     const QString &table, const QString &field)
{
    AttachmentLeave out;
    const int lines = CountTextLines(boxText);
    if (lines > maxLines) {
        out.error = StoreAttachment(boxText, formId, table, field, true);
        out.attached = out.error.isEmpty();
        // Only a stored attachment may take the text's place in the field.
        out.fieldText = out.attached ? kAttachmentMarker : boxText;
        return out;
    }
    out.fieldText = StripTrailingBreaks(boxText);
    // With maxLines 5 and a text of 2 lines, 5 - 2 + 1 = 4 CR LF pairs are added. A text that
    // fills all 5 lines still gets one.
    for (int i = 0; i < maxLines - lines + 1; ++i)
        out.fieldText += kCrLf;
    out.error = StoreAttachment(boxText, formId, table, field, false);
    return out;
}

QList<AttachmentRow> AttachmentRows(int formId)
{
    QList<AttachmentRow> rows;
    QSqlQuery q(WorkingDb());
    q.prepare(QStringLiteral(
        "SELECT formID, descKey, memo FROM X_attachments WHERE formID = ? AND duplicateNum = 0 "
        "ORDER BY descKey, rowid"));
    q.addBindValue(formId);
    if (!q.exec())
        return rows;
    while (q.next())
        rows.append(
            AttachmentRow{q.value(0).toInt(), q.value(1).toInt(), {}, {}, q.value(2).toString()});
    // The descriptions live in the other database, so they are looked up row by row instead of
    // joined. A key without an X_descLst row keeps an empty description and field name but stays
    // in the list.
    for (AttachmentRow &r : rows) {
        QSqlQuery d(CodeDb());
        d.prepare(QStringLiteral(
            "SELECT descText, fieldID FROM X_descLst WHERE formID = ? AND descKey = ? "
            "ORDER BY rowid LIMIT 1"));
        d.addBindValue(r.formId);
        d.addBindValue(r.descKey);
        if (d.exec() && d.next()) {
            r.description = d.value(0).toString();
            r.fieldId = d.value(1).toString();
        }
    }
    return rows;
}

bool FormHasAttachments(int formId)
{
    return !AttachmentRows(formId).isEmpty();
}

QList<RegisteredField> RegisteredAttachmentFields()
{
    QList<RegisteredField> fields;
    QSqlQuery q(CodeDb());
    if (!q.exec(QStringLiteral(
            "SELECT formID, descKey, tableNme, fieldID, descText FROM X_descLst ORDER BY rowid")))
        return fields;
    while (q.next())
        fields.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString()});
    return fields;
}

} // namespace qv
