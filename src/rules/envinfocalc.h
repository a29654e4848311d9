#pragma once
// The environmental checklist's answer and its three stored flags (YES_BOX, NO_BOX, UNKNOWN_BOX).
// Plain functions: the checklist screen and the package review share them.
#include <QString>
#include <QStringList>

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

// The checklist items that usually delay the environmental review: 14, 21-26 and 32 (the item
// number is the row's ENV_KEY).
bool IsEnvDelayItem(const QString &envKey);
// The three paragraphs of the reminder about those items ("Please Read").
QStringList EnvDelayReminderTexts();

} // namespace qv
