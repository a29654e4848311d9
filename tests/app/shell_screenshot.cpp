// Grabs the main window: shell_screenshot APP_PATH PROJECT.qv2 OUT.png [SECTION]
// It starts the program as a user would (the screens linked into the program registered, the
// project opened from the command line) with a private settings store, opens the section when
// one is given (else the main menu shows), then grabs the window at the size it opened with —
// fitted to the screen, so run it under a virtual display of the size wanted.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/msgfrm.h"
#include "app/navigate.h"
#include "entry/screenregistry.h"
#include "app/startup.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: shell_screenshot APP_PATH PROJECT.qv2 OUT.png [SECTION]\n");
        return 2;
    }
    qv::InstallScreenMessageResponders();
    qv::RegisterAllScreens();
    qv::StartupOptions options;
    options.appPath = QString::fromLocal8Bit(argv[1]);
    options.projectFile = QString::fromLocal8Bit(argv[2]);
    options.autoStart = true;
    qv::Startup startup(options);
    if (!startup.Run())
        return 1;
    qv::FrmMdi *mdi = startup.GetShell()->MainWindow();
    if (argc == 5)
        startup.GetShell()->ShowScreen(QString::fromLocal8Bit(argv[4]).toInt());
    int code = 1;
    QTimer::singleShot(1500, [&] {
        // With QV_GRAB_SCREEN set, the whole display as the user sees it (the window manager's
        // frame included); the placement is written out for checking the fit.
        const QScreen *screen = mdi->screen();
        fprintf(stderr, "available %d,%d %dx%d; window frame %d,%d %dx%d; scale %.2f\n",
                screen->availableGeometry().x(), screen->availableGeometry().y(),
                screen->availableGeometry().width(), screen->availableGeometry().height(),
                mdi->frameGeometry().x(), mdi->frameGeometry().y(), mdi->frameGeometry().width(),
                mdi->frameGeometry().height(), screen->devicePixelRatio());
        const QPixmap shot = qEnvironmentVariableIsSet("QV_GRAB_SCREEN")
                                 ? mdi->screen()->grabWindow(0)
                                 : mdi->grab();
        code = shot.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
        QCoreApplication::exit(code); // not quit(): that would close the window and ask first
    });
    app.exec();
    return code;
}
