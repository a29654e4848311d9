#pragma once
// Keeps the recovery record (store/recovery.h) up to date while a project has unsaved work, and
// brings that work back at the next start when the program ended without closing the project.
//
// The record is written when the user first works on a screen after the project was opened,
// made or saved, when another screen comes to the front, and while a field is being typed in
// (at most every two seconds, so at most the last two seconds of typing are lost); leaving the
// field writes it again without the typed text, which the working database now holds. Saving,
// closing, opening or making a project, and a normal end of the program, remove it.
#include "project/recovery.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

class QWidget;

namespace qv {

class Shell;
class ProjectLifecycle;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kTypingIntervalMs = 2000;

    explicit RecoveryKeeper(Shell &shell);
    ~RecoveryKeeper() override;

    // The project equals its file now, or no project is open: nothing to keep.
    void Reset();
    // A normal end of the program: the record goes.
    void Forget();
    // Another screen is in front: the record names it.
    void ScreenShown();

    // The start-up's question. When a record is left and the working database differs from the
    // project as it was last saved (or a field was being typed in), asks whether to recover;
    // Yes returns the record, No removes it. Nothing left, or nothing changed: no question.
    static std::optional<RecoveryRecord> AskToRecover(const QString &appPath,
                                                      ProjectLifecycle &lifecycle);
    // Reopens the recovered project as it was: path, caption, the screen in front and the text
    // of the field that was being typed in; the project counts as changed.
    void Recover(const RecoveryRecord &record);

    // The work the keeper adds to a field being left (the focus moving from old to now).
    void FocusMoved(QWidget *old, QWidget *now);
    // The record as it would be written now.
    RecoveryRecord CurrentRecord() const;
    // Writes the record now (also used by the benchmark).
    void WriteNow();

private:
    bool ProjectOpen() const;
    void Watch(QWidget *widget);
    void Edited(QWidget *widget);

    Shell &shell_;
    QTimer typingTimer_;
    QPointer<QWidget> typing_; // the field being typed in, not yet written to its row
    bool changed_ = false;     // the user worked on a screen since the project was last saved
    bool written_ = false;     // the record on disk is up to date apart from typing
    bool recordHoldsTyping_ = false;
};

} // namespace qv
