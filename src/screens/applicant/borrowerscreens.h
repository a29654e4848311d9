#pragma once
// The environmental, market, company and key-people screens as the shell sees them: their register
// functions (called from RegisterAllScreens).
namespace qv {

void RegisterEnvInfoScreen();   // section 9 (frmEnvInfo)
void RegisterMarketScreens();   // sections 10 (frmProdServ) and 11 (frmOccComp)
void RegisterCompInfoScreen();  // section 12 (frmCompInfo)
void RegisterServicesScreen();  // section 8 (frmServices)

} // namespace qv
