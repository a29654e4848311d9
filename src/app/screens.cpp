#include "app/screenregistry.h"
#include "printing/frmprint.h"
#include "screens/agency/agencyscreens.h"
#include "screens/applicant/applicantscreens.h"

namespace qv {

// Each screen unit adds one line here when it lands, e.g. RegisterBorrowerScreens();
void RegisterAllScreens()
{
    RegisterBorrowerScreens();
    RegisterLenderScreens();
    RegisterProjectScreen();
    RegisterPrintScreen();
    RegisterProjectSummaryScreen();
    RegisterAgencyCollateralScreen();
    RegisterConditionsScreen();
    RegisterFundingScreens();
}

} // namespace qv
