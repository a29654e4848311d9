#pragma once
// First opening of a project's collateral: while the table `Collateral` is empty, one row per
// entry of code list 3 (property owned or to be acquired), keyed 1, 2, 3 … in the list's order,
// with COLLATERAL_TYPE the entry's text. A table holding rows is left as it is.
#include <QString>

namespace qv {

// Returns an error text, empty on success.
QString SeedCollateralRows();

} // namespace qv
