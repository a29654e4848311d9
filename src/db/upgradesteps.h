#pragma once
// The steps of the global database's upgrade (UpgradeDatabaseFormat), for tests that stop it as
// a crash would: the hook is called after each step and returns false to stop there. Stopped at
// any step, the path holds the old file or the new one, whole; a leftover "Tmp" file is removed
// by the next upgrade.
#include <functional>

namespace qv {

enum class UpgradeStep { LeftoverRemoved, Copied, Flushed, Renamed };
using UpgradeStepHook = std::function<bool(UpgradeStep)>;
// Installs a hook (an empty one: none); returns the previous one.
UpgradeStepHook SetUpgradeStepHook(UpgradeStepHook hook);

} // namespace qv
