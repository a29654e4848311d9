#pragma once
// The collateral rows of a project: one row per entry of code list 3, created once.
#include <QString>

namespace qv {

// When the working database's Collateral table is empty, adds one row per entry of code list 3,
// in the list's order, with COLLATERAL_TYPE = the entry's text and COLL_KEY = 1, 2, 3 … A table
// that holds rows is left alone. Returns an error text, empty on success.
QString SeedCollateralRows();

} // namespace qv
