#pragma once
// The command line of QV2000: the windowed program, or one batch command. The batch commands
// never touch the working database of AppPath: they work on a scratch copy of it (store/scratchdb).
#include "db/scratchdb.h"

#include <QStringList>

namespace qv {

struct CommandLine {
    enum class Command { Window, Check, Resave, Print, Review, Schedule, CopyLists, Version, Help };
    Command command = Command::Window;
    QString appPath;   // --app-path DIR, empty when not given
    QStringList files; // the project (Window: 0 or 1; Check, Review, Schedule: 1; Resave: in, out;
                       // Print: 1)
    int loan = 0;      // Schedule: --loan N, 0 for every loan
    QString csv;       // Schedule: --csv OUT.csv, empty for standard output
    QStringList printArgs; // Print: the arguments for RunPrintCommand
    QStringList qtArgs;    // Window: Qt's own options (-platform X …), passed through
    QString error;         // wrong use: the reason; the usage follows it
    bool Ok() const { return error.isEmpty(); }
    bool IsBatch() const { return command != Command::Window || !Ok(); }
};

// Reads the arguments (without the program name). Unknown options, missing or extra arguments
// and two commands at once are wrong use.
CommandLine ParseCommandLine(const QStringList &args);

// Runs a batch command (or prints the usage of a wrong one); returns the exit code. An allocation
// failure ends it with exit code 2 and a message.
int RunBatchCommand(const CommandLine &line, const QString &appPath);

// The usage text.
const char *UsageText();

} // namespace qv
