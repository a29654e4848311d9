// What keeping the recovery state adds to leaving a field: the keeper's work when the focus moves
// from a field of the Borrower screen to the next one, with the sample project open.
//   bench_recovery [--rounds N]
// Figures (see figure.h), each the median of N rounds of 200 leaves:
// - leaving a field that was typed in long enough for the record to hold its text: the record is
//   written again without it (the worst case of leaving a field);
// - leaving a field when the record is up to date (the usual case);
// - the record written while typing (every two seconds at most, not on the leaving path).
// The floor is the whole leave of a field (focus moved, the screen's save statements run).
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/recoverykeeper.h"
#include "entry/appstate.h"
#include "entry/sections.h"
#include "apppath.h"
#include "figure.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "db/schema.h"
#include "project/sectionmarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLeaves = 200;

double Ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // a private settings store
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    int rounds = 5;
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--rounds"));
        i > 0 && i + 1 < app.arguments().size())
        rounds = std::max(1, app.arguments()[i + 1].toInt());
    qv::SetMessageResponder([](const qv::Message &) { return qv::MsgAnswer::No; });

    QTemporaryDir appDir;
    const QString appPath = appDir.path();
    if (const QString e = bench::OpenFreshAppPath(appPath); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }

    std::vector<double> rewritten, upToDate, typingWrite, wholeLeave;
    {
        qv::Shell shell;
        shell.ShowMainWindow();
        QApplication::setActiveWindow(shell.MainWindow());
        QCoreApplication::processEvents();
        const QString sample = appDir.filePath(QStringLiteral("expansion.qv2"));
        QFile::copy(QStringLiteral(QV_APP_PATH "/samples/expansion.qv2"), sample);
        if (!shell.Lifecycle().OpenProject(sample)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(sample));
            return 1;
        }
        shell.ShowScreen(qv::kSecBorrower);
        QCoreApplication::processEvents();
        QWidget *screen = shell.ActiveScreen();
        auto *name = screen->findChild<QLineEdit *>(QStringLiteral("txtName"));
        auto *city = screen->findChild<QLineEdit *>(QStringLiteral("txtCity"));
        qv::RecoveryKeeper &keeper = shell.Recovery();
        // The keeper's slot runs inside setFocus; it is measured alone by calling it as the focus
        // change does, with the focus already moved.
        QObject::disconnect(qApp, &QApplication::focusChanged, &keeper, nullptr);
        name->setFocus(Qt::MouseFocusReason);
        keeper.FocusMoved(nullptr, name);
        keeper.WriteNow();

        for (int r = 0; r < rounds; ++r) {
            std::vector<double> a, b, c, d;
            for (int i = 0; i < kLeaves; ++i) {
                QElapsedTimer t;
                // Typed long enough for the record to hold the text, then left.
                name->setFocus(Qt::MouseFocusReason);
                keeper.FocusMoved(city, name);
                name->setText(QStringLiteral("BORROWER %1").arg(i));
                emit name->textEdited(name->text());
                t.start();
                keeper.WriteNow();
                c.push_back(Ms(t));
                t.start();
                city->setFocus(Qt::MouseFocusReason);
                d.push_back(Ms(t));
                t.start();
                keeper.FocusMoved(name, city);
                a.push_back(Ms(t));
                // Passed through: the record is up to date.
                name->setFocus(Qt::MouseFocusReason);
                keeper.FocusMoved(city, name);
                city->setFocus(Qt::MouseFocusReason);
                t.start();
                keeper.FocusMoved(name, city);
                b.push_back(Ms(t));
            }
            rewritten.push_back(bench::Median(a));
            upToDate.push_back(bench::Median(b));
            typingWrite.push_back(bench::Median(c));
            wholeLeave.push_back(bench::Median(d));
        }
        keeper.Forget();
    }
    const double floor = bench::Median(wholeLeave);
    bench::Print({QStringLiteral("recovery: leaving a typed field"), bench::Median(rewritten),
                  floor, QStringLiteral("ms"), 0, 1.0});
    bench::Print({QStringLiteral("recovery: leaving a field, record up to date"),
                  bench::Median(upToDate), floor, QStringLiteral("ms"), 0, 1.0});
    bench::Print({QStringLiteral("recovery: record written while typing"),
                  bench::Median(typingWrite), 0, QStringLiteral("ms"), 0, 1.0});
    std::fprintf(
        stderr,
        "floor: the whole leave of a field (focus moved, the Borrower screen's save statements)\n");
    qv::CloseDatabases();
    return 0;
}
