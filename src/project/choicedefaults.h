#pragma once
// The answers a new project starts with. A choice set shows only what is stored, so the answers a
// loan request takes unless told otherwise are stored when the project is made, and the forms
// print them as the screens show them. A project file without one of them shows no answer.
#include <QList>
#include <QString>

namespace qv {

struct ChoiceDefault {
    QString table;
    QString column;
    QString code;
};

// Every stored default, by table and column.
const QList<ChoiceDefault> &NewProjectChoiceDefaults();
// Stores them into the emptied working database (a row is made where a table has none). Returns
// an error text, empty on success.
QString StoreNewProjectChoiceDefaults();

} // namespace qv
