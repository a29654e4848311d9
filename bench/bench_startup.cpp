// Start-up to the first paint of the main menu, offscreen, compared with a bare Qt window.
//   bench_startup [RUNS]          runs each kind RUNS times (default 15) as child processes and
//                                 prints the medians of the program against the window with a
//                                 label: process launch to first paint, and main() to first paint
//                                 inside the process
//   bench_startup --child shell|bare|label   one measured start (used by the parent); "bare" is an
//                                 empty Qt window, "label" the same window with one line of text
// The shell child uses the build's AppPath and a private settings store; the "No Project Open"
// question is answered at once, and the introduction window's button is pressed at once.
#include "figure.h"
#include "screens/registration.h"
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "entry/screenregistry.h"
#include "app/startup.h"
#include "rules/message.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {

QElapsedTimer g_clock; // started first thing in main()

void Painted()
{
    std::printf("PAINTED %.3f\n", g_clock.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!done_) {
            done_ = true;
            Painted();
        }
    }

private:
    bool done_ = false;
};

int Child(int argc, char **argv, const QByteArray &kind)
{
    QApplication app(argc, argv);
    if (kind != "shell") {
        BareWindow w;
        w.resize(800, 600);
        if (kind == "label") // the same window showing one line of text (loads the fonts)
            (new QLabel(QStringLiteral("QV Parvane 2000"), &w))->move(20, 20);
        w.show();
        return app.exec();
    }
    qv::SetMessageResponder([](const qv::Message &) { return qv::MsgAnswer::Yes; });
    qv::RegisterAllScreens();
    qv::StartupOptions options;
    options.appPath = QStringLiteral(QV_APP_PATH);
    options.autoStart = true;
    qv::Startup startup(options);
    // Painting waits for the event loop, so connecting when work has started is in time.
    QObject::connect(&startup, &qv::Startup::workStarted, [&startup] {
        QObject::connect(startup.GetShell()->MainMenu(), &qv::FrmProjMenu::firstPainted, Painted);
    });
    if (!startup.Run())
        return 1;
    return app.exec();
}

double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    g_clock.start();
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return Child(argc, argv, QByteArray(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QTextStream out(stdout);
    QHash<QString, QList<double>> launch, inside;
    const QStringList kinds{QStringLiteral("bare"), QStringLiteral("label"),
                            QStringLiteral("shell")};
    for (int r = 0; r < runs + 1; ++r) {
        // Each kind starts after each other kind in turn: the end of the program before (memory
        // given back, files closed) falls on every kind alike.
        for (int k = 0; k < kinds.size(); ++k) {
            const QString &kind = kinds[(k + r) % kinds.size()];
            QProcess p;
            p.setProcessEnvironment(env);
            QElapsedTimer t;
            t.start();
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind});
            QByteArray line;
            while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
                if (p.canReadLine() || p.waitForReadyRead(5000)) {
                    line = p.readLine();
                    if (line.startsWith("PAINTED"))
                        break;
                } else if (p.state() == QProcess::NotRunning) {
                    break;
                }
            }
            const double wall = t.nsecsElapsed() / 1e6;
            p.waitForFinished(10000);
            if (!line.startsWith("PAINTED")) {
                out << kind << ": no paint reported (" << p.readAllStandardError() << ")\n";
                return 1;
            }
            if (r == 0)
                continue; // the first round warms the file cache
            launch[kind].append(wall);
            inside[kind].append(line.mid(8).trimmed().toDouble());
        }
    }
    std::fprintf(stderr, "  bare window without a label: launch %.1f ms, main() to paint %.1f ms\n",
                 Median(launch[QStringLiteral("bare")]), Median(inside[QStringLiteral("bare")]));
    const QString shell = QStringLiteral("shell"), label = QStringLiteral("label");
    bench::Print({QStringLiteral("start-up to main menu paint (launch)"), Median(launch[shell]),
                  Median(launch[label]), QStringLiteral("ms"), 1.3, 0});
    bench::Print({QStringLiteral("start-up to main menu paint (from main())"),
                  Median(inside[shell]), Median(inside[label]), QStringLiteral("ms"), 1.3, 0});
    return 0;
}
