#include "app/screenregistry.h"

namespace qv {

// Each screen unit adds one line here when it lands, e.g. RegisterBorrowerScreens();
void RegisterAllScreens() {}

} // namespace qv
