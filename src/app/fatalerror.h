#pragma once
// The fatal-error report: the error box with the number of the step that failed (ErrorStep), then
// the end of the program without any save question. Ending goes through a seam so tests can watch
// it without their own process ending.
#include "db/moddb.h"

#include <QString>
#include <functional>

namespace qv {

// The text of the box ("Error running QV Parvane 2000", the error, the support contact, the code).
QString FatalErrorText(int number, const QString &description, int errorStep);
// Shows the box for the failure (title "Error Found!", error icon) and ends the program.
void ReportFatalError(const FatalError &failure);
void ReportFatalError(int number, const QString &description);

// Ends the program at once with the exit code (no questions, no saving).
void ExitProgram(int code);
using ExitHandler = std::function<void(int code)>;
// Installs the handler that ends the program; returns the previous one. The default closes the
// databases and ends the process.
ExitHandler SetExitHandler(ExitHandler handler);

} // namespace qv
