// Creates the three fresh databases of an AppPath folder from the schema texts built into the
// program. Used by the build to lay out a runnable AppPath.
#include "db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: qvmakedb FOLDER\n";
        return 2;
    }
    QDir().mkpath(args[1]);
    const QString error = qv::CreateAllDatabases(args[1]);
    if (!error.isEmpty()) {
        QTextStream(stderr) << "qvmakedb: " << error << '\n';
        return 1;
    }
    return 0;
}
