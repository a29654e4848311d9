#pragma once
// Undo and Redo of the open project: every field left, box clicked, code picked, grid cell
// written, row inserted or deleted is one step on a QUndoStack, named after its field or column
// ("Undo Loan Amount"). A step brings back every row its action wrote (store/undolog.h), on the
// screen it was done on: that screen is closed, the rows are put back, and the screen opens again
// showing them. New, Open, Save, Close keep the stack consistent: New, Open and Close clear it.
#include "project/undolog.h"

#include <QObject>
#include <QUndoStack>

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

protected:
    // The first key or click after a step (or after rows written by no action) begins the next
    // action: what was written before it belongs to no step.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Step;
    // Puts back the rows of a step (undo or redo) on its screen; returns the opposite range.
    UndoRange Run(const UndoRange &range, int screen);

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
