// The shell's rules that need no window: the settings catalogue, the user id, file titles, the
// load-last rule, the recent-file list, the history, and the section-mark store.
#include "app/navhistory.h"
#include "project/lifecycle.h"
#include "db/moddb.h"
#include "project/projectidentity.h"
#include "db/recentfiles.h"
#include "project/sectionmarks.h"
#include "db/settings.h"
#include "support/testsupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

// Records what the project commands ask of the windows.
class RecordingHost : public LifecycleHost {
public:
    // The host keeps the project path as plain state: what the lifecycle sets through
    // SetCurrentProjectPath is what it reads back, and a test can inspect it afterwards.
    QString path, docs;
    QStringList statuses, captions;
    // Calls are kept as lists, so a test can check how often and in what order they came, as well
    // as the last value.
    QList<bool> enabled;
    int mainMenus = 0;
    QString CurrentProjectPath() const override { return path; }
    void SetCurrentProjectPath(const QString &p) override { path = p; }
    QString DocsPath() const override { return docs; }
    int RecentFileCount() const override { return 4; }
    void SetCaption(const QString &c) override { captions << c; }
    void SetStatus(const QString &t) override
    {
        // A text equal to the one just recorded is skipped, so repeated updates count once. A text
        // that comes back after a different one is recorded again, which the opening check in
        // statusTextsOfTheCommands relies on.
        if (statuses.isEmpty() || statuses.last() != t)
            statuses << t;
    }
    void SetBusy(bool) override {}
    void EnableProjectCommands(bool on) override { enabled << on; }
    void ShowMainMenu() override { ++mainMenus; }
    void RecentFilesChanged() override {}
};

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the slot of
// the same name, which then runs once per row and picks up its values with QFETCH.
class TstShellLogic : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and before each data row. Clearing the store
    // here keeps a value written by one row from reaching the next, and makes the "<missing>" row
    // start without a key.
    void init() { QSettings(QStringLiteral("QV2000"), QStringLiteral("QV2000")).clear(); }

    // An unusable number gives the setting's default instead of the nearest allowed value: a count
    // of 12 reads as 4, not 9, and user type 7 reads as 3.
    void numberSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored"); // "<missing>" for no key
        // The column type must match the type named in QFETCH exactly, hence long long here and
        // the LL suffix on the expected values.
        QTest::addColumn<long long>("expected");
        QTest::newRow("count missing") << setting::kRecentFileCount << "<missing>" << 4LL;
        QTest::newRow("count 2") << setting::kRecentFileCount << "2" << 2LL;
        QTest::newRow("count 9") << setting::kRecentFileCount << "9" << 9LL;
        QTest::newRow("count 0") << setting::kRecentFileCount << "0" << 4LL;
        QTest::newRow("count 12") << setting::kRecentFileCount << "12" << 4LL;
        // A fraction is rounded, not cut off: 2.6 gives 3, where truncation would give 2.
        QTest::newRow("count 2.6 rounds") << setting::kRecentFileCount << "2.6" << 3LL;
        QTest::newRow("count text") << setting::kRecentFileCount << "lots" << 4LL;
        QTest::newRow("user type 1") << setting::kUserType << "1" << 1LL;
        QTest::newRow("user type 7") << setting::kUserType << "7" << 3LL;
        QTest::newRow("user type empty") << setting::kUserType << "" << 3LL;
        // Zero is a valid colour but not a valid recent-file count, so the range check belongs to
        // the key and not to the reader as a whole.
        QTest::newRow("colour 0") << setting::kScreenColorBack << "0" << 0LL;
        QTest::newRow("colour value") << setting::kScreenColorBack << "12632256" << 12632256LL;
        QTest::newRow("colour negative") << setting::kScreenColorBack << "-2147483633" << 0LL;
    }
    void numberSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(long long, expected);
        // The marker keeps a key that was not written apart from a key holding an empty text,
        // which is a case of its own in the table.
        if (stored != QLatin1String("<missing>"))
            WriteSettingText(key, stored);
        QCOMPARE(ReadSettingNumber(key), expected);
    }

    // Both letter cases of "true" and the number -1 count as true. "yes" and an empty text read as
    // false and raise no error.
    void boolSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void boolSettings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        WriteSettingText(setting::kLoadLast, stored);
        QCOMPARE(ReadSettingBool(setting::kLoadLast), expected);
    }

    // Writing is stricter than reading: several spellings are accepted on input, but the stored
    // text is exactly "True" or "False". The text is read back raw so that the boolean reader
    // cannot hide a different spelling.
    void booleansAreWrittenAsTrueFalse()
    {
        WriteSettingBool(setting::kAllowAnalysis, true);
        QCOMPARE(ReadSettingText(setting::kAllowAnalysis), QStringLiteral("True"));
        WriteSettingBool(setting::kAllowAnalysis, false);
        QCOMPARE(ReadSettingText(setting::kAllowAnalysis), QStringLiteral("False"));
    }

    void userId()
    {
        // In both samples the digits after the first are month, second, day and the last digit of
        // the minute. Here 06, 09, 05 and 7 (from minute 37) give 0609057; in the next, 12, 59, 31
        // and 0 give 1259310.
        QCOMPARE(MakeUserId(QDateTime(QDate(2002, 6, 5), QTime(14, 37, 9))),
                 QStringLiteral("40609057"));
        QCOMPARE(MakeUserId(QDateTime(QDate(2026, 12, 31), QTime(3, 0, 59))),
                 QStringLiteral("81259310"));
        // Without an argument there is no fixed moment to compare with, so just the length of
        // eight is checked.
        QCOMPARE(MakeUserId().size(), 8);
    }

    // Either retired address is replaced by the default, while an address that is neither of them
    // comes back unchanged.
    void webSiteRule()
    {
        QCOMPARE(CurrentWebSite(setting::kRetiredWebSite1), setting::kDefaultWebSite);
        QCOMPARE(CurrentWebSite(setting::kRetiredWebSite2), setting::kDefaultWebSite);
        QCOMPARE(CurrentWebSite(QStringLiteral("https://loans.example")),
                 QStringLiteral("https://loans.example"));
    }

    // Both separators must work whatever system runs the test. "New" and "ab" have no extension
    // and are shorter than ".qv2", so cutting four characters off the end without looking would be
    // wrong for them.
    void fileTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("windows") << "C:\\Loans\\Acme.qv2"
                                 << "Acme";
        QTest::newRow("unix") << "/home/ann/loans/Acme Tool.qv2"
                              << "Acme Tool";
        QTest::newRow("New") << "New"
                             << "New";
        QTest::newRow("short") << "ab"
                               << "ab";
    }
    void fileTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(FileTitleOf(path), title);
    }

    // The text the settings, the recovery record and the application state keep names one
    // project, read by one rule: empty none, "New" untitled, a path of five characters or more
    // a file; the text and the caption's title come back as they were.
    void projectIdentity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QString>("path"); // empty: none
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << "" << false << false << ""
                              << "";
        QTest::newRow("untitled") << "New" << true << true << ""
                                  << "New";
        QTest::newRow("file") << "/home/ann/Acme Tool.qv2" << true << false
                              << "/home/ann/Acme Tool.qv2"
                              << "Acme Tool";
        // A path on drive A is an ordinary open file here. The special treatment of that drive
        // belongs to LoadLastRule.
        QTest::newRow("drive A") << "A:\\Acme.qv2" << true << false << "A:\\Acme.qv2"
                                 << "Acme";
        // Four characters, one below the limit of five, so the text names no project at all.
        QTest::newRow("too short for a file") << "x.qv" << false << false << ""
                                              << "";
        // The match with "New" is case-sensitive, and at three characters "new" is too short to
        // pass as a path either.
        QTest::newRow("new in another case") << "new" << false << false << ""
                                             << "";
    }
    void projectIdentity()
    {
        QFETCH(QString, text);
        QFETCH(bool, open);
        QFETCH(bool, untitled);
        QFETCH(QString, path);
        QFETCH(QString, title);
        const ProjectIdentity p = ProjectIdentity::FromText(text);
        QCOMPARE(p.IsOpen(), open);
        QCOMPARE(p.IsUntitled(), untitled);
        QCOMPARE(p.Path().value_or(QString()), path);
        // value_or turns a missing path into an empty string, so the comparison above cannot tell
        // the two apart. This check requires the path to be truly absent when none is expected.
        QCOMPARE(p.Path().has_value(), !path.isEmpty());
        QCOMPARE(p.Title(), title);
        // Text that names no project is not kept: "x.qv" comes back as an empty string.
        QCOMPARE(p.Text(), open ? text : QString());
        // Reading the text back must give an equal identity, so a project can be stored as text
        // and restored without loss.
        QCOMPARE(ProjectIdentity::FromText(p.Text()), p);
    }

    // The decision has two parts. An existing file is to be read and its path kept, a missing file
    // loses its path, and a path on drive A keeps its path but is not read.
    void loadLastRule()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("last.qv2"));
        // The file is created empty, which is enough here: the rule answers that it should be read
        // although it holds no project data.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(LoadLastRule(existing).read, true);
        QCOMPARE(LoadLastRule(existing).projectPath, existing);
        QCOMPARE(LoadLastRule(dir.filePath(QStringLiteral("gone.qv2"))).projectPath, QString());
        QCOMPARE(LoadLastRule(QString()).read, false);
        // The drive letter is recognised in either case, and the path comes back with its letter
        // case untouched.
        for (const QString &floppy :
             {QStringLiteral("A:\\LOANS\\ACME.QV2"), QStringLiteral("a:\\loans\\acme.qv2")}) {
            const LoadLastDecision d = LoadLastRule(floppy);
            QCOMPARE(d.read, false);
            QCOMPARE(d.projectPath, floppy);
        }
    }

    // The newest file takes place 1 and the others move down. With a limit of 4, the fifth add
    // pushes "/p/one.qv2" off the end.
    void recentFilesFiveWithFour()
    {
        const QStringList files{"/p/one.qv2", "/p/two.qv2", "/p/three.qv2", "/p/four.qv2",
                                "/p/five.qv2"};
        for (const QString &f : files)
            AddRecentFile(f, 4);
        QCOMPARE(RecentFileMenuEntries(4).mid(0, 4),
                 (QStringList{"/p/five.qv2", "/p/four.qv2", "/p/three.qv2", "/p/two.qv2"}));
        // Reopening the third moves it up without a duplicate; letter case does not matter.
        AddRecentFile(QStringLiteral("/P/THREE.QV2"), 4);
        // The entry takes the spelling of the latest call, and the files that stood above it each
        // move down one place. "/p/two.qv2" stays fourth, since nothing was added overall.
        QCOMPARE(RecentFileMenuEntries(4).mid(0, 4),
                 (QStringList{"/P/THREE.QV2", "/p/five.qv2", "/p/four.qv2", "/p/two.qv2"}));
        QCOMPARE(ReadSettingText(RecentFileKey(5)), QString());
    }

    void recentFilesLoweringTheCount()
    {
        for (const char *f : {"/p/a.qv2", "/p/b.qv2", "/p/c.qv2", "/p/d.qv2"})
            AddRecentFile(QLatin1String(f), 4);
        // Lowering to 2 hides places 3 and 4 at once; their values stay until the next add.
        QStringList shown = RecentFileMenuEntries(2);
        // Hidden places come back as empty strings, so the list does not shrink with the count.
        QCOMPARE(shown.mid(0, 4), (QStringList{"/p/d.qv2", "/p/c.qv2", QString(), QString()}));
        QCOMPARE(ReadSettingText(RecentFileKey(3)), QStringLiteral("/p/b.qv2"));
        // With a limit of 2, "/p/e.qv2" takes place 1 and "/p/d.qv2" moves to place 2. "/p/c.qv2"
        // drops out, and the leftovers in places 3 and 4 are blanked.
        AddRecentFile(QStringLiteral("/p/e.qv2"), 2);
        QCOMPARE(ReadSettingText(RecentFileKey(1)), QStringLiteral("/p/e.qv2"));
        QCOMPARE(ReadSettingText(RecentFileKey(2)), QStringLiteral("/p/d.qv2"));
        // The key must remain with an empty value. Reading the text alone would not show whether
        // it had been blanked or removed.
        QVERIFY(SettingExists(RecentFileKey(3)));
        QCOMPARE(ReadSettingText(RecentFileKey(3)), QString());
        QCOMPARE(ReadSettingText(RecentFileKey(4)), QString());
    }

    // The stored text "NO FILE" marks an unused place and must not show up as a file name. The
    // list has nine entries although the count passed is 4, which is why other tests compare just
    // its first part.
    void recentMenuTreatsNoFileAsEmpty()
    {
        WriteSettingText(RecentFileKey(1), QStringLiteral("/p/x.qv2"));
        WriteSettingText(RecentFileKey(2), QStringLiteral("NO FILE"));
        const QStringList shown = RecentFileMenuEntries(4);
        QCOMPARE(shown.size(), 9);
        QCOMPARE(shown.mid(0, 3), (QStringList{"/p/x.qv2", QString(), QString()}));
    }

    void historyWorkedExample()
    {
        NavHistory h;
        // Push comes before SetCurrent because it stores the screen being left. The other order
        // would record the new screen as its own predecessor.
        auto open = [&h](int screen) {
            h.Push();
            h.SetCurrent(screen);
        };
        open(0);
        QVERIFY(!h.CanGoBack());
        QVERIFY(!h.CanGoForward());
        open(5);
        QCOMPARE(h.Position(), 1);
        // The first push stored -1, the value held before a screen was set, and the second stored
        // screen 0. Position 0 therefore has no screen to return to, and CanGoBack is false there.
        QCOMPARE(h.BackAt(0), -1);
        QCOMPARE(h.BackAt(1), 0);
        QCOMPARE(h.Current(), 5);
        QVERIFY(h.CanGoBack());
        // Going back from position 1 returns the 0 stored there and keeps screen 5 as the forward
        // entry at position 0, where Forward finds it again.
        QCOMPARE(h.Back(), 0);
        QCOMPARE(h.ForwardAt(0), 5);
        QCOMPARE(h.Position(), 0);
        QVERIFY(!h.CanGoBack());
        QVERIFY(h.CanGoForward());
        QCOMPARE(h.Forward(), 5);
        QCOMPARE(h.Position(), 1);
        QVERIFY(!h.CanGoForward());
        // Back at position 0 shows the current screen again.
        QCOMPARE(h.Back(), 0);
        QCOMPARE(h.Back(), 0);
        QCOMPARE(h.Position(), 0);
    }

    void historyDropsTheOldest()
    {
        NavHistory h;
        // One push more than the capacity forces a single drop. The 102 pushes store -1 and then
        // the screens for i = 0 to 100, and the leading -1 has to go.
        for (int i = 0; i < NavHistory::kCapacity + 1; ++i) { // the 102nd push
            h.Push();
            h.SetCurrent(i % 22);
        }
        QCOMPARE(h.Position(), NavHistory::kCapacity - 1);
        // The last push stored the screen set one round earlier, i = 100, which is 100 % 22 = 12.
        // The current screen, 101 % 22 = 13, is not in the back list yet.
        QCOMPARE(h.BackAt(h.Position()), (NavHistory::kCapacity - 1) % 22);
        QCOMPARE(h.BackAt(0), 0); // the entry that held -1 is gone
        // Walking all the way back checks that the position still ends at 0 after entries have
        // been shifted out.
        while (h.CanGoBack())
            h.Back();
        QCOMPARE(h.Position(), 0);
    }

    void sectionMarksRoundTrip()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        // Loading while the Project table has no row must give zero marks, not an error.
        LoadSectionMarks();
        QCOMPARE(SectionMarks()[3], std::uint8_t(0));
        QVERIFY(RunSql(WorkingDb(),
                       QStringLiteral(
                           "INSERT INTO Project (CHECK_3, CHECK_4, CHECK_5) VALUES (3, 1, 2)"))
                    .isEmpty());
        // The marks are held in memory, so a row inserted by SQL is not seen until they are loaded
        // again. Index n belongs to column CHECK_n.
        LoadSectionMarks();
        QCOMPARE(SectionMarks()[3], std::uint8_t(3));
        QCOMPARE(SectionMarks()[4], std::uint8_t(1));
        // SectionMarks gives access to the stored marks themselves, so this assignment changes
        // memory, and SaveSectionMarks then carries it to the database. An empty result from the
        // save means success.
        SectionMarks()[7] = 1;
        QVERIFY(SaveSectionMarks().isEmpty());
        QCOMPARE(qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT CHECK_7 FROM Project")).toInt(),
                 1);
        QCOMPARE(qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT CHECK_0 FROM Project")).toInt(),
                 0);
        QCOMPARE(MarkPictureOf(0), MarkPicture::None);
        QCOMPARE(MarkPictureOf(2), MarkPicture::None);
        QCOMPARE(MarkPictureOf(1), MarkPicture::Question);
        QCOMPARE(MarkPictureOf(3), MarkPicture::Check);
        // A value outside 0 to 3 gets a result of its own instead of falling back to None.
        QCOMPARE(MarkPictureOf(9), MarkPicture::Unchanged);
    }

    void statusTextsOfTheCommands()
    {
        qvtest::TempAppPath app;
        qvtest::ScriptedMessages messages;
        RecordingHost host;
        // The lifecycle is given the host declared before it. Locals are destroyed in reverse
        // order, so the host is still there when the lifecycle goes.
        ProjectLifecycle lifecycle(host);
        lifecycle.NewProject();
        QCOMPARE(host.statuses.first(), QStringLiteral("Creating - New"));
        // Status texts are compared letter by letter, so the spelling here must stay the same as
        // in the program.
        QVERIFY(host.statuses.contains(QStringLiteral("Initalizing database table : Project")));
        QCOMPARE(host.statuses.last(), QString());
        QCOMPARE(host.captions, QStringList{QStringLiteral("New")});
        QCOMPARE(host.enabled, QList<bool>{true});
        QCOMPARE(host.mainMenus, 1);

        QFile f(app.File(QStringLiteral("p.qv2")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The project holds one value, Greenfield in PROJ_CITY of the Project table, written as
        // tab-separated fields.
        f.write(qvtest::ProjectBytes({QStringLiteral("Project\tPROJ_CITY\t1\tGreenfield")}));
        f.close();
        host.statuses.clear();
        QList<Message> notices;
        // The responder is called with a flag, and counting just the calls where it is true gives
        // one entry per notice shown. The previous responder is put back afterwards because this
        // one refers to a local list.
        auto previous = SetNoticeResponder([&notices](const Message &m, bool open) {
            if (open)
                notices << m;
        });
        messages.Answer(MsgAnswer::No); // "Save changes to file?" is not asked for a given path
        QVERIFY(lifecycle.OpenProject(f.fileName()));
        SetNoticeResponder(previous);
        const QString opening = QStringLiteral("Opening - ") + f.fileName();
        QCOMPARE(host.statuses.first(), opening);
        const qsizetype clearing =
            host.statuses.indexOf(QStringLiteral("Initalizing database table : Project"));
        // indexOf gives -1 when the text is absent and 0 when it comes first. Above 0 means the
        // tables were cleared after the opening text appeared.
        QVERIFY(clearing > 0);
        // The opening text returns once the tables have been cleared, and the empty text then ends
        // the command.
        QCOMPARE(host.statuses.at(host.statuses.size() - 2), opening);
        QCOMPARE(host.statuses.last(), QString());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().text, QStringLiteral("Loading QV Project File..."));
        QCOMPARE(notices.first().window, MsgWindow::MsgFrm);
        // No question was put to the user, so the scripted answer was not needed to open the file.
        QVERIFY(messages.Seen().isEmpty());

        host.statuses.clear();
        RunSql(WorkingDb(),
               QStringLiteral("UPDATE Project SET PROJ_CITY = 'Hays'")); // a change to ask about
        messages.Answer(MsgAnswer::No);
        lifecycle.CloseProject();
        // The save question is asked while "Saving - " shows (answered No: nothing written).
        QCOMPARE(host.statuses,
                 (QStringList{QStringLiteral("Closing - ") + f.fileName(),
                              QStringLiteral("Saving - ") + f.fileName(), QString()}));
        QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Confirm Save")});
        // Closing replaces the project title with the application's name, and the host's project
        // path is emptied as well.
        QCOMPARE(host.captions.last(), QStringLiteral("QV Parvane 2000"));
        QCOMPARE(host.path, QString());
    }

    void marketSections_data()
    {
        // QVariant columns let a row pass an empty value, which is bound as NULL in the insert
        // below.
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("employees");
        QTest::addColumn<bool>("needed");
        // The amount must be above 1000000, so the limit itself does not count and one cent more
        // does. The employee code must also be 1; an amount of 2000000 with code 0 is not enough.
        QTest::newRow("exactly 1000000, 50 or more") << QVariant(1000000.0) << QVariant(1) << false;
        QTest::newRow("1000000.01, 50 or more") << QVariant(1000000.01) << QVariant(1) << true;
        QTest::newRow("2000000, less than 50") << QVariant(2000000.0) << QVariant(0) << false;
        QTest::newRow("amount empty") << QVariant() << QVariant(1) << false;
        QTest::newRow("employment empty") << QVariant(5000000.0) << QVariant() << false;
    }
    void marketSections()
    {
        QFETCH(QVariant, amount);
        QFETCH(QVariant, employees);
        QFETCH(bool, needed);
        qvtest::TempAppPath app;
        // Without a project row the answer is false, the same as for a missing amount or employee
        // code.
        QCOMPARE(ProjectNeedsMarketSections(), false); // no row
        QVERIFY(RunSql(WorkingDb(),
                       QStringLiteral(
                           "INSERT INTO Project (PROJ_LOAN_AMT, Num_Employees) VALUES (?, ?)"),
                       {amount, employees})
                    .isEmpty());
        QCOMPARE(ProjectNeedsMarketSections(), needed);
    }
};

// The guiless main creates a core application without a window system, which suits tests that open
// no windows. The moc file is included below because a class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TstShellLogic)
#include "tst_shell_logic.moc"
