#pragma once
// The open project as one object: which project it is (none, untitled, a file), the commands that
// open, make, save and close it (ProjectLifecycle), its undo steps and the record that recovers
// its unsaved work after the program was killed. The shell keeps one session for the program's
// life; every question of the kind "is a project open, is it untitled, what is its title" is
// answered here.
#include "project/lifecycle.h"
#include "project/projectidentity.h"

#include <memory>

namespace qv {

class RecoveryKeeper;
class Shell;
class UndoManager;

class ProjectSession {
public:
    explicit ProjectSession(Shell &shell);
    ~ProjectSession();
    ProjectSession(const ProjectSession &) = delete;
    ProjectSession &operator=(const ProjectSession &) = delete;

    const ProjectIdentity &Project() const { return project_; }
    // Another project (or none) is open now. The application state keeps its text form for the
    // units that name the project in what they store.
    void SetProject(const ProjectIdentity &project);

    ProjectLifecycle &Lifecycle() { return lifecycle_; }
    RecoveryKeeper &Recovery() { return *recovery_; }
    UndoManager &Undo() { return *undo_; }
    // The project now equals its file, or another one (or none) took its place (replaced): the
    // recovery record goes, and with a replaced project its undo steps.
    void BaselineChanged(bool replaced);
    // The program ends normally: nothing is left to recover.
    void End();

private:
    ProjectIdentity project_;
    ProjectLifecycle lifecycle_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    std::unique_ptr<UndoManager> undo_;
};

} // namespace qv
