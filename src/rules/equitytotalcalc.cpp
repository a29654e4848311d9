/*
 * Adds the parsed texts as doubles; an empty list gives 0.
 */
#include "rules/equitytotalcalc.h"

#include "rules/values.h"

namespace qv {

double EquityTotal(const QStringList &texts)
{
    double total = 0;
    for (const QString &t : texts)
        total += NumberFromText(t);
    return total;
}

} // namespace qv
