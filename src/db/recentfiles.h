#pragma once
// The recent-file list: RECENT_FILE_1 .. RECENT_FILE_9 in the stored settings, most recent first;
// RECENT_FILE_COUNT of them are kept and shown.
#include <QStringList>

namespace qv {

// Puts the path at the top of the first `count` places. The same path already in the list
// (compared without regard to letter case) moves up instead of appearing twice; otherwise the
// oldest entry falls out. Places above the count are stored empty.
void AddRecentFile(const QString &path, int count);

// The captions of the nine File-menu places: the full path, or an empty text for a hidden place
// (an empty slot, "NO FILE", a missing key, or a place above the count).
QStringList RecentFileMenuEntries(int count);

} // namespace qv
