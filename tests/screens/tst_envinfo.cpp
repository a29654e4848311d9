// The environmental checklist typed into: the checklist created once from its code list with every
// item "No", the answer written into the three flags, the SHPO date box on the 34th row only with
// its date written into every row, and the "Please Read" reminder on every close.
#include "entry/gridview.h"
#include "entry/modalwindow.h"
#include "screens/applicant/frmenvinfo.h"
#include "screentest.h"
#include "db/codelists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

using namespace qv;
using namespace screentest;

namespace {

// Answers "Please Read" as the user's OK would, recording its title and texts.
class ReminderRecorder {
public:
    ReminderRecorder()
    {
        // SetModalRunner hands back the runner it replaces, which is kept so that the destructor
        // can put it back. The lambda captures this object, so a recorder must outlive each screen
        // whose closing raises the reminder.
        previous_ = SetModalRunner([this](QDialog &window) {
            // Titles pile up, one for each modal window, while texts are replaced each time. After
            // two closes there are two titles but only the texts of the second reminder.
            titles.append(window.windowTitle());
            if (auto *reminder = qobject_cast<frmEnvCau *>(&window))
                texts = reminder->Texts();
            // Accepting inside the runner ends the window without waiting for a user.
            window.accept();
        });
    }
    ~ReminderRecorder() { SetModalRunner(previous_); }
    QStringList titles;
    QStringList texts;

private:
    ModalRunner previous_;
};

// Chooses an entry of a cell's drop-down with the keyboard, then leaves the cell with Tab.
void PickCellByKeys(GridView *grid, int row, int column, const QString &text)
{
    // A failed check here returns from this helper only; the calling test goes on, with the
    // failure recorded.
    Enter(grid);
    grid->setCurrentIndex(grid->model()->index(row, column));
    // F2 opens the cell's editor, which takes the focus. The drop-down is therefore found as the
    // focus widget instead of being asked of the grid.
    QTest::keyClick(grid, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(combo);
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    // setCurrentIndex does not emit activated, so nothing may count as chosen yet; the Tab that
    // follows is what leaves the editor and commits the entry.
    combo->setCurrentIndex(i);
    QTest::keyClick(combo, Qt::Key_Tab);
}

// Reads one column of one checklist row from the working database. Keys start at 1 and grid rows
// at 0, so grid row 4 is key 5. The column name goes into the SQL as it stands.
QVariant Env(const QString &column, int key)
{
    return Working(
        QStringLiteral("SELECT %1 FROM ENV_INFO WHERE ENV_INFO_KEY = %2").arg(column).arg(key));
}

// Gives the answer as the grid displays it in column 3. Comparing it with Env tells a display
// error from a storage error.
QString Shown(GridView *grid, int row)
{
    return grid->model()->index(row, 3).data().toString();
}

} // namespace

// Each test creates its TempAppPath first, then the ReminderRecorder, then a screen. Locals are
// destroyed in reverse order, so the recorder is still installed while a screen closes and the
// application path outlasts both.
class TstEnvInfo : public QObject {
    Q_OBJECT
private slots:
    void checklistCreatedOnce();
    void answerStoredAsFlags_data();
    void answerStoredAsFlags();
    void severalFlagsShowTheLast();
    void shpoDateOnRow34Only();
    void shpoDateWrittenIntoEveryRow();
    void invalidShpoDateKept();
    void pleaseReadOnEveryClose();
};

void TstEnvInfo::checklistCreatedOnce()
{
    qvtest::TempAppPath app;
    ReminderRecorder reminder;
    const QList<CodeEntry> items = CodeList(4);
    // Key 34 is read further down, so a shorter code list has to stop the test here.
    QVERIFY(items.size() >= 34);
    {
        frmEnvInfo screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Checklist();
        QCOMPARE(grid->Model()->DataRowCount(), int(items.size()));
        QCOMPARE(grid->model()->rowCount(), int(items.size())); // no row for new entries
        for (int r = 0; r < items.size(); ++r)
            QCOMPARE(Shown(grid, r), QStringLiteral("No"));
        screen.close();
    }
    QCOMPARE(Working("SELECT COUNT(*) FROM ENV_INFO").toInt(), int(items.size()));
    QCOMPARE(
        Working(
            "SELECT COUNT(*) FROM ENV_INFO WHERE NO_BOX = 1 AND YES_BOX = 0 AND UNKNOWN_BOX = 0")
            .toInt(),
        int(items.size()));
    // With the row count already checked, a lowest key of 1 and a highest equal to the list's size
    // mean that distinct keys run on without a gap.
    QCOMPARE(
        Working("SELECT MIN(ENV_INFO_KEY) || '-' || MAX(ENV_INFO_KEY) FROM ENV_INFO").toString(),
        QStringLiteral("1-%1").arg(items.size()));
    // ENV_KEY is text and does not follow ENV_INFO_KEY: key 1 holds "1", but key 34 holds "Item
    // 2". Look rows up by ENV_INFO_KEY.
    QCOMPARE(Env("ENV_KEY", 1).toString(), QStringLiteral("1"));
    QCOMPARE(Env("ENV_TEXT", 1).toString(), items[0].text);
    QCOMPARE(Env("ENV_KEY", 34).toString(), QStringLiteral("Item 2"));
    // Opening again keeps the checklist as it is.
    QVERIFY(
        RunSql(WorkingDb(), "UPDATE ENV_INFO SET YES_BOX = 1, NO_BOX = 0 WHERE ENV_INFO_KEY = 3")
            .isEmpty());
    {
        frmEnvInfo screen;
        QVERIFY(ShowActive(&screen));
        // Key 3 is grid row 2. Had opening rebuilt the checklist, the answer would be "No" again.
        QCOMPARE(Shown(screen.Checklist(), 2), QStringLiteral("Yes"));
        screen.close();
    }
    QCOMPARE(Working("SELECT COUNT(*) FROM ENV_INFO").toInt(), int(items.size()));
}

void TstEnvInfo::answerStoredAsFlags_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("yes");
    QTest::addColumn<int>("no");
    QTest::addColumn<int>("unknown");
    // Each row expects exactly one flag set, so storing an answer has to clear the other two as
    // well as set its own.
    QTest::newRow("Unknown") << "Unknown" << 0 << 0 << 1;
    QTest::newRow("Yes") << "Yes" << 1 << 0 << 0;
    QTest::newRow("No after Yes") << "No" << 0 << 1 << 0;
}

// Answers the fifth item, grid row 4 and key 5, and checks the flags while the screen is still
// open, so the answer must be stored on leaving the cell and not on closing.
void TstEnvInfo::answerStoredAsFlags()
{
    QFETCH(QString, answer);
    QFETCH(int, yes);
    QFETCH(int, no);
    QFETCH(int, unknown);
    qvtest::TempAppPath app;
    ReminderRecorder reminder;
    {
        frmEnvInfo screen;
        QVERIFY(ShowActive(&screen));
        // A new checklist already says "No", so choosing it straight away would prove nothing.
        // Going through "Yes" first makes the test see YES_BOX return to 0 and NO_BOX to 1.
        if (answer == QLatin1String("No"))
            PickCellByKeys(screen.Checklist(), 4, 3, QStringLiteral("Yes"));
        PickCellByKeys(screen.Checklist(), 4, 3, answer);
        QCOMPARE(Env("YES_BOX", 5).toInt(), yes);
        QCOMPARE(Env("NO_BOX", 5).toInt(), no);
        QCOMPARE(Env("UNKNOWN_BOX", 5).toInt(), unknown);
        // The other rows keep their "No".
        QCOMPARE(Working("SELECT COUNT(*) FROM ENV_INFO WHERE NO_BOX = 1").toInt(),
                 Working("SELECT COUNT(*) FROM ENV_INFO").toInt() - 1 + no);
        screen.close();
    }
    // A second screen has to work the answer out from the stored flags, which checks the way back
    // from flags to text.
    frmEnvInfo again;
    QVERIFY(ShowActive(&again));
    QCOMPARE(Shown(again.Checklist(), 4), answer);
    again.close();
}

// Sets flag combinations that choosing an answer does not produce. In the order yes, no, unknown
// the later flag wins: key 7 with yes and unknown shows "Unknown", key 8 with yes and no shows
// "No".
void TstEnvInfo::severalFlagsShowTheLast()
{
    qvtest::TempAppPath app;
    ReminderRecorder reminder;
    // The rows must exist before the updates, so the checklist is created without a screen. The
    // screen opened afterwards finds them and keeps their flags.
    QVERIFY(frmEnvInfo::CreateChecklist().isEmpty());
    QVERIFY(
        RunSql(
            WorkingDb(),
            "UPDATE ENV_INFO SET YES_BOX = 1, NO_BOX = 0, UNKNOWN_BOX = 1 WHERE ENV_INFO_KEY = 7")
            .isEmpty());
    QVERIFY(
        RunSql(
            WorkingDb(),
            "UPDATE ENV_INFO SET YES_BOX = 1, NO_BOX = 1, UNKNOWN_BOX = 0 WHERE ENV_INFO_KEY = 8")
            .isEmpty());
    frmEnvInfo screen;
    QVERIFY(ShowActive(&screen));
    QCOMPARE(Shown(screen.Checklist(), 6), QStringLiteral("Unknown"));
    QCOMPARE(Shown(screen.Checklist(), 7), QStringLiteral("No"));
    screen.close();
}

void TstEnvInfo::shpoDateOnRow34Only()
{
    qvtest::TempAppPath app;
    ReminderRecorder reminder;
    frmEnvInfo screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Checklist();
    auto *caption = Child<QLabel>(&screen, "lblSHPODate");
    QCOMPARE(caption->buddy(), screen.ShpoDate());
    Enter(grid);
    // Row index 33 is the 34th item.
    grid->setCurrentIndex(grid->model()->index(33, 3));
    QVERIFY(screen.ShpoDate()->isVisible());
    QVERIFY(caption->isVisible());
    grid->setCurrentIndex(grid->model()->index(0, 3));
    QVERIFY(!screen.ShpoDate()->isVisible());
    QVERIFY(!caption->isVisible());
    // The next row down hides the box too, and column 2 of row 33 shows it again: the row alone
    // decides, not the column.
    grid->setCurrentIndex(grid->model()->index(34, 2));
    QVERIFY(!screen.ShpoDate()->isVisible());
    grid->setCurrentIndex(grid->model()->index(33, 2));
    QVERIFY(screen.ShpoDate()->isVisible());
    screen.close();
}

void TstEnvInfo::shpoDateWrittenIntoEveryRow()
{
    qvtest::TempAppPath app;
    ReminderRecorder reminder;
    {
        frmEnvInfo screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Checklist();
        Enter(grid);
        // The date box can be typed into only while row 33 is current, so this move must come
        // before the typing.
        grid->setCurrentIndex(grid->model()->index(33, 3));
        TypeInto(screen.ShpoDate(), "4/22/2002");
        LeaveTo(grid);
        // Leaving the box commits the date. It is typed month first and stored as year-month-day,
        // and the two counts agree only if no row was passed over.
        QCOMPARE(Working("SELECT COUNT(*) FROM ENV_INFO WHERE SHPO_DATE = '2002-04-22'").toInt(),
                 Working("SELECT COUNT(*) FROM ENV_INFO").toInt());
        // The box is hidden once another row is current; the date stays.
        grid->setCurrentIndex(grid->model()->index(2, 3));
        QVERIFY(!screen.ShpoDate()->isVisible());
        screen.close();
    }
    frmEnvInfo again;
    QVERIFY(ShowActive(&again));
    // The text is read without moving to row 33, so opening the screen must load the date by
    // itself.
    QCOMPARE(again.ShpoDate()->text(), QStringLiteral("4/22/2002"));
    again.close();
}

void TstEnvInfo::invalidShpoDateKept()
{
    qvtest::TempAppPath app;
    ReminderRecorder reminder;
    // Catches the refusal message, which would otherwise need a user's answer.
    qvtest::ScriptedMessages messages;
    frmEnvInfo screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Checklist();
    Enter(grid);
    grid->setCurrentIndex(grid->model()->index(33, 3));
    // Neither month 13 nor day 45 exists, so no reading of the text gives a date.
    TypeInto(screen.ShpoDate(), "13/45/2002");
    LeaveTo(grid);
    QCOMPARE(messages.Texts().size(), 1);
    // Refused: the text stays for mending, nothing is stored.
    QCOMPARE(screen.ShpoDate()->text(), QStringLiteral("13/45/2002"));
    // A valid date would reach the whole table, so the whole table is searched for one.
    QCOMPARE(Working("SELECT COUNT(*) FROM ENV_INFO WHERE SHPO_DATE IS NOT NULL").toInt(), 0);
    screen.close();
}

void TstEnvInfo::pleaseReadOnEveryClose()
{
    qvtest::TempAppPath app;
    ReminderRecorder reminder;
    // Two separate screens are opened, so a reminder limited to the first close would leave one
    // title. The check box is clicked both times and must not hold the reminder back.
    for (int i = 0; i < 2; ++i) {
        frmEnvInfo screen;
        QVERIFY(ShowActive(&screen));
        Child<QCheckBox>(&screen, "chkENVINFO")->click(); // not stored, no effect
        screen.close();
    }
    QCOMPARE(reminder.titles, (QStringList{"Please Read", "Please Read"}));
    // Three texts are expected, not six, because the recorder keeps those of the last reminder
    // only. Neighbouring literals join into one text; the commas separate the three.
    QCOMPARE(reminder.texts, (QStringList{"The Environmental Process requires further explanation "
                                          "in many cases and can cause delays.  If you "
                                          "checked any of the following items \"yes\", you should "
                                          "contact your Fieldhaven Representative to "
                                          "discuss the level of information needed:",
                                          "Items 14, 21-26, or 32.",
                                          "Contacting the AGCY Fieldhaven early, in almost all "
                                          "cases, will result in lessening the time needed "
                                          "to process the Environmental Review."}));
}

QTEST_MAIN(TstEnvInfo)
#include "tst_envinfo.moc"
