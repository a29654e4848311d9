// The discussions screen typed into: a topic's text and check mark surviving a switch and a
// screen change, one blank stored for a topic left empty, topic 0 on every activation, the marks
// of a loaded row, entry assist on the current column.
#include "entry/appstate.h"
#include "entry/entryassist.h"
#include "entry/mnemonics.h"
#include "entry/textfilter.h"
#include "entry/topicmemo.h"
#include "screens/agency/frmagcymemos.h"
#include "screentest.h"
#include "db/moddb.h"

#include <QLabel>
#include <QPushButton>

using namespace qv;
using namespace screentest;

namespace {

// Returns the raw QVariant, so a caller can tell Null (topic never written) from one stored blank.
// The column name is joined into the SQL text, so it must be a real column of the table.
QVariant Summary(const QString &column)
{
    return Working("SELECT " + column + " FROM AGCY_PROJ_SUMMARY");
}

// Switches topic the way a user does, then drains the event queue so that work posted by the
// switch is finished before the caller looks at the box or the table.
void Click(frmAGCYMemos &screen, int topic)
{
    QTest::mouseClick(screen.Topics()->Button(topic), Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace

// Each test builds its own temporary application path and its own frmAGCYMemos, then checks both
// sides of the screen: the TopicMemo widgets and the AGCY_PROJ_SUMMARY row behind them. Topics are
// addressed by index 0 to 12, not by the number on the button: index 5 is "16" and index 9 is
// "20A".
class TstAgcyMemos : public QObject {
    Q_OBJECT
private slots:
    void topicsAndLabels();
    void textSurvivesSwitchAndScreenChange();
    void clearedTopicStoresOneBlank();
    void marksOfALoadedRow_data();
    void marksOfALoadedRow();
    void activationShowsTopicZero();
    void entryAssistOnTheCurrentColumn();
};

void TstAgcyMemos::topicsAndLabels()
{
    // Declared before the screen and therefore destroyed after it, so the path still exists while
    // the screen shuts down.
    qvtest::TempAppPath app;
    frmAGCYMemos screen;
    QVERIFY(ShowActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("AGCY Other Information"));
    TopicMemo *t = screen.Topics();
    QCOMPARE(t->Button(0)->text().trimmed(), QStringLiteral("11"));
    QCOMPARE(t->Button(9)->text().trimmed(), QStringLiteral("20A"));
    QCOMPARE(t->Button(10)->text().trimmed(), QStringLiteral("20B"));
    QCOMPARE(t->Button(12)->text().trimmed(), QStringLiteral("22"));
    // The labels read as given; each carries an Alt key that clicks its topic's button.
    QCOMPARE(PlainCaption(t->Label(9)->text()), QStringLiteral("Discuss Srengths of Project"));
    QCOMPARE(PlainCaption(t->Label(1)->text()),
             QStringLiteral("Discuss Community Impact of Project, Maintaining or Increasing "
                            "Employment, Area, Economics."));
    // The same label without PlainCaption: the ampersand makes Alt+C its key, which the stripped
    // caption above cannot show.
    QCOMPARE(t->Label(1)->text(),
             QStringLiteral("Discuss &Community Impact of Project, Maintaining or Increasing "
                            "Employment, Area, Economics."));
    QVERIFY(t->Button(0)->font().bold());
    QVERIFY(t->Label(0)->font().bold());
    QVERIFY(!t->Button(1)->font().bold());
    QCOMPARE(t->CurrentLine()->text(),
             QStringLiteral("Discuss Management's Ability, Experience, and Education"));
    // focusWidget() returns a QWidget pointer and QCOMPARE needs both sides of one type, hence the
    // cast.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t->Box()));
    // This test inserts nothing itself, so the one row comes from opening the screen.
    QCOMPARE(Working("SELECT COUNT(*) FROM AGCY_PROJ_SUMMARY").toInt(), 1);
    // Topics never visited keep Null.
    QVERIFY(Summary("RECOMMENDATION_DESC").isNull());
}

void TstAgcyMemos::textSurvivesSwitchAndScreenChange()
{
    qvtest::TempAppPath app;
    {
        frmAGCYMemos screen;
        QVERIFY(ShowActive(&screen));
        TopicMemo *t = screen.Topics();
        // Leaves topic 0 without typing, which matters at the end of the test, where topic 0 must
        // still carry no mark.
        Click(screen, 5); // "16"
        QVERIFY(t->Button(5)->font().bold());
        QVERIFY(!t->Button(0)->font().bold());
        QCOMPARE(t->CurrentLine()->text(), QStringLiteral("Discuss Collateral"));
        QVERIFY(!t->CheckMark(5)->isVisible());
        Type(t->Box(), "Real estate at 80% of appraised value.");
        QVERIFY(t->CheckMark(5)->isVisible()); // while typing
        // Leaving a topic is what writes it: the box is emptied for "17" and the text of "16" can
        // be read from the table straight after.
        Click(screen, 6);                      // "17"
        QVERIFY(t->Box()->toPlainText().isEmpty());
        QCOMPARE(Summary("COLLATERAL_DESC").toString(),
                 QStringLiteral("Real estate at 80% of appraised value."));
        QVERIFY(t->CheckMark(5)->isVisible());
        QVERIFY(!t->CheckMark(6)->isVisible());
        // Going back also leaves "17", and that is the moment its single blank is stored.
        Click(screen, 5);
        QCOMPARE(t->Box()->toPlainText(), QStringLiteral("Real estate at 80% of appraised value."));
        // "17" was visited and left empty: one blank, no mark.
        QCOMPARE(Summary("EQUITY_DESC").toString(), QStringLiteral(" "));
        QVERIFY(!t->CheckMark(6)->isVisible());
        // The block ends the first screen's life, so the second one cannot take the text from its
        // widgets and has to load it.
        screen.close();
    }
    // Another screen in between, then back: topic 0 in the box, the mark of "16" still shown.
    frmAGCYMemos again;
    QVERIFY(ShowActive(&again));
    QCOMPARE(again.Topics()->CurrentTopic(), 0);
    QVERIFY(again.Topics()->CheckMark(5)->isVisible());
    // Topic 0 was left empty on the first screen and is current again here; neither gives it a
    // mark.
    QVERIFY(!again.Topics()->CheckMark(0)->isVisible());
    Click(again, 5);
    QCOMPARE(again.Topics()->Box()->toPlainText(),
             QStringLiteral("Real estate at 80% of appraised value."));
}

void TstAgcyMemos::clearedTopicStoresOneBlank()
{
    qvtest::TempAppPath app;
    // Inserted before the screen is built, so the mark checked first comes from a loaded text and
    // not from typing.
    RunSql(WorkingDb(), "INSERT INTO AGCY_PROJ_SUMMARY (MANG_ABILITY_DESC) VALUES ('Owner ran the "
                        "mill for 20 years.')");
    frmAGCYMemos screen;
    QVERIFY(ShowActive(&screen));
    TopicMemo *t = screen.Topics();
    QVERIFY(t->CheckMark(0)->isVisible());
    // Cleared with a selection and the Delete key, so the change reaches the box as ordinary key
    // input and the mark has to react without a topic switch.
    t->Box()->selectAll();
    QTest::keyClick(t->Box(), Qt::Key_Delete);
    QVERIFY(!t->CheckMark(0)->isVisible()); // at once
    Type(t->Box(), "   ");
    QVERIFY(!t->CheckMark(0)->isVisible()); // blanks only count as empty
    t->Box()->selectAll();
    QTest::keyClick(t->Box(), Qt::Key_Delete);
    // Any other topic would do; the switch makes the screen write topic 0. The box is empty by
    // now, so the column ends as one blank and not as an empty text or Null.
    Click(screen, 12);
    QCOMPARE(Summary("MANG_ABILITY_DESC").toString(), QStringLiteral(" "));
    QVERIFY(!t->CheckMark(0)->isVisible());
}

// Each row puts one value into one column and names the topic index that shows it. Values made of
// blanks or line breaks alone must leave the topic unmarked, although the column is not Null.
void TstAgcyMemos::marksOfALoadedRow_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("topic");
    QTest::addColumn<bool>("marked");
    QTest::newRow("text") << "STRENGTHS_DESC"
                          << "Long-standing customers." << 9 << true;
    QTest::newRow("one blank") << "WEAKNESS_DESC"
                               << " " << 10 << false;
    QTest::newRow("line breaks only") << "LEND_PLANS_DESC"
                                      << "\r\n\r\n"
                                      << 11 << false;
    QTest::newRow("last topic") << "RECOMMENDATION_DESC"
                                << "Approve." << 12 << true;
    // The spelling has to match the table: with any other, the INSERT in the test would fail
    // before the screen is opened.
    QTest::newRow("misspelt column") << "LEND_ANAYLSIS_DESC"
                                     << "Adequate." << 2 << true;
}

void TstAgcyMemos::marksOfALoadedRow()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, topic);
    QFETCH(bool, marked);
    qvtest::TempAppPath app;
    // An empty result from RunSql means the statement worked. The value is bound through the
    // placeholder, so the line breaks arrive unchanged; a column name cannot be bound and is
    // joined into the text.
    QCOMPARE(
        RunSql(WorkingDb(), "INSERT INTO AGCY_PROJ_SUMMARY (" + column + ") VALUES (?)", {value}),
        QString());
    frmAGCYMemos screen;
    QVERIFY(ShowActive(&screen));
    // Looks at all 13 marks, not just the one named. For the row "text", index 9 must be visible
    // and the other twelve hidden; for "one blank" all thirteen must be hidden.
    for (int i = 0; i < 13; ++i)
        QCOMPARE(screen.Topics()->CheckMark(i)->isVisible(), marked && i == topic);
}

void TstAgcyMemos::activationShowsTopicZero()
{
    qvtest::TempAppPath app;
    RunSql(WorkingDb(), "INSERT INTO AGCY_PROJ_SUMMARY (MANG_ABILITY_DESC, SITE_VISIT_DESC) VALUES "
                        "('Able.', 'Visited 3/1.')");
    frmAGCYMemos screen;
    QVERIFY(ShowActive(&screen));
    // Moves away from topic 0, so that finding topic 0 after the second activation proves a reset.
    Click(screen, 7);
    QCOMPARE(screen.Topics()->Box()->toPlainText(), QStringLiteral("Visited 3/1."));
    // Typed without selecting first, so the loaded text stays and the new words follow it.
    Type(screen.Topics()->Box(), " Plant in good repair.");
    screen.SetActive(false); // another screen in front: the topic is written
    QCOMPARE(Summary("SITE_VISIT_DESC").toString(),
             QStringLiteral("Visited 3/1. Plant in good repair."));
    // The same screen object is activated again, not a new one, so the return to topic 0 and the
    // bold button come from activation and not from construction.
    screen.SetActive(true);
    QCOMPARE(screen.Topics()->CurrentTopic(), 0);
    QCOMPARE(screen.Topics()->Box()->toPlainText(), QStringLiteral("Able."));
    QVERIFY(screen.Topics()->Button(0)->font().bold());
    QVERIFY(!screen.Topics()->Button(7)->font().bold());
}

void TstAgcyMemos::entryAssistOnTheCurrentColumn()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmAGCYMemos screen;
    QVERIFY(ShowActive(&screen));
    Click(screen, 8);
    // Sent to the viewport because a scrolling text box receives its mouse events there, not on
    // the outer widget.
    QTest::mouseDClick(screen.Topics()->Box()->viewport(), Qt::LeftButton);
    // Nothing has been kept for this column yet, so the double click ends in a message instead of
    // a list.
    QCOMPARE(messages.Texts(),
             QStringList{"No existing data is available at this time for copying for this field"});
    // With a project file, leaving the box keeps its text for the current column only.
    App().currentProjectPath = QStringLiteral("/tmp/expansion.qv2");
    Type(screen.Topics()->Box(), "Coverage above 2.0 in every year.");
    // Leaving topic 8 is the step that keeps the text, so the project path must be set before this
    // click.
    Click(screen, 9);
    // App() is shared beyond this test, so the path is taken back as soon as the switch has used
    // it.
    App().currentProjectPath.clear();
    const QList<FieldValueRow> kept =
        StoredFieldValues(QStringLiteral("AGCY_PROJ_SUMMARY"), QStringLiteral("REPAYMENT_DESC"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().value, QStringLiteral("Coverage above 2.0 in every year."));
    // STRENGTHS_DESC belongs to topic 9, which the last click opened; entering a topic must keep
    // nothing for it.
    QVERIFY(StoredFieldValues(QStringLiteral("AGCY_PROJ_SUMMARY"), QStringLiteral("STRENGTHS_DESC"))
                .isEmpty());
}

QTEST_MAIN(TstAgcyMemos)
#include "tst_agcymemos.moc"
