#pragma once
// The environmental checklist's answer and its three stored flags (YES_BOX, NO_BOX, UNKNOWN_BOX).
// Plain functions: the checklist screen and the package review share them.
#include <QString>

namespace qv {

struct EnvFlags {
    bool yes = false;
    bool no = false;
    bool unknown = false;
    bool operator==(const EnvFlags &) const = default;
};

// The answer a row shows: "Yes", "No", "Unknown" tested in that order, each later flag winning
// (a row holding both Yes and Unknown shows "Unknown"); empty when no flag is set.
QString EnvAnswerOfFlags(const EnvFlags &flags);
// The flags written for an answer: "Yes", "No" or "Unknown" (exact letter case) sets its own flag
// and clears the other two; any other text leaves the flags as they are.
EnvFlags EnvFlagsOfAnswer(const QString &answer, const EnvFlags &current);

} // namespace qv
