#pragma once
// The section indexes of the screen dispatcher live in the store (store/sections.h), so the store's
// reports and the screens number the sections alike.
#include "rules/sections.h"
