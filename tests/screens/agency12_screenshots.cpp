// Renders the project summary, funding, collateral-and-notes and conditions screens with the
// sample project into PNG files:
//   agency12_screenshots OUTPUT_FOLDER [SAMPLE.qv2]   (default: samples/expansion.qv2 of the current folder)
// (screen-project-summary.png, screen-funding.png, screen-agency-collateral.png,
// screen-conditions.png). Run with QT_QPA_PLATFORM=offscreen.
#include "entry/appstate.h"
#include "screens/agency/frmagcycoll.h"
#include "screens/agency/frmagcyfunds.h"
#include "screens/agency/frmagcyprojsum.h"
#include "screens/agency/frmconditions.h"
#include "store/message.h"
#include "store/moddb.h"
#include "store/projectfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace qv;

namespace {

bool Grab(QWidget *screen, const QSize &size, const QString &path)
{
    screen->resize(size);
    screen->show();
    QTest::qWait(80);
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus(); // no field in its focus colours on the picture
    const bool ok = screen->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    screen->hide();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString sample = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QDir::currentPath() + QStringLiteral("/samples/expansion.qv2");
    qvtest::TempAppPath appPath;
    if (!appPath.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(appPath.Error()));
        return 2;
    }
    qvtest::ScriptedMessages quiet; // no window may wait for an answer
    const ReadResult read = ReadProjectFile(sample);
    if (!read.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(read.error));
        return 2;
    }
    App().userType = kAgcyEmployee;
    bool ok = true;
    {
        frmAGCYProjSum screen;
        ok = Grab(&screen, QSize(1180, 760), out + QStringLiteral("/screen-project-summary.png")) && ok;
    }
    {
        frmAGCYFunds screen;
        ok = Grab(&screen, QSize(1180, 820), out + QStringLiteral("/screen-funding.png")) && ok;
    }
    {
        frmAGCYColl screen;
        ok = Grab(&screen, QSize(1180, 700), out + QStringLiteral("/screen-agency-collateral.png")) && ok;
    }
    {
        frmConditions screen;
        ok = Grab(&screen, QSize(900, 620), out + QStringLiteral("/screen-conditions.png")) && ok;
    }
    return ok ? 0 : 1;
}
