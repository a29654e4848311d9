#pragma once
// The collateral computations shared by the applicant's equity and collateral screen, the
// agency's collateral screen and the package review: net value of one collateral row and the
// whole-number totals of the rows. Plain functions over numbers.
#include <QList>

namespace qv {

// Rounds to the nearest whole number, halves to the even neighbour (1234.5 → 1234, 1235.5 → 1236).
double RoundHalfEven(double value);

// Net value of one collateral row. discount is a fraction (0.8); 0 means no discount.
// Not paid off with the loan: value × discount − lien (value − lien without a discount).
// Paid off with the loan (the prior lien goes): value × discount (value without a discount).
double NetCollateralValue(double value, double discount, double lien, bool paidOffWithLoan);

struct CollateralAmounts {
    double value = 0;
    double lien = 0;
    double net = 0;
};

// The three totals: each row's amounts rounded half to even, then summed.
CollateralAmounts CollateralTotals(const QList<CollateralAmounts> &rows);

} // namespace qv
