/*
 * Reads and writes the per-user settings as text, checked against one table of keys, types,
 * defaults and ranges. A typed read fetches the stored text, or the table's default for a missing
 * key, and converts it by rules that fall back instead of failing. The writers turn their value
 * into text and end in Write, which skips an unchanged value and syncs a changed one. The store is
 * opened anew for each access, and the table is the one thing kept between calls. Two small
 * helpers beside these make a user id and pack a colour.
 */
#include "db/settings.h"

#include <QSettings>
#include <cmath>

namespace qv {
namespace {

// Every key of the store: the default a missing key reads as, and the range of numbers.
const QList<SettingEntry> &Catalogue()
{
    // Built once, on first use, and constant afterwards.
    static const QList<SettingEntry> entries = [] {
        QList<SettingEntry> l{
            {setting::kUserType, SettingType::Number, QStringLiteral("3"), 1, 3},
            {setting::kWebSite, SettingType::Text, setting::kDefaultWebSite, 0, 0},
            // A colour value: blue, green, red bytes; 0 = the system's button-face colour.
            {setting::kScreenColorBack, SettingType::Number, QStringLiteral("0"), 0, 0xFFFFFF},
            {setting::kDocsPath, SettingType::Text, QStringLiteral("NONE"), 0, 0},
            {setting::kRecentFileCount, SettingType::Number, QStringLiteral("4"), 1,
             kMaxRecentFiles},
            {setting::kLoadLast, SettingType::Boolean, QStringLiteral("False"), 0, 0},
            {setting::kDoNotShowNoProjectOpenMsg, SettingType::Boolean, QStringLiteral("False"), 0,
             0},
            {setting::kAllowAnalysis, SettingType::Boolean, QStringLiteral("False"), 0, 0},
            {setting::kUserId, SettingType::Text, QString(), 0, 0},
            // The update downloader's two keys (it keeps its own copy of these defaults).
            {setting::kUpdateFile, SettingType::Text, QStringLiteral("QV2000Update.exe"), 0, 0},
            {setting::kSupportIP, SettingType::Text, QStringLiteral("support.qvparvane.example"), 0,
             0},
            {setting::kMainWindowPlacement, SettingType::Text, QString(), 0, 0},
            {setting::kPrintPdfA, SettingType::Boolean, QStringLiteral("False"), 0, 0},
            {setting::kHighContrastFocus, SettingType::Boolean, QStringLiteral("False"), 0, 0},
            {setting::kSharedListsOnServer, SettingType::Boolean, QStringLiteral("False"), 0, 0},
            // Empty host, port 0 and empty user leave the choice to PostgreSQL's own defaults
            // (PGHOST, PGPORT, PGUSER, the service file).
            {setting::kSharedListsHost, SettingType::Text, QString(), 0, 0},
            {setting::kSharedListsPort, SettingType::Number, QStringLiteral("0"), 0, 65535},
            {setting::kSharedListsDatabase, SettingType::Text, QStringLiteral("qv2000"), 0, 0},
            {setting::kSharedListsUser, SettingType::Text, QString(), 0, 0},
        };
        // The same limit caps RECENT_FILE_COUNT, so a count within its range never leads to a key
        // without an entry.
        for (int n = 1; n <= kMaxRecentFiles; ++n)
            l.append({RecentFileKey(n), SettingType::Text, QString(), 0, 0});
        return l;
    }();
    return entries;
}

// One access to the store. The group is entered on construction, so callers pass bare keys; as a
// temporary it lives to the end of the statement that uses it.
class Store {
public:
    Store() : s_(QStringLiteral("QV2000"), QStringLiteral("QV2000"))
    {
        s_.beginGroup(QStringLiteral("PROPERTIES"));
    }
    QSettings &operator*() { return s_; }
    QSettings *operator->() { return &s_; }

private:
    QSettings s_;
};

// The contains test matters for empty text: a missing key also reads as empty, so without it a
// first write of "" would be skipped and SettingExists would stay false.
void Write(const QString &key, const QString &text)
{
    Store s;
    // Writing back an unchanged value changes nothing, and the store's file is left alone.
    if (s->contains(key) && s->value(key).toString() == text)
        return;
    s->setValue(key, text);
    // Written through at once: the update downloader and a crash must both see the last value.
    s->sync();
}

} // namespace

// The number is not checked here; outside 1..9 the key has no catalogue entry and EntryOf asserts.
QString RecentFileKey(int n)
{
    return QStringLiteral("RECENT_FILE_%1").arg(n);
}

// Keys compare exactly, letter case included. Where asserts are compiled out, an unknown key gets
// the range 0 to 0, so it reads as the number 0 whatever is stored.
SettingEntry EntryOf(const QString &key)
{
    for (const SettingEntry &s : Catalogue())
        if (s.key == key)
            return s;
    Q_ASSERT_X(false, "EntryOf", "key missing from the settings catalogue");
    return SettingEntry{key, SettingType::Text, QString(), 0, 0};
}

// Looks at the store alone: a key that reads as its default because nothing was stored gives
// false.
bool SettingExists(const QString &key)
{
    return Store()->contains(key);
}

// The default stands in for a missing key only; a stored empty text comes back empty.
QString ReadSettingText(const QString &key)
{
    const SettingEntry entry = EntryOf(key);
    return Store()->value(key, entry.defaultText).toString();
}

// Rounding comes before the range test. With the range 1..9 and default 4, "9.4" gives 9, while
// "9.5" rounds to 10 and gives 4.
long long NumberOfSettingText(const SettingEntry &entry, const QString &text)
{
    const long long fallback = entry.defaultText.toLongLong();
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return fallback;
    const long long n = std::llround(v);
    return n < entry.minimum || n > entry.maximum ? fallback : n;
}

// "-1" is true and "0.0" is false; "yes" is not numeric and so is false.
bool BoolOfSettingText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0.0;
}

long long ReadSettingNumber(const QString &key)
{
    return NumberOfSettingText(EntryOf(key), ReadSettingText(key));
}

bool ReadSettingBool(const QString &key)
{
    return BoolOfSettingText(ReadSettingText(key));
}

// The text is stored as given, without trimming; the catalogue lookup runs in debug builds only.
void WriteSettingText(const QString &key, const QString &text)
{
    Q_ASSERT(EntryOf(key).key == key);
    Write(key, text);
}

// Out of range means the default, not the nearest limit: a recent-file count of 12 is stored as 4,
// not 9.
void WriteSettingNumber(const QString &key, long long value)
{
    const SettingEntry entry = EntryOf(key);
    Q_ASSERT(entry.type == SettingType::Number);
    // A value outside the range is never stored: the default takes its place.
    if (value < entry.minimum || value > entry.maximum)
        value = entry.defaultText.toLongLong();
    Write(key, QString::number(value));
}

void WriteSettingBool(const QString &key, bool value)
{
    Q_ASSERT(EntryOf(key).type == SettingType::Boolean);
    Write(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

// Padding to two digits lets mid(1, 1) pick the last digit. 2011-11-03 08:05:42 gives 13, so "3",
// then "11", "42", "03" and "5": "31142035". The hour takes no part.
QString MakeUserId(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    const QString years = QStringLiteral("%1").arg(d.year() - 1998, 2, 10, QLatin1Char('0'));
    const QString minutes = QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
    return years.mid(1, 1) + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + minutes.mid(1, 1);
}

// Only an exact match is replaced; any other text, empty included, is returned unchanged. Nothing
// is written to the store here.
QString CurrentWebSite(const QString &stored)
{
    if (stored == setting::kRetiredWebSite1 || stored == setting::kRetiredWebSite2)
        return setting::kDefaultWebSite;
    return stored;
}

// Each part must lie within 0..255, as nothing is masked and a larger one would spill into the
// next byte. Red 255, green 128, blue 0 gives 32768 + 255 = 33023.
long long ColorValueOf(int red, int green, int blue)
{
    return (static_cast<long long>(blue) << 16) | (green << 8) | red;
}

} // namespace qv
