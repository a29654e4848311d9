#pragma once
// The screens as the shell sees them: one register function per screen unit (each adds its
// screens to the dispatcher with RegisterScreen) and the call that runs them all at start-up.
namespace qv {

// Registers every screen unit linked into the program.
void RegisterAllScreens();

// Applicant screens.
void RegisterLenderScreens();   // sections 0 (frmLender) and 33 (frmChooseLender)
void RegisterStockScreen();     // section 2 (frmStock)
void RegisterFinanceScreen();   // section 3 (frmFinance)
void RegisterLoanInfoScreen();  // section 4 (frmLoanInfo)
void RegisterBorrowerScreens(); // sections 5 (frmBorrower) and 32 (frmChooseBorrower)
void RegisterDebtScreen();      // section 6 (frmDebt)
void RegisterProjectScreen();   // section 7 (frmProject)
void RegisterServicesScreen();  // section 8 (frmServices)
void RegisterEnvInfoScreen();   // section 9 (frmEnvInfo)
void RegisterMarketScreens();   // sections 10 (frmProdServ) and 11 (frmOccComp)
void RegisterCompInfoScreen();  // section 12 (frmCompInfo)

// Agency screens and dialogs.
void RegisterFundingScreens(); // sections 1 and 16 (frmAGCYFunds, one screen behind two doors)
void RegisterProjectSummaryScreen();   // section 13 (frmAGCYProjSum)
void RegisterAgencyCollateralScreen(); // section 14 (frmAGCYColl)
void RegisterConditionsScreen();       // section 15 (frmConditions)
void RegisterMemosScreen();            // section 17 (frmAGCYMemos)
void RegisterCertificateScreen();      // section 18 (frmAGCYAdmin)
void RegisterCivilRightsScreen();      // section 19 (frmAGCYCivilRights)
void RegisterEquityScreen();           // section 20 (frmAGCYEquity)
void RegisterRepaymentScreen();        // section 21 (frmAGCYFeasibility)
void RegisterAssignmentDialog();       // the print screen's assignment agreement dialog

} // namespace qv
