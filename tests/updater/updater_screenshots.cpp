// Grabs the downloader's two panels: updater_screenshots INPUT.png PROGRESS.png
// The progress panel is shown as it ends without a connection (nothing listens on the port used).

#include "autoupdatewindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        fprintf(stderr, "usage: updater_screenshots INPUT.png PROGRESS.png\n");
        return 2;
    }
    QTemporaryDir dir;
    updater::AutoUpdateWindow::Options options;
    options.config.programDir = dir.path();
    updater::AutoUpdateWindow window(options);
    window.resize(1024, 640);
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;

    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    // The typed server is put back afterwards, so the user's store keeps its value.
    auto *server = window.findChild<QLineEdit *>(QStringLiteral("txtSupportURL"));
    const QString saved = server->text();
    server->setText(QStringLiteral("127.0.0.1:%1").arg(port));
    QSignalSpy ended(&window, &updater::AutoUpdateWindow::updateEnded);
    window.findChild<QPushButton *>(QStringLiteral("cmdGetUpdate"))->click();
    if (ended.isEmpty())
        ended.wait(10000);
    server->setText(saved);
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
