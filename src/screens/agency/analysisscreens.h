#pragma once
// The agency's discussion, analysis, closing and certificate screens: their register functions,
// called from RegisterAllScreens.
namespace qv {

void RegisterMemosScreen();        // section 17 (frmAGCYMemos)
void RegisterCertificateScreen();  // section 18 (frmAGCYAdmin)
void RegisterCivilRightsScreen();  // section 19 (frmAGCYCivilRights)
void RegisterEquityScreen();       // section 20 (frmAGCYEquity)
void RegisterRepaymentScreen();    // section 21 (frmAGCYFeasibility)

} // namespace qv
