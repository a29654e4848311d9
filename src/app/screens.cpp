#include "app/screenregistry.h"
#include "printing/frmprint.h"
#include "screens/applicant/applicantscreens.h"
#include "screens/agency/analysisscreens.h"

namespace qv {

// Each screen unit adds one line here when it lands, e.g. RegisterBorrowerScreens();
void RegisterAllScreens()
{
    RegisterBorrowerScreens();
    RegisterLenderScreens();
    RegisterProjectScreen();
    RegisterPrintScreen();
    RegisterMemosScreen();
    RegisterCertificateScreen();
    RegisterCivilRightsScreen();
    RegisterEquityScreen();
    RegisterRepaymentScreen();
}

} // namespace qv
