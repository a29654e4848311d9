/*
 * Keeps the recent-file list by reading its places from the settings, moving one path to the front
 * and writing them back.
 */
#include "db/recentfiles.h"

#include "db/settings.h"

namespace qv {

void AddRecentFile(const QString &path, int count)
{
    // A count below 1 becomes 1, so there is a place to remove further down.
    const int n = qBound(1, count, kMaxRecentFiles);
    QStringList places; // places[0] is RECENT_FILE_1
    for (int i = 1; i <= n; ++i)
        places.append(ReadSettingText(RecentFileKey(i)));
    // Without a match the last place is dropped. With n = 4 and the path in places[2], p becomes 2
    // and places[3] stays, so n entries remain after the prepend.
    int p = n - 1;
    for (int i = 0; i < n; ++i)
        if (places[i].compare(path, Qt::CaseInsensitive) == 0)
            p = i; // the last such place counts
    places.removeAt(p);
    places.prepend(path);
    for (int i = 1; i <= kMaxRecentFiles; ++i)
        WriteSettingText(RecentFileKey(i), i <= n ? places[i - 1] : QString());
}

QStringList RecentFileMenuEntries(int count)
{
    const int n = qBound(1, count, kMaxRecentFiles);
    QStringList out;
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        QString entry;
        if (i <= n) {
            entry = SettingExists(RecentFileKey(i)) ? ReadSettingText(RecentFileKey(i))
                                                    : QStringLiteral("NO FILE");
            if (entry == QLatin1String("NO FILE"))
                entry.clear();
        }
        out.append(entry);
    }
    return out;
}

} // namespace qv
