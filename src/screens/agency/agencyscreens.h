#pragma once
// The agency processing screens of this folder as the shell sees them: their register functions,
// called from RegisterAllScreens.
namespace qv {

void RegisterProjectSummaryScreen();  // section 13 (frmAGCYProjSum)
void RegisterAgencyCollateralScreen(); // section 14 (frmAGCYColl)
void RegisterConditionsScreen();      // section 15 (frmConditions)
void RegisterFundingScreens();        // sections 1 and 16 (frmAGCYFunds, one screen behind two doors)

} // namespace qv
