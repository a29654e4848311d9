// Renders the Loan Information, Equity & Collateral, Proposed Financing and Debts screens with the
// sample project's data into PNG files:
//   loan_screenshots OUTPUT_FOLDER [PROJECT.qv2]
// (screen-loaninfo.png, screen-stock.png, screen-finance.png, screen-debt.png). The project
// defaults to samples/expansion.qv2 of QV_SOURCE_DIR. Run with QT_QPA_PLATFORM=offscreen.
#include "screens/applicant/frmdebt.h"
#include "screens/applicant/frmfinance.h"
#include "screens/applicant/frmloaninfo.h"
#include "screens/applicant/frmstock.h"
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
    // The picture shows the fields in their normal colours.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::qWait(20);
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
    const QString project = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : qEnvironmentVariable("QV_SOURCE_DIR", QStringLiteral(".")) +
                                           QStringLiteral("/samples/expansion.qv2");
    qvtest::TempAppPath appPath;
    if (!appPath.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(appPath.Error()));
        return 2;
    }
    InitUnusedFieldList();
    const ReadResult read = ReadProjectFile(project);
    if (!read.Ok()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(project), qPrintable(read.error));
        return 2;
    }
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
    return ok ? 0 : 1;
}
