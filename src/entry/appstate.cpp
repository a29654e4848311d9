/*
 * Holds the one shared application state, created on first use.
 */
#include "entry/appstate.h"

namespace qv {

AppState &App()
{
    static AppState state;
    return state;
}

} // namespace qv
