// Never losing the day's work: a program killed after a left field and during an edit offers its
// project back at the next start (Yes: as it was, No: the usual start); a saved or closed project
// is never offered; a second program on the same AppPath leaves the working database alone and
// brings the first one's window to the front.
// The killed program is this test binary started again in a child mode ("--child").
#include "screens/registration.h"
#include "screens/agency/frmagcymemos.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/textfilter.h"
#include "entry/topicmemo.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/programlock.h"
#include "app/recoverykeeper.h"
#include "app/startup.h"
#include "entry/sections.h"
#include "recoverychild.h"
#include "shelltest.h"
#include "db/moddb.h"
#include "project/recovery.h"
#include "project/lifecycle.h"
#include "db/settings.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <limits>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;
using namespace recoverytest;
using qvtest::ScriptedMessages;
using shelltest::ScriptedFiles;

namespace {

QByteArray DigestOfWorkingDatabase(const QString &appPath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QFileInfo &f :
         QDir(appPath).entryInfoList({QStringLiteral("guar.db*")}, QDir::Files, QDir::Name)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly))
            hash.addData(f.fileName().toUtf8() + file.readAll());
    }
    return hash.result();
}

QString SampleCopy(const QString &folder)
{
    const QString path = folder + QStringLiteral("/loan.qv2");
    QFile::copy(qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2"),
                path);
    return path;
}

bool FileHasLineEnding(const QString &path, const QString &text)
{
    for (const QString &line : qvtest::ProjectLines(path))
        if (line.endsWith(QLatin1Char('|') + text) || line.endsWith(text))
            return true;
    return false;
}

// A copy of the sample project worked on by a child in a mode, the child killed when it is
// ready, and the program started again answering Yes to the recovery question.
struct KilledAndRecovered {
    qvtest::TempAppPath app{false};
    QString project = SampleCopy(app.Path());
    ScriptedMessages messages{MsgAnswer::Ok};
    Startup startup{{app.Path(), {}, true}};
    Shell *shell = nullptr;

    bool Run(const QString &mode)
    {
        {
            QProcess child;
            if (!StartChild(child, mode, app.Path(), project)) {
                qWarning("child: %s", child.readAllStandardError().constData());
                return false;
            }
            Kill(child);
        }
        messages.Answer(MsgAnswer::Yes);
        if (!startup.Run())
            return false;
        shell = startup.GetShell();
        // The window system activates the main window after it shows: what that activation
        // runs on the screen in front comes before the checks.
        if (!shell || !MakeActive(shell->MainWindow()))
            return false;
        return !messages.Texts().isEmpty() &&
               messages.Texts().first().endsWith(QStringLiteral(" Recover the changes?"));
    }
};

const QString kQuestionEnd =
    QStringLiteral(" was not saved when QV Parvane 2000 last ended. Recover the changes?");

// A lifecycle for the start-up's question alone, without a main window.
class NoWindows : public LifecycleHost {
public:
    QString CurrentProjectPath() const override { return {}; }
    void SetCurrentProjectPath(const QString &) override {}
    QString DocsPath() const override { return {}; }
    int RecentFileCount() const override { return 4; }
    void SetCaption(const QString &) override {}
    void SetStatus(const QString &) override {}
    void SetBusy(bool) override {}
    void EnableProjectCommands(bool) override {}
    void ShowMainMenu() override {}
    void RecentFilesChanged() override {}
};

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstRecovery : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        shelltest::ResetState();
        // No "No Project Open" question at the start of a program without a project.
        WriteSettingText(setting::kDoNotShowNoProjectOpenMsg, QStringLiteral("True"));
    }

    void killedProgramRecovered_data()
    {
        QTest::addColumn<bool>("savedBefore");
        QTest::newRow("project never saved") << false;
        QTest::newRow("project file") << true;
    }

    // Killed after the name was left and while the city was being typed; Yes brings both back,
    // on the screen, and a save writes both.
    void killedProgramRecovered()
    {
        QFETCH(bool, savedBefore);
        qvtest::TempAppPath app(false);
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        const QString project = savedBefore ? SampleCopy(app.Path()) : QString();
        {
            QProcess child;
            QVERIFY2(StartChild(child, QStringLiteral("work"), app.Path(), project),
                     child.readAllStandardError().constData());
            Kill(child);
        }
        QVERIFY(RecoveryRecordExists(app.Path()));

        ScriptedMessages messages(MsgAnswer::Ok);
        messages.Answer(MsgAnswer::Yes);
        ScriptedFiles files;
        files.script << app.File(QStringLiteral("saved.qv2"));
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        Shell *shell = startup.GetShell();
        QVERIFY(!messages.Texts().isEmpty());
        QCOMPARE(messages.Texts().first(),
                 (savedBefore ? QStringLiteral("The project ") + QDir::toNativeSeparators(project)
                              : QStringLiteral("The new project (never saved)")) +
                     kQuestionEnd);
        QCOMPARE(App().currentProjectPath, savedBefore ? project : QStringLiteral("New"));
        // The caption, as the main window shows it beside the maximised screen's title.
        QCOMPARE(shell->MainWindowCaption(),
                 (savedBefore ? QStringLiteral("loan") : QStringLiteral("New")) +
                     QStringLiteral(" - [Borrower Information]"));
        QCOMPARE(shell->ActiveScreenIndex(), int(kSecBorrower));
        QCOMPARE(Field(shell, "txtName")->text(), kName);
        QCOMPARE(Field(shell, "txtCity")->text(), kCity);
        QVERIFY(shell->MainWindow()->Item(QStringLiteral("mnuSave"))->isEnabled());
        QVERIFY(shell->Lifecycle().HasUnsavedChanges()); // the save question follows

        const QString savedPath = savedBefore ? project : app.File(QStringLiteral("saved.qv2"));
        QVERIFY(shell->Lifecycle().SaveProject(false, false, false));
        QVERIFY(FileHasLineEnding(savedPath, kName));
        QVERIFY(FileHasLineEnding(savedPath, kCity));
        QVERIFY(!RecoveryRecordExists(app.Path())); // saved: nothing left to offer
    }

    // Typed into a topic other than the first: the screen opens on that topic with the text, the
    // text is stored in that topic's column and in no other, and so is it saved.
    void typedTextBackInItsTopic_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("column");
        QTest::newRow("18") << 7 << QStringLiteral("SITE_VISIT_DESC");
        QTest::newRow("20B") << 10 << QStringLiteral("WEAKNESS_DESC");
    }
    void typedTextBackInItsTopic()
    {
        QFETCH(int, topic);
        QFETCH(QString, column);
        KilledAndRecovered run;
        QVERIFY(run.Run(QStringLiteral("topic%1").arg(topic)));
        Shell *shell = run.shell;
        const QString &project = run.project;
        QCOMPARE(shell->ActiveScreenIndex(), int(kSecMemos));
        TopicMemo *topics = qobject_cast<frmAGCYMemos *>(shell->ActiveScreen())->Topics();
        QCOMPARE(topics->CurrentTopic(), topic);
        QVERIFY(topics->Box()->toPlainText().endsWith(kTopicText));
        const auto stored = [](const QString &c) {
            return qvtest::Scalar(QLatin1String(kWorkingDb),
                                  QStringLiteral("SELECT %1 FROM AGCY_PROJ_SUMMARY").arg(c))
                .toString();
        };
        QVERIFY(stored(column).endsWith(kTopicText));
        QVERIFY(!stored(QStringLiteral("MANG_ABILITY_DESC")).contains(kTopicText));
        // Another topic and back: the text stays where it was typed.
        topics->ChooseTopic(0);
        QVERIFY(!topics->Box()->toPlainText().contains(kTopicText));
        topics->ChooseTopic(topic);
        QVERIFY(topics->Box()->toPlainText().endsWith(kTopicText));
        QVERIFY(shell->Lifecycle().SaveProject(false, false, false));
        bool saved = false;
        for (const QString &line : qvtest::ProjectLines(project)) {
            QVERIFY(!line.contains(kTopicText) || line.contains(column));
            saved = saved || line.contains(kTopicText);
        }
        QVERIFY(saved);
    }

    // Typed into a grid cell whose editor was open: the screen opens on that row's cell, and the
    // text is stored in the row of that key; typed into the grid's new row, it makes that row.
    void typedTextBackInItsGridRow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("row of key 3") << kDebtKey;
        QTest::newRow("new row") << QStringLiteral("new");
    }
    void typedTextBackInItsGridRow()
    {
        QFETCH(QString, key);
        const auto rows = [] {
            return qvtest::Scalar(QLatin1String(kWorkingDb),
                                  QStringLiteral("SELECT COUNT(*) FROM Loan_Debt"))
                .toInt();
        };
        KilledAndRecovered run;
        QVERIFY(run.Run(QStringLiteral("cell") + key));
        Shell *shell = run.shell;
        const QString &project = run.project;
        QCOMPARE(shell->ActiveScreenIndex(), int(kSecDebts));
        GridView *grid = DebtsGrid(shell);
        QVERIFY(grid);
        const GridModel &model = *grid->Model();
        const int row =
            key == QLatin1String("new") ? model.DataRowCount() - 1 : GridRowOfKey(model, key);
        QVERIFY(row >= 0);
        QCOMPARE(grid->currentIndex(), model.index(row, model.ColumnIndex("SECURITY")));
        QCOMPARE(model.Text(row, "SECURITY"), kCellText);
        if (key == QLatin1String("new")) {
            QCOMPARE(rows(), 10); // the sample's nine and the new one
            QCOMPARE(qvtest::Scalar(QLatin1String(kWorkingDb),
                                    QStringLiteral("SELECT COUNT(*) FROM Loan_Debt WHERE "
                                                   "SECURITY = '%1'")
                                        .arg(kCellText))
                         .toInt(),
                     1);
            return;
        }
        QCOMPARE(rows(), 9);
        const auto security = [](const QString &key) {
            return qvtest::Scalar(
                       QLatin1String(kWorkingDb),
                       QStringLiteral("SELECT SECURITY FROM Loan_Debt WHERE LOAN_DEBT_KEY = %1")
                           .arg(key))
                .toString();
        };
        QCOMPARE(security(kDebtKey), kCellText);
        QCOMPARE(security(QStringLiteral("2")), QStringLiteral("Receivables and inventory"));
        QVERIFY(shell->Lifecycle().SaveProject(false, false, false));
        QVERIFY(FileHasLineEnding(project, kCellText));
    }

    // A record written before records named the data names the field only: its text still goes
    // back into that field.
    void recordOfEarlierVersionRecovers()
    {
        qvtest::TempAppPath app(false);
        RecoveryRecord r;
        r.projectPath = r.caption = QStringLiteral("New");
        r.screen = r.fieldScreen = kSecBorrower;
        r.fieldName = QStringLiteral("txtCity");
        r.fieldText = kCity;
        QCOMPARE(WriteRecoveryRecord(app.Path(), r), QString());
        const auto read = ReadRecoveryRecord(app.Path());
        QVERIFY(read && read->address.IsEmpty() && read->fieldName == r.fieldName);
        ScriptedMessages messages(MsgAnswer::Ok);
        messages.Answer(MsgAnswer::Yes);
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        QCOMPARE(messages.Texts().size(), 1);
        QCOMPARE(startup.GetShell()->ActiveScreenIndex(), int(kSecBorrower));
        QCOMPARE(Field(startup.GetShell(), "txtCity")->text(), kCity);
    }

    // No: the usual start (no project open), and the question is not asked again.
    void answerNoStartsAsToday()
    {
        qvtest::TempAppPath app(false);
        {
            QProcess child;
            QVERIFY(StartChild(child, QStringLiteral("work"), app.Path()));
            Kill(child);
        }
        {
            ScriptedMessages messages(MsgAnswer::Ok);
            messages.Answer(MsgAnswer::No);
            Startup startup({app.Path(), {}, true});
            QVERIFY(startup.Run());
            QCOMPARE(messages.Texts().size(), 1);
            QVERIFY(messages.Texts().first().endsWith(kQuestionEnd));
            QCOMPARE(App().currentProjectPath, QString());
            QCOMPARE(startup.GetShell()->MainWindowCaption(), QStringLiteral("QV Parvane 2000"));
            QCOMPARE(startup.GetShell()->ActiveScreenIndex(), int(kMainMenu));
            QVERIFY(!RecoveryRecordExists(app.Path()));
        }
        ScriptedMessages again;
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        QVERIFY(again.Texts().isEmpty());
    }

    // Saving, closing and opening a project take away what there was to recover; work done
    // afterwards is kept again.
    void savedOrClosedProjectNeverOffered()
    {
        qvtest::TempAppPath app(false);
        ScriptedMessages messages(MsgAnswer::No);
        ScriptedFiles files;
        files.script << app.File(QStringLiteral("a.qv2"));
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        Shell *shell = startup.GetShell();
        QVERIFY(MakeActive(shell->MainWindow()));
        auto recorded = [&] { return RecoveryRecordExists(app.Path()); };
        QVERIFY(shell->Lifecycle().NewProject());
        shell->ShowScreen(kSecBorrower);
        TypeInto(Field(shell, "txtName"), kName);
        TypeInto(Field(shell, "txtCity"), kCity);
        QVERIFY(recorded());
        QCOMPARE(ReadRecoveryRecord(app.Path())->screen, int(kSecBorrower));

        QVERIFY(shell->Lifecycle().SaveProject(false, false, false));
        QVERIFY(!recorded());
        TypeInto(Field(shell, "txtName"), QStringLiteral("OTHER"));
        QVERIFY(recorded());
        QVERIFY(shell->Lifecycle().CloseProject()); // "Save changes to": No
        QVERIFY(!recorded());

        // Worked on, nothing changed, then the program ended without closing: nothing offered.
        QVERIFY(shell->Lifecycle().OpenProject(app.File(QStringLiteral("a.qv2"))));
        shell->ShowScreen(kSecBorrower);
        Field(shell, "txtName")->setFocus(Qt::MouseFocusReason);
        Field(shell, "txtCity")->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(recorded());
        QVERIFY(!RecoveryKeeper::AskToRecover(app.Path(), shell->Lifecycle()));
        QVERIFY(!messages.Texts().contains(
            QStringLiteral("The project ") +
            QDir::toNativeSeparators(app.File(QStringLiteral("a.qv2"))) + kQuestionEnd));
    }

    // A second program on the same AppPath touches nothing: it says so and the first program's
    // window comes to the front. A lock left by a killed program is no obstacle.
    void secondProgramOnSameFolder()
    {
        qvtest::TempAppPath app(false);
        QProcess first;
        QVERIFY(StartChild(first, QStringLiteral("work"), app.Path()));
        const QByteArray before = DigestOfWorkingDatabase(app.Path());
        const auto recordBefore = ReadRecoveryRecord(app.Path());
        {
            ScriptedMessages messages;
            Startup second({app.Path(), {}, true});
            QVERIFY(!second.Run());
            QCOMPARE(messages.Texts(),
                     QStringList{
                         QStringLiteral(
                             "QV Parvane 2000 is already running from this program folder:\n\n") +
                         QDir::toNativeSeparators(app.Path()) +
                         QStringLiteral("\n\nIts window has been brought to the front.")});
            QVERIFY(!second.GetShell());
        }
        QVERIFY(first.waitForReadyRead(5000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("raised"));
        QCOMPARE(DigestOfWorkingDatabase(app.Path()), before);
        QVERIFY(ReadRecoveryRecord(app.Path()) == recordBefore);
        QCOMPARE(first.state(), QProcess::Running);

        // The batch commands work beside it, on their own scratch databases.
        QProcess check;
        check.start(qEnvironmentVariable("QV_APP_PATH") + QStringLiteral("/QV2000"),
                    {QStringLiteral("--app-path"), app.Path(), QStringLiteral("--check"),
                     SampleCopy(app.Path())});
        QVERIFY(check.waitForFinished(60000));
        QCOMPARE(check.exitCode(), 0);
        QCOMPARE(DigestOfWorkingDatabase(app.Path()), before);

        // Asked about the record of a program that runs still, a start says nothing and leaves
        // the record to its program.
        {
            ScriptedMessages messages(MsgAnswer::No);
            NoWindows host;
            ProjectLifecycle lifecycle(host);
            QVERIFY(!RecoveryKeeper::AskToRecover(app.Path(), lifecycle));
            QVERIFY(messages.Texts().isEmpty());
            QVERIFY(ReadRecoveryRecord(app.Path()) == recordBefore);
        }

        Kill(first);
        ScriptedMessages messages(MsgAnswer::No);
        Startup next({app.Path(), {}, true});
        QVERIFY(next.Run()); // the killed program's lock is stale
    }

    // The lock is the system's lock on the open file: whatever a lock file holds, or whatever
    // holds its name, is taken over unless a running program holds the lock; a folder where no
    // lock can be made says so.
    void lockTakenOverUnlessHeld_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("outcome");
        const int acquired = int(ProgramLock::Outcome::Acquired);
        QTest::newRow("empty lock file") << QStringLiteral("empty") << acquired;
        QTest::newRow("garbage") << QStringLiteral("garbage") << acquired;
        QTest::newRow("names a running process") << QStringLiteral("pid 1") << acquired;
        QTest::newRow("a pipe") << QStringLiteral("pipe") << acquired;
        QTest::newRow("a link elsewhere") << QStringLiteral("link") << acquired;
        QTest::newRow("held by a running program")
            << QStringLiteral("held") << int(ProgramLock::Outcome::HeldByAnother);
        QTest::newRow("a folder of that name")
            << QStringLiteral("folder") << int(ProgramLock::Outcome::FolderUnusable);
    }
    void lockTakenOverUnlessHeld()
    {
        QFETCH(QString, left);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString lockFile = ProgramLock::LockFilePath(dir.path());
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(Write(elsewhere, "not to be touched"));
        ProgramLock holder(dir.path());
        if (left == u"empty")
            QVERIFY(Write(lockFile, ""));
        else if (left == u"garbage")
            QVERIFY(Write(lockFile, QByteArray("\xff\x00garbage\n", 11)));
        else if (left == u"pid 1")
            QVERIFY(Write(lockFile, "1\nQV2000\nsomehost\n"));
        else if (left == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
        else if (left == u"link")
            QVERIFY(QFile::link(elsewhere, lockFile));
        else if (left == u"held")
            QCOMPARE(holder.Acquire(), ProgramLock::Outcome::Acquired);
        else
            QVERIFY(QDir().mkpath(lockFile + QStringLiteral("/inside")));
        ProgramLock lock(dir.path());
        QCOMPARE(int(lock.Acquire()), outcome);
        QCOMPARE(lock.Error().isEmpty(), outcome != int(ProgramLock::Outcome::FolderUnusable));
        QCOMPARE(Contents(elsewhere), QByteArray("not to be touched"));
        if (outcome == int(ProgramLock::Outcome::Acquired)) {
            QVERIFY(QFileInfo(lockFile).isFile() && !QFileInfo(lockFile).isSymLink());
            // A second start now finds the folder held.
            ProgramLock second(dir.path());
            QCOMPARE(second.Acquire(), ProgramLock::Outcome::HeldByAnother);
        }
    }

    // A program folder where no lock can be made: its own message, not "already running".
    void unusableFolderSaysSo_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a folder named like the lock") << false;
        QTest::newRow("a read-only folder") << true;
    }
    void unusableFolderSaysSo()
    {
        QFETCH(bool, readOnly);
        qvtest::TempAppPath app(false);
        QString folder = app.Path();
        if (readOnly) {
            // A read-only file system of the test's own (root ignores permission bits).
            folder = app.File(QStringLiteral("readonly"));
            QVERIFY(QDir().mkpath(folder));
            if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                                            MS_RDONLY, "size=64k") != 0)
                QSKIP("a read-only folder needs a file system of the test's own: run as root");
        } else {
            QVERIFY(QDir().mkpath(ProgramLock::LockFilePath(folder) + QStringLiteral("/x")));
        }
        ScriptedMessages messages;
        {
            Startup startup({folder, {}, true});
            QVERIFY(!startup.Run());
            QVERIFY(!startup.GetShell());
        }
        if (readOnly)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts().first().startsWith(
                     QStringLiteral("QV Parvane 2000 cannot work in this program folder:\n\n") +
                     QDir::toNativeSeparators(folder)),
                 qPrintable(messages.Texts().first()));
    }

    // The project file changed after the program was killed: the question says so, and the save
    // of the recovered changes asks before it replaces the newer file.
    void changedFileAskedBeforeItIsReplaced()
    {
        qvtest::TempAppPath app(false);
        const QString project = SampleCopy(app.Path());
        {
            QProcess child;
            QVERIFY(StartChild(child, QStringLiteral("work"), app.Path(), project));
            Kill(child);
        }
        const QByteArray newer =
            Contents(project) + "Project\tPROJ_PURPOSE\t1\tEdited elsewhere\r\n";
        QVERIFY(Write(project, newer));

        ScriptedMessages messages(MsgAnswer::Ok);
        messages.Answer(MsgAnswer::Yes); // recover
        messages.Answer(MsgAnswer::No);  // do not replace the newer file
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        QVERIFY(messages.Texts().first().contains(
            QStringLiteral("The project file has been changed since then.")));
        Shell *shell = startup.GetShell();
        QCOMPARE(Field(shell, "txtName")->text(), kName);
        QVERIFY(!shell->Lifecycle().SaveProject(false, false, false));
        QVERIFY(messages.Texts().last().contains(QStringLiteral("has been changed since")));
        QCOMPARE(Contents(project), newer);

        messages.Answer(MsgAnswer::Yes); // now replace it
        QVERIFY(shell->Lifecycle().SaveProject(false, false, false));
        QVERIFY(FileHasLineEnding(project, kName));
        // Saved here: the next save asks nothing.
        const qsizetype asked = messages.Texts().size();
        QVERIFY(shell->Lifecycle().SaveProject(false, false, false));
        QCOMPARE(messages.Texts().size(), asked);
    }

    // What could not be recovered is said: a record that cannot be read, a typed text whose
    // field is not there.
    void unrecoverableWorkIsNamed()
    {
        qvtest::TempAppPath app(false);
        QVERIFY(Write(app.File(QStringLiteral("QV2000.recovery-5")), "{\"projectPath\": \"/tm"));
        {
            ScriptedMessages messages(MsgAnswer::Ok);
            Startup startup({app.Path(), {}, true});
            QVERIFY(startup.Run());
            QCOMPARE(messages.Texts().size(), 1);
            QVERIFY2(messages.Texts().first().contains(QStringLiteral("QV2000.recovery-5")),
                     qPrintable(messages.Texts().first()));
            QVERIFY(messages.Texts().first().contains(QStringLiteral("could not be recovered")));
            QVERIFY(!RecoveryRecordExists(app.Path()));
        }
        RecoveryRecord r;
        r.projectPath = QStringLiteral("New");
        r.caption = QStringLiteral("New");
        r.screen = r.fieldScreen = kSecBorrower;
        r.fieldName = QStringLiteral("txtNoSuchField");
        r.fieldText = QStringLiteral("words typed last");
        QCOMPARE(WriteRecoveryRecord(app.Path(), r), QString());
        ScriptedMessages messages(MsgAnswer::Ok);
        messages.Answer(MsgAnswer::Yes);
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        QCOMPARE(messages.Texts().size(), 2);
        QVERIFY2(messages.Texts().last().contains(QStringLiteral("txtNoSuchField")) &&
                     messages.Texts().last().endsWith(QStringLiteral("words typed last")),
                 qPrintable(messages.Texts().last()));
    }

    // The series of record files starts again after the largest number instead of running over.
    void recordNumbersDoNotRunOver()
    {
        QTemporaryDir dir;
        RecoveryRecord old;
        old.projectPath = QStringLiteral("/old/project.qv2");
        // Left by an earlier program at the largest number.
        QVERIFY(
            Write(dir.filePath(
                      QStringLiteral("QV2000.recovery-%1").arg(std::numeric_limits<qint64>::max())),
                  "{\"projectPath\": \"/old/project.qv2\"}"));
        QCOMPARE(ReadRecoveryRecord(dir.path())->projectPath, old.projectPath);
        RecoveryRecord next;
        next.projectPath = QStringLiteral("/new/project.qv2");
        QCOMPARE(WriteRecoveryRecord(dir.path(), next), QString());
        QCOMPARE(ReadRecoveryRecord(dir.path())->projectPath, next.projectPath);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("QV2000.recovery-*")}),
                 QStringList{QStringLiteral("QV2000.recovery-1")});
        QCOMPARE(WriteRecoveryRecord(dir.path(), old), QString());
        QCOMPARE(ReadRecoveryRecord(dir.path())->projectPath, old.projectPath);
        // The record before goes once the new one is on the disk.
        WaitForRecordsOnDisk();
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("QV2000.recovery-*")}),
                 QStringList{QStringLiteral("QV2000.recovery-2")});
    }

    // A project opened from outside (a double click in the file manager) while the program runs
    // on the same AppPath opens in the running program; the second start says nothing and ends.
    void projectHandedToTheRunningProgram()
    {
        qvtest::TempAppPath app(false);
        const QString first = SampleCopy(app.Path());
        const QString other = app.File(QStringLiteral("other project.qv2"));
        QVERIFY(QFile::copy(first, other));
        QProcess running;
        QVERIFY(StartChild(running, QStringLiteral("hold"), app.Path(), first));
        {
            ScriptedMessages messages;
            Startup second({app.Path(), other, true});
            QVERIFY(!second.Run());
            QVERIFY(second.HandedOver());
            QVERIFY(messages.Seen().isEmpty());
            QVERIFY(!second.GetShell());
        }
        QVERIFY(running.waitForReadyRead(10000));
        QCOMPARE(QString::fromLocal8Bit(running.readLine().trimmed()),
                 QStringLiteral("opened ") + other);
        Kill(running);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    QApplication app(argc, argv);
    RegisterAllScreens();
    TstRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
