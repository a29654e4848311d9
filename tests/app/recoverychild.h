#pragma once
// The child program of the recovery tests: the test binary started again with "--child" runs the
// program's own start-up on an AppPath, works on the project as a user does (a field typed and
// left, a topic or a grid cell typed into), waits until the recovery record holds what was typed,
// says "ready" and runs on until it is killed. Included by tst_recovery.cpp only.
#include "screens/registration.h"
#include "screens/agency/frmagcymemos.h"
#include "entry/appstate.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "entry/topicmemo.h"
#include "app/navigate.h"
#include "app/programlock.h"
#include "app/startup.h"
#include "project/lifecycle.h"
#include "rules/message.h"
#include "project/recovery.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QtTest>
#include <cstdio>

namespace recoverytest {

using namespace qv;

inline const QString kName = QStringLiteral("ACME TOOLS");
inline const QString kCity = QStringLiteral("Springfield");

inline QLineEdit *Field(Shell *shell, const char *name)
{
    QWidget *screen = shell->ActiveScreen();
    return screen ? screen->findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
}

inline bool MakeActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Types a text into a field as a user does: a click into it, then the keys.
inline void TypeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Waits until the recovery record holds a typed text.
inline bool RecordHolds(const QString &appPath, const QString &text)
{
    QDeadlineTimer deadline(10000);
    for (;;) {
        const auto record = ReadRecoveryRecord(appPath);
        if (record && record->fieldText == text)
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
}

// What a child types into a topic or a grid cell, and where.
inline const QString kTopicText =
    QStringLiteral("Visited the plant on 3/2; the new line is in place.");
inline const QString kCellText = QStringLiteral("Second mortgage on the warehouse");
inline const QString kDebtKey = QStringLiteral("3");

inline GridView *DebtsGrid(Shell *shell)
{
    QWidget *screen = shell->ActiveScreen();
    return screen ? screen->findChild<GridView *>(QStringLiteral("ssgrdDebts")) : nullptr;
}

inline int GridRowOfKey(const GridModel &model, const QString &key)
{
    for (int row = 0; row < model.DataRowCount(); ++row)
        if (model.Text(row, model.Def().keyColumn) == key)
            return row;
    return -1;
}

// "topic<n>": on the discussions screen, chooses topic n and types into its box without leaving
// it. Returns 0 when the record holds the text.
inline int TypeIntoTopic(Shell *shell, int topic, const QString &appPath)
{
    shell->ShowScreen(kSecMemos);
    auto *memos = qobject_cast<frmAGCYMemos *>(shell->ActiveScreen());
    if (!memos)
        return 8;
    QTest::mouseClick(memos->Topics()->Button(topic), Qt::LeftButton);
    QTest::keyClicks(memos->Topics()->Box(), kTopicText);
    return RecordHolds(appPath, memos->Topics()->Box()->toPlainText()) ? 0 : 9;
}

// "cell<key>": on the Debts screen, types a new security into the row of that key ("cellnew":
// into the grid's new row) without leaving the cell's editor.
inline int TypeIntoCell(Shell *shell, const QString &key, const QString &appPath)
{
    shell->ShowScreen(kSecDebts);
    GridView *grid = DebtsGrid(shell);
    if (!grid)
        return 8;
    const int row = key == QLatin1String("new") ? grid->Model()->DataRowCount()
                                                : GridRowOfKey(*grid->Model(), key);
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentIndex(grid->Model()->index(row, grid->Model()->ColumnIndex("SECURITY")));
    // The first key opens the cell's editor with it; the rest go to the editor.
    QTest::keyClicks(grid, kCellText.left(1));
    QWidget *editor = QApplication::focusWidget();
    if (!editor || editor == grid)
        return 10;
    QTest::keyClicks(editor, kCellText.mid(1));
    return RecordHolds(appPath, kCellText) ? 0 : 9;
}

// The child program: starts on the AppPath with a project (a file, or a new one), then
// "work": types the borrower's name, leaves the field, types the city and waits until the
// recovery record holds the city; "topic<n>" and "cell" type as above; "hold": only holds the
// project. Says "ready" and runs on.
inline int RunChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString appPath = QString::fromLocal8Bit(argv[3]);
    const QString project = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    RegisterAllScreens();
    SetMessageResponder([](const Message &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return MsgAnswer::No;
    });
    Startup startup({appPath, {}, true});
    if (!startup.Run())
        return 3;
    Shell *shell = startup.GetShell();
    QObject::connect(startup.Lock(), &ProgramLock::raiseRequested, [] {
        std::printf("raised\n");
        std::fflush(stdout);
    });
    // Connected after the program's own handler: the project is open when this runs.
    QObject::connect(startup.Lock(), &ProgramLock::openRequested, [] {
        std::printf("opened %s\n", qPrintable(App().currentProjectPath));
        std::fflush(stdout);
    });
    if (project.isEmpty() ? !shell->Lifecycle().NewProject()
                          : !shell->Lifecycle().OpenProject(project))
        return 4;
    if (mode == QLatin1String("work")) {
        if (!MakeActive(shell->MainWindow()))
            return 5;
        shell->ShowScreen(kSecBorrower);
        QLineEdit *name = Field(shell, "txtName");
        QLineEdit *city = Field(shell, "txtCity");
        if (!name || !city)
            return 6;
        TypeInto(name, kName);
        TypeInto(city, kCity); // leaves the name field: its row holds it now
        if (!RecordHolds(appPath, kCity))
            return 7;
    } else if (mode.startsWith(QLatin1String("topic")) || mode.startsWith(QLatin1String("cell"))) {
        if (!MakeActive(shell->MainWindow()))
            return 5;
        const int failed = mode.startsWith(QLatin1String("cell"))
                               ? TypeIntoCell(shell, mode.mid(4), appPath)
                               : TypeIntoTopic(shell, mode.mid(5).toInt(), appPath);
        if (failed != 0)
            return failed;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

// Starts the child program and waits for its "ready".
inline bool StartChild(QProcess &child, const QString &mode, const QString &appPath,
                       const QString &project = {})
{
    QStringList args{QStringLiteral("--child"), mode, appPath};
    if (!project.isEmpty())
        args << project;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), args);
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (child.canReadLine())
            return child.readLine().trimmed() == "ready";
        if (child.state() == QProcess::NotRunning)
            return false;
        child.waitForReadyRead(200);
    }
    return false;
}

// SIGKILL: no handler, no destructor, no closing.
inline void Kill(QProcess &child)
{
    child.kill();
    child.waitForFinished(10000);
}

} // namespace recoverytest
