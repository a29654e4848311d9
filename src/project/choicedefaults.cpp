/*
 * A fixed list of table, column and code entries is written into the working database one at a
 * time, stopping at the first error. The list is built once, on first use, and shared by
 * reference.
 */
#include "project/choicedefaults.h"

#include "db/catalog.h"
#include "db/moddb.h"

namespace qv {

const QList<ChoiceDefault> &NewProjectChoiceDefaults()
{
    static const QList<ChoiceDefault> defaults{
        {QStringLiteral("Borrower"), QStringLiteral("BORR_ID_TYPE"), QStringLiteral("S")},
        {QStringLiteral("Lender"), QStringLiteral("LEND_PROGRAM"), QStringLiteral("N")},
        {QStringLiteral("Project"), QStringLiteral("FRANCHISE_YN"), QStringLiteral("Y")},
        {QStringLiteral("Project"), QStringLiteral("Num_Employees"), QStringLiteral("1")},
        {QStringLiteral("Project"), QStringLiteral("RECIV_SELLING_TERM"), QStringLiteral("30")},
        {QStringLiteral("Loan"), QStringLiteral("LIMIT_YN_6"), QStringLiteral("Y")},
    };
    return defaults;
}

QString StoreNewProjectChoiceDefaults()
{
    for (const ChoiceDefault &d : NewProjectChoiceDefaults()) {
        // The row has to exist before the update, because an UPDATE on an empty table changes
        // nothing. Tables named several times, such as Project, simply pass this step again.
        if (QString e = EnsureOneRow(WorkingDb(), d.table); !e.isEmpty())
            return e;
        if (QString e =
                RunUpdate(WorkingDb(), d.table, {SqlAssignOfControl(d.table, d.column, d.code)});
            !e.isEmpty())
            return e;
    }
    return {};
}

} // namespace qv
