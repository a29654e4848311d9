#pragma once
// Fixtures of the shell's widget tests: a clean settings store and application state, scripted
// file dialogs, a recorder for the program's end, and small test-only screens registered for the
// section indexes (the registry allows any unit, tests included, to register).
#include "entry/appstate.h"
#include "app/fatalerror.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "project/lifecycle.h"
#include "rules/message.h"
#include "project/sectionmarks.h"

#include <QLabel>
#include <QTest>
#include <QPushButton>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>

namespace shelltest {

// Empties the store and puts the application state back to its start values.
inline void ResetState(const QString &appPath = {})
{
    QSettings(QStringLiteral("QV2000"), QStringLiteral("QV2000")).clear();
    qv::App() = qv::AppState{};
    qv::App().appPath = appPath;
    qv::App().docsPath = appPath;
    qv::SectionMarks().fill(0);
}

// Answers the Open and Save dialogs with scripted paths ("" = cancel), recording the requests.
class ScriptedFiles {
public:
    ScriptedFiles()
    {
        previous_ = qv::SetFileDialogResponder([this](const qv::FileDialogRequest &r) {
            requests.append(r);
            return script.isEmpty() ? QString() : script.takeFirst();
        });
    }
    ~ScriptedFiles() { qv::SetFileDialogResponder(previous_); }
    QStringList script;
    QList<qv::FileDialogRequest> requests;

private:
    qv::FileDialogResponder previous_;
};

// Records ExitProgram instead of ending the test process.
class ExitRecorder {
public:
    ExitRecorder()
    {
        previous_ = qv::SetExitHandler([this](int code) { codes.append(code); });
    }
    ~ExitRecorder() { qv::SetExitHandler(previous_); }
    QList<int> codes;

private:
    qv::ExitHandler previous_;
};

// A section screen of the tests: named controls of the usual kinds, and the Open Existing hook.
class TestScreen : public QWidget {
    Q_OBJECT
public:
    explicit TestScreen(int index, QWidget *parent = nullptr) : QWidget(parent), index_(index)
    {
        setObjectName(QStringLiteral("frmTest%1").arg(index));
        setWindowTitle(QStringLiteral("Test Screen %1").arg(index));
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("txtInput_0"));
        auto *label = new QLabel(QStringLiteral("Name"), this);
        label->setObjectName(QStringLiteral("lblName"));
        auto *button = new QPushButton(QStringLiteral("Go"), this);
        button->setObjectName(QStringLiteral("cmdGo"));
        layout->addWidget(label);
        layout->addWidget(text);
        layout->addWidget(button);
        ++alive;
    }
    ~TestScreen() override { --alive; }
    int Index() const { return index_; }
    static inline int alive = 0;
    static inline int openExistingCalls = 0;

public slots:
    void openExisting() { ++openExistingCalls; }

private:
    int index_;
};

// Registers a test screen for every section and the print screen.
inline void RegisterTestScreens()
{
    for (int i = 0; i < 22; ++i)
        qv::RegisterScreen(i, [i](QWidget *parent) { return new TestScreen(i, parent); });
    qv::RegisterScreen(30, [](QWidget *parent) { return new TestScreen(30, parent); });
}

// A data column "section" with one row per registered section screen and the print screen: the
// rows of a test that goes through every screen.
inline void AddEveryScreenRows()
{
    QTest::addColumn<int>("section");
    QList<int> sections;
    for (int i = 0; i < 22; ++i)
        sections.append(i);
    sections.append(int(qv::kSecPrint));
    for (int i : sections)
        if (qv::IsScreenRegistered(i))
            QTest::addRow("section %d", i) << i;
}

} // namespace shelltest
