#include "app/recoverykeeper.h"

#include "app/navigate.h"
#include "app/projectsession.h"
#include "entry/appstate.h"
#include "entry/dataaddress.h"
#include "entry/entryscreen.h"
#include "project/lifecycle.h"
#include "rules/message.h"
#include "project/sectionmarks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qv {
namespace {

const char *const kWatched = "qvRecoveryWatched";

bool InEntryScreen(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const EntryScreen *>(w))
            return true;
    return false;
}

bool IsSection(int index)
{
    return index >= 0 && index <= 21;
}

bool HoldsTyping(const RecoveryRecord &r)
{
    return !r.fieldName.isEmpty() || !r.address.IsEmpty();
}

// The place of a typed text as the user's message names it: the field, or its column.
QString PlaceName(const RecoveryRecord &r)
{
    if (!r.fieldName.isEmpty())
        return r.fieldName;
    return r.address.table + QLatin1Char('.') + r.address.column;
}

} // namespace

RecoveryKeeper::RecoveryKeeper(Shell &shell) : shell_(shell)
{
    typingTimer_.setSingleShot(true);
    typingTimer_.setInterval(kTypingIntervalMs);
    connect(&typingTimer_, &QTimer::timeout, this, &RecoveryKeeper::WriteNow);
    connect(qApp, &QApplication::focusChanged, this, &RecoveryKeeper::FocusMoved);
}

RecoveryKeeper::~RecoveryKeeper() = default;

bool RecoveryKeeper::ProjectOpen() const
{
    return !App().appPath.isEmpty() && shell_.Session().Project().IsOpen();
}

void RecoveryKeeper::Reset()
{
    typingTimer_.stop();
    typing_ = nullptr;
    changed_ = false;
    written_ = false;
    recordHoldsTyping_ = false;
    if (!App().appPath.isEmpty())
        RemoveRecoveryRecord(App().appPath);
}

void RecoveryKeeper::Forget()
{
    Reset();
}

RecoveryRecord RecoveryKeeper::CurrentRecord() const
{
    RecoveryRecord r;
    const ProjectIdentity &project = const_cast<Shell &>(shell_).Session().Project();
    r.projectPath = project.Text();
    r.caption = project.Title();
    r.screen = IsSection(shell_.ActiveScreenIndex()) ? shell_.ActiveScreenIndex() : -1;
    r.savedDigest = const_cast<Shell &>(shell_).Lifecycle().SavedDigest();
    r.fileDigest = const_cast<Shell &>(shell_).Lifecycle().FileDigest();
    if (const auto text = typing_ ? TypedText(typing_) : std::nullopt) {
        // Named by its data (the topic, the grid row), and by the widget for a field bound to
        // nothing the screen declares.
        r.address = DataAddressOf(typing_);
        r.fieldName = typing_->objectName();
        if (!r.address.IsEmpty() || !r.fieldName.isEmpty()) {
            r.fieldScreen = r.screen;
            r.fieldText = *text;
        }
    }
    return r;
}

void RecoveryKeeper::WriteNow()
{
    typingTimer_.stop();
    if (!ProjectOpen() || !changed_)
        return;
    const RecoveryRecord r = CurrentRecord();
    // A record that cannot be written costs only the recovery; the work goes on.
    written_ = WriteRecoveryRecord(App().appPath, r).isEmpty();
    recordHoldsTyping_ = written_ && HoldsTyping(r);
}

void RecoveryKeeper::ScreenShown()
{
    if (changed_)
        WriteNow();
}

void RecoveryKeeper::FocusMoved(QWidget *old, QWidget *now)
{
    const bool fromScreen = old && InEntryScreen(old);
    const bool toScreen = now && InEntryScreen(now);
    if (!fromScreen && !toScreen)
        return;
    if (toScreen)
        Watch(now);
    if (!ProjectOpen())
        return;
    // Working on a screen may change the project (a click, a pick, a key in a grid): the record
    // is written once; the next start compares the working database with the saved project and
    // says nothing when they are equal.
    changed_ = true;
    if (fromScreen && typing_ == old)
        typing_ = nullptr; // the field was left: its row holds the text now
    if (!written_ || (recordHoldsTyping_ && !typing_))
        WriteNow();
}

void RecoveryKeeper::Watch(QWidget *w)
{
    if (w->property(kWatched).toBool())
        return;
    w->setProperty(kWatched, true);
    auto edited = [this, w] { Edited(w); };
    if (auto *e = qobject_cast<QLineEdit *>(w))
        connect(e, &QLineEdit::textEdited, this, edited);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        connect(e, &QPlainTextEdit::textChanged, this, edited);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        connect(e, &QTextEdit::textChanged, this, edited);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        connect(c, &QComboBox::activated, this, edited);
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        connect(b, &QAbstractButton::clicked, this, edited);
}

void RecoveryKeeper::Edited(QWidget *w)
{
    if (!ProjectOpen() || !w->hasFocus())
        return; // a text put in by the program, not typed
    changed_ = true;
    if (TypedText(w)) {
        typing_ = w;
        if (!typingTimer_.isActive())
            typingTimer_.start();
    } else if (!written_) {
        WriteNow();
    }
}

std::optional<RecoveryRecord> RecoveryKeeper::AskToRecover(const QString &appPath,
                                                           ProjectLifecycle &lifecycle)
{
    const RecoveryReading reading = ReadRecovery(appPath);
    if (!reading.record) {
        if (!reading.damaged.isEmpty())
            ShowMessage(
                QStringLiteral("QV Parvane 2000 did not end normally last time, and what it "
                               "kept to recover the unsaved changes could not be read (%1 "
                               "in %2).\n\nThose changes could not be recovered; the "
                               "project files themselves were not touched.")
                    .arg(reading.damaged.join(QStringLiteral(", ")),
                         QDir::toNativeSeparators(appPath)),
                QStringLiteral("Recover Changes"), MsgIcon::Warning);
        RemoveRecoveryRecord(appPath);
        return std::nullopt;
    }
    const RecoveryRecord &r = *reading.record;
    if (RecordWriterRuns(r))
        return std::nullopt; // the record of a program that runs still: its own, left alone
    if (!HoldsTyping(r) && !r.savedDigest.isEmpty() && lifecycle.CurrentDigest() == r.savedDigest) {
        RemoveRecoveryRecord(appPath); // worked on, but nothing changed
        return std::nullopt;
    }
    const bool isNew = ProjectIdentity::FromText(r.projectPath).IsUntitled();
    const QString name =
        isNew ? QStringLiteral("The new project (never saved)")
              : QStringLiteral("The project ") + QDir::toNativeSeparators(r.projectPath);
    QString question =
        name +
        QStringLiteral(" was not saved when QV Parvane 2000 last ended. Recover the changes?");
    // The file may have been changed since (by another program, or copied over): saving the
    // recovered changes would replace that newer file, so the question says so.
    if (!isNew && !r.fileDigest.isEmpty() && QFileInfo::exists(r.projectPath) &&
        DigestOfProjectFile(r.projectPath) != r.fileDigest)
        question += QStringLiteral("\n\nThe project file has been changed since then. If you "
                                   "recover the changes, saving them will ask before it "
                                   "replaces the newer file.");
    const MsgAnswer answer = ShowMessage(question, QStringLiteral("Recover Changes"),
                                         MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes) {
        RemoveRecoveryRecord(appPath);
        return std::nullopt;
    }
    return r;
}

void RecoveryKeeper::Recover(const RecoveryRecord &r)
{
    shell_.SetCurrentProjectPath(r.projectPath);
    shell_.SetCaption(r.caption);
    shell_.EnableProjectCommands(true);
    LoadSectionMarks();
    shell_.ShowSectionMarks();
    shell_.Lifecycle().AdoptSavedDigest(r.savedDigest);
    shell_.Lifecycle().AdoptFileDigest(r.fileDigest);
    changed_ = true;
    const int screen = IsSection(r.fieldScreen) && HoldsTyping(r) ? r.fieldScreen : r.screen;
    if (IsSection(screen))
        shell_.ShowScreen(screen);
    // The screen's own activation (a topic box showing its first topic, say) runs now, not when
    // the window manager gets round to activating the main window: the place put back below
    // stays in front.
    if (auto *entry = qobject_cast<EntryScreen *>(shell_.ActiveScreen()))
        entry->SetActive(true);
    bool putBack = false;
    if (HoldsTyping(r) && shell_.ActiveScreenIndex() == r.fieldScreen) {
        QWidget *screenWidget = shell_.ActiveScreen();
        QWidget *field = PutBackTyped(screenWidget, r.address, r.fieldText);
        if (!field && r.address.IsEmpty() && screenWidget && !r.fieldName.isEmpty()) {
            // A record of an earlier version names the field only.
            field = screenWidget->findChild<QWidget *>(r.fieldName);
            if (field && !PutTypedText(field, r.fieldText))
                field = nullptr;
        }
        if (field) {
            // Into its row at once, as leaving the field would do: a save keeps it even when
            // the field is never entered again.
            if (auto *entry = qobject_cast<EntryScreen *>(screenWidget))
                entry->SaveScreen();
            field->setFocus(Qt::OtherFocusReason);
            putBack = true;
        }
    }
    if (HoldsTyping(r) && !putBack)
        // Nothing typed is lost without a word: the user can type it again.
        ShowMessage(QStringLiteral("The text that was being typed when QV Parvane 2000 last "
                                   "ended could not be put back into its field (%1):\n\n%2")
                        .arg(PlaceName(r), r.fieldText),
                    QStringLiteral("Recover Changes"), MsgIcon::Warning);
    if (IsSection(r.screen) && shell_.ActiveScreenIndex() != r.screen)
        shell_.ShowScreen(r.screen);
    WriteNow();
}

} // namespace qv
