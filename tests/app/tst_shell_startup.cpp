// Start-up: the first run with an empty store, the stored settings, the missing databases ending
// in the fatal-error report, the load-last rule, a project named on the command line, the
// "No Project Open" question and closing the main window.
#include "db/moddb.h"
#include "app/frmmdi.h"
#include "app/frmprojmenu.h"
#include "app/navigate.h"
#include "app/startup.h"
#include "shelltest.h"
#include "db/settings.h"
#include "office/sharedlists.h"
#include "support/testsupport.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;
using shelltest::ExitRecorder;

namespace {

// The path is returned even when the file could not be opened, so a failed write shows up later,
// in the checks of the test that opens the project.
QString ProjectFile(const QString &folder, const QString &name, const QStringList &lines)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(qvtest::ProjectBytes(lines));
    return path;
}

// The label must exist below w under that object name: the result of the search is used without a
// null check.
QString LabelText(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

// Each test sets up a temporary program folder, stores whatever settings it needs, installs the
// scripted answers and only then builds a Startup and calls Run(). That order matters because
// Run() reads the settings and may raise messages before it returns. The results are read from the
// App() state, the stored settings, the recorded messages and the windows that Startup hands out.
class TstShellStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again for every data row, so the global
    // App() state of one case does not leak into the next.
    void init() { shelltest::ResetState(); }

    void firstRunWithEmptyStore()
    {
        // Declared before the Startup so that it is destroyed after it: the windows go first, then
        // the folder they work in.
        qvtest::TempAppPath app(false);
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        ScriptedMessages messages;
        // With false as the last value Run() stops at the introduction window, and the shell comes
        // only with the start button or StartWork(). The tests that pass true find the shell, and
        // the "No Project Open" question, as soon as Run() returns.
        Startup startup({app.Path(), {}, false});
        QVERIFY(startup.Run());

        QCOMPARE(App().userType, 3);
        // The number itself is not fixed, so the test checks only its form of exactly eight
        // digits, and then that the same number was stored.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}$")).match(App().userId).hasMatch());
        QCOMPARE(ReadSettingText(setting::kUserId), App().userId);
        QCOMPARE(App().recentFileCount, 4);
        QCOMPARE(ReadSettingNumber(setting::kRecentFileCount), 4LL);
        for (const QString &key :
             {setting::kUserType, setting::kWebSite, setting::kScreenColorBack, setting::kUserId})
            QVERIFY2(SettingExists(key), qPrintable(key));
        QCOMPARE(ReadSettingText(setting::kUserType), QStringLiteral("3"));
        QCOMPARE(ReadSettingText(setting::kScreenColorBack), QStringLiteral("0"));
        // A stored 0 gives an invalid QColor, which means no colour of the program's own.
        QVERIFY(!App().screenBackColor.isValid()); // the system's button-face colour
        QCOMPARE(App().docsPath, app.Path());
        QVERIFY(!App().loadLast && !App().doNotShowNoProjectOpenMsg && !App().allowAnalysis);

        FrmIntro *intro = startup.Intro();
        QVERIFY(intro->isVisible());
        QCOMPARE(intro->windowTitle(), QStringLiteral("Quillvale Parvane 2000"));
        QCOMPARE(LabelText(intro, "lblVersion"), QStringLiteral("Version 1.1.8"));
        QCOMPARE(LabelText(intro, "lblRelease"), QStringLiteral("Release Date : June 5, 2002"));
        QCOMPARE(LabelText(intro, "lblUserId"), QStringLiteral("User ID  # ") + App().userId);
        // The "No Project Open" question must not come while the introduction window waits; it
        // belongs to the click below.
        QVERIFY(messages.Seen().isEmpty());
        // The splash window is gone, and its timers with it: nothing comes back a second later.
        QTest::qWait(1200);
        // The list of top-level widgets includes hidden ones, so a splash window that was merely
        // hidden would be found here too.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("frmIntroQV"));

        // The click runs the rest of start-up before it returns, which is why the shell and its
        // message can be checked straight away.
        intro->StartButton()->click();
        Shell *shell = startup.GetShell();
        QVERIFY(shell);
        QVERIFY(shell->MainWindow()->isVisible());
        QCOMPARE(shell->MainWindow()->windowTitle(), QStringLiteral("QV Parvane 2000"));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("No Project Open")});
        QCOMPARE(messages.Texts().first(),
                 QStringLiteral("No project is currently open. Choose 'File/New' of 'File/Open' to "
                                "open a project.\n\n"
                                "Do you wish to show this message in the future?"));
        // Developer: the two field-help items are there; no project: every section is off.
        QVERIFY(shell->MainWindow()->Item(QStringLiteral("mnuShowHelp"))->isVisible());
        QVERIFY(shell->MainWindow()->Item(QStringLiteral("mnuEditHelp"))->isVisible());
        QVERIFY(!shell->MainMenu()->Button(0)->isEnabled());
        QVERIFY(!shell->MainWindow()->Item(QStringLiteral("mnuSave"))->isEnabled());
        // New stays enabled without a project because it is a way to get one, while Save and the
        // spell check need one.
        QVERIFY(shell->MainWindow()->Button(QStringLiteral("NEW"))->isEnabled());
        QVERIFY(!shell->MainWindow()->Button(QStringLiteral("SPELL_CHECK"))->isEnabled());
    }

    void storedValuesAreRead()
    {
        qvtest::TempAppPath app(false);
        WriteSettingText(setting::kUserType, QStringLiteral("1"));
        // A retired address in the store is replaced during start-up: reading the same setting
        // after Run() gives the default address.
        WriteSettingText(setting::kWebSite, setting::kRetiredWebSite2);
        // 12648384 is hex C0FFC0: 192 * 65536 + 255 * 256 + 192. The outer two bytes are equal, so
        // this value does not show which of them is red.
        WriteSettingText(setting::kScreenColorBack, QStringLiteral("12648384")); // C0FFC0
        // NONE stands for no folder chosen, and the documents path falls back to the program
        // folder.
        WriteSettingText(setting::kDocsPath, QStringLiteral("NONE"));
        WriteSettingText(setting::kUserId, QStringLiteral("12345678"));
        WriteSettingText(setting::kRecentFileCount, QStringLiteral("15"));
        WriteSettingText(setting::kAllowAnalysis, QStringLiteral("True"));
        // Neither True nor False: an unreadable flag counts as off.
        WriteSettingText(setting::kLoadLast, QStringLiteral("maybe"));
        ScriptedMessages messages;
        Startup startup({app.Path(), {}, false});
        QVERIFY(startup.Run());
        QCOMPARE(App().userType, 1);
        QCOMPARE(ReadSettingText(setting::kWebSite), setting::kDefaultWebSite);
        QCOMPARE(App().screenBackColor, QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(App().docsPath, app.Path());
        QCOMPARE(App().userId, QStringLiteral("12345678"));
        QCOMPARE(App().recentFileCount, 4); // outside 1..9
        QVERIFY(App().allowAnalysis);
        QVERIFY(!App().loadLast);
        // Does the work of the start button without the click; GetShell() has a window to look at
        // only after this.
        startup.StartWork();
        // A Lender: no field-help items, the agency heading marked for internal use.
        QVERIFY(
            !startup.GetShell()->MainWindow()->Item(QStringLiteral("mnuShowHelp"))->isVisible());
        QLabel *heading = startup.GetShell()->MainMenu()->findChild<QLabel *>(
            QStringLiteral("lblAGCYProcessing"));
        QCOMPARE(heading->text(), QStringLiteral("AGCY Processing Information (Internal Use)"));
        QVERIFY(heading->font().bold());
    }

    void noProjectQuestionAnsweredNo()
    {
        qvtest::TempAppPath app(false);
        {
            ScriptedMessages messages;
            // The question asks whether to show the message in future, so No is the answer that
            // sets the "do not show" flag to True.
            messages.Answer(MsgAnswer::No);
            Startup startup({app.Path(), {}, true});
            QVERIFY(startup.Run());
            QCOMPARE(messages.Titles(), QStringList{QStringLiteral("No Project Open")});
            QCOMPARE(ReadSettingText(setting::kDoNotShowNoProjectOpenMsg), QStringLiteral("True"));
        }
        // After a restart the question does not come back.
        App() = AppState{};
        // The in-memory state was just replaced by a fresh one, so the flag can come back only
        // from the store. The block above has also ended, taking the first Startup and its
        // scripted messages with it.
        ScriptedMessages messages;
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        QVERIFY(messages.Seen().isEmpty());
        QVERIFY(App().doNotShowNoProjectOpenMsg);
    }

    // The office server does not answer at start and the officer dismisses the message long
    // after the splash window's own timers ran: start-up goes on, the message once, over the
    // introduction window, and the splash window is gone.
    void sharedListsServerDownAnsweredLate()
    {
        qvtest::TempAppPath app(false);
        WriteSettingBool(setting::kSharedListsOnServer, true);
        WriteSettingText(setting::kSharedListsHost, QStringLiteral("127.0.0.1"));
        // Port 1 on the local machine normally has no listener, so the connection fails without
        // any network being needed.
        WriteSettingNumber(setting::kSharedListsPort, 1);
        QStringList titles;
        // A responder written here, not ScriptedMessages, because the answer has to come late.
        const MessageResponder previous = SetMessageResponder([&](const Message &m) {
            titles.append(m.title);
            // qWait keeps the event loop running, so the splash window's timers fire while the
            // message is still unanswered. A plain sleep would hold them back and the test would
            // miss the case.
            QTest::qWait(4500); // the officer reads it
            return MsgAnswer::Ok;
        });
        bool ran = false;
        {
            Startup startup({app.Path(), {}, false});
            ran = startup.Run();
            QVERIFY(ran && startup.Intro()->isVisible());
        }
        // The responder refers to local variables of this test, so it must not stay installed
        // after the test returns.
        SetMessageResponder(previous);
        WriteSettingBool(setting::kSharedListsOnServer, false);
        WriteSettingText(setting::kSharedListsHost, QString());
        WriteSettingNumber(setting::kSharedListsPort, 0);
        QCOMPARE(titles, QStringList{QStringLiteral("Shared Lists Unavailable")});
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("frmIntroQV"));
        CloseProgramDatabases();
    }

    void missingGlobalDatabase()
    {
        qvtest::TempAppPath app(false);
        QVERIFY(QFile::remove(app.File(QStringLiteral("global.db"))));
        ScriptedMessages messages;
        // Records the exit code in place of ending the process, so the checks after the fatal
        // error still run.
        ExitRecorder exits;
        Startup startup({app.Path(), {}, true});
        QVERIFY(!startup.Run());
        QCOMPARE(exits.codes, QList<int>{1});
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Error Found!")});
        const QString text = messages.Texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("Error running QV Parvane 2000\n\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(Write down this error code)\n\n")),
                 qPrintable(text));
        // The code tells the cases apart: 62 for this database, 69 for the code and working
        // databases below.
        QVERIFY2(text.endsWith(QStringLiteral("Error Code 62")), qPrintable(text));
        QCOMPARE(messages.Seen().first().icon, MsgIcon::Error);
        QVERIFY(!startup.GetShell());
    }

    void missingCodeOrWorkingDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("code") << "fldcodes.db";
        QTest::newRow("working") << "guar.db";
    }
    void missingCodeOrWorkingDatabase()
    {
        QFETCH(QString, file);
        qvtest::TempAppPath app(false);
        QVERIFY(QFile::remove(app.File(file)));
        ScriptedMessages messages;
        ExitRecorder exits;
        Startup startup({app.Path(), {}, true});
        QVERIFY(!startup.Run());
        QCOMPARE(exits.codes, QList<int>{1});
        // Here the missing file is named in a message of its own before the fatal-error report;
        // for global.db only the report comes.
        QCOMPARE(messages.Titles(),
                 (QStringList{QStringLiteral("Missing File"), QStringLiteral("Error Found!")}));
        QCOMPARE(messages.Texts().first(),
                 QStringLiteral("Could not find file : '") + app.File(file) + QLatin1Char('\''));
        QVERIFY(messages.Texts().last().endsWith(QStringLiteral("Error Code 69")));
    }

    void loadLast_data()
    {
        QTest::addColumn<QString>("recent"); // "<sample>" = an existing project file
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<bool>("question");
        QTest::newRow("existing file") << "<sample>"
                                       << "<sample>" << false;
        QTest::newRow("deleted file") << "<gone>"
                                      << "" << true;
        // The path is kept as the current project without a question, though the test makes no
        // such file; the deleted file above ends with an empty path and the question.
        QTest::newRow("drive A:") << "a:\\loans\\acme.qv2"
                                  << "a:\\loans\\acme.qv2" << false;
    }
    void loadLast()
    {
        QFETCH(QString, recent);
        QFETCH(QString, expectedPath);
        QFETCH(bool, question);
        qvtest::TempAppPath app(false);
        const QString sample = ProjectFile(app.Path(), QStringLiteral("acme.qv2"),
                                           {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t250000"),
                                            QStringLiteral("Project\tCHECK_3\t1\t3")});
        // The temporary folder is known only at run time, so the rows hold placeholders that
        // become real paths here. Other text, the empty path included, passes through unchanged.
        auto resolve = [&](QString s) {
            return s == QLatin1String("<sample>") ? sample
                   : s == QLatin1String("<gone>") ? app.File(QStringLiteral("gone.qv2"))
                                                  : s;
        };
        WriteSettingText(setting::kLoadLast, QStringLiteral("True"));
        // The load-last rule takes the first entry of the recent files.
        WriteSettingText(RecentFileKey(1), resolve(recent));
        ScriptedMessages messages;
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        QCOMPARE(App().currentProjectPath, resolve(expectedPath));
        QCOMPARE(messages.Titles().contains(QStringLiteral("No Project Open")), question);
        if (recent == QLatin1String("<sample>")) {
            QCOMPARE(startup.GetShell()->MainWindow()->windowTitle(), QStringLiteral("acme"));
            // Check picture 3 belongs to the CHECK_3 line of the sample, so this shows that the
            // contents were loaded and not just the path.
            QVERIFY(startup.GetShell()->MainMenu()->CheckPicture(3)->isVisible());
        }
    }

    void projectOnTheCommandLine()
    {
        qvtest::TempAppPath app(false);
        // The tab-separated line starts with the table and the column and ends with the value:
        // 99000 is read back below from PROJ_LOAN_AMT in Project.
        const QString file = ProjectFile(app.Path(), QStringLiteral("given.qv2"),
                                         {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t99000")});
        ScriptedMessages messages;
        Startup startup({app.Path(), file, true});
        QVERIFY(startup.Run());
        QCOMPARE(App().currentProjectPath, file);
        QCOMPARE(startup.GetShell()->MainWindow()->windowTitle(), QStringLiteral("given"));
        QCOMPARE(qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT PROJ_LOAN_AMT FROM Project"))
                     .toDouble(),
                 99000.0);
        // A project given on the command line also becomes the first recent file.
        QCOMPARE(ReadSettingText(RecentFileKey(1)), file);
        QVERIFY(messages.Seen().isEmpty());
    }

    void closingTheMainWindow()
    {
        qvtest::TempAppPath app(false);
        const QString file = ProjectFile(app.Path(), QStringLiteral("open.qv2"),
                                         {QStringLiteral("Project\tPROJ_LOAN_AMT\t1\t5")});
        ScriptedMessages messages;
        Startup startup({app.Path(), file, true});
        QVERIFY(startup.Run());
        FrmMdi *mdi = startup.GetShell()->MainWindow();

        // No: the program stays; nothing else is asked or saved.
        messages.Answer(MsgAnswer::No);
        // close() returns false when the window refuses to close, which is how the answer No shows
        // here.
        QVERIFY(!mdi->close());
        QVERIFY(mdi->isVisible());
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Exiting QV Parvane 2000")});
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Are you sure you want to exit?")});
        QCOMPARE(messages.Seen().first().buttons, MsgButtons::YesNo);

        // Yes with a project open: the save question follows (answered No: the file stays).
        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // The edit goes straight to the working database, without a screen. Without a change there
        // would be no save question to test.
        RunSql(WorkingDb(),
               QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'")); // a change to ask about
        // Forgets the titles of the refused attempt, so the comparison below sees only the second
        // one.
        messages.Clear();
        // Answers are used in the order they are queued: Yes to leaving, then No to saving.
        messages.Answer(MsgAnswer::Yes);
        messages.Answer(MsgAnswer::No);
        QVERIFY(mdi->close());
        QCOMPARE(messages.Titles(), (QStringList{QStringLiteral("Exiting QV Parvane 2000"),
                                                 QStringLiteral("Confirm Save")}));
        QCOMPARE(messages.Texts().last(), QStringLiteral("Save changes to\n\n") + file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte with the copy read before the edit, so even a rewrite with other
        // contents would be noticed.
        QCOMPARE(f.readAll(), before);
    }

    void exitOffersToSaveWithoutTheCloseQuestion()
    {
        qvtest::TempAppPath app(false);
        ScriptedMessages messages;
        ExitRecorder exits;
        Startup startup({app.Path(), {}, true});
        QVERIFY(startup.Run());
        messages.Clear();
        // "New" marks a project that has no file yet, so the question below says "file?" where the
        // closing test saw a path.
        startup.GetShell()->SetCurrentProjectPath(QStringLiteral("New"));
        messages.Answer(MsgAnswer::No);
        // The EXIT command goes directly to the save question; "Are you sure you want to exit?"
        // belongs to closing the window.
        startup.GetShell()->RunCommand(QStringLiteral("EXIT"));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Save changes to file?")});
        // A normal exit reports 0, where the missing databases report 1.
        QCOMPARE(exits.codes, QList<int>{0});
    }

    void optionalPictures()
    {
        QTemporaryDir dir;
        QWidget w;
        w.resize(100, 80);
        QVERIFY(!LoadPictureIfPresent(&w, dir.filePath(QStringLiteral("intro.gif"))));
        // ErrorStep is a global progress mark, and the call leaves it behind: 40 when the picture
        // is absent, 50 once one has been loaded.
        QCOMPARE(ErrorStep, 40);
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(dir.filePath(QStringLiteral("bg800.jpg"))));
        QVERIFY(LoadPictureIfPresent(&w, dir.filePath(QStringLiteral("bg800.jpg"))));
        QCOMPARE(ErrorStep, 50);
    }
};

// Supplies main() with a QApplication, which the widgets in these tests need.
QTEST_MAIN(TstShellStartup)
#include "tst_shell_startup.moc"
