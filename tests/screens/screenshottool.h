#pragma once
// What the screenshot programs share (not tests; run by hand with QT_QPA_PLATFORM=offscreen):
//   <name>_screenshots OUTPUT_FOLDER [PROJECT.qv2]
// A fresh AppPath with the project read into its working database (default: the sample project
// of QV_SOURCE_DIR, or of the current folder), no message box waiting for an answer, then each
// screen grabbed into OUTPUT_FOLDER/screen-<name>.png in its normal colours.
#include "entry/modalwindow.h"
#include "project/projectfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>
#include <functional>

namespace screenshots {

// Grabs a screen at the given size; prepare runs once it is shown (a row to make current, a
// topic to pick). No field shows its focus colours on the picture.
inline bool Grab(QWidget *screen, const QSize &size, const QString &path,
                 const std::function<void()> &prepare = {})
{
    screen->resize(size);
    screen->show();
    QApplication::setActiveWindow(screen);
    QTest::qWait(80);
    if (prepare)
        prepare();
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::qWait(30);
    const bool ok = screen->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    screen->close();
    return ok;
}

// Runs shots(outputFolder) after the setup above; returns the program's exit code.
inline int Run(int argc, char **argv, const std::function<bool(const QString &out)> &shots)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString project = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : qEnvironmentVariable("QV_SOURCE_DIR", QDir::currentPath()) +
                                           QStringLiteral("/samples/expansion.qv2");
    qvtest::TempAppPath appPath;
    if (!appPath.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(appPath.Error()));
        return 2;
    }
    qv::InitUnusedFieldList();
    if (const qv::ReadResult read = qv::ReadProjectFile(project); !read.Ok()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(project), qPrintable(read.error));
        return 2;
    }
    qvtest::ScriptedMessages quiet;                               // no message box waits
    qv::SetModalRunner([](QDialog &window) { window.accept(); }); // nor a screen's own window
    return shots(out) ? 0 : 1;
}

} // namespace screenshots
