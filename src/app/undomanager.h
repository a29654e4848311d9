#pragma once
// Undo and Redo of the open project: every field left, box clicked, code picked, grid cell
// written, row inserted or deleted is one step on a QUndoStack, named after its field or column
// ("Undo Loan Amount"). A step brings back every row its action wrote (store/undolog.h), on the
// screen it was done on (shown first when another one is in front): the rows are put back and the
// screen shows them in place, the focus where it was, its computed cells and totals worked out
// again and stored with the step. A step the database refuses changes nothing: the stack stays
// where it was and the user is told. New, Open, Save, Close keep the stack consistent: New, Open
// and Close clear it.
#include "project/undolog.h"

#include <QObject>
#include <QUndoStack>

#include <optional>

class QAction;

namespace qv {

class Shell;

class UndoManager : public QObject {
    Q_OBJECT
public:
    explicit UndoManager(Shell &shell);
    ~UndoManager() override;

    QUndoStack &Stack() { return stack_; }
    QAction *UndoAction() const { return undo_; }
    QAction *RedoAction() const { return redo_; }

    // A new project, another one opened, the project closed: no step left.
    void Clear();
    // Rows written by no user action (a screen opening, closing): no step of their own.
    void Discard();
    // A user action has written its rows: one step, when it changed any.
    void Action(const QString &name);
    // Creates the log of changes (three triggers a table) unless it is there: once the main menu
    // is on the screen, or before the first key or click, whichever comes first, so start-up does
    // not wait for it and no change by the user goes unlogged.
    void InstallLog();

    // Edit > Undo and Edit > Redo (their actions and keys): the step is taken back or done
    // again; when the database refuses it, nothing changed, the stack stays where it was and a
    // message says so. False then (or when there is no step).
    bool Undo();
    bool Redo();

signals:
    // A step was taken back or done again: the tables whose rows it put back.
    void tablesChanged(const QStringList &tables);

protected:
    // The first key or click after a step (or after rows written by no action) begins the next
    // action: what was written before it belongs to no step.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Step;
    // Puts back the rows of a step (undo or redo) on its screen and shows them there; returns
    // the opposite range; none when nothing was put back.
    std::optional<UndoRange> Run(const UndoRange &range, int screen, const QString &name,
                                 bool undo);
    // Shows the screen a step was done on (nothing when it is in front already); false when it
    // could not be shown (a refused text the user went back to mend).
    bool ShowStepScreen(int screen);

    Shell &shell_;
    QUndoStack stack_;
    QAction *undo_ = nullptr;
    QAction *redo_ = nullptr;
    qint64 mark_ = 0; // the newest log entry that belongs to a step or to no action
    bool running_ = false;
    bool logInstalled_ = false;
    bool userInput_ = false; // a key or click since the last step
};

} // namespace qv
