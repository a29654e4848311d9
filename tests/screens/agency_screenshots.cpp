// Renders the discussion, equity, repayment, closing/civil-rights and certificate screens with the
// sample project into PNG files:
//   agency_screenshots OUTPUT_FOLDER [PROJECT.qv2]
// (screen-memos.png, screen-equity.png, screen-repayment.png, screen-civilrights.png,
// screen-certificate.png). The project defaults to samples/expansion.qv2 of the source folder
// ($QV_SOURCE_DIR, else the current folder). Run with QT_QPA_PLATFORM=offscreen.
#include "entry/topicmemo.h"
#include "screens/agency/frmagcyadmin.h"
#include "screens/agency/frmagcycivilrights.h"
#include "screens/agency/frmagcyequity.h"
#include "screens/agency/frmagcyfeasibility.h"
#include "screens/agency/frmagcymemos.h"
#include "store/moddb.h"
#include "store/projectfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace qv;

namespace {

bool Grab(QWidget *screen, const QSize &size, const QString &path, const std::function<void()> &before = {})
{
    screen->resize(size);
    screen->show();
    QApplication::setActiveWindow(screen);
    if (!QTest::qWaitForWindowActive(screen))
        std::fprintf(stderr, "%s did not become active\n", qPrintable(screen->objectName()));
    if (before)
        before();
    // No field in its focus colours on the picture.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::qWait(50);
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
    QString source = qEnvironmentVariable("QV_SOURCE_DIR");
    if (source.isEmpty())
        source = QDir::currentPath();
    const QString project = argc > 2 ? QString::fromLocal8Bit(argv[2]) : source + QStringLiteral("/samples/expansion.qv2");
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
    // The office data live in the global database, not in the project file.
    RunSql(GlobalDb(),
           "UPDATE AGCY_GLOBAL SET AGCY_OFFICER_1 = 'Ellen Vandermolen', AGCY_OFFICER_TITLE_1 = 'Business Programs Director', "
           "AGCY_OFFICER_2 = 'Marcus Thiel', AGCY_OFFICER_TITLE_2 = 'State Director', "
           "AGCY_AREA_OF_RESPON = 'Wisconsin', AGCY_ADDRESS = '4949 Kirschling Court', AGCY_CITY = 'Stevens Point', "
           "AGCY_STATE = 'WI', AGCY_ZIP = '54481'");
    bool ok = true;
    {
        frmAGCYMemos screen;
        ok = Grab(&screen, QSize(900, 700), out + QStringLiteral("/screen-memos.png"),
                  [&screen] { screen.Topics()->Button(8)->click(); }) && ok;
    }
    {
        frmAGCYEquity screen;
        ok = Grab(&screen, QSize(1100, 560), out + QStringLiteral("/screen-equity.png")) && ok;
    }
    {
        frmAGCYFeasibility screen;
        ok = Grab(&screen, QSize(1100, 640), out + QStringLiteral("/screen-repayment.png")) && ok;
    }
    {
        frmAGCYCivilRights screen;
        ok = Grab(&screen, QSize(900, 820), out + QStringLiteral("/screen-civilrights.png")) && ok;
    }
    {
        frmAGCYAdmin screen;
        ok = Grab(&screen, QSize(760, 560), out + QStringLiteral("/screen-certificate.png")) && ok;
    }
    return ok ? 0 : 1;
}
