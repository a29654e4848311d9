/*
 * Keeps the project's identity and its text form in the application state in step, and turns a new
 * baseline or the program's end into calls on the recovery and undo objects.
 */
#include "app/projectsession.h"

#include "app/navigate.h"
#include "app/recoverykeeper.h"
#include "app/undomanager.h"
#include "entry/appstate.h"

namespace qv {

ProjectSession::ProjectSession(Shell &shell)
    : project_(ProjectIdentity::FromText(App().currentProjectPath)), lifecycle_(shell),
      recovery_(std::make_unique<RecoveryKeeper>(shell)),
      undo_(std::make_unique<UndoManager>(shell))
{}

ProjectSession::~ProjectSession()
{
    // Runs before the members are destroyed, so recovery_ still exists here.
    End();
}

void ProjectSession::SetProject(const ProjectIdentity &project)
{
    project_ = project;
    App().currentProjectPath = project.Text();
}

void ProjectSession::BaselineChanged(bool replaced)
{
    recovery_->Reset();
    if (replaced)
        undo_->Clear();
}

void ProjectSession::End()
{
    if (recovery_)
        recovery_->Forget();
}

} // namespace qv
