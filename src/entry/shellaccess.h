#pragma once
// What a screen may ask of the shell, in one interface: the shell installs itself at start and
// removes itself when it goes. Without a shell (tests of a single screen, batch runs) the
// requests fall back to what a screen can do alone.
#include <QString>

class QWidget;

namespace qv {

class ShellAccess {
public:
    virtual ~ShellAccess() = default;
    // Opens a section through the dispatcher (the choose lists 32 and 33 are shown modally).
    virtual void RequestSection(int sectionIndex) = 0;
    // The tooltip of the toolbar button "OPEN_EXISTING" (what it does on the screen in front).
    virtual void SetOpenExistingToolTip(const QString &text) = 0;
    // The section screen in front (nullptr when the main menu is) and its section index.
    virtual QWidget *ActiveScreen() const = 0;
    virtual int ActiveScreenIndex() const = 0;
    // Writes what the screen in front holds (typed but not yet saved) to the working database.
    virtual void CommitPendingEdits() = 0;
    // Shows a page of the program's help (a file of the help folder) above the window `from`.
    virtual void ShowHelp(const QString &page, QWidget *from) = 0;
};

// nullptr removes the installed shell.
void InstallShellAccess(ShellAccess *shell);
ShellAccess *InstalledShell();

// A choose list (32 or 33): through the shell's dispatcher, or created from the registry and run
// modally when there is no shell.
void ShowChooser(int sectionIndex, QWidget *parent);
// Shows a help page through the shell (a window of its own, such as a modal dialog, asks for its
// page with F1); nothing happens without a shell.
void ShowHelpPage(const QString &page, QWidget *from);
// Sets the "OPEN_EXISTING" tooltip when a shell is installed.
void SetOpenExistingToolTip(const QString &text);

} // namespace qv
