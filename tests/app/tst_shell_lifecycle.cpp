// The project commands through the main window: New over a saved and over a never-saved
// project, Save and Save As, the cancel paths, a file that cannot be read or written, rejected
// lines, the recent-file menu, the section marks, and the options window.
#include "app/frmmdi.h"
#include "app/frmoptions.h"
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "entry/entryscreen.h"
#include "shelltest.h"
#include "db/moddb.h"
#include "db/settings.h"
#include "project/projectfile.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QTabWidget>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;
using shelltest::ScriptedFiles;

namespace {

// An entry screen that keeps its typed city until it is asked to save.
class CityScreen : public EntryScreen {
public:
    // The base class is built before city, so the screen can already serve as the parent widget
    // here. Qt deletes the line edit together with the screen, so no destructor is needed.
    explicit CityScreen(QWidget *parent = nullptr)
        : EntryScreen({}, QStringLiteral("General Project Info"), parent), city(new QLineEdit(this))
    {
        city->setObjectName(QStringLiteral("txtCity"));
    }
    // Typing changes only the line edit; the working database gets the city when this override
    // runs. saveTakesWhatTheScreenInFrontHolds relies on that gap: the typed city can reach the
    // file only if Save calls SaveScreen() on the active screen first.
    void SaveScreen() override
    {
        // Without a WHERE clause the statement sets the city in all rows of Project. The text is
        // bound to the placeholder, so quotes in it need no escaping.
        RunSql(WorkingDb(), QStringLiteral("UPDATE Project SET PROJ_CITY = ?"), {city->text()});
    }
    QLineEdit *city;
};

// Returns the raw contents, line ends included, so that a test can prove a file was not touched by
// comparing it before and after a command. A file that cannot be opened gives an empty array, the
// same as an empty file.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of Project holding a loan amount (a new project's row holds only its first answers).
int ProjectRows()
{
    // The filter lets the tests tell loaded or typed data from the row a new project starts with.
    // After NEW the count is 0, and after one INSERT with a loan amount it is 1, whatever other
    // rows there are.
    return qvtest::Scalar(
               kWorkingDb,
               QStringLiteral("SELECT COUNT(*) FROM Project WHERE PROJ_LOAN_AMT IS NOT NULL"))
        .toInt();
}

} // namespace

// The tests drive a real Shell on a temporary folder. RunCommand() takes the route of a menu
// command, while Lifecycle() calls the project code directly and returns whether it succeeded.
// ScriptedMessages and ScriptedFiles stand in for message boxes and file dialogs: answers are
// queued before the command, and what was asked is checked after it. Results are then read from
// the working database, the settings, the window and the file on disk.
class TstShellLifecycle : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the screen registrations outlive the Shell of a single
    // test. A test that registers its own screen has to put the standard ones back for those that
    // follow.
    void initTestCase() { shelltest::RegisterTestScreens(); }

    void init()
    {
        // A new folder for each test function and data row keeps files and settings of one run
        // from reaching the next.
        app_ = std::make_unique<qvtest::TempAppPath>();
        // A failed check returns from init() before a Shell exists, and QtTest then does not run
        // the test function.
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        // The state is reset before the Shell is built, so that the Shell starts from it and not
        // from what the previous test left.
        shelltest::ResetState(app_->Path());
        // Set after ResetState() and before the Shell is made. optionsOkAndCancel depends on it:
        // that test never touches this option and expects it to be stored as True.
        App().doNotShowNoProjectOpenMsg = true;
        shell_ = std::make_unique<Shell>();
        // The window has to be really shown, because isVisible() of a child widget is false while
        // a parent is hidden, and the tests of the section marks read it.
        shell_->ShowMainWindow();
    }

    void cleanup()
    {
        // The Shell goes first, while the folder it works in still exists. Both pointers may be
        // null here when init() stopped early, and reset() accepts that.
        shell_.reset();
        app_.reset();
    }

    // A project file in the test folder.
    QString Write(const QString &name, const QStringList &lines)
    {
        // QtTest runs only private slots that return void and take no parameters, so Write() and
        // Caption() can stand among the tests. The name may hold a subfolder, but QFile does not
        // create folders, so the caller has to make it first.
        const QString path = app_->File(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(qvtest::ProjectBytes(lines));
        // The QFile is local to this function and is closed on return, so the bytes are on disk
        // before the caller opens the path.
        return path;
    }

    QString Caption() const { return shell_->MainWindow()->windowTitle(); }

    void newOverASavedProject()
    {
        const QString file = Write(QStringLiteral("acme.qv2"),
                                   {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t420000")});
        // The file is opened before ScriptedMessages exists, so the messages checked below can
        // only come from the NEW command.
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        QCOMPARE(Caption(), QStringLiteral("acme"));
        // Taken before the edit: answering No must leave these bytes as they are, although the
        // working database then holds 420001.
        const QByteArray before = Bytes(file);
        RunSql(
            WorkingDb(),
            QStringLiteral("UPDATE Project SET PROJ_LOAN_AMT = 420001")); // a change to ask about
        ScriptedMessages messages;
        messages.Answer(MsgAnswer::No);
        shell_->RunCommand(QStringLiteral("NEW"));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        // For a project with a path the question names the file after a blank line. A project that
        // was never saved gets the shorter text checked in newOverANeverSavedProject.
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Save changes to\n\n") + file});
        QCOMPARE(messages.Seen().first().icon, MsgIcon::Question);
        // The row with 420001 is gone. The row of the new project has no loan amount and is not
        // counted.
        QCOMPARE(ProjectRows(), 0);
        QCOMPARE(Caption(), QStringLiteral("New"));
        // A new project has the word New in place of a path, and not an empty string; an empty
        // path means that no project is open, as closeKeepsTheRows checks.
        QCOMPARE(App().currentProjectPath, QStringLiteral("New"));
        QCOMPARE(Bytes(file), before);
        QVERIFY(shell_->MainMenu()->Button(0)->isEnabled());
        QCOMPARE(shell_->MainWindow()->Status(), QString());
    }

    void newOverANeverSavedProject()
    {
        shell_->RunCommand(QStringLiteral("NEW"));
        // This puts a loan amount into the new project, which is both the change that makes NEW
        // ask and the row that must survive the cancelled dialog.
        RunSql(WorkingDb(), QStringLiteral("INSERT INTO Project (PROJ_LOAN_AMT) VALUES (5)"));
        ScriptedMessages messages;
        ScriptedFiles files;
        // Yes alone does not finish the save, since there is no path yet. It leads to the Save
        // dialog, and the empty name queued next cancels that dialog.
        messages.Answer(MsgAnswer::Yes);
        files.script << QString(); // the Save dialog is cancelled: New stops, the typed row stays
        shell_->RunCommand(QStringLiteral("NEW"));
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Save changes to file?")});
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        QCOMPARE(messages.Seen().first().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests.first().kind, FileDialogRequest::Kind::Save);
        // The count is still 1. Had NEW gone on after the cancelled dialog, the typed row would
        // have been replaced and the count would be 0. The caption cannot show the difference,
        // because it is New in both cases.
        QCOMPARE(ProjectRows(), 1);
        QCOMPARE(Caption(), QStringLiteral("New"));
    }

    void saveOnANewProject()
    {
        shell_->RunCommand(QStringLiteral("NEW"));
        RunSql(WorkingDb(), QStringLiteral("INSERT INTO Project (PROJ_LOAN_AMT) VALUES (777000)"));
        ScriptedMessages messages;
        ScriptedFiles files;
        const QString target = app_->File(QStringLiteral("fresh.qv2"));
        files.script << target;
        shell_->RunCommand(QStringLiteral("SAVE"));
        QCOMPARE(files.requests.size(), 1);
        // The reference points into files.requests, so it is used only before the next SAVE, when
        // another request could be added and move the items.
        const FileDialogRequest &r = files.requests.first();
        // The project has no folder of its own yet, so the dialog starts in the documents folder,
        // which is the test folder here.
        QCOMPARE(r.folder, app_->Path());
        QCOMPARE(r.defaultSuffix, QStringLiteral("qv2"));
        QCOMPARE(r.selectedFilter, QStringLiteral("QV Parvane 2000 Files (*.qv2)"));
        // The extra parentheses are needed because the preprocessor does not see braces as
        // grouping: the commas in the list would otherwise split it into several macro arguments.
        QCOMPARE(r.filters, (QStringList{"All Files (*.*)", "Text Files(*.txt)",
                                         "QV Parvane 2000 Files (*.qv2)"}));
        QVERIFY(r.confirmOverwrite);
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("File Saved")});
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("QV Parvane 2000")});
        QCOMPARE(Caption(), QStringLiteral("fresh"));
        // From here on the project has a path, which is why the second SAVE below needs no dialog.
        QCOMPARE(App().currentProjectPath, target);
        QCOMPARE(ReadSettingText(RecentFileKey(1)), target);
        // The ampersand makes the digit the keyboard shortcut of the menu entry. The text is built
        // from the place in the list and the full path, not from the caption.
        QCOMPARE(shell_->MainWindow()->Item(QStringLiteral("mnuFile1"))->text(),
                 QStringLiteral("&1 ") + target);
        QVERIFY(shell_->MainWindow()->Item(QStringLiteral("mnuFile1"))->isVisible());
        QVERIFY(qvtest::ProjectLines(target).contains(
            QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t777000")));
        // A second Save writes to the same file without asking for a name.
        messages.Clear();
        // The script holds no further name, and the number of requests stays 1, which shows that
        // the dialog was not even opened.
        shell_->RunCommand(QStringLiteral("SAVE"));
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("File Saved")});
    }

    void saveAsAndItsCancel()
    {
        const QString first =
            Write(QStringLiteral("first.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t1000")});
        QVERIFY(shell_->Lifecycle().OpenProject(first));
        // Save As must write to the new file only, so the bytes of the first file are kept for the
        // comparison at the end of the test.
        const QByteArray before = Bytes(first);
        RunSql(WorkingDb(), QStringLiteral("UPDATE Project SET PROJ_LOAN_AMT = 2000"));
        ScriptedMessages messages;
        ScriptedFiles files;
        files.script << QString(); // cancelled: everything stays
        shell_->RunCommand(QStringLiteral("SAVEAS"));
        QCOMPARE(App().currentProjectPath, first);
        QCOMPARE(Caption(), QStringLiteral("first"));
        // A cancelled dialog is silent: neither File Saved nor an error is shown.
        QVERIFY(messages.Seen().isEmpty());

        const QString second = app_->File(QStringLiteral("second.qv2"));
        files.script << second;
        shell_->RunCommand(QStringLiteral("SAVEAS"));
        QCOMPARE(App().currentProjectPath, second);
        QCOMPARE(Caption(), QStringLiteral("second"));
        // The new file takes place 1 and moves the first file, which opening had put there, to
        // place 2.
        QCOMPARE(ReadSettingText(RecentFileKey(1)), second);
        QCOMPARE(ReadSettingText(RecentFileKey(2)), first);
        QCOMPARE(Bytes(first), before);
        // The changed amount, 2000, is in the second file, while the first file still holds 1000.
        QVERIFY(qvtest::ProjectLines(second).contains(
            QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t2000")));
    }

    // The Save dialog starts in the open project's folder; a new project, or one whose folder is
    // gone, starts in the documents folder. Open always starts in the documents folder.
    void saveDialogStartsInTheProjectFolder_data()
    {
        // QtTest pairs this function with the test of the same name without _data. Column names
        // and types have to match the QFETCH lines, and plain string literals are stored as
        // QString.
        QTest::addColumn<QString>("project"); // "" a new project; else a folder under AppPath
        QTest::addColumn<bool>("folderGone");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("inProjectFolder");
        QTest::newRow("save as, project in a folder") << "loans/acme" << false << "SAVEAS" << true;
        // The folder is removed only after the project was opened, so the project keeps a path
        // whose folder no longer exists, and the dialog has to fall back.
        QTest::newRow("save as, folder gone") << "loans/gone" << true << "SAVEAS" << false;
        QTest::newRow("save as, new project") << "" << false << "SAVEAS" << false;
        QTest::newRow("save, new project") << "" << false << "SAVE" << false;
        QTest::newRow("open") << "loans/acme" << false << "OPEN" << false;
    }
    void saveDialogStartsInTheProjectFolder()
    {
        QFETCH(QString, project);
        QFETCH(bool, folderGone);
        QFETCH(QString, command);
        QFETCH(bool, inProjectFolder);
        // A documents folder separate from the project folder makes the two expected results
        // differ, so the check cannot pass by chance.
        const QString docs = app_->File(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(docs));
        App().docsPath = docs;
        // For a new project the name is empty and this folder is not used: those rows expect the
        // documents folder.
        const QString folder = app_->File(project);
        if (project.isEmpty()) {
            QVERIFY(shell_->Lifecycle().NewProject());
        } else {
            // The folder has to exist before Write(), which opens the file but creates no folders.
            QVERIFY(QDir().mkpath(folder));
            const QString file = Write(project + QStringLiteral("/acme.qv2"),
                                       {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t1000")});
            QVERIFY(shell_->Lifecycle().OpenProject(file));
            if (folderGone)
                QVERIFY(QDir(folder).removeRecursively());
        }
        // No is the answer to whatever is asked on the way, so a question cannot stop the command
        // before its file dialog.
        ScriptedMessages messages(MsgAnswer::No);
        ScriptedFiles files; // every dialog cancelled
        shell_->RunCommand(command);
        // The request is recorded even though the dialog is cancelled, so its starting folder can
        // be checked without saving or opening anything.
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests[0].folder, inProjectFolder ? folder : docs);
    }

    void openCancelledKeepsTheProject()
    {
        const QString file =
            Write(QStringLiteral("kept.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t3")});
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        // An unsaved change is needed here, or OPEN would go straight to the dialog and the order
        // of question and dialog would not be tested.
        RunSql(WorkingDb(), QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'"));
        ScriptedMessages messages;
        ScriptedFiles files;
        messages.Answer(MsgAnswer::No); // the save question first
        files.script << QString();
        shell_->RunCommand(QStringLiteral("OPEN"));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        QCOMPARE(files.requests.first().kind, FileDialogRequest::Kind::Open);
        QVERIFY(files.requests.first().mustExist);
        QCOMPARE(App().currentProjectPath, file);
        // Answering No to the save question does not yet drop the project. The rows are replaced
        // only once a file has been chosen, so they are still there after the cancel.
        QCOMPARE(ProjectRows(), 1);
    }

    void aFileThatCannotBeRead()
    {
        const QString good =
            Write(QStringLiteral("good.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t55")});
        QVERIFY(shell_->Lifecycle().OpenProject(good));
        ScriptedMessages messages;
        const QString missing = app_->File(QStringLiteral("folder.qv2"));
        // The path exists, so this is a failure to read and not a missing file. recentFileMenu
        // covers the file that has gone.
        QDir().mkpath(missing); // a folder: it cannot be read as a file
        QVERIFY(!shell_->Lifecycle().OpenProject(missing));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Open Project")});
        QVERIFY(messages.Texts().first().contains(QStringLiteral("stays as it was")));
        QCOMPARE(App().currentProjectPath, good);
        QCOMPARE(Caption(), QStringLiteral("good"));
        // The amount read back is 55, the value from good.qv2: the failed open must not have
        // emptied or partly replaced the working rows.
        QCOMPARE(
            qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT PROJ_LOAN_AMT FROM Project")).toInt(),
            55);
        QVERIFY(shell_->MainMenu()->Button(0)->isEnabled());
        // A file that could not be opened must not enter the recent list either.
        QCOMPARE(ReadSettingText(RecentFileKey(1)), good);
    }

    void rejectedLinesAreReportedOnce()
    {
        const QString file = Write(QStringLiteral("rough.qv2"),
                                   {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t10"),
                                    QStringLiteral("Project\tBALANCE_DATE\t1\t31/31/2001"),
                                    QStringLiteral("Project\tPROJ_CITY\t1\tGreenfield")});
        // Made before the open, because the report appears while OpenProject() is still running.
        ScriptedMessages messages;
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Lines Not Read")});
        QVERIFY2(messages.Texts().first().contains(QStringLiteral("Line 2")),
                 qPrintable(messages.Texts().first()));
        QCOMPARE(
            qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT PROJ_CITY FROM Project")).toString(),
            QStringLiteral("Greenfield"));
    }

    // Opening shows the one report --check prints: rejected and skipped lines, warnings (a text
    // longer than its column, a last line without its line end) and every retired-column line,
    // in one window however many lines there are; the long text is kept whole.
    void openingShowsTheOneReport()
    {
        // The skipped-column lines expected below depend on this list, so it is filled before the
        // file is opened.
        qv::InitUnusedFieldList(); // as start-up does
        QStringList lines{QStringLiteral("Project\tPROJ_PURPOSE\t1\t") +
                          QString(304, QLatin1Char('p'))};
        for (int i = 0; i < 200; ++i)
            lines.append(QStringLiteral("PROJECT\tCHK_ALL\t1\t1"));
        lines.append(QStringLiteral("Project\tPROJ_CITY\t1\tGreenfi"));
        const QString file = app_->File(QStringLiteral("cut.qv2"));
        {
            // The inner block closes the file, and so writes out its buffer, before OpenProject()
            // reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The two bytes removed are the line end of the last line, so its text stays whole and
            // the city must still be read as Greenfi.
            f.write(qvtest::ProjectBytes(lines).chopped(2)); // cut short: no last line end
        }
        ScriptedMessages messages;
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Lines Not Read")});
        const qv::Message &m = messages.Seen().first();
        QVERIFY2(m.text.contains(QStringLiteral(
                     "Line 1: the text has 304 characters, more than the 255 of column "
                     "Project.PROJ_PURPOSE: it is kept whole")),
                 qPrintable(m.text));
        QVERIFY2(
            m.text.contains(QStringLiteral(
                "Line 2: skipped: Unused Database Field Found: Table - PROJECT, Field - CHK_ALL")),
            qPrintable(m.text));
        QVERIFY2(m.text.endsWith(QStringLiteral(
                     "Line 202: the last line has no line end: the file may be cut short")),
                 qPrintable(m.text.right(300)));
        // One entry for each of the 202 lines: one for the long text, 200 for the retired column
        // and one for the cut end. Each entry starts on a new line, so a shortened or merged list
        // would change the count.
        QCOMPARE(m.text.count(QStringLiteral("\nLine ")), 202);
        // SQLite does not enforce a declared text length, so all 304 characters can be stored
        // although the column is described as 255 long.
        QCOMPARE(
            qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT length(PROJ_PURPOSE) FROM Project"))
                .toInt(),
            304);
        QCOMPARE(
            qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT PROJ_CITY FROM Project")).toString(),
            QStringLiteral("Greenfi"));

        // A file with notices alone (a byte-order mark) says so in the same window, without a
        // warning.
        const QString marked = app_->File(QStringLiteral("marked.qv2"));
        {
            QFile f(marked);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The three escaped bytes are the UTF-8 byte-order mark. A hexadecimal escape runs on
            // as long as hexadecimal digits follow, and it ends here because P is not one; a name
            // starting with a letter from A to F would be swallowed.
            f.write("\xEF\xBB\xBFProject\tPROJ_CITY\t1\tLincoln\r\n");
        }
        messages.Clear();
        QVERIFY(shell_->Lifecycle().OpenProject(marked));
        // The title differs from the one above because all lines were read and there is only a
        // notice to show.
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Project File Read")});
        QVERIFY(
            messages.Texts().first().contains(QStringLiteral("Line 1: a UTF-8 byte-order mark")));
        // The mark must not become part of the table name, or this line would not be recognised
        // and the city would be missing.
        QCOMPARE(
            qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT PROJ_CITY FROM Project")).toString(),
            QStringLiteral("Lincoln"));
    }

    void aFileThatCannotBeWritten()
    {
        const QString file =
            Write(QStringLiteral("orig.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t8")});
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        ScriptedMessages messages;
        ScriptedFiles files;
        // The parent folders do not exist, so the file cannot be created. The name comes from the
        // dialog as if the user had typed it.
        files.script << app_->File(QStringLiteral("no/such/folder/x.qv2"));
        shell_->RunCommand(QStringLiteral("SAVEAS"));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Save Failed")});
        // The path, the caption and the recent list change only after a successful write, so all
        // three still name the original file.
        QCOMPARE(App().currentProjectPath, file);
        QCOMPARE(Caption(), QStringLiteral("orig"));
        QCOMPARE(ReadSettingText(RecentFileKey(1)), file);
    }

    // The section marks cannot be stored, but the file can be written: the save says that the
    // file was written and the marks were not, never that nothing changed.
    void marksNotStoredButFileSaved()
    {
        const QString file =
            Write(QStringLiteral("marks.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t8")});
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        RunSql(WorkingDb(), QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'"));
        // The trigger fires only for updates that name CHECK_0, so storing the marks fails while
        // other statements on Project go on working. RunSql() returns the error text, and an empty
        // text means that the trigger was created.
        QVERIFY(RunSql(WorkingDb(),
                       QStringLiteral("CREATE TEMP TRIGGER no_marks BEFORE UPDATE OF CHECK_0 ON "
                                      "Project BEGIN SELECT RAISE(ABORT, 'marks locked'); END"))
                    .isEmpty());
        ScriptedMessages messages;
        // The result is true although the marks failed, because it speaks for the file. The only
        // message is the one about the marks.
        QVERIFY(shell_->Lifecycle().SaveProject(false, false));
        // The trigger is needed only during the save and is removed at once, so that CHECK_0 can
        // be updated again.
        RunSql(WorkingDb(), QStringLiteral("DROP TRIGGER no_marks"));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Section Marks Not Saved")});
        QVERIFY(messages.Texts().first().startsWith(QStringLiteral("The project was saved to")));
        QVERIFY(messages.Texts().first().contains(QStringLiteral("marks locked")));
        QVERIFY(!messages.Texts().first().contains(QStringLiteral("no file was changed")));
        // The changed city in the file proves that it was really written after the marks had
        // failed.
        QVERIFY(qvtest::ProjectLines(file).contains(QStringLiteral("Project\tPROJ_CITY\t1\tHays")));
    }

    void closeKeepsTheRows()
    {
        const QString file =
            Write(QStringLiteral("closing.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t9")});
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        // A screen is opened so that the check below has something to find closed: ActiveScreen()
        // must be null after CLOSE.
        shell_->ShowScreen(5);
        RunSql(WorkingDb(), QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'"));
        ScriptedMessages messages;
        messages.Answer(MsgAnswer::No);
        shell_->RunCommand(QStringLiteral("CLOSE"));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        QCOMPARE(App().currentProjectPath, QString());
        // With no project open the caption falls back to the program name.
        QCOMPARE(Caption(), QStringLiteral("QV Parvane 2000"));
        QVERIFY(!shell_->ActiveScreen());
        QVERIFY(!shell_->MainMenu()->Button(5)->isEnabled());
        // Closing forgets the path but does not empty the working database, so the row with the
        // loan amount is still counted.
        QCOMPARE(ProjectRows(), 1);
    }

    void recentFileMenu()
    {
        QStringList paths;
        for (const char *name : {"one", "two", "three", "four", "five"})
            paths << Write(QLatin1String(name) + QStringLiteral(".qv2"),
                           {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t1")});
        for (const QString &p : paths)
            QVERIFY(shell_->Lifecycle().OpenProject(p));
        FrmMdi *mdi = shell_->MainWindow();
        // Collects the paths of the visible entries in menu order, so one comparison checks order,
        // number and duplicates together. All nine menu items must exist, since each is asked
        // whether it is visible.
        auto shown = [mdi] {
            QStringList out;
            for (int i = 1; i <= 9; ++i)
                if (QAction *a = mdi->Item(QStringLiteral("mnuFile%1").arg(i)); a->isVisible())
                    out << a->data().toString();
            return out;
        };
        // Five files were opened one after another and four places are shown, newest first. The
        // first file, paths[0], has dropped out of the menu.
        QCOMPARE(shown(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));

        // Reopening the third from the menu moves it to the top, no duplicate; "Save changes to"
        // is asked first, as for Open.
        RunSql(WorkingDb(),
               QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'")); // a change to ask about
        ScriptedMessages messages;
        messages.Answer(MsgAnswer::No);
        // Place 3 holds paths[2] at this point. Once opened it moves to the front and pushes the
        // two above it down by one, while paths[1] stays in place 4.
        mdi->Item(QStringLiteral("mnuFile3"))->trigger();
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        QCOMPARE(App().currentProjectPath, paths[2]);
        QCOMPARE(shown(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));

        // A file that has gone: "File Not Found", the list unchanged.
        QFile::remove(paths[1]);
        messages.Clear();
        // Place 4 is paths[1], the file just deleted. No save question comes first, because the
        // reopened project has not been changed.
        mdi->Item(QStringLiteral("mnuFile4"))->trigger();
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("File Not Found")});
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral(
                                       "Can not find file.  File has been moved and/or deleted")});
        QCOMPARE(messages.Seen().first().icon, MsgIcon::Error);
        QCOMPARE(shown().size(), 4);
        QCOMPARE(App().currentProjectPath, paths[2]);

        // Lowering the count to 2 in the options window hides places 3 and 4 at once.
        FrmOptions options(*shell_);
        options.findChild<QComboBox *>(QStringLiteral("cboRecentFiles"))
            ->setCurrentText(QStringLiteral("2"));
        options.Confirm();
        QCOMPARE(ReadSettingText(setting::kRecentFileCount), QStringLiteral("2"));
        // The first two entries of the previous order remain. Hiding is a matter of the menu, as
        // the stored third path below shows.
        QCOMPARE(shown(), (QStringList{paths[2], paths[4]}));
        QCOMPARE(ReadSettingText(RecentFileKey(3)), paths[3]); // stays until the next AddRecentFile
    }

    void sectionMarksAfterOpening()
    {
        // The three values cover the three cases: 3 shows a check, 1 shows a question mark and 2
        // shows no picture. Section 0 is not in the file and shows none either.
        const QString file =
            Write(QStringLiteral("marks.qv2"), {QStringLiteral("Project\tCHECK_3\t1\t3"),
                                                QStringLiteral("Project\tCHECK_4\t1\t1"),
                                                QStringLiteral("Project\tCHECK_5\t1\t2")});
        ScriptedFiles files;
        files.script << file;
        shell_->RunCommand(QStringLiteral("OPEN"));
        FrmProjMenu *menu = shell_->MainMenu();
        QVERIFY(menu->CheckPicture(3)->isVisible());
        // The property names which picture is set, so the test need not compare images.
        QCOMPARE(menu->CheckPicture(3)->property("mark").toString(), QStringLiteral("check"));
        QVERIFY(menu->CheckPicture(4)->isVisible());
        QCOMPARE(menu->CheckPicture(4)->property("mark").toString(), QStringLiteral("question"));
        QVERIFY(!menu->CheckPicture(5)->isVisible());
        QVERIFY(!menu->CheckPicture(0)->isVisible());

        // Saving and reopening keeps both marks.
        ScriptedMessages messages;
        shell_->RunCommand(QStringLiteral("SAVE"));
        QVERIFY(qvtest::ProjectLines(file).contains(QStringLiteral("Project\tCHECK_3\t1\t3")));
        QVERIFY(qvtest::ProjectLines(file).contains(QStringLiteral("Project\tCHECK_4\t1\t1")));
        messages.Answer(MsgAnswer::No);
        // The menu is the same object throughout, so NEW has to hide the marks of the previous
        // project. This also proves that the marks seen after the next OPEN come from the file.
        shell_->RunCommand(QStringLiteral("NEW"));
        QVERIFY(!menu->CheckPicture(3)->isVisible());
        QVERIFY(!menu->CheckPicture(4)->isVisible());
        files.script << file;
        shell_->RunCommand(QStringLiteral("OPEN"));
        QVERIFY(menu->CheckPicture(3)->isVisible());
        QVERIFY(menu->CheckPicture(4)->isVisible());
    }

    // The tiles shrink so that the whole menu fits its window (a 1280×720 screen: 1920×1080 at
    // 150 %), stay at full size where there is room, and below the smallest size the menu scrolls.
    void mainMenuTilesFitTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("fullSize");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("large") << QSize(1280, 1000) << true << false;
        // The middle case has both flags false: the tiles must have shrunk, and that must be
        // enough to do without a scroll bar.
        QTest::newRow("1280x720") << QSize(1280, 720) << false << false;
        QTest::newRow("tiny") << QSize(900, 360) << false << true;
    }
    void mainMenuTilesFitTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(bool, fullSize);
        QFETCH(bool, scrolls);
        FrmProjMenu *menu = shell_->MainMenu();
        // The menu sits in the viewport of the scroll area, so the scroll area is two parents up.
        // The cast gives null if this nesting changes, and the next check then stops the test.
        auto *scroll = qobject_cast<QAbstractScrollArea *>(menu->parentWidget()->parentWidget());
        QVERIFY(scroll);
        // The main window can start maximized, and the wanted size applies only to a window in its
        // normal state.
        shell_->MainWindow()->showNormal();
        shell_->MainWindow()->resize(window);
        // The layout follows through events, so they are handled here before any size is read.
        QCoreApplication::processEvents();
        const QRect view = scroll->viewport()->rect();
        QCOMPARE(menu->Button(0)->size() == PictureButton::kFullSize, fullSize);
        // A scroll bar whose maximum is 0 has nowhere to go, which means that the whole menu is in
        // view.
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
        // In a scrolling menu some tiles lie outside the view, so the check of each tile below
        // does not apply.
        if (scrolls)
            return;
        for (int i = 0; i < 22; ++i) {
            // The tile's corner is mapped into the coordinates of the viewport, the same in which
            // the view rectangle is given. All 22 tiles, 0 to 21, must lie fully inside it.
            const QRect tile(menu->Button(i)->mapTo(scroll->viewport(), QPoint()),
                             menu->Button(i)->size());
            QVERIFY2(view.contains(tile), qPrintable(QString::number(i)));
        }
    }

    void saveTakesWhatTheScreenInFrontHolds()
    {
        // Replaces the registered screen 7 before it is shown. The registration is shared by all
        // tests, so the last line of this test puts the standard screens back.
        RegisterScreen(7, [](QWidget *parent) { return new CityScreen(parent); });
        shell_->RunCommand(QStringLiteral("NEW"));
        RunSql(WorkingDb(), QStringLiteral("INSERT INTO Project (PROJ_LOAN_AMT) VALUES (1)"));
        shell_->ShowScreen(7);
        // The cast is valid because the factory registered above is what ShowScreen(7) has just
        // used.
        auto *screen = static_cast<CityScreen *>(shell_->ActiveScreen());
        screen->city->setText(QStringLiteral("Greenfield")); // typed, field not left yet
        ScriptedMessages messages;
        ScriptedFiles files;
        const QString target = app_->File(QStringLiteral("city.qv2"));
        files.script << target;
        shell_->RunCommand(QStringLiteral("SAVE"));
        QVERIFY(qvtest::ProjectLines(target).contains(
            QStringLiteral("Project\tPROJ_CITY\t1\tGreenfield")));
        shelltest::RegisterTestScreens();
    }

    void optionsInvalidPath()
    {
        WriteSettingText(setting::kRecentFileCount, QStringLiteral("4"));
        // The chooser is replaced by one that returns a fixed colour, so no dialog opens. The
        // previous chooser is kept and set again at the end, because it is shared beyond this
        // test.
        auto previous =
            SetColorChooser([](const QColor &, QWidget *) { return QColor(0xC0, 0xFF, 0xC0); });
        ScriptedMessages messages;
        FrmOptions options(*shell_);
        // The window is shown so that the later isVisible() check can tell a window that stayed
        // open from one that closed.
        options.show();
        auto *tabs = options.findChild<QTabWidget *>(QStringLiteral("tabOptions"));
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Color"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&File Location"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("&Miscellaneous"));
        options.ChooseColour();
        options.findChild<QComboBox *>(QStringLiteral("cboRecentFiles"))
            ->setCurrentText(QStringLiteral("7"));
        options.findChild<QLineEdit *>(QStringLiteral("txtDocsPath"))
            ->setText(app_->File(QStringLiteral("nowhere")));
        // Moves away from the File Location tab, so that finding it in front again after OK proves
        // that the window went back to the field with the error.
        tabs->setCurrentIndex(2);
        options.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Path does not exist.")});
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Invalid Path")});
        QCOMPARE(messages.Seen().first().icon, MsgIcon::Error);
        QVERIFY(options.isVisible());
        QCOMPARE(tabs->currentIndex(), 1);
        // The new count, 7, was not stored: the bad path stops OK before this setting is written.
        QCOMPARE(ReadSettingText(setting::kRecentFileCount), QStringLiteral("4"));
        QCOMPARE(App().recentFileCount, 4);
        // The colour of step 1 is stored already.
        QCOMPARE(ReadSettingNumber(setting::kScreenColorBack), ColorValueOf(0xC0, 0xFF, 0xC0));
        SetColorChooser(previous);
    }

    // "Shared Lists": a server that does not answer is one message and the project goes on; back
    // "on this computer", the local lists are open again.
    void optionsSharedLists()
    {
        // Declared outside both blocks, so it counts the messages of both option windows together.
        ScriptedMessages messages;
        {
            // The block ends the life of this window, so the second one below has to build its
            // controls from the stored settings.
            FrmOptions options(*shell_);
            auto *tabs = options.findChild<QTabWidget *>(QStringLiteral("tabOptions"));
            QCOMPARE(tabs->tabText(3), QStringLiteral("&Shared Lists"));
            auto *local = options.findChild<QRadioButton *>(QStringLiteral("ssoptListsLocal"));
            auto *server = options.findChild<QRadioButton *>(QStringLiteral("ssoptListsServer"));
            auto *host = options.findChild<QLineEdit *>(QStringLiteral("txtListsHost"));
            QVERIFY(local->isChecked());
            QVERIFY(!host->isEnabled());
            // Confirming with the local choice untouched must write no setting, so a missing
            // setting goes on meaning the local lists.
            options.Confirm();
            QVERIFY(
                !SettingExists(setting::kSharedListsOnServer)); // nothing changed, nothing stored
            server->setChecked(true);
            QVERIFY(host->isEnabled());
            // The address is this computer and the port is one where no database server is
            // expected, so the attempt fails without needing a network.
            host->setText(QStringLiteral("127.0.0.1"));
            options.findChild<QLineEdit *>(QStringLiteral("txtListsPort"))
                ->setText(QStringLiteral("1"));
            options.findChild<QLineEdit *>(QStringLiteral("txtListsDatabase"))
                ->setText(QStringLiteral("office"));
            options.Confirm();
        }
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Shared Lists Unavailable")});
        // The choice is stored although the server did not answer, so the entered host, port and
        // database are not lost.
        QCOMPARE(ReadSettingText(setting::kSharedListsOnServer), QStringLiteral("True"));
        QCOMPARE(ReadSettingText(setting::kSharedListsHost), QStringLiteral("127.0.0.1"));
        QCOMPARE(ReadSettingNumber(setting::kSharedListsPort), 1);
        QCOMPARE(ReadSettingText(setting::kSharedListsDatabase), QStringLiteral("office"));
        // Only the shared lists are affected. The working database with the open project is a
        // separate connection and stays open.
        QVERIFY(!GlobalDb().isOpen());
        QVERIFY(WorkingDb().isOpen());
        {
            FrmOptions options(*shell_);
            QVERIFY(
                options.findChild<QRadioButton *>(QStringLiteral("ssoptListsServer"))->isChecked());
            options.findChild<QRadioButton *>(QStringLiteral("ssoptListsLocal"))->setChecked(true);
            options.Confirm();
        }
        // Still the one message from before: going back to the local lists succeeds without saying
        // anything.
        QCOMPARE(messages.Seen().size(), 1);
        QCOMPARE(ReadSettingText(setting::kSharedListsOnServer), QStringLiteral("False"));
        QVERIFY(GlobalDb().isOpen());
        QCOMPARE(GlobalDb().driverName(), QStringLiteral("QSQLITE"));
    }

    void optionsColour()
    {
        auto previous =
            SetColorChooser([](const QColor &, QWidget *) { return QColor(0xC0, 0xFF, 0xC0); });
        shell_->RunCommand(QStringLiteral("NEW"));
        shell_->ShowScreen(5);
        // The pointer is taken before the colour changes, so the palette check below looks at the
        // screen that was already open and not at a newly made one.
        QWidget *screen = shell_->ActiveScreen();
        {
            FrmOptions options(*shell_);
            options.ChooseColour();
            options.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        }
        QVERIFY(!SettingExists(setting::kScreenColorBack)); // Cancel stores nothing
        QVERIFY(!App().screenBackColor.isValid());
        FrmOptions options(*shell_);
        options.ChooseColour();
        options.Confirm();
        // The colour is stored as a decimal number: 0xC0FFC0 is 12648384. Red and blue are equal
        // in this colour, so the value is the same in either byte order.
        QCOMPARE(ReadSettingText(setting::kScreenColorBack), QString::number(0xC0FFC0));
        QCOMPARE(screen->palette().color(QPalette::Window),
                 QColor(0xC0, 0xFF, 0xC0)); // repainted at once
        // A screen opened after the change must get the colour as well, not only the one that was
        // repainted.
        shell_->ShowScreen(6);
        QCOMPARE(shell_->ActiveScreen()->palette().color(QPalette::Window),
                 QColor(0xC0, 0xFF, 0xC0));
        SetColorChooser(previous);
    }

    void optionsOkAndCancel()
    {
        ScriptedMessages messages;
        {
            FrmOptions options(*shell_);
            options.findChild<QComboBox *>(QStringLiteral("cboRecentFiles"))
                ->setCurrentText(QStringLiteral("6"));
            options.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        }
        // The setting did not exist before and must not be created by Cancel, not even with its
        // old value.
        QVERIFY(!SettingExists(setting::kRecentFileCount));

        FrmOptions options(*shell_);
        // The trailing slash makes the typed and the used form differ: the setting keeps the text
        // as typed, while App().docsPath holds the path without the slash.
        const QString typed = app_->Path() + QLatin1Char('/');
        options.findChild<QLineEdit *>(QStringLiteral("txtDocsPath"))->setText(typed);
        options.findChild<QCheckBox *>(QStringLiteral("chkLoadLast"))->setChecked(true);
        options.Confirm();
        QCOMPARE(ReadSettingText(setting::kDocsPath), typed);
        QCOMPARE(App().docsPath, app_->Path());
        QCOMPARE(ReadSettingText(setting::kLoadLast), QStringLiteral("True"));
        QCOMPARE(ReadSettingText(setting::kDoNotShowNoProjectOpenMsg), QStringLiteral("True"));
        QCOMPARE(ReadSettingText(setting::kAllowAnalysis), QStringLiteral("False"));
        QVERIFY(App().loadLast);
        QVERIFY(!SettingExists(setting::kScreenColorBack)); // no colour chosen
        // OK with a valid path is silent, so a path that ends in a slash must not be reported as
        // missing.
        QVERIFY(messages.Seen().isEmpty());
        // "Default" puts the program's folder back.
        options.findChild<QPushButton *>(QStringLiteral("cmdDefault"))->click();
        QCOMPARE(options.findChild<QLineEdit *>(QStringLiteral("txtDocsPath"))->text(),
                 app_->Path());
    }

private:
    // Declared before shell_, because members are destroyed in reverse order: without cleanup()
    // the Shell would still go before its folder.
    std::unique_ptr<qvtest::TempAppPath> app_;
    // Made anew in init(), so a project, screen or menu state left by one test does not reach the
    // next.
    std::unique_ptr<Shell> shell_;

    // The save question can be cancelled (Escape answers Cancel): the command stops and the
    // project, its rows and its path stay as they were.
    void saveQuestionCancelStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("new") << "NEW";
        QTest::newRow("open") << "OPEN";
        QTest::newRow("close") << "CLOSE";
        QTest::newRow("exit") << "EXIT";
    }
    void saveQuestionCancelStopsTheCommand()
    {
        QFETCH(QString, command);
        const QString file =
            Write(QStringLiteral("kept.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t3")});
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        RunSql(WorkingDb(), QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'"));
        ScriptedMessages messages;
        ScriptedFiles files;
        shelltest::ExitRecorder exits;
        messages.Answer(MsgAnswer::Cancel);
        shell_->RunCommand(command);
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        QCOMPARE(messages.Seen().first().buttons, MsgButtons::YesNoCancel);
        QVERIFY(files.requests.isEmpty());
        QVERIFY(exits.codes.isEmpty());
        QCOMPARE(App().currentProjectPath, file);
        QCOMPARE(Caption(), QStringLiteral("kept"));
        QCOMPARE(
            qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT PROJ_CITY FROM Project")).toString(),
            QStringLiteral("Hays"));
    }

    // Nothing changed since the project was opened or saved: no question, also after a screen
    // was opened and closed.
    void noQuestionWithoutAChange()
    {
        const QString file =
            Write(QStringLiteral("calm.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t3")});
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        shell_->ShowScreen(5);
        shell_->ShowScreen(7);
        ScriptedMessages messages;
        shell_->RunCommand(QStringLiteral("CLOSE"));
        QVERIFY2(messages.Seen().isEmpty(), qPrintable(messages.Texts().join(QLatin1Char('|'))));
        QCOMPARE(App().currentProjectPath, QString());

        // After a save only a new change asks again.
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        RunSql(WorkingDb(), QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'"));
        messages.Clear();
        shell_->RunCommand(QStringLiteral("SAVE"));
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("File Saved")});
        messages.Clear();
        shell_->RunCommand(QStringLiteral("CLOSE"));
        QVERIFY(messages.Seen().isEmpty());
    }

    // After File > Close, Back and Forward open nothing of the closed project.
    void backAfterCloseOpensNothing()
    {
        const QString file =
            Write(QStringLiteral("gone.qv2"), {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t3")});
        QVERIFY(shell_->Lifecycle().OpenProject(file));
        shell_->ShowScreen(5);
        shell_->ShowScreen(7);
        ScriptedMessages messages(MsgAnswer::No);
        shell_->RunCommand(QStringLiteral("CLOSE"));
        shell_->RunCommand(QStringLiteral("BACK"));
        QVERIFY(!shell_->ActiveScreen());
        shell_->RunCommand(QStringLiteral("FORWARD"));
        QVERIFY(!shell_->ActiveScreen());
        QVERIFY(!shell_->MainWindow()->Button(QStringLiteral("BACK"))->isEnabled());
    }

    // The main window opens where the user left it: Exit keeps its size and position, the next
    // start shows it there; the first start fills the screen's available area.
    void windowPlacementIsRemembered()
    {
        QVERIFY(shell_->MainWindow()->isMaximized());
        shell_->MainWindow()->showNormal();
        shell_->MainWindow()->setGeometry(60, 50, 700, 500);
        QCoreApplication::processEvents();
        const QRect left = shell_->MainWindow()->geometry();
        ScriptedMessages messages(MsgAnswer::No);
        shelltest::ExitRecorder exits;
        shell_->RunCommand(QStringLiteral("EXIT"));
        QCOMPARE(exits.codes, QList<int>{0});
        QVERIFY(!ReadSettingText(setting::kMainWindowPlacement).isEmpty());

        shell_.reset();
        shell_ = std::make_unique<Shell>();
        shell_->ShowMainWindow();
        QVERIFY(!shell_->MainWindow()->isMaximized());
        QCOMPARE(shell_->MainWindow()->geometry().size(), left.size());
        QCOMPARE(shell_->MainWindow()->geometry().topLeft(), left.topLeft());
    }
};

// Supplies main() with the application object that the widgets need. The .moc file is included
// after the class because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TstShellLifecycle)
#include "tst_shell_lifecycle.moc"
