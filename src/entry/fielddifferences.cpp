/*
 * Builds and asks the question for each field that two seats have changed, one message window per
 * field. ChooseOwnValues goes through the differences in list order, names each field from the
 * catalog and gathers the columns answered Yes. Nothing is written here: the caller gets the
 * column names and applies them.
 */
#include "entry/fielddifferences.h"

#include "db/catalog.h"
#include "rules/message.h"
#include "db/moddb.h"

namespace qv {

namespace {

// A null value, an empty text and a text of blanks all read as (empty). Other values are trimmed
// and quoted, so blanks at their ends do not show.
QString Shown(const QVariant &v)
{
    const QString text = v.toString().trimmed();
    return text.isEmpty() ? QStringLiteral("(empty)") : QLatin1Char('"') + text + QLatin1Char('"');
}

// The field as the officer knows it: its caption when it has a readable one.
QString FieldName(const QString &table, const QString &column)
{
    // The caption is looked up in the catalog of the global database. An unknown table or column,
    // a blank caption or the caption ROW_KEY falls through to the column name.
    if (const TableInfo *t = CatalogOf(GlobalDb()).Table(table))
        if (const ColumnInfo *c = t->Column(column))
            if (!c->caption.trimmed().isEmpty() && c->caption != QLatin1String("ROW_KEY"))
                return c->caption;
    return column;
}

} // namespace

QString DifferenceQuestion(const QString &what, const QString &field,
                           const FieldDifference &difference)
{
    QString text =
        QStringLiteral("Another seat changed %1 after this seat read it.\n\n%2\n").arg(what, field);
    // Each piece is filled in before it is appended, so a % sign in a value already added cannot
    // be taken for a placeholder.
    text += QStringLiteral("    this seat: %1\n    the other seat: %2\n")
                .arg(Shown(difference.mine), Shown(difference.theirs));
    // An invalid QVariant means that no read value is known, and the line is left out. A valid but
    // empty one is still shown, as (empty).
    if (difference.read.isValid())
        text += QStringLiteral("    when this seat read it: %1\n").arg(Shown(difference.read));
    text += QStringLiteral("\nSave this seat's value over the other seat's? With No the entry "
                           "keeps the other seat's value; this project keeps its own.");
    return text;
}

QStringList ChooseOwnValues(const QString &what, const QString &table,
                            const QList<FieldDifference> &differences)
{
    QStringList mine;
    for (const FieldDifference &d : differences)
        if (ShowMessage(DifferenceQuestion(what, FieldName(table, d.column), d),
                        QStringLiteral("Changed on Another Seat"), MsgIcon::Question,
                        MsgButtons::YesNo) == MsgAnswer::Yes)
            mine.append(d.column);
    return mine;
}

} // namespace qv
