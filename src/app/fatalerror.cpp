/*
 * Both reports end in ExitProgram, which calls whatever handler the function-local static in
 * Handler() holds; SetExitHandler swaps it, and EndProcess is there from the first use.
 */
#include "app/fatalerror.h"

#include "rules/message.h"
#include "db/settings.h"
#include "office/sharedlists.h"

#include <cstdio>
#include <cstdlib>

namespace qv {
namespace {

void EndProcess(int code)
{
    // Closed and flushed by hand, because std::_Exit runs no destructors or atexit handlers and
    // need not flush buffered output.
    CloseProgramDatabases();
    std::fflush(stdout);
    std::fflush(stderr);
    // At once: no event loop, no window closing (which would ask questions).
    std::_Exit(code);
}

ExitHandler &Handler()
{
    static ExitHandler handler = EndProcess;
    return handler;
}

} // namespace

QString FatalErrorText(int number, const QString &description, int errorStep)
{
    return QStringLiteral("Error running QV Parvane 2000\n\n%1 - %2\n\n")
               .arg(number)
               .arg(description) +
           setting::kSupportContact +
           QStringLiteral(" (Write down this error code)\n\nError Code %1").arg(errorStep);
}

void ReportFatalError(int number, const QString &description)
{
    ShowMessage(FatalErrorText(number, description, ErrorStep), QStringLiteral("Error Found!"),
                MsgIcon::Error);
    ExitProgram(1);
}

void ReportFatalError(const FatalError &failure)
{
    // The box takes its error code from the global ErrorStep, so the failure's own step goes there
    // first.
    ErrorStep = failure.step;
    ReportFatalError(failure.step, failure.description);
}

void ExitProgram(int code)
{
    Handler()(code);
}

ExitHandler SetExitHandler(ExitHandler handler)
{
    ExitHandler previous = std::move(Handler());
    // An empty handler brings back EndProcess, so ExitProgram has something to call.
    Handler() = handler ? std::move(handler) : ExitHandler(EndProcess);
    return previous;
}

} // namespace qv
