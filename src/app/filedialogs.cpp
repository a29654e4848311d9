/*
 * Installs a responder that turns each file-dialog request into a modal QFileDialog and answers
 * with the chosen path, or with an empty string when the user cancels.
 */
#include "app/filedialogs.h"

#include "project/lifecycle.h"

#include <QApplication>
#include <QFileDialog>

namespace qv {

void InstallScreenFileDialogs()
{
    SetFileDialogResponder([](const FileDialogRequest &r) {
        QFileDialog dialog(QApplication::activeWindow());
        const bool open = r.kind == FileDialogRequest::Kind::Open;
        dialog.setWindowTitle(open ? QStringLiteral("Open") : QStringLiteral("Save As"));
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setDirectory(r.folder);
        dialog.setNameFilters(r.filters);
        dialog.selectNameFilter(r.selectedFilter);
        dialog.setDefaultSuffix(r.defaultSuffix);
        // Qt's dialog asks before replacing an existing file unless told not to.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        // A wait cursor set by the caller would otherwise stay over the dialog. Qt stacks override
        // cursors, so the restore after exec() brings the caller's back, and the two calls must
        // stay paired.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        QApplication::restoreOverrideCursor();
        return chosen ? dialog.selectedFiles().constFirst() : QString();
    });
}

} // namespace qv
