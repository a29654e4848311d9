#pragma once
// The program's identity as shown on screen.
#include <QString>

namespace qv {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 8;

// "Version 1.1.8"
inline QString VersionText()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRevision);
}
inline QString ReleaseText()
{
    return QStringLiteral("Release Date : June 5, 2002");
}

} // namespace qv
