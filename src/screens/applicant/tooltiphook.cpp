#include "screens/applicant/applicantscreens.h"

namespace qv {

namespace {
std::function<void(const QString &)> &Hook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
} // namespace

void SetOpenExistingToolTipHook(std::function<void(const QString &)> hook) { Hook() = std::move(hook); }

void SetOpenExistingToolTip(const QString &text)
{
    if (Hook())
        Hook()(text);
}

} // namespace qv
