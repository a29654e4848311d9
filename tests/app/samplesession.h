#pragma once
// The shell with the sample project open, on a clean application path, for the tests that open
// real screens: the modal windows a screen shows are closed (and their titles kept) as they come.
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "entry/appstate.h"
#include "entry/sections.h"
#include "shelltest.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <memory>

namespace shelltest {

class SampleSession {
public:
    SampleSession()
    {
        ResetState(app_.Path());
        qv::App().doNotShowNoProjectOpenMsg = true;
        QObject::connect(&modalCloser_, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                modalTitles.append(dialog->windowTitle());
                dialog->reject();
            }
        });
        modalCloser_.start(50);
    }
    ~SampleSession()
    {
        modalCloser_.stop();
        shell_.reset();
    }
    // Shows a section (the main menu too) with the sample open, its window active; null when the
    // sample does not open.
    QWidget *Open(int section)
    {
        if (!shell_) {
            shell_ = std::make_unique<qv::Shell>();
            shell_->ShowMainWindow();
            const QString sample = QString::fromLocal8Bit(qgetenv("QV_SOURCE_DIR")) +
                                   QStringLiteral("/samples/expansion.qv2");
            if (!shell_->Lifecycle().OpenProject(sample))
                return nullptr;
        }
        shell_->ShowScreen(section);
        QWidget *screen = section == qv::kSecMainMenu ? shell_->MainMenu() : shell_->ActiveScreen();
        if (screen) {
            QApplication::setActiveWindow(screen->window());
            if (!QTest::qWaitForWindowActive(screen->window()))
                qWarning("the screen's window is not active");
        }
        return screen;
    }
    qv::Shell &Shell() { return *shell_; }
    QStringList modalTitles;

private:
    qvtest::TempAppPath app_;
    std::unique_ptr<qv::Shell> shell_;
    QTimer modalCloser_;
};

} // namespace shelltest
