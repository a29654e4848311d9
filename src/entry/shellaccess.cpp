/*
 * Keeps a plain pointer to the installed shell, without owning it, and forwards requests there;
 * with none installed, help and tooltip requests do nothing.
 */
#include "entry/shellaccess.h"

#include "entry/screenregistry.h"

#include <QDialog>
#include <memory>

namespace qv {

namespace {
ShellAccess *g_shell = nullptr;
} // namespace

void InstallShellAccess(ShellAccess *shell)
{
    g_shell = shell;
}

ShellAccess *InstalledShell()
{
    return g_shell;
}

void ShowChooser(int sectionIndex, QWidget *parent)
{
    if (g_shell) {
        g_shell->RequestSection(sectionIndex);
        return;
    }
    // The list is deleted on return, although it has a parent. An unregistered section gives a
    // null pointer, and nothing is run.
    std::unique_ptr<QWidget> list(CreateScreen(sectionIndex, parent));
    if (auto *dialog = qobject_cast<QDialog *>(list.get()))
        dialog->exec();
}

void ShowHelpPage(const QString &page, QWidget *from)
{
    if (g_shell)
        g_shell->ShowHelp(page, from);
}

void SetOpenExistingToolTip(const QString &text)
{
    if (g_shell)
        g_shell->SetOpenExistingToolTip(text);
}

} // namespace qv
