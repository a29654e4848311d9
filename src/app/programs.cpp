/*
 * Picks the first program in a list of names that can be found, and starts it detached without
 * arguments.
 */
#include "app/programs.h"

#include <QProcess>
#include <QStandardPaths>

namespace qv {

QString FirstProgramOnPath(const QStringList &names)
{
    for (const QString &name : names)
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    return {};
}

bool StartFirstProgram(const QStringList &names)
{
    const QString path = FirstProgramOnPath(names);
    // A failed start returns false; later names are not tried.
    return !path.isEmpty() && QProcess::startDetached(path, {});
}

} // namespace qv
