#pragma once
// The register functions of the loan, equity, financing and debt screens (called from
// RegisterAllScreens).
namespace qv {

void RegisterLoanInfoScreen(); // section 4 (frmLoanInfo)
void RegisterStockScreen();    // section 2 (frmStock)
void RegisterFinanceScreen();  // section 3 (frmFinance)
void RegisterDebtScreen();     // section 6 (frmDebt)

} // namespace qv
