#pragma once
// Code lists: the (Code_Number, Code_Text) rows of FldCodes in the code database, one list per
// Code_ID, in the table's own order unless sorted by number.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

struct CodeEntry {
    QVariant number;
    QString text; // empty for a Null or blank entry
};

QList<CodeEntry> CodeList(int codeId, bool orderByNumber = false);

// The items a plain list offers for a code list: every entry's text in table order, a Null or
// blank entry as an empty item, and one empty item at the end when the list has none, so the
// user can always clear the choice.
QStringList CodeListChoices(int codeId);

// The code number (as text) of the entry with exactly that text, empty when there is none.
QString CodeOfText(int codeId, const QString &text);
// The text of the entry whose code number reads as the given code, empty when there is none.
QString TextOfCode(int codeId, const QString &code);

} // namespace qv
