#include "screens/registration.h"
#include "app/commandline.h"
#include "app/filedialogs.h"
#include "app/msgfrm.h"
#include "entry/screenregistry.h"
#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <memory>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const qv::CommandLine line = qv::ParseCommandLine(args);
    QString appPath = line.appPath;

    if (line.IsBatch()) {
        // The print run draws text into a PDF, which needs the font machinery of a GUI
        // application; it never shows a window, so no display is needed.
        std::unique_ptr<QCoreApplication> app;
        if (line.Ok() && line.command == qv::CommandLine::Command::Print) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
        if (appPath.isEmpty())
            appPath = QCoreApplication::applicationDirPath();
        return qv::RunBatchCommand(line, appPath);
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    if (appPath.isEmpty())
        appPath = QCoreApplication::applicationDirPath();

    qv::StartupOptions options;
    options.appPath = QDir(appPath).absolutePath();
    // QV2000 [--app-path DIR] [PROJECT.qv2]: the project opens when work starts.
    if (!line.files.isEmpty())
        options.projectFile = QDir::current().absoluteFilePath(line.files.first());

    qv::InstallScreenMessageResponders();
    qv::InstallScreenFileDialogs();
    qv::RegisterAllScreens();
    qv::Startup startup(options);
    if (!startup.Run())
        return 1;
    return app.exec();
}
