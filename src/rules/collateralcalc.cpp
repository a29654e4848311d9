/*
 * Values collateral rows one by one and totals them from amounts rounded beforehand, so a total
 * equals the sum of the whole-number amounts.
 */
#include "rules/collateralcalc.h"

#include <cmath>

namespace qv {

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

double NetCollateralValue(double value, double discount, double lien, bool paidOffWithLoan)
{
    if (paidOffWithLoan)
        return discount != 0 ? value * discount : value;
    return discount != 0 ? value * discount - lien : value - lien;
}

CollateralAmounts CollateralTotals(const QList<CollateralAmounts> &rows)
{
    CollateralAmounts sum;
    for (const CollateralAmounts &r : rows) {
        // Rounding comes before adding: two rows of 0.5 total 0, while rounding their sum would
        // give 1.
        sum.value += RoundHalfEven(r.value);
        sum.lien += RoundHalfEven(r.lien);
        sum.net += RoundHalfEven(r.net);
    }
    return sum;
}

} // namespace qv
