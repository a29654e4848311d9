/*
 * Translates between three stored flags and one answer text; several set flags collapse into one
 * answer, so the way back cannot restore them.
 */
#include "store/envinfocalc.h"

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
    // An empty or differently cased text such as "yes" ends here.
    return current;
}

} // namespace qv
