#pragma once
// The applicant's equity total: the sum of the numbers read from the start of the five equity
// fields' texts (common stock, preferred stock, retained earnings, capital surplus, other).
#include <QStringList>

namespace qv {

// Each text is read with NumberFromText ("$1,000" is 1000, an empty text 0).
double EquityTotal(const QStringList &texts);

} // namespace qv
