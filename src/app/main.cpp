#include "screens/registration.h"
#include "app/commandline.h"
#include "app/filedialogs.h"
#include "app/msgfrm.h"
#include "entry/screenregistry.h"
#include "app/startup.h"
#include "rules/message.h"
#include "db/programfolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <memory>

namespace {

// The AppPath of this start (see store/programfolders.h). An installed program makes the user's
// AppPath from its templates when it is missing; a failure is returned in *error.
QString ProgramAppPath(const qv::CommandLine &line, QString *error)
{
    const qv::ProgramFolders folders = qv::ChooseProgramFolders(
        line.appPath, QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    qv::SetProgramDataFolder(folders.dataFolder);
    using C = qv::CommandLine::Command;
    const bool needsAppPath = line.Ok() && line.command != C::Version && line.command != C::Help;
    if (folders.Installed() && line.appPath.isEmpty() && needsAppPath)
        *error =
            qv::PrepareUserAppPath(folders.appPath, folders.dataFolder, QStringLiteral(QV_VERSION));
    return folders.appPath;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const qv::CommandLine line = qv::ParseCommandLine(args);
    QString error;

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
        const QString appPath = ProgramAppPath(line, &error);
        if (!error.isEmpty()) {
            QTextStream(stderr) << "QV2000: " << error << '\n';
            return qv::kExitUsage;
        }
        return qv::RunBatchCommand(line, appPath);
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    qv::InstallScreenMessageResponders();
    const QString appPath = ProgramAppPath(line, &error);
    if (!error.isEmpty()) {
        qv::ShowMessage(error, QStringLiteral("QV Parvane 2000"), qv::MsgIcon::Error);
        return 1;
    }

    qv::StartupOptions options;
    options.appPath = appPath;
    // QV2000 [--app-path DIR] [PROJECT.qv2]: the project opens when work starts.
    if (!line.files.isEmpty())
        options.projectFile = QDir::current().absoluteFilePath(line.files.first());

    qv::InstallScreenFileDialogs();
    qv::RegisterAllScreens();
    qv::Startup startup(options);
    if (!startup.Run())
        return startup.HandedOver() ? 0 : 1;
    return app.exec();
}
