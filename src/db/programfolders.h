#pragma once
// Where the program's files live. AppPath holds what the program writes: the three databases,
// the lock, the recovery records and the user's own pictures. The files the program only reads
// (report definitions, help pages, the sample project, the fresh database templates) lie in the
// same folder when the program runs from its build folder, and in a folder of their own when it
// is installed: <prefix>/share/qv2000 beside <prefix>/bin, with one AppPath per user made from
// the templates at the first start.
#include <QString>

namespace qv {

// The folder of the installed read-only files for an executable in exeDir: exeDir/../share/qv2000
// when it exists; empty otherwise.
QString InstalledDataFolder(const QString &exeDir);

// The AppPath of a user of an installed program: userDataHome/QV2000 (userDataHome is the user's
// data folder, ~/.local/share unless XDG_DATA_HOME says otherwise).
QString UserAppPath(const QString &userDataHome);

struct ProgramFolders {
    QString appPath;    // writable: databases, lock, recovery
    QString dataFolder; // read-only files when installed; empty when they lie in AppPath
    bool Installed() const { return !dataFolder.isEmpty(); }
};

// Which folders a start uses: the folder given with --app-path; else the executable's folder when
// it holds the working database (a build folder); else, when the program is installed, the
// user's AppPath; else the executable's folder. The installed read-only folder is kept in every
// case where it exists, so a given --app-path without report definitions still prints.
ProgramFolders ChooseProgramFolders(const QString &givenAppPath, const QString &exeDir,
                                    const QString &userDataHome);

// Makes a user's AppPath ready: the folder is created, and each database missing there is copied
// from dataFolder/templates; after an upgrade of the program (another version than the one that
// laid the folder out) the code database, which holds only the program's own lists, is replaced
// by the new template. Returns an error text, empty on success.
QString PrepareUserAppPath(const QString &appPath, const QString &dataFolder,
                           const QString &version);

// The read-only folder of the running program (empty: AppPath holds everything). Set once at
// start.
void SetProgramDataFolder(const QString &folder);
QString ProgramDataFolder();
// A read-only file of the program, "reports/6150-1_1.rpt" or "help/index.html": the one in
// AppPath when it is there (an office may keep its own report definitions there), else the
// installed one; a file found in neither is named in AppPath.
QString ProgramFile(const QString &appPath, const QString &relative);

} // namespace qv
