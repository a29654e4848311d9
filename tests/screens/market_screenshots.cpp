// Renders the environmental, product, occupation, company and key-people screens with the sample
// project into PNG files:
//   market_screenshots SAMPLE.qv2 OUTPUT_FOLDER
// (screen-envinfo.png, screen-prodserv.png, screen-occcomp.png, screen-compinfo.png,
// screen-services.png). Run with QT_QPA_PLATFORM=offscreen.
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "entry/modalwindow.h"
#include "screens/applicant/frmcompinfo.h"
#include "screens/applicant/frmenvinfo.h"
#include "screens/applicant/frmocccomp.h"
#include "screens/applicant/frmprodserv.h"
#include "screens/applicant/frmservices.h"
#include "store/projectfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace qv;

namespace {

bool Grab(QWidget *screen, const QSize &size, const QString &path, const std::function<void()> &prepare = {})
{
    screen->resize(size);
    screen->show();
    QApplication::setActiveWindow(screen);
    QTest::qWait(50);
    if (prepare)
        prepare();
    QTest::qWait(50);
    const bool ok = screen->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    screen->close();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc < 3) {
        std::fprintf(stderr, "usage: market_screenshots SAMPLE.qv2 OUTPUT_FOLDER\n");
        return 2;
    }
    const QString sample = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    qvtest::TempAppPath appPath;
    if (!appPath.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(appPath.Error()));
        return 2;
    }
    if (const ReadResult r = ReadProjectFile(sample); !r.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return 2;
    }
    qvtest::ScriptedMessages messages;
    SetModalRunner([](QDialog &window) { window.accept(); });
    bool ok = true;
    {
        frmEnvInfo screen;
        ok = Grab(&screen, QSize(860, 680), out + QStringLiteral("/screen-envinfo.png"), [&screen] {
            // Row 34 current, so the SHPO date shows.
            GridView *grid = screen.Checklist();
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(33, 3));
        }) && ok;
    }
    {
        frmProdServ screen;
        ok = Grab(&screen, QSize(1320, 640), out + QStringLiteral("/screen-prodserv.png"), [&screen] {
            // The user clicks the second product: its areas and its name above them.
            GridView *grid = screen.Products();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
        }) && ok;
    }
    {
        frmOccComp screen;
        ok = Grab(&screen, QSize(1120, 600), out + QStringLiteral("/screen-occcomp.png")) && ok;
    }
    {
        frmCompInfo screen;
        // The focus on the chosen option, so no box shows its focus colours.
        ok = Grab(&screen, QSize(860, 760), out + QStringLiteral("/screen-compinfo.png"), [&screen] {
            screen.Related()->Button(QStringLiteral("B.   Expansion of Applicant's Only Business Facility"))->setFocus();
        }) && ok;
    }
    {
        frmServices screen;
        ok = Grab(&screen, QSize(1280, 680), out + QStringLiteral("/screen-services.png")) && ok;
    }
    return ok ? 0 : 1;
}
