#pragma once
// Scratch databases of the batch commands (--check, --resave, --print): copies of AppPath's
// databases in a private temporary folder, so a batch command never touches the working data of
// the installation. A folder of a run that was killed is removed by the next run.
#include <QString>
#include <memory>

namespace qv {

// Exit codes of the batch commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1; // the file was read with problems (reported on stderr)
inline constexpr int kExitUsage = 2;    // wrong use, or a file that cannot be opened or written

// A scratch folder "QV2000-XXXXXX" in the temporary folder, removed when the object goes. While
// it lives it holds a lock on its file "scratch.lock"; a folder whose lock nobody holds belongs to
// a run that is gone (the kernel drops the lock of a killed process).
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    bool IsValid() const { return !path_.isEmpty(); }
    QString Path() const { return path_; }
    QString Error() const { return error_; }

private:
    QString path_;
    QString error_;
    int lockFd_ = -1;
};

// Removes the scratch folders of runs that are gone from the temporary folder (or from `folder`
// when given): those whose lock file is not locked, and lock-less ones older than a day that hold
// nothing but database files. Returns how many were removed.
int RemoveStaleScratchFolders(const QString &folder = {});

// Opens a scratch working database (a copy of AppPath's, emptied) under the usual connection
// name. Returns an error text, empty on success; a broken database of AppPath is named by its
// own path. The folder must outlive the use.
QString OpenScratchWorkingDb(const QString &appPath, const QString &scratchFolder);
// Opens a copy of AppPath's code database (or a fresh one) in the scratch folder.
QString OpenScratchCodeDb(const QString &appPath, const QString &scratchFolder);
// The global database of AppPath, read-only; a fresh scratch one when AppPath has none.
QString OpenGlobalDbReadOnly(const QString &appPath, const QString &scratchFolder);

} // namespace qv
