#pragma once
// Telling the officer which fields of a shared entry another seat changed too, and letting them
// choose, field by field, whose value the entry keeps.
#include "office/fieldmerge.h"

#include <QStringList>

namespace qv {

// Asks, for each difference, "Save this seat's value over the other seat's?" (what: "the saved
// borrower \"Acme Mills\"", "the office defaults"). Returns the columns answered Yes.
QStringList ChooseOwnValues(const QString &what, const QString &table,
                            const QList<FieldDifference> &differences);

// The text of one question (for the tests of the screens that ask it).
QString DifferenceQuestion(const QString &what, const QString &field,
                           const FieldDifference &difference);

} // namespace qv
