#pragma once
// The batch commands of QV2000. They never touch the working database of AppPath: they work on a
// scratch copy of it in a temporary folder.
#include <QStringList>

namespace qv {

// Exit codes of the batch commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1; // the file was read with problems (reported on stderr)
inline constexpr int kExitUsage = 2;    // wrong use, or a file that cannot be opened or written

// True when the arguments ask for a batch command (or --version / --help).
bool IsBatchCommand(const QStringList &args);
// Runs it; returns the exit code. args excludes the program name.
int RunBatchCommand(const QStringList &args, const QString &appPath);

// Opens a scratch working database (a copy of AppPath's, emptied) under the usual connection
// name. Returns an error text, empty on success. The folder must outlive the use.
QString OpenScratchWorkingDb(const QString &appPath, const QString &scratchFolder);

} // namespace qv
