#include "app/commandline.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    QString appPath;
    if (const qsizetype i = args.indexOf(QLatin1String("--app-path")); i >= 0 && i + 1 < args.size()) {
        appPath = args[i + 1];
        args.remove(i, 2);
    }

    if (qv::IsBatchCommand(args)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
        if (appPath.isEmpty())
            appPath = QCoreApplication::applicationDirPath();
        return qv::RunBatchCommand(args, appPath);
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    if (appPath.isEmpty())
        appPath = QCoreApplication::applicationDirPath();
    return 0;
}
