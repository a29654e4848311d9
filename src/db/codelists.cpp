/*
 * Looks up the code lists kept in FldCodes of the code database: a whole list, the choices to
 * offer from it, and the translation between a code and its text. Each call queries the table
 * afresh, and a failed query gives the same result as one that finds no rows.
 */
#include "db/codelists.h"

#include "db/moddb.h"

#include <QSqlQuery>

namespace qv {

QList<CodeEntry> CodeList(int codeId, bool orderByNumber)
{
    QList<CodeEntry> out;
    QSqlQuery q(CodeDb());
    q.setForwardOnly(true);
    // With orderByNumber, rowid settles the order of entries sharing a number.
    q.prepare(
        QStringLiteral("SELECT Code_Number, Code_Text FROM FldCodes WHERE Code_ID = ? ORDER BY %1")
            .arg(orderByNumber ? QStringLiteral("Code_Number, rowid") : QStringLiteral("rowid")));
    q.addBindValue(codeId);
    if (!q.exec())
        return out;
    while (q.next()) {
        // Text of blanks alone becomes a null string, so CodeListChoices recognises it by isEmpty.
        const QString text = q.value(1).toString();
        out.append(CodeEntry{q.value(0), text.trimmed().isEmpty() ? QString() : text});
    }
    return out;
}

QStringList CodeListChoices(int codeId)
{
    QStringList items;
    bool hasEmpty = false;
    for (const CodeEntry &e : CodeList(codeId)) {
        items.append(e.text);
        hasEmpty = hasEmpty || e.text.isEmpty();
    }
    // Exactly one empty choice is added when the list has none, so even an unknown codeId yields
    // one item.
    if (!hasEmpty)
        items.append(QString());
    return items;
}

QString CodeOfText(int codeId, const QString &text)
{
    QSqlQuery q(CodeDb());
    q.prepare(QStringLiteral(
        "SELECT Code_Number FROM FldCodes WHERE Code_ID = ? AND Code_Text = ? ORDER BY rowid"));
    q.addBindValue(codeId);
    q.addBindValue(text);
    // When several rows carry the same text, the lowest rowid wins.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

QString TextOfCode(int codeId, const QString &code)
{
    // Codes are compared as text, as they are stored in text columns of the project tables.
    QSqlQuery q(CodeDb());
    q.prepare(QStringLiteral(
        "SELECT Code_Text FROM FldCodes WHERE Code_ID = ? AND CAST(Code_Number AS TEXT) = ? "
        "ORDER BY rowid"));
    q.addBindValue(codeId);
    // " 3 " is trimmed and finds the number that reads "3"; "03" does not.
    q.addBindValue(code.trimmed());
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace qv
