// Renders the environmental, product, occupation, company and key-people screens with the sample
// project (screen-envinfo.png, screen-prodserv.png, screen-occcomp.png, screen-compinfo.png,
// screen-services.png); see screenshottool.h for the command line.
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "screens/applicant/frmcompinfo.h"
#include "screens/applicant/frmenvinfo.h"
#include "screens/applicant/frmocccomp.h"
#include "screens/applicant/frmprodserv.h"
#include "screens/applicant/frmservices.h"
#include "screenshottool.h"

#include <QRadioButton>

using namespace qv;
using screenshots::Grab;

// Five applicant screens are photographed, three of them after being brought into a state that
// shows more than the freshly opened window. Run prepares the databases and passes the output
// folder to the lambda. Where a screen needs it, a second lambda given to Grab acts on the window
// once it is visible and before the picture is taken. Failures are collected in ok, and the later
// screens are still tried.
int main(int argc, char **argv)
{
    return screenshots::Run(argc, argv, [](const QString &out) {
        bool ok = true;
        {
            frmEnvInfo screen;
            ok = Grab(&screen, QSize(860, 680), out + QStringLiteral("/screen-envinfo.png"),
                      [&screen] {
                          // Row 34 current, so the SHPO date shows.
                          GridView *grid = screen.Checklist();
                          grid->setFocus();
                          // Model indexes count from 0, so row 34 is index 33. Grab clears the
                          // focus afterwards, but the current cell stays.
                          grid->setCurrentIndex(grid->model()->index(33, 3));
                      }) &&
                 ok;
        }
        {
            frmProdServ screen;
            ok = Grab(&screen, QSize(1320, 640), out + QStringLiteral("/screen-prodserv.png"),
                      [&screen] {
                          // The user clicks the second product: its areas and its name above them.
                          GridView *grid = screen.Products();
                          // The click goes to the viewport because visualRect gives viewport
                          // coordinates. Index (1, 2) is the second row, third column.
                          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                            grid->visualRect(grid->model()->index(1, 2)).center());
                      }) &&
                 ok;
        }
        {
            frmOccComp screen;
            ok = Grab(&screen, QSize(1120, 600), out + QStringLiteral("/screen-occcomp.png")) && ok;
        }
        {
            frmCompInfo screen;
            ok = Grab(&screen, QSize(860, 760), out + QStringLiteral("/screen-compinfo.png"),
                      [&screen] {
                          // Focus is given without a click, so the button is not pressed. The
                          // caption is the lookup key, including the three blanks after "B.".
                          screen.Related()
                              ->Button(QStringLiteral(
                                  "B.   Expansion of Applicant's Only Business Facility"))
                              ->setFocus();
                      }) &&
                 ok;
        }
        {
            frmServices screen;
            ok =
                Grab(&screen, QSize(1280, 680), out + QStringLiteral("/screen-services.png")) && ok;
        }
        return ok;
    });
}
