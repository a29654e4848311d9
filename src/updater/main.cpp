// QVAutoUpdate: fetches the signed manifest and the update package from the support server,
// checks the package against the manifest, starts it. Exit codes: see README.md in this folder.
#include "autoupdatewindow.h"
#include "signature.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {

// An installed downloader (<prefix>/bin beside <prefix>/share/qv2000, no databases beside it)
// keeps its download in the user's program folder and its key file in the read-only folder; run
// from a build folder, both are its own folder.
struct Folders {
    QString download;
    QString key;
};

Folders DefaultFolders()
{
    const QString own = QCoreApplication::applicationDirPath();
    const QString shared = QDir::cleanPath(own + QStringLiteral("/../share/qv2000"));
    if (QFileInfo::exists(own + QStringLiteral("/guar.db")) || !QFileInfo(shared).isDir())
        return {own, own};
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/QV2000");
    QDir().mkpath(user);
    return {user, shared};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QVAutoUpdate"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Downloads, verifies and starts the QV Parvane update package."));
    parser.addHelpOption();
    const QCommandLineOption autoOption(
        QStringLiteral("auto"),
        QStringLiteral("Press \"Get Update\" at once; exit instead of waiting after a failure."));
    const QCommandLineOption dirOption(
        QStringLiteral("dir"),
        QStringLiteral("Folder the package is downloaded to (default: the program's folder; "
                       "for an installed program the user's, ~/.local/share/QV2000)."),
        QStringLiteral("DIR"));
    parser.addOption(autoOption);
    parser.addOption(dirOption);
    if (!parser.parse(QCoreApplication::arguments())) {
        fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return updater::kExitWrongUse;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        fprintf(stderr, "Unexpected argument: %s\n",
                qPrintable(parser.positionalArguments().constFirst()));
        return updater::kExitWrongUse;
    }

    updater::AutoUpdateWindow::Options options;
    // A relative --dir is resolved here: the package is started with that folder as its working
    // folder, where a relative path would no longer lead to it.
    const Folders folders = DefaultFolders();
    options.config.programDir =
        QFileInfo(parser.isSet(dirOption) ? parser.value(dirOption) : folders.download)
            .absoluteFilePath();
    // The publisher key comes from the program itself or from its own installation folder, never
    // from the folder packages are downloaded to.
    options.config.keyDir = folders.key;
    if (!QFileInfo(options.config.programDir).isDir()) {
        fprintf(stderr, "Not a folder: %s\n", qPrintable(options.config.programDir));
        return updater::kExitWrongUse;
    }
    // A package must never replace the downloader itself, whatever its file is called.
    options.config.reservedNames << QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The download is checked in a folder of the updater's own that no one else can write.
    options.config.privateDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
        QStringLiteral("/QVAutoUpdate");
    options.config.installedVersion = QStringLiteral(QV_VERSION);
    options.unattended = parser.isSet(autoOption);

    updater::AutoUpdateWindow window(options);
    QObject::connect(
        &window, &updater::AutoUpdateWindow::updateEnded, &app,
        [&options](updater::UpdateResult result) {
            // After a started package the program ends; after a failure only an
            // unattended run ends, a person reads the status lines first.
            if (result == updater::UpdateResult::Started || options.unattended)
                QCoreApplication::exit(int(result));
        },
        Qt::QueuedConnection);
    // The window's end decides the exit code (closing during a download is a cancel, never a
    // success), not the last window closing.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(
        &window, &updater::AutoUpdateWindow::windowClosed, &app,
        [](updater::UpdateResult result) { QCoreApplication::exit(int(result)); },
        Qt::QueuedConnection);
    window.showMaximized();
    if (options.unattended)
        QTimer::singleShot(0, &window, &updater::AutoUpdateWindow::getUpdate);
    return app.exec();
}
