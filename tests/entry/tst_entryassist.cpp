// Entry assist: texts kept once per table, field and text; the window offers them for copying.
#include "entry/entryassist.h"
#include "entry/textfilter.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace qv;

namespace {

// Counts rows over all tables and fields, so the expected numbers hold only if the test started
// with an empty store.
int StoredCount()
{
    return qvtest::Scalar(kGlobalDb, "SELECT COUNT(*) FROM Field_Values").toInt();
}

// Runs action on the entry-assist window once it is shown modally.
void WhenAssistShown(const std::function<void(frmEntryAssist *)> &action)
{
    // Call this before ShowEntryAssist, which blocks while its window is open; the timer then
    // fires from the window's own event loop. The action is captured by value because the caller's
    // temporary is gone by that time.
    QTimer::singleShot(0, [action] {
        auto *w = qobject_cast<frmEntryAssist *>(QApplication::activeModalWidget());
        // The cast gives null when no modal widget is active or it is of another type; the call
        // then queues itself again for a later pass of the event loop.
        if (!w) {
            WhenAssistShown(action);
            return;
        }
        action(w);
    });
}

} // namespace

// Each test creates its own TempAppPath first, so stored texts don't carry over and row counts
// start from zero. Texts go in through SaveFieldValue and are checked by SQL or by driving the
// modal window from a queued action.
class TstEntryAssist : public QObject {
    Q_OBJECT
private slots:
    void storedOncePerText();
    void nothingWithoutProjectFile();
    void noStoredTexts();
    void copyIntoEmptyField();
    void copyIntoFilledField();
    void noRowSelected();
};

void TstEntryAssist::storedOncePerText()
{
    qvtest::TempAppPath app;
    QVERIFY(
        SaveFieldValue("Loan", "SERVICE_PLAN_11", "O'Neil's plan", "/home/u/first.qv2").isEmpty());
    // Only the project file differs from the first call, so no row is added and the first file
    // name stays, stored without its .qv2 ending.
    QVERIFY(
        SaveFieldValue("Loan", "SERVICE_PLAN_11", "O'Neil's plan", "/home/u/second.qv2").isEmpty());
    QCOMPARE(StoredCount(), 1);
    QCOMPARE(qvtest::Scalar(kGlobalDb, "SELECT File_Name FROM Field_Values").toString(),
             QStringLiteral("/home/u/first"));
    // Stored exactly as typed: the apostrophe stays.
    QCOMPARE(qvtest::Scalar(kGlobalDb, "SELECT Field_Value FROM Field_Values").toString(),
             QStringLiteral("O'Neil's plan"));
    // The table is part of the key: the same field and text under "Project" makes a second row.
    SaveFieldValue("Project", "SERVICE_PLAN_11", "O'Neil's plan", "/home/u/first.qv2");
    QCOMPARE(StoredCount(), 2);
}

void TstEntryAssist::nothingWithoutProjectFile()
{
    qvtest::TempAppPath app;
    // Three separate reasons to store nothing: the file name "New", an empty file name, and an
    // empty text even though the file name is valid.
    SaveFieldValue("Loan", "SERVICE_PLAN_11", "text", "New");
    SaveFieldValue("Loan", "SERVICE_PLAN_11", "text", "");
    SaveFieldValue("Loan", "SERVICE_PLAN_11", "", "/home/u/a.qv2");
    QCOMPARE(StoredCount(), 0);
}

void TstEntryAssist::noStoredTexts()
{
    qvtest::TempAppPath app;
    // Must exist before ShowEntryAssist runs so that the message is recorded. No window action is
    // queued, since with nothing stored only the message is expected.
    qvtest::ScriptedMessages messages;
    MemoEdit box;
    ShowEntryAssist("Loan", &box, "SERVICE_PLAN_11");
    QCOMPARE(messages.Texts(),
             QStringList{"No existing data is available at this time for copying for this field"});
    QVERIFY(QApplication::topLevelWidgets().size() <= 1 || !QApplication::activeModalWidget());
}

void TstEntryAssist::copyIntoEmptyField()
{
    qvtest::TempAppPath app;
    // The CR LF pair must come back unchanged from StoredText() after passing through the store
    // and the window.
    SaveFieldValue("Loan", "SERVICE_PLAN_11", "Line one\r\nLine two", "/p/a.qv2");
    MemoEdit box;
    WhenAssistShown([](frmEntryAssist *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Entry Assist"));
        QCOMPARE(w->Grid()->rowCount(), 1);
        QCOMPARE(w->Grid()->item(0, 0)->text(), QStringLiteral("/p/a"));
        w->Grid()->selectRow(0);
        // The copy click must also close the window; nothing else here ends the modal call, and
        // the check below runs only after it returns.
        w->findChild<QPushButton *>("cmdCopy")->click();
    });
    ShowEntryAssist("Loan", &box, "SERVICE_PLAN_11");
    QCOMPARE(box.StoredText(), QStringLiteral("Line one\r\nLine two"));
}

void TstEntryAssist::copyIntoFilledField()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    SaveFieldValue("Loan", "SERVICE_PLAN_11", "stored text", "/p/a.qv2");
    MemoEdit box;
    // With text already in the box, copying must not overwrite it: "mine" stays, the message
    // explains how to paste, and the stored text lands on the clipboard.
    box.SetStoredText("mine");
    WhenAssistShown([](frmEntryAssist *w) {
        w->Grid()->selectRow(0);
        w->findChild<QPushButton *>("cmdCopy")->click();
    });
    ShowEntryAssist("Loan", &box, "SERVICE_PLAN_11");
    QCOMPARE(box.StoredText(), QStringLiteral("mine"));
    QCOMPARE(messages.Titles(), QStringList{"Text already exist"});
    QCOMPARE(messages.Texts().first(),
             QStringLiteral("Text already exist for this item, delete the existing text or move to "
                            "the area where you "
                            "want the copied text to be pasted and do a Paste\n\n(Control 'V' or "
                            "click on 'Paste' on the tool bar)"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("stored text"));
}

void TstEntryAssist::noRowSelected()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    SaveFieldValue("Loan", "SERVICE_PLAN_11", "stored text", "/p/a.qv2");
    MemoEdit box;
    bool stillOpen = false;
    // Capturing the local by reference works because ShowEntryAssist returns only after the window
    // closes, so stillOpen outlives the action.
    WhenAssistShown([&stillOpen](frmEntryAssist *w) {
        w->findChild<QPushButton *>("cmdCopy")->click();
        // Read between the two clicks: copying without a selection must leave the window open,
        // while Cancel closes it and lets the test go on.
        stillOpen = w->isVisible();
        w->findChild<QPushButton *>("cmdCancel")->click();
    });
    ShowEntryAssist("Loan", &box, "SERVICE_PLAN_11");
    QVERIFY(stillOpen);
    QCOMPARE(messages.Titles(), QStringList{"No Row Selected"});
    QCOMPARE(messages.Texts(),
             QStringList{"You must select a row which you wish to copy the text from."});
    QVERIFY(box.StoredText().isEmpty());
}

QTEST_MAIN(TstEntryAssist)
#include "tst_entryassist.moc"
