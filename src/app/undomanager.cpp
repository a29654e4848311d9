#include "app/undomanager.h"

#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/projectsession.h"
#include "entry/appstate.h"
#include "entry/undoaction.h"
#include "store/message.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace qv {

class UndoManager::Step : public QUndoCommand {
public:
    Step(UndoManager &manager, const QString &name, UndoRange range, int screen)
        : QUndoCommand(name), manager_(manager), range_(range), screen_(screen)
    {}
    // The action has been done already when the step is pushed.
    void redo() override
    {
        if (done_)
            range_ = manager_.Run(range_, screen_);
        done_ = true;
    }
    void undo() override { range_ = manager_.Run(range_, screen_); }

private:
    UndoManager &manager_;
    UndoRange range_;
    int screen_;
    bool done_ = false;
};

UndoManager::UndoManager(Shell &shell) : shell_(shell)
{
    undo_ = stack_.createUndoAction(this, QStringLiteral("Undo"));
    undo_->setObjectName(QStringLiteral("mnuUndo"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = stack_.createRedoAction(this, QStringLiteral("Redo"));
    redo_->setObjectName(QStringLiteral("mnuRedo"));
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    if (auto *edit = shell_.MainWindow()->findChild<QMenu *>(QStringLiteral("mnuEdit"))) {
        QAction *first = edit->actions().value(0);
        edit->insertAction(first, undo_);
        edit->insertAction(first, redo_);
        edit->insertSeparator(first);
    }
    SetActionHandler([this](const QString &name) { Action(name); });
    qApp->installEventFilter(this);
}

void UndoManager::InstallLog()
{
    if (logInstalled_)
        return;
    logInstalled_ = true;
    if (const QString e = UndoLog::Install(); !e.isEmpty())
        qWarning("Undo is not available: %s", qPrintable(e));
    mark_ = UndoLog::Newest();
}

bool UndoManager::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!logInstalled_ && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride ||
                           type == QEvent::MouseButtonPress))
        InstallLog();
    if (!userInput_ && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)) {
        Discard();
        userInput_ = true;
    }
    return QObject::eventFilter(watched, event);
}

UndoManager::~UndoManager()
{
    SetActionHandler({});
}

void UndoManager::Clear()
{
    stack_.clear();
    if (UndoLog::Installed())
        UndoLog::Clear();
    mark_ = UndoLog::Newest();
}

void UndoManager::Discard()
{
    if (running_)
        return;
    mark_ = UndoLog::Newest();
    userInput_ = false;
}

void UndoManager::Action(const QString &name)
{
    if (running_ || !shell_.Session().Project().IsOpen())
        return;
    if (!userInput_) {
        Discard(); // written while a screen opened or closed: not the user's
        return;
    }
    const qint64 newest = UndoLog::Newest();
    if (newest <= mark_) {
        userInput_ = false; // nothing changed: a field passed through is no step
        return;
    }
    const UndoRange range{mark_, newest};
    mark_ = newest;
    userInput_ = false;
    stack_.push(new Step(*this, name, range, shell_.ActiveScreenIndex()));
}

UndoRange UndoManager::Run(const UndoRange &range, int screen)
{
    running_ = true;
    // The screen in front is closed first, so nothing it shows is written over the rows put back.
    if (shell_.ActiveScreenIndex() != kMainMenu)
        shell_.ShowScreen(kMainMenu);
    QString error;
    const UndoRange back = UndoLog::Apply(range, &error);
    if (!error.isEmpty())
        ShowMessage(QStringLiteral("The change could not be taken back:\n\n") + error,
                    QStringLiteral("Undo"), MsgIcon::Error);
    if (screen >= 0 && screen <= 21)
        shell_.ShowScreen(screen, true);
    running_ = false;
    mark_ = UndoLog::Newest();
    return back;
}

} // namespace qv
