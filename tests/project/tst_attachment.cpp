// Line counting and the inline / attached states of long form fields.
#include "project/attachment.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QTest>

using namespace qv;

// Pins how form text that may be too long for its field is measured, kept inline or moved to an
// attachment row. The first tests cover pure text functions, for line counting and for dropping
// trailing breaks. The others create a TempAppPath first, since the attachment calls work on
// databases. They follow a field through leaving, which pads a fitting text or stores a long one
// and shows a marker, and through entering, which gives the full text back. Attachments are
// addressed by form number, table and field, and the field must be registered.
class TstAttachment : public QObject {
    Q_OBJECT
private slots:
    void countLines_data();
    void countLines();
    void strip();
    void states();
    void servicePlanFitsAndOverflows();
    void onePurposeLine();
    void emptyFieldIsPadded();
    void enteringAttachedShowsFullText();
    void shorteningMovesInline();
    void formsAreSeparate();
    void unregisteredKeepsText();
    void rowsForPrinting();
};

// Each row gives a text and its expected line count. A line holds 90 characters and a longer one
// wraps, so a text without breaks needs its length divided by 90, rounded up: 181 characters make
// 3 lines.
void TstAttachment::countLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    const QString l90(90, QLatin1Char('a'));
    // No text still counts as one line, which the padding of an empty field relies on.
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("90 characters") << l90 << 1;
    QTest::newRow("91 characters") << l90 + "b" << 2;
    QTest::newRow("180 characters") << l90 + l90 << 2;
    QTest::newRow("181 characters") << l90 + l90 + "c" << 3;
    QTest::newRow("second line of 90") << "first\r\n" + l90 << 2;
    // Wrapping is counted afresh after each break: "first" takes one line and the 91 characters
    // after it take two, so 3.
    QTest::newRow("second line of 91") << "first\r\n" + l90 + "b" << 3;
    // Breaks at the end do not count, while the blank line between two texts in the next row does.
    QTest::newRow("trailing blank lines") << "one\r\ntwo\r\n\r\n\r\n" << 2;
    QTest::newRow("inner blank line") << "one\r\n\r\ntwo" << 3;
    QTest::newRow("line feeds alone") << "one\ntwo\nthree" << 3;
    QTest::newRow("five short lines") << "1\r\n2\r\n3\r\n4\r\n5" << 5;
}

void TstAttachment::countLines()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QCOMPARE(CountTextLines(text), lines);
}

void TstAttachment::strip()
{
    QCOMPARE(StripTrailingBreaks("a\r\nb\r\n\r\n"), QStringLiteral("a\r\nb"));
    // A text made of nothing but breaks, in whatever mix of carriage returns and line feeds,
    // becomes empty. The space in the next check stays, because only line breaks are stripped.
    QCOMPARE(StripTrailingBreaks("\r\n\n\r"), QString());
    QCOMPARE(StripTrailingBreaks("x "), QStringLiteral("x "));
}

void TstAttachment::states()
{
    qvtest::TempAppPath app;
    // An unregistered field has its own state, distinct from a registered field that has no
    // attachment.
    QCOMPARE(AttachmentState(1, "LOAN", "NO_SUCH_FIELD"), int(kFieldNotRegistered));
    QCOMPARE(AttachmentState(1, "LOAN", "SERVICE_PLAN_11"), int(kNoAttachment));
    QVERIFY(StoreAttachment("full text", 1, "LOAN", "SERVICE_PLAN_11", true).isEmpty());
    QCOMPARE(AttachmentState(1, "LOAN", "SERVICE_PLAN_11"), int(kAttached));
    QCOMPARE(AttachmentText(1, "LOAN", "SERVICE_PLAN_11"), QStringLiteral("full text"));
    // Storing again under the same form, table and field replaces the text; the row count stays 1.
    QVERIFY(StoreAttachment("changed", 1, "LOAN", "SERVICE_PLAN_11", true).isEmpty());
    QCOMPARE(qvtest::Scalar(kWorkingDb, "SELECT COUNT(*) FROM X_attachments").toInt(), 1);
    QCOMPARE(AttachmentText(1, "LOAN", "SERVICE_PLAN_11"), QStringLiteral("changed"));
    // With false as the last argument the row is removed, and the state falls back to
    // kNoAttachment.
    QVERIFY(StoreAttachment({}, 1, "LOAN", "SERVICE_PLAN_11", false).isEmpty());
    QCOMPARE(AttachmentState(1, "LOAN", "SERVICE_PLAN_11"), int(kNoAttachment));
    // Removing what is not there is no error.
    QVERIFY(StoreAttachment({}, 1, "LOAN", "SERVICE_PLAN_11", false).isEmpty());
}

void TstAttachment::servicePlanFitsAndOverflows()
{
    qvtest::TempAppPath app;
    const QString five = "1\r\n2\r\n3\r\n4\r\n5";
    AttachmentLeave r = LeaveAttachmentField(five, 5, 1, "LOAN", "SERVICE_PLAN_11");
    QVERIFY(r.error.isEmpty());
    QVERIFY(!r.attached);
    // A fitting text gets limit - lines + 1 breaks at its end: here 5 - 5 + 1 = 1.
    QCOMPARE(r.fieldText, five + "\r\n");
    QCOMPARE(AttachmentState(1, "LOAN", "SERVICE_PLAN_11"), int(kNoAttachment));

    // The sixth line is one more than the limit of 5, so the whole text goes to the attachment and
    // the field keeps just the marker.
    const QString six = five + "\r\n6";
    r = LeaveAttachmentField(six, 5, 1, "LOAN", "SERVICE_PLAN_11");
    QVERIFY(r.attached);
    QCOMPARE(r.fieldText, QStringLiteral("ATTACHMENT"));
    QCOMPARE(AttachmentText(1, "LOAN", "SERVICE_PLAN_11"), six);
}

void TstAttachment::onePurposeLine()
{
    qvtest::TempAppPath app;
    const QString l90(90, QLatin1Char('x'));
    AttachmentLeave r = LeaveAttachmentField(l90, 1, 1, "LOAN", "GUARANTEE_PURPOSE_8");
    QCOMPARE(r.fieldText, l90 + "\r\n");
    r = LeaveAttachmentField(l90 + "y", 1, 1, "LOAN", "GUARANTEE_PURPOSE_8");
    QCOMPARE(r.fieldText, QStringLiteral("ATTACHMENT"));
    QCOMPARE(AttachmentText(1, "LOAN", "GUARANTEE_PURPOSE_8"), l90 + "y");
}

void TstAttachment::emptyFieldIsPadded()
{
    qvtest::TempAppPath app;
    const AttachmentLeave r = LeaveAttachmentField({}, 5, 1, "LOAN", "SERVICE_PLAN_11");
    // Empty text counts as one line, so 5 - 1 + 1 = 5 breaks are added.
    QCOMPARE(r.fieldText, QString("\r\n").repeated(5));
    // Padded text entering again shows without its padding, and leaving pads it the same way.
    QCOMPARE(AttachmentTextOnEnter(r.fieldText, 1, "LOAN", "SERVICE_PLAN_11"), QString());
    // The two breaks at the end are stripped before padding. Two lines remain, giving 5 - 2 + 1 =
    // 4 breaks, not 6.
    const QString padded =
        LeaveAttachmentField("a\r\nb\r\n\r\n", 5, 1, "LOAN", "SERVICE_PLAN_11").fieldText;
    QCOMPARE(padded, "a\r\nb" + QString("\r\n").repeated(4));
}

void TstAttachment::enteringAttachedShowsFullText()
{
    qvtest::TempAppPath app;
    // 200 characters wrap to 3 lines, over the limit of 1. The break at the end is gone when the
    // text comes back.
    const QString longText = QString(200, QLatin1Char('z')) + "\r\n";
    LeaveAttachmentField(longText, 1, 1, "LOAN", "GUARANTEE_PURPOSE_8");
    int state = 0;
    QCOMPARE(AttachmentTextOnEnter("ATTACHMENT", 1, "LOAN", "GUARANTEE_PURPOSE_8", &state),
             QString(200, 'z'));
    QCOMPARE(state, int(kAttached));
}

void TstAttachment::shorteningMovesInline()
{
    qvtest::TempAppPath app;
    LeaveAttachmentField("1\r\n2\r\n3\r\n4\r\n5\r\n6", 4, 2, "PROJECT", "COMP_OPERATION_DESC_11B");
    QCOMPARE(AttachmentState(2, "PROJECT", "COMP_OPERATION_DESC_11B"), int(kAttached));
    // Leaving with a text that fits must also delete the row stored before, or the old long text
    // would still count as attached.
    const AttachmentLeave r =
        LeaveAttachmentField("short", 4, 2, "PROJECT", "COMP_OPERATION_DESC_11B");
    QCOMPARE(r.fieldText, "short" + QString("\r\n").repeated(4));
    QCOMPARE(AttachmentState(2, "PROJECT", "COMP_OPERATION_DESC_11B"), int(kNoAttachment));
    // A fitting text that starts with the marker is treated like any other fitting text.
    const AttachmentLeave m =
        LeaveAttachmentField("ATTACHMENT", 4, 2, "PROJECT", "COMP_OPERATION_DESC_11B");
    QCOMPARE(m.fieldText, "ATTACHMENT" + QString("\r\n").repeated(4));
}

void TstAttachment::formsAreSeparate()
{
    qvtest::TempAppPath app;
    // Two forms sharing a description key keep separate rows.
    QVERIFY(RunSql(CodeDb(), "INSERT INTO X_descLst (formID, fieldID, tableNme, descKey) VALUES "
                             "(2, 'SHARED', 'PROJECT', 1)")
                .isEmpty());
    QVERIFY(StoreAttachment("form one", 1, "LOAN", "GUARANTEE_PURPOSE_8", true).isEmpty());
    QVERIFY(StoreAttachment("form two", 2, "PROJECT", "SHARED", true).isEmpty());
    QCOMPARE(AttachmentText(1, "LOAN", "GUARANTEE_PURPOSE_8"), QStringLiteral("form one"));
    QCOMPARE(AttachmentText(2, "PROJECT", "SHARED"), QStringLiteral("form two"));
    // Removing the row of form 2 must not touch form 1, although both fields use the same
    // description key.
    QVERIFY(StoreAttachment({}, 2, "PROJECT", "SHARED", false).isEmpty());
    QCOMPARE(AttachmentState(1, "LOAN", "GUARANTEE_PURPOSE_8"), int(kAttached));
}

void TstAttachment::unregisteredKeepsText()
{
    qvtest::TempAppPath app;
    const QString longText = "1\r\n2\r\n3";
    // Three lines exceed the limit of 1, but there is nowhere to store them. The field keeps the
    // full text instead of the marker, so nothing typed is lost, and the error is set.
    const AttachmentLeave r = LeaveAttachmentField(longText, 1, 1, "LOAN", "NOT_REGISTERED");
    QVERIFY(!r.attached);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(r.fieldText, longText);
    QCOMPARE(AttachmentErrorText("LOAN", "NOT_REGISTERED", "support"),
             QStringLiteral("Error in assigning attachment value \nTABLE: LOAN\nFIELD: "
                            "NOT_REGISTERED\nContact support"));
}

void TstAttachment::rowsForPrinting()
{
    qvtest::TempAppPath app;
    StoreAttachment("plan", 1, "LOAN", "SERVICE_PLAN_11", true);
    StoreAttachment("purpose", 1, "LOAN", "GUARANTEE_PURPOSE_8", true);
    // The purpose was stored second but is expected first, so the rows do not come in the order of
    // storing.
    const QList<AttachmentRow> rows = AttachmentRows(1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].fieldId, QStringLiteral("GUARANTEE_PURPOSE_8"));
    QCOMPARE(rows[0].memo, QStringLiteral("purpose"));
    QVERIFY(!rows[0].description.isEmpty());
    QVERIFY(FormHasAttachments(1));
    QVERIFY(!FormHasAttachments(2));
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstAttachment)
#include "tst_attachment.moc"
