/*
 * Runs a modal window through one replaceable runner shared by the whole process, with exec() as
 * the fallback while that runner is empty.
 */
#include "entry/modalwindow.h"

#include <QDialog>

namespace qv {

namespace {
ModalRunner &Runner()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

void RunModal(QDialog &window)
{
    if (Runner())
        Runner()(window);
    else
        window.exec();
}

ModalRunner SetModalRunner(ModalRunner runner)
{
    ModalRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

} // namespace qv
