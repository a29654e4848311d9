#include "project/lifecycle.h"
#include "project/choicedefaults.h"

#include "rules/message.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "project/projectidentity.h"
#include "db/recentfiles.h"
#include "project/sectionmarks.h"
#include "project/undolog.h"

#include <QFile>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace qv {
namespace {

FileDialogResponder &DialogResponder()
{
    static FileDialogResponder responder;
    return responder;
}

// The busy pointer and the status text for the length of a command, also on early returns.
class BusyStatus {
public:
    BusyStatus(LifecycleHost &host, const QString &status) : host_(host)
    {
        host_.SetBusy(true);
        host_.SetStatus(status);
    }
    ~BusyStatus()
    {
        host_.SetStatus(QString());
        host_.SetBusy(false);
    }
    BusyStatus(const BusyStatus &) = delete;
    BusyStatus &operator=(const BusyStatus &) = delete;

private:
    LifecycleHost &host_;
};

const QString kConfirmSave = QStringLiteral("Confirm Save");

} // namespace

QString ChooseFile(const FileDialogRequest &request)
{
    return DialogResponder() ? DialogResponder()(request) : QString();
}

FileDialogResponder SetFileDialogResponder(FileDialogResponder responder)
{
    FileDialogResponder previous = std::move(DialogResponder());
    DialogResponder() = std::move(responder);
    return previous;
}

FileDialogRequest ProjectFileRequest(FileDialogRequest::Kind kind, const QString &docsPath)
{
    FileDialogRequest r;
    r.kind = kind;
    r.folder = docsPath;
    r.filters = QStringList{QStringLiteral("All Files (*.*)"), QStringLiteral("Text Files(*.txt)"),
                            QStringLiteral("QV Parvane 2000 Files (*.qv2)")};
    r.selectedFilter = r.filters.last();
    r.defaultSuffix = QStringLiteral("qv2");
    r.mustExist = kind == FileDialogRequest::Kind::Open;
    r.confirmOverwrite = kind == FileDialogRequest::Kind::Save;
    return r;
}

QString SaveFolderOf(const QString &projectPath, const QString &docsPath)
{
    const std::optional<QString> path = ProjectIdentity::FromText(projectPath).Path();
    if (!path)
        return docsPath;
    const QFileInfo file(*path);
    return file.absoluteDir().exists() ? file.absolutePath() : docsPath;
}

QString FileTitleOf(const QString &path)
{
    if (path.size() < 4)
        return path;
    const qsizetype sep =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString name = path.mid(sep + 1);
    name.chop(4);
    return name;
}

LoadLastDecision LoadLastRule(const QString &mostRecent)
{
    // A file on drive A: is never read at start (the drive may be empty); its path is kept.
    if (mostRecent.left(2).toUpper() == QLatin1String("A:"))
        return {mostRecent, false};
    if (ProjectIdentity::File(mostRecent).IsOpen() && QFileInfo(mostRecent).isFile())
        return {mostRecent, true};
    return {QString(), false};
}

namespace {

// How many rows the working database's connection has written since it was opened: an
// unchanged count means nothing was written at all.
qint64 WrittenRows()
{
    QSqlQuery q(WorkingDb());
    return q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toLongLong()
                                                                        : -1;
}

} // namespace

namespace {

// The one report of an opened file: the lines --check lists, all of them, in one window.
void ReportRead(const QString &path, const ReadResult &result)
{
    const QString text =
        (result.Clean()
             ? QStringLiteral("The project file was read; please note:")
             : QStringLiteral(
                   "The project file was read with problems: %1 line(s) could not be stored and "
                   "were left out, %2 line(s) name a column this program does not have, %3 "
                   "warning(s).")
                   .arg(result.rejected.size())
                   .arg(result.skipped.size())
                   .arg(result.warnings.size())) +
        QStringLiteral("\n\n") + PrintableFileName(path) + QStringLiteral("\n\n") +
        ReadReportLines(result, QStringLiteral("Line ")).join(QLatin1Char('\n'));
    ShowMessage(text,
                result.Clean() ? QStringLiteral("Project File Read")
                               : QStringLiteral("Lines Not Read"),
                result.Clean() ? MsgIcon::Information : MsgIcon::Warning);
}

} // namespace

QByteArray ProjectLifecycle::ContentDigest()
{
    // The bytes of the project file a save would write now: exactly what it would keep, without
    // a file on the disk.
    QByteArray bytes;
    if (!ProjectFileBytes(&bytes).isEmpty())
        return {};
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray ProjectLifecycle::CurrentDigest()
{
    return ContentDigest();
}

void ProjectLifecycle::RememberSavedContent()
{
    SaveSectionMarks();
    savedDigest_ = ContentDigest();
    host_.ProjectBaselineChanged(true);
    unchangedAt_ = WrittenRows();
}

void ProjectLifecycle::OpenWithoutChange(const std::function<void()> &open)
{
    // Nothing written since the content was last known to be the saved one: no digest needed.
    const qint64 written = WrittenRows();
    const bool unchanged = !host_.CurrentProjectPath().isEmpty() &&
                           ((written >= 0 && written == unchangedAt_) || !HasUnsavedChanges());
    const qint64 before = WrittenRows();
    if (unchanged)
        unchangedAt_ = before;
    open();
    if (!unchanged)
        return;
    // What the screen writes when it is left untouched (its blank row, its defaults) is part of it.
    host_.CommitPendingEdits();
    if (WrittenRows() != before)
        RememberSavedContent();
}

bool ProjectLifecycle::HasUnsavedChanges()
{
    host_.CommitPendingEdits();
    SaveSectionMarks();
    const QByteArray now = ContentDigest();
    const bool changed = now.isEmpty() || now != savedDigest_;
    if (!changed)
        unchangedAt_ = WrittenRows();
    return changed;
}

bool ProjectLifecycle::NewProject()
{
    if (!OfferToSave())
        return false;
    host_.SetCurrentProjectPath(ProjectIdentity::Untitled().Text());
    {
        BusyStatus busy(host_, QStringLiteral("Creating - New"));
        UndoLogPause noUndo; // emptying the database is no step to undo
        if (const QString e =
                ClearWorkingDatabase([this](const QString &s) { host_.SetStatus(s); });
            !e.isEmpty())
            ShowMessage(QStringLiteral("The working database could not be emptied:\n\n") + e,
                        QStringLiteral("New Project"), MsgIcon::Error);
        else if (const QString stored = StoreNewProjectChoiceDefaults(); !stored.isEmpty())
            ShowMessage(QStringLiteral("The new project's first answers could not be stored:\n\n") +
                            stored,
                        QStringLiteral("New Project"), MsgIcon::Error);
        LoadSectionMarks();
        host_.SetCaption(ProjectIdentity::Untitled().Title());
        host_.ShowMainMenu();
        host_.EnableProjectCommands(true);
    }
    fileDigest_.clear();
    RememberSavedContent();
    return true;
}

bool ProjectLifecycle::OpenProject(const QString &givenPath)
{
    QString path = givenPath;
    if (path.isEmpty()) {
        if (!OfferToSave())
            return false;
        path = ChooseFile(ProjectFileRequest(FileDialogRequest::Kind::Open, host_.DocsPath()));
    }
    bool opened = false;
    if (ProjectIdentity::File(path).IsOpen()) {
        const QString previous = host_.CurrentProjectPath();
        host_.EnableProjectCommands(false);
        host_.ShowMainMenu();
        const QString opening = QStringLiteral("Opening - ") + path;
        BusyStatus busy(host_, opening);
        ReadResult result;
        {
            ScopedNotice notice(QStringLiteral("Loading QV Project File..."));
            UndoLogPause noUndo; // nor is reading the file
            ReadOptions options;
            options.clearFirst = true;
            options.status = [&](const QString &s) { host_.SetStatus(s.isEmpty() ? opening : s); };
            result = ReadProjectFile(path, options);
        }
        if (!result.Ok()) {
            // Nothing was read and nothing was emptied: the project that was open stays open.
            host_.EnableProjectCommands(!previous.isEmpty());
            ShowMessage(
                QStringLiteral("The project file could not be opened:\n\n") +
                    QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + result.error +
                    QStringLiteral(
                        "\n\nNothing was read; the project that was open before stays as it was."),
                QStringLiteral("Open Project"), MsgIcon::Error);
        } else {
            host_.SetCurrentProjectPath(path);
            fileDigest_ = DigestOfProjectFile(path);
            AddRecentFile(path, host_.RecentFileCount());
            host_.RecentFilesChanged();
            host_.SetCaption(FileTitleOf(path));
            host_.EnableProjectCommands(true);
            opened = true;
            if (result.HasReport())
                ReportRead(path, result);
        }
    }
    LoadSectionMarks();
    if (opened)
        RememberSavedContent(); // with the file's own marks, loaded just now
    return opened;
}

bool ProjectLifecycle::SaveProject(bool askName, bool confirm, bool announce)
{
    host_.CommitPendingEdits();
    // The marks go into the Project row first, so the file carries them.
    const QString marksError = SaveSectionMarks();
    const QString current = host_.CurrentProjectPath();
    QString path = current;
    if (askName || !ProjectIdentity::FromText(current).Path())
        path = ChooseFile(ProjectFileRequest(FileDialogRequest::Kind::Save,
                                             SaveFolderOf(current, host_.DocsPath())));
    if (!ProjectIdentity::File(path).IsOpen())
        return false;

    host_.SetCurrentProjectPath(path);
    bool written = false;
    {
        BusyStatus busy(host_, QStringLiteral("Saving - ") + path);
        const bool write =
            (!confirm || ShowMessage(QStringLiteral("Save changes to\n\n") + path, kConfirmSave,
                                     MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) &&
            (path != current || MayReplaceFile(path));
        if (write) {
            const QString error = WriteProjectFile(path);
            if (!error.isEmpty()) {
                // The previous file (if any) is left whole and the project stays as it was.
                host_.SetCurrentProjectPath(current);
                ShowMessage(QStringLiteral("The project could not be saved to\n\n") +
                                QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + error +
                                QStringLiteral(
                                    "\n\nThe project stays open as it was; no file was changed."),
                            QStringLiteral("Save Failed"), MsgIcon::Error);
            } else {
                written = true;
                savedDigest_ =
                    DigestOfProjectFile(path); // the file just written is what a save keeps
                fileDigest_ = savedDigest_;
                host_.ProjectBaselineChanged(false);
                unchangedAt_ = WrittenRows();
                host_.SetCaption(FileTitleOf(path));
                AddRecentFile(path, host_.RecentFileCount());
                host_.RecentFilesChanged();
                if (!marksError.isEmpty())
                    // The file holds every value; only the marks could not go into it first.
                    ShowMessage(QStringLiteral("The project was saved to\n\n") +
                                    QDir::toNativeSeparators(path) +
                                    QStringLiteral("\n\nbut its section marks could not be "
                                                   "stored first:\n\n") +
                                    marksError +
                                    QStringLiteral("\n\nThe file holds the section marks as "
                                                   "they were stored before."),
                                QStringLiteral("Section Marks Not Saved"), MsgIcon::Warning);
                else if (!confirm && announce)
                    ShowMessage(QStringLiteral("File Saved"), kProgramCaption,
                                MsgIcon::Information);
            }
        }
        host_.EnableProjectCommands(true);
    }
    return written;
}

bool ProjectLifecycle::OfferToSave()
{
    const QString current = host_.CurrentProjectPath();
    const ProjectIdentity project = ProjectIdentity::FromText(current);
    const bool isNew = project.IsUntitled();
    if (!project.IsOpen() || !HasUnsavedChanges())
        return true;
    MsgAnswer answer = MsgAnswer::Cancel;
    if (isNew) {
        answer = ShowMessage(QStringLiteral("Save changes to file?"), kConfirmSave,
                             MsgIcon::Question, MsgButtons::YesNoCancel);
    } else {
        // Asked while the status bar says what a Yes does.
        BusyStatus busy(host_, QStringLiteral("Saving - ") + current);
        answer = ShowMessage(QStringLiteral("Save changes to\n\n") + current, kConfirmSave,
                             MsgIcon::Question, MsgButtons::YesNoCancel);
    }
    if (answer == MsgAnswer::No)
        return true;
    if (answer != MsgAnswer::Yes)
        return false; // Cancel or Escape: the command stops, nothing is lost
    // A project never saved asks for its file name and says "File Saved"; a saved one is written
    // back quietly, as the answer already said what happens.
    return SaveProject(false, false, isNew);
}

bool ProjectLifecycle::CloseProject()
{
    BusyStatus busy(host_, QStringLiteral("Closing - ") + host_.CurrentProjectPath());
    if (!OfferToSave())
        return false;
    host_.SetCaption(kProgramCaption);
    host_.EnableProjectCommands(false);
    host_.ShowMainMenu();
    host_.SetCurrentProjectPath(QString());
    fileDigest_.clear();
    host_.ProjectBaselineChanged(true);
    return true;
}

QByteArray DigestOfProjectFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

bool ProjectLifecycle::MayReplaceFile(const QString &path)
{
    if (fileDigest_.isEmpty() || !QFileInfo::exists(path) ||
        DigestOfProjectFile(path) == fileDigest_)
        return true;
    return ShowMessage(QStringLiteral("The project file\n\n") + QDir::toNativeSeparators(path) +
                           QStringLiteral("\n\nhas been changed since QV Parvane 2000 opened or "
                                          "saved it here (by another program, or by another "
                                          "copy of QV Parvane 2000).\n\nReplace it with the "
                                          "project as it is here?"),
                       kConfirmSave, MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool ProjectLifecycle::OpenRecentFile(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("Can not find file.  File has been moved and/or deleted"),
                    QStringLiteral("File Not Found"), MsgIcon::Error);
        return false;
    }
    // Unsaved changes of the open project are never dropped without the usual question.
    if (!OfferToSave())
        return false;
    return OpenProject(path);
}

} // namespace qv
