/*
 * Calls the register functions of the screen units one after another, so a single call at start-up
 * makes their screens known. The print screen's function is declared in its own header, hence the
 * second include; the others come from registration.h.
 */
#include "screens/registration.h"

#include "screens/printing/frmprint.h"

namespace qv {

// Each screen unit adds one line here when it lands.
void RegisterAllScreens()
{
    RegisterBorrowerScreens();
    RegisterLenderScreens();
    RegisterProjectScreen();
    RegisterLoanInfoScreen();
    RegisterStockScreen();
    RegisterFinanceScreen();
    RegisterDebtScreen();
    RegisterEnvInfoScreen();
    RegisterMarketScreens();
    RegisterCompInfoScreen();
    RegisterServicesScreen();
    RegisterPrintScreen();
    RegisterAssignmentDialog();
    RegisterProjectSummaryScreen();
    RegisterAgencyCollateralScreen();
    RegisterConditionsScreen();
    RegisterFundingScreens();
    RegisterMemosScreen();
    RegisterCertificateScreen();
    RegisterCivilRightsScreen();
    RegisterEquityScreen();
    RegisterRepaymentScreen();
}

} // namespace qv
