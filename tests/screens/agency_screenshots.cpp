// Renders the agency screens with the sample project: project summary, funding, collateral and
// notes, conditions, discussions, equity and repayment analyses, closing and civil rights, and
// the certificate of incumbency (screen-project-summary.png … screen-certificate.png); see
// screenshottool.h for the command line.
#include "entry/appstate.h"
#include "entry/topicmemo.h"
#include "screens/agency/frmagcyadmin.h"
#include "screens/agency/frmagcycivilrights.h"
#include "screens/agency/frmagcycoll.h"
#include "screens/agency/frmagcyequity.h"
#include "screens/agency/frmagcyfeasibility.h"
#include "screens/agency/frmagcyfunds.h"
#include "screens/agency/frmagcymemos.h"
#include "screens/agency/frmagcyprojsum.h"
#include "screens/agency/frmconditions.h"
#include "db/moddb.h"
#include "screenshottool.h"

#include <QPushButton>

using namespace qv;
using screenshots::Grab;

// Sets up an agency user and office data, then photographs nine agency screens one after another.
// Run does the setup first and calls the lambda with the output folder, so the databases are ready
// when the lambda starts. Each screen lives in its own block and is destroyed before the next is
// built. A failed picture does not stop the run; it only turns the final result to false.
int main(int argc, char **argv)
{
    return screenshots::Run(argc, argv, [](const QString &out) {
        // Set before the first screen is constructed, so that all of them are built for the same
        // kind of user.
        App().userType = kAgcyEmployee;
        // The office data live in the global database, not in the project file.
        RunSql(GlobalDb(),
               "UPDATE AGCY_GLOBAL SET AGCY_OFFICER_1 = 'Ellen Vandermolen', AGCY_OFFICER_TITLE_1 "
               "= 'Business Programs Director', "
               "AGCY_OFFICER_2 = 'Marcus Thiel', AGCY_OFFICER_TITLE_2 = 'State Director', "
               "AGCY_AREA_OF_RESPON = 'Wisconsin', AGCY_ADDRESS = '4949 Kirschling Court', "
               "AGCY_CITY = 'Stevens Point', "
               "AGCY_STATE = 'WI', AGCY_ZIP = '54481'");
        bool ok = true;
        {
            frmAGCYProjSum screen;
            // Grab stands left of && so that it runs even when ok is already false; with the
            // operands swapped, one failed picture would skip all later ones.
            ok = Grab(&screen, QSize(1180, 760),
                      out + QStringLiteral("/screen-project-summary.png")) &&
                 ok;
        }
        {
            frmAGCYFunds screen;
            ok = Grab(&screen, QSize(1180, 820), out + QStringLiteral("/screen-funding.png")) && ok;
        }
        {
            frmAGCYColl screen;
            ok = Grab(&screen, QSize(1180, 700),
                      out + QStringLiteral("/screen-agency-collateral.png")) &&
                 ok;
        }
        {
            frmConditions screen;
            ok = Grab(&screen, QSize(900, 620), out + QStringLiteral("/screen-conditions.png")) &&
                 ok;
        }
        {
            frmAGCYMemos screen;
            // Grab calls the lambda after the window is shown and before the picture is taken, so
            // the click's effect is in the image. Capturing screen by reference works because Grab
            // runs the lambda before it returns.
            ok = Grab(&screen, QSize(900, 700), out + QStringLiteral("/screen-memos.png"),
                      [&screen] { screen.Topics()->Button(8)->click(); }) &&
                 ok;
        }
        {
            frmAGCYEquity screen;
            ok = Grab(&screen, QSize(1100, 560), out + QStringLiteral("/screen-equity.png")) && ok;
        }
        {
            frmAGCYFeasibility screen;
            ok = Grab(&screen, QSize(1100, 640), out + QStringLiteral("/screen-repayment.png")) &&
                 ok;
        }
        {
            frmAGCYCivilRights screen;
            ok = Grab(&screen, QSize(900, 820), out + QStringLiteral("/screen-civilrights.png")) &&
                 ok;
        }
        {
            frmAGCYAdmin screen;
            ok = Grab(&screen, QSize(760, 560), out + QStringLiteral("/screen-certificate.png")) &&
                 ok;
        }
        // Run turns this into the exit code: 0 for true, 1 for false. A failed setup returns 2
        // without reaching the lambda.
        return ok;
    });
}
