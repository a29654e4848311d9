#pragma once
// First opening of a project's funding: while the table `LOAN_USE` is empty, one row per entry of
// code list 5 (uses of funds) in the list's order: Loan_Use_Key 1, 2, 3 …, Loan_Type_Key the
// entry's code number, LOAN_TYPE its text. Afterwards the rows and their order stay fixed.
#include <QString>

namespace qv {

// Returns an error text, empty on success.
QString SeedLoanUseRows();

} // namespace qv
