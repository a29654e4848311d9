#pragma once
// The stored settings of QV2000: one typed catalogue (key, type, default, valid range) that every
// reader and writer goes through. The store is the per-user QSettings of organisation and
// application "QV2000", group "PROPERTIES"; every value is kept as text.
//
// Reading validates: a number that is not numeric or lies outside its range reads as its default
// (so the recent-file count always lies within 1..9); a boolean reads true for "True" (any letter
// case) or a non-zero number, false for "False", zero and any other text.
#include <QString>
#include <QDateTime>

namespace qv {

enum class SettingType { Text, Number, Boolean };

struct SettingEntry {
    QString key;
    SettingType type = SettingType::Text;
    QString defaultText;   // the value a missing key reads as
    long long minimum = 0; // numbers only: the valid range
    long long maximum = 0;
};

namespace setting {
inline const QString kUserType = QStringLiteral("USER_TYPE");
inline const QString kWebSite = QStringLiteral("WEB_SITE");
inline const QString kScreenColorBack = QStringLiteral("SCREEN_COLOR_BACK");
inline const QString kDocsPath = QStringLiteral("QV_DOCS_PATH");
inline const QString kRecentFileCount = QStringLiteral("RECENT_FILE_COUNT");
inline const QString kLoadLast = QStringLiteral("LoadLast");
inline const QString kDoNotShowNoProjectOpenMsg = QStringLiteral("DoNotShowNoProjectOpenMsg");
inline const QString kAllowAnalysis = QStringLiteral("AllowAnalysis");
inline const QString kUserId = QStringLiteral("USERID");
inline const QString kUpdateFile = QStringLiteral("UpdateFile");
inline const QString kSupportIP = QStringLiteral("SupportIP");
// The main window's last size, position and maximised state (Qt's saved geometry, base64).
inline const QString kMainWindowPlacement = QStringLiteral("MAIN_WINDOW_PLACEMENT");
// The print screen writes its PDF files as PDF/A (for archiving).
inline const QString kPrintPdfA = QStringLiteral("PRINT_PDF_A");
// A focused field shows dark red instead of pure red, and a multi-line box a frame instead of a
// fill (Options, "Miscellaneous").
inline const QString kHighContrastFocus = QStringLiteral("HIGH_CONTRAST_FOCUS");
// Where the office's shared lists (the global database) live: "True" on a PostgreSQL server, else
// the global.db of AppPath. The server's host, port, database and user; no password is stored
// (PostgreSQL's own password file or service file supplies it).
inline const QString kSharedListsOnServer = QStringLiteral("SHARED_LISTS_ON_SERVER");
inline const QString kSharedListsHost = QStringLiteral("SHARED_LISTS_HOST");
inline const QString kSharedListsPort = QStringLiteral("SHARED_LISTS_PORT");
inline const QString kSharedListsDatabase = QStringLiteral("SHARED_LISTS_DATABASE");
inline const QString kSharedListsUser = QStringLiteral("SHARED_LISTS_USER");
// Configuration values of this program (not stored keys).
inline const QString kDefaultWebSite =
    QStringLiteral("https://www.qvparvane.example/guaranteed-loans");
inline const QString kRetiredWebSite1 = QStringLiteral("http://www.qvparvane.example/qv2000");
inline const QString kRetiredWebSite2 = QStringLiteral("http://qvparvane.example/parvane");
inline const QString kSupportContact =
    QStringLiteral("QV Parvane support, support@qvparvane.example, 1-800-555-0142");
} // namespace setting

inline constexpr int kMaxRecentFiles = 9;
// "RECENT_FILE_" + n, n = 1..9.
QString RecentFileKey(int n);

// The catalogue entry of a key (RECENT_FILE_1..9 included). An unknown key is a programming
// error: it yields a text entry with an empty default.
SettingEntry EntryOf(const QString &key);

// Presence and raw text.
bool SettingExists(const QString &key);
// The stored text, or the default when the key is missing. Not validated: for text settings.
QString ReadSettingText(const QString &key);
// The validated number (rounded to a whole number) or the default.
long long ReadSettingNumber(const QString &key);
bool ReadSettingBool(const QString &key);

void WriteSettingText(const QString &key, const QString &text);
void WriteSettingNumber(const QString &key, long long value);
void WriteSettingBool(const QString &key, bool value); // "True" / "False"

// The value rules on their own (used by the readers above).
long long NumberOfSettingText(const SettingEntry &entry, const QString &text);
bool BoolOfSettingText(const QString &text);

// An 8-digit user id from a moment: the last digit of (year - 1998), month, seconds, day of month,
// the last digit of the minutes (2002-06-05 14:37:09 gives "40609057").
QString MakeUserId(const QDateTime &now = QDateTime::currentDateTime());

// The web-site address after the start-up rule: a retired address becomes the default.
QString CurrentWebSite(const QString &stored);

// The 32-bit colour value of a colour (red in the low byte) and back; 0 means "not chosen".
long long ColorValueOf(int red, int green, int blue);

} // namespace qv
