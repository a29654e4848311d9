/*
 * Calls the registration function of one screen unit after another, so that their factories are
 * known before the dispatcher asks for a screen by section index.
 */
#include "app/allscreens.h"
#include "entry/screenregistry.h"
#include "screens/agency/assignmentdialog.h"
#include "printing/frmprint.h"
#include "screens/agency/agencyscreens.h"
#include "screens/applicant/applicantscreens.h"
#include "screens/applicant/loanscreens.h"
#include "screens/applicant/borrowerscreens.h"
#include "screens/agency/analysisscreens.h"

namespace qv {

// Each screen unit adds one line here when it lands, e.g. RegisterBorrowerScreens();
void RegisterAllScreens()
{
    // A unit without a call here stays unregistered: its button and menu item remain disabled and
    // CreateScreen returns nullptr for its section.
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
    // The print screen's index, 30, lies outside the main-menu sections 0 to 21.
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
