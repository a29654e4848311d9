// Renders the "Package Review" window (screen-review.png): the sample project with three faults
// put in, so that every severity shows (a missing tax ID, a summary loan amount that differs, an
// equity total that was not recomputed; the sample's own notice of item 22); see screenshottool.h
// for the command line.
#include "screens/printing/frmpackagereview.h"
#include "screenshottool.h"
#include "db/moddb.h"

#include <QSqlQuery>
#include <QTreeWidget>

using namespace qv;
using screenshots::Grab;

int main(int argc, char **argv)
{
    return screenshots::Run(argc, argv, [](const QString &out) {
        QSqlQuery q(WorkingDb());
        for (const char *sql : {"UPDATE Lender SET LEND_TAX_ID = ''",
                                "UPDATE AGCY_PROJ_SUMMARY SET Total_Loan_Amount = 1800000",
                                "UPDATE Project SET EQUITY_OTHER = 15000"})
            if (!q.exec(QLatin1String(sql)))
                return false;
        PackageReviewWindow window;
        return Grab(&window, QSize(980, 460), out + QStringLiteral("/screen-review.png"),
                    [&window] {
                        window.Tree()->expandAll();
                        window.Tree()->setCurrentItem(window.Tree()->topLevelItem(3)->child(0));
                    });
    });
}
