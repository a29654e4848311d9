/*
 * Translates a checklist row between three flags and one answer text, and recognises the items the
 * reminder is about. Reading flags that hold several answers and writing the result back leaves
 * one flag set.
 */
#include "rules/envinfocalc.h"

namespace qv {

QString EnvAnswerOfFlags(const EnvFlags &flags)
{
    QString answer;
    if (flags.yes)
        answer = QStringLiteral("Yes");
    if (flags.no)
        answer = QStringLiteral("No");
    if (flags.unknown)
        answer = QStringLiteral("Unknown");
    return answer;
}

EnvFlags EnvFlagsOfAnswer(const QString &answer, const EnvFlags &current)
{
    if (answer == QLatin1String("Yes"))
        return {true, false, false};
    if (answer == QLatin1String("No"))
        return {false, true, false};
    if (answer == QLatin1String("Unknown"))
        return {false, false, true};
    // An empty answer also lands here, so it cannot be used to clear a row's flags.
    return current;
}

bool IsEnvDelayItem(const QString &envKey)
{
    // Needed because a failed conversion just returns 0. " 21 " counts after trimming, "21a" does
    // not.
    bool numeric = false;
    const int item = envKey.trimmed().toInt(&numeric);
    return numeric && (item == 14 || (item >= 21 && item <= 26) || item == 32);
}

QStringList EnvDelayReminderTexts()
{
    // The second paragraph spells out the item numbers tested in IsEnvDelayItem; change both
    // together.
    return {QStringLiteral("The Environmental Process requires further explanation in many cases "
                           "and can cause delays.  If you "
                           "checked any of the following items \"yes\", you should contact your "
                           "Fieldhaven Representative to "
                           "discuss the level of information needed:"),
            QStringLiteral("Items 14, 21-26, or 32."),
            QStringLiteral("Contacting the AGCY Fieldhaven early, in almost all cases, will result "
                           "in lessening the time needed "
                           "to process the Environmental Review.")};
}

} // namespace qv
