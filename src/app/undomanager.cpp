#include "app/undomanager.h"

#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/projectsession.h"
#include "entry/appstate.h"
#include "entry/entryscreen.h"
#include "entry/undoaction.h"
#include "rules/message.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include <utility>

namespace qv {

class UndoManager::Step : public QUndoCommand {
public:
    Step(UndoManager &manager, const QString &name, UndoRange range, int screen)
        : QUndoCommand(name), manager_(manager), range_(range), screen_(screen)
    {}
    // Puts the rows back (either way); false, and nothing changed, when the database refused.
    bool Apply(bool undo)
    {
        const std::optional<UndoRange> back = manager_.Run(range_, screen_, text(), undo);
        if (!back)
            return false;
        range_ = *back;
        applied_ = true;
        return true;
    }
    // The action has been done already when the step is pushed; the manager applies a step
    // before it moves the stack, so a refused step leaves the stack where it was.
    void redo() override
    {
        if (!done_)
            done_ = true;
        else if (!std::exchange(applied_, false))
            Apply(false);
    }
    void undo() override
    {
        if (!std::exchange(applied_, false))
            Apply(true);
    }

private:
    UndoManager &manager_;
    UndoRange range_;
    int screen_;
    bool done_ = false;
    bool applied_ = false; // applied by the manager just before the stack moves
};

UndoManager::UndoManager(Shell &shell) : shell_(shell)
{
    undo_ = stack_.createUndoAction(this, QStringLiteral("Undo"));
    undo_->setObjectName(QStringLiteral("mnuUndo"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The stack moves only once its step was applied.
    disconnect(undo_, &QAction::triggered, &stack_, &QUndoStack::undo);
    connect(undo_, &QAction::triggered, this, &UndoManager::Undo);
    redo_ = stack_.createRedoAction(this, QStringLiteral("Redo"));
    disconnect(redo_, &QAction::triggered, &stack_, &QUndoStack::redo);
    connect(redo_, &QAction::triggered, this, &UndoManager::Redo);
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

bool UndoManager::Undo()
{
    if (running_ || !stack_.canUndo())
        return false;
    auto *step =
        static_cast<Step *>(const_cast<QUndoCommand *>(stack_.command(stack_.index() - 1)));
    if (!step->Apply(true))
        return false;
    stack_.undo();
    return true;
}

bool UndoManager::Redo()
{
    if (running_ || !stack_.canRedo())
        return false;
    auto *step = static_cast<Step *>(const_cast<QUndoCommand *>(stack_.command(stack_.index())));
    if (!step->Apply(false))
        return false;
    stack_.redo();
    return true;
}

bool UndoManager::ShowStepScreen(int screen)
{
    if (screen < 0 || screen > 21 || shell_.ActiveScreenIndex() == screen)
        return true;
    shell_.ShowScreen(screen, true);
    return shell_.ActiveScreenIndex() == screen;
}

std::optional<UndoRange> UndoManager::Run(const UndoRange &range, int screen, const QString &name,
                                          bool undo)
{
    const QScopedValueRollback<bool> running(running_, true);
    if (!ShowStepScreen(screen))
        return std::nullopt;
    auto *entry = qobject_cast<EntryScreen *>(shell_.ActiveScreen());
    // What is still being typed is stored first, so that it is not written over the rows put
    // back (it belongs to no step).
    if (entry)
        entry->SaveAll();
    const QStringList tables = UndoLog::TablesOf(range);
    QString error;
    UndoRange back = UndoLog::Apply(range, &error);
    if (!error.isEmpty()) {
        ShowMessage(
            QStringLiteral("\"%1\" could not be %2; nothing was changed:\n\n%3")
                .arg(name, undo ? QStringLiteral("undone") : QStringLiteral("redone"), error),
            undo ? QStringLiteral("Undo") : QStringLiteral("Redo"), MsgIcon::Error);
        mark_ = UndoLog::Newest();
        return std::nullopt;
    }
    // The screen shows the rows put back where they are; what its computations store then
    // belongs to the same step.
    if (entry)
        entry->ReloadInPlace(tables);
    back.last = UndoLog::Newest();
    mark_ = back.last;
    emit tablesChanged(tables);
    return back;
}

} // namespace qv
