#pragma once
// Application-wide state of QV2000, created at start and living until the program ends. Other
// units read and write these by name; start-up fills them from the stored settings.
#include <QColor>
#include <QString>

namespace qv {

enum UserTypeCode : int { kLender = 1, kAgcyEmployee = 2, kDeveloper = 3 };

struct AppState {
    QString appPath;            // the program's folder (databases, reports, help), no trailing "/"
    int userType = kDeveloper;  // 1 Lender, 2 AGCY Employee, 3 Developer
    QString currentProjectPath; // empty: no project; "New": not yet saved; else the file's path
    QString docsPath;           // first folder of the Open and Save dialogs
    QColor screenBackColor;     // invalid: the system's button-face colour
    int recentFileCount = 4;    // 1..9
    bool loadLast = false;
    bool doNotShowNoProjectOpenMsg = false;
    bool allowAnalysis = false;
    // Focus colours of at least 4.5:1 and a frame on multi-line boxes: chosen in the options, or
    // asked for by the desktop's high-contrast setting.
    bool highContrastFocus = false;
    QString webSite;
    QString userId;
    int currentScreen = -1; // index of the screen last shown by ShowScreen
};

AppState &App();

} // namespace qv
