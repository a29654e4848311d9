#include "app/screenregistry.h"
#include "printing/frmprint.h"
#include "screens/applicant/applicantscreens.h"
#include "screens/applicant/applicantscreens11.h"

namespace qv {

// Each screen unit adds one line here when it lands, e.g. RegisterBorrowerScreens();
void RegisterAllScreens()
{
    RegisterBorrowerScreens();
    RegisterLenderScreens();
    RegisterProjectScreen();
    RegisterEnvInfoScreen();
    RegisterMarketScreens();
    RegisterCompInfoScreen();
    RegisterServicesScreen();
    RegisterPrintScreen();
}

} // namespace qv
