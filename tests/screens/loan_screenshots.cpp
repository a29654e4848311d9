// Renders the Loan Information, Equity & Collateral, Proposed Financing and Debts screens with the
// sample project (screen-loaninfo.png, screen-stock.png, screen-finance.png, screen-debt.png);
// see screenshottool.h for the command line.
#include "screens/applicant/frmdebt.h"
#include "screens/applicant/frmfinance.h"
#include "screens/applicant/frmloaninfo.h"
#include "screens/applicant/frmstock.h"
#include "screenshottool.h"

using namespace qv;
using screenshots::Grab;

int main(int argc, char **argv)
{
    return screenshots::Run(argc, argv, [](const QString &out) {
        bool ok = true;
        {
            frmLoanInfo screen;
            ok = Grab(&screen, QSize(860, 700), out + QStringLiteral("/screen-loaninfo.png")) && ok;
        }
        {
            frmStock screen;
            ok = Grab(&screen, QSize(1150, 560), out + QStringLiteral("/screen-stock.png")) && ok;
        }
        {
            frmFinance screen;
            ok = Grab(&screen, QSize(1480, 330), out + QStringLiteral("/screen-finance.png")) && ok;
        }
        {
            frmDebt screen;
            ok = Grab(&screen, QSize(1560, 640), out + QStringLiteral("/screen-debt.png")) && ok;
        }
        return ok;
    });
}
