// The attachment hooks on a real multi-line box: entering shows the full text, leaving moves an
// overflowing text to its attachment row, an unregistered field keeps what was typed.
#include "entry/appstate.h"
#include "entry/attachmentfield.h"
#include "entry/memofield.h"
#include "entry/textfilter.h"
#include "project/attachment.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace qv;

// Drives the attachment hooks and the wired memo field on real MemoEdit boxes. Two tests call the
// got-focus and lost-focus hooks by hand, and a third moves the real focus so that the wiring
// calls them. A text with more lines than the limit leaves the box for an attachment found by
// number, table and field, and comes back on entry. The results are read from the box, the
// attachment functions and the scripted messages.
class TstAttachmentField : public QObject {
    Q_OBJECT
private slots:
    void overflowAndBack();
    void unregisteredField();
    void memoTextIsCrLf();
    void wiredField();
};

void TstAttachmentField::overflowAndBack()
{
    qvtest::TempAppPath app;
    MemoEdit box;
    box.SetStoredText("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    AttachmentFieldGotFocus(&box, 1, "LOAN", "SERVICE_PLAN_11");
    QCOMPARE(box.palette().color(QPalette::Base), QColor(255, 0, 0));
    // The limit is 5 lines and the box holds 6, so the box keeps only the marker word and the full
    // text moves to the attachment.
    AttachmentFieldLostFocus(&box, 5, 1, "LOAN", "SERVICE_PLAN_11");
    QCOMPARE(box.StoredText(), QStringLiteral("ATTACHMENT"));
    QCOMPARE(AttachmentText(1, "LOAN", "SERVICE_PLAN_11"),
             QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6"));
    QVERIFY(box.palette().color(QPalette::Base) != QColor(255, 0, 0));
    AttachmentFieldGotFocus(&box, 1, "LOAN", "SERVICE_PLAN_11");
    QCOMPARE(box.StoredText(), QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6"));
    box.SetStoredText("short");
    AttachmentFieldLostFocus(&box, 5, 1, "LOAN", "SERVICE_PLAN_11");
    // A text that fits again stays in the box, followed by five line breaks, and its attachment is
    // dropped.
    QCOMPARE(box.StoredText(), "short" + QString("\r\n").repeated(5));
    QCOMPARE(AttachmentState(1, "LOAN", "SERVICE_PLAN_11"), int(kNoAttachment));
}

void TstAttachmentField::unregisteredField()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    MemoEdit box;
    // Seven lines against the limit of 4 used below: a registered field would swap this text for
    // the marker.
    const QString typed = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7";
    box.SetStoredText(typed);
    AttachmentFieldGotFocus(&box, 2, "PROJECT", "NOT_A_FIELD");
    QCOMPARE(messages.Titles(), QStringList{"Attachment Error"});
    QVERIFY(messages.Texts().first().startsWith(
        "Error in assigning attachment value \nTABLE: PROJECT\nFIELD: NOT_A_FIELD\nContact "));
    QCOMPARE(messages.Seen().first().icon, MsgIcon::Error);
    QCOMPARE(box.StoredText(), typed);
    AttachmentFieldLostFocus(&box, 4, 2, "PROJECT", "NOT_A_FIELD");
    QCOMPARE(box.StoredText(), typed); // nothing typed is lost
    // Leaving the field adds no second message to the one shown on entry.
    QCOMPARE(messages.Seen().size(), 1);
}

void TstAttachmentField::memoTextIsCrLf()
{
    MemoEdit box;
    box.show();
    QTest::keyClicks(&box, "one");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "two");
    // The character lies outside Windows-1252. The event is built by hand because it belongs to no
    // key; the box must swallow it without changing the text.
    QKeyEvent refused(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u4e2d"));
    QApplication::sendEvent(&box, &refused);
    QCOMPARE(box.StoredText(), QStringLiteral("one\r\ntwo"));
}

void TstAttachmentField::wiredField()
{
    qvtest::TempAppPath app;
    App().currentProjectPath = QStringLiteral("/projects/mill.qv2");
    QWidget window;
    auto *box = new MemoEdit(&window);
    auto *other = new QLineEdit(&window);
    box->setObjectName("txtInput");
    int saves = 0;
    WireMemoField(box, {"Loan", "SERVICE_PLAN_11", true, 1, "LOAN", 5}, [&saves] { ++saves; });
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus events reach the box only in an active window, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, "one");
    // "one" and six more lines make seven, over the limit of 5 given in the wiring.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "more");
    }
    other->setFocus(Qt::MouseFocusReason);
    // Leaving the box runs the save callback exactly once, even though the text is also swapped
    // for the marker.
    QCOMPARE(saves, 1);
    QCOMPARE(box->StoredText(), QStringLiteral("ATTACHMENT"));
    QCOMPARE(AttachmentState(1, "LOAN", "SERVICE_PLAN_11"), int(kAttached));
    // Entry assist keeps the full text as typed, before it became an attachment.
    QVERIFY(qvtest::Scalar(kGlobalDb, "SELECT Field_Value FROM Field_Values")
                .toString()
                .startsWith("one\r\nmore"));
    box->setFocus(Qt::MouseFocusReason);
    QVERIFY(box->StoredText().startsWith("one\r\nmore"));
    // App() is shared state, so the path is emptied again for whatever runs next.
    App().currentProjectPath.clear();
}

QTEST_MAIN(TstAttachmentField)
#include "tst_attachmentfield.moc"
