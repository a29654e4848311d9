#pragma once
// The project commands New, Open, Save, Save As, Close and the save question that guards them.
// They run without windows of their own: everything they need of the main window (caption,
// status bar, enabling, the main menu) goes through a LifecycleHost, the file dialogs through the
// file-dialog seam below and every question through the message seam.
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// ---- The file-dialog seam -------------------------------------------------------------------
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString folder;      // first folder shown
    QStringList filters; // "All Files (*.*)", "Text Files(*.txt)", "QV Parvane 2000 Files (*.qv2)"
    QString selectedFilter;        // the project-file filter
    QString defaultSuffix;         // "qv2"
    bool mustExist = false;        // Open: only existing files
    bool confirmOverwrite = false; // Save: ask before replacing an existing file
};
// Returns the chosen path, or an empty text when the dialog was cancelled.
using FileDialogResponder = std::function<QString(const FileDialogRequest &)>;
QString ChooseFile(const FileDialogRequest &request);
// Installs a responder (the shell's real dialog, or a test's script); returns the previous one.
// Without one every dialog counts as cancelled.
FileDialogResponder SetFileDialogResponder(FileDialogResponder responder);

// The dialog settings shared by Open and Save As.
FileDialogRequest ProjectFileRequest(FileDialogRequest::Kind kind, const QString &docsPath);

// The folder the Save dialog starts in: the open project file's folder, else (a new project, or
// a folder that is gone) docsPath.
QString SaveFolderOf(const QString &projectPath, const QString &docsPath);

// ---- Titles -----------------------------------------------------------------------------------
// The part after the last "\" or "/" without its last four characters ("C:\Loans\Acme.qv2" gives
// "Acme"); a text shorter than 4 characters is returned unchanged.
QString FileTitleOf(const QString &path);

// The project path that start-up's load-last rule opens: RECENT_FILE_1 when it exists; a path on
// drive "A:" (either case) is taken as the project path without being read.
struct LoadLastDecision {
    QString projectPath; // the new current project path (empty: no project)
    bool read = false;   // true: open the file with OpenProject
};
LoadLastDecision LoadLastRule(const QString &mostRecent);

// The digest of a project file's bytes; empty when it cannot be read.
QByteArray DigestOfProjectFile(const QString &path);

// ---- The commands -----------------------------------------------------------------------------
// What the project commands need of the windows and of the application state.
class LifecycleHost {
public:
    virtual ~LifecycleHost() = default;
    virtual QString CurrentProjectPath() const = 0;
    virtual void SetCurrentProjectPath(const QString &path) = 0;
    virtual QString DocsPath() const = 0;
    virtual int RecentFileCount() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetStatus(const QString &text) = 0; // status-bar panel 1
    virtual void SetBusy(bool busy) = 0;             // busy mouse pointer
    virtual void EnableProjectCommands(bool enabled) = 0;
    virtual void ShowMainMenu() = 0;       // the dispatcher with index 31
    virtual void RecentFilesChanged() = 0; // refresh the recent-file menu
    // Writes what the screen in front still holds (the field being typed in, an open grid
    // editor) into the working database, so a save never misses it.
    virtual void CommitPendingEdits() {}
    // The project now equals its file (opened, made, saved) or is closed: what was kept to
    // recover its changes is no longer needed. replaced: another project (or none) took its
    // place (New, Open, Close), so its undo steps go too; false after a save.
    virtual void ProjectBaselineChanged(bool replaced) { (void)replaced; }
};

inline const QString kProgramCaption = QStringLiteral("QV Parvane 2000");

class ProjectLifecycle {
public:
    explicit ProjectLifecycle(LifecycleHost &host) : host_(host) {}

    // New, Open, Close and a recent file ask the save question first; answering Cancel (or
    // Escape), or cancelling the Save dialog, stops the command and the project stays open.
    // They return false then.
    bool NewProject();
    // Empty path: the save question, then the Open dialog. A given path opens without either.
    // Returns true when a project file was read.
    bool OpenProject(const QString &path = {});
    // Returns true when the file was written. announce: "File Saved" after a save that asked
    // no question.
    bool SaveProject(bool askName, bool confirm, bool announce = true);
    bool CloseProject();
    // The save question, asked only when the project's data changed since it was opened, made
    // or last saved. Returns false when the user cancelled it or the save did not happen, so the
    // command that asked must stop.
    bool OfferToSave();
    // True when the working database holds something the project file does not.
    bool HasUnsavedChanges();
    // Runs the opening of a screen. Rows a screen creates only because it was opened are no
    // change: when the project had none before, what the opening wrote joins the saved content.
    void OpenWithoutChange(const std::function<void()> &open);
    // A recent-file item: the same save question as Open, then the file, or "File Not Found".
    bool OpenRecentFile(const QString &path);

    // What the project file would hold now, as a digest (empty when it cannot be written), and
    // the digest of the project as last opened, made or saved.
    QByteArray CurrentDigest();
    QByteArray SavedDigest() const { return savedDigest_; }
    // A project brought back after the program ended without saving it: its saved state is the
    // one recorded then, so the save question follows its changes.
    void AdoptSavedDigest(const QByteArray &digest) { savedDigest_ = digest; }
    // The digest of the project file's bytes as this program last read or wrote them (empty: no
    // file, or not known). A save onto a file that has changed since asks first.
    QByteArray FileDigest() const { return fileDigest_; }
    void AdoptFileDigest(const QByteArray &digest) { fileDigest_ = digest; }

private:
    // What the project file would hold now (the section marks included), as a digest.
    QByteArray ContentDigest();
    void RememberSavedContent();

    // False when the file at path changed since it was read or written here and the user chose
    // not to replace it.
    bool MayReplaceFile(const QString &path);

    LifecycleHost &host_;
    QByteArray savedDigest_;
    QByteArray fileDigest_;
    qint64 unchangedAt_ =
        -1; // the working database's written-row count when it matched savedDigest_
};

} // namespace qv
