// The company information screen typed into: the option set and the boxes it enables and
// empties, on choosing and on activation; the two save statements; the digits-only pages box; a
// long answer stored as an attachment of form 2.
#include "entry/choiceset.h"
#include "entry/textfilter.h"
#include "screens/applicant/frmcompinfo.h"
#include "screentest.h"

#include <QLabel>
#include <QRadioButton>

using namespace qv;
using namespace screentest;

namespace {

// The three captions double as lookup keys: Choose and the isChecked loop find a radio button by
// its exact text, so spacing and spelling here must stay identical to the captions on the screen.
const QString kA = QStringLiteral("A.   New Business Venture");
const QString kB = QStringLiteral("B.   Expansion of Applicant's Only Business Facility");
const QString kC =
    QStringLiteral("C.   Applicant or Related Company With Business Facitity at Another Location");

// The query has no WHERE clause, so the tests rely on Project holding a single row. The column
// name is spliced into the SQL text and must be a plain column name.
QVariant Project(const QString &column)
{
    return Working("SELECT " + column + " FROM Project");
}

// The click lands 8 pixels from the left edge at half height, on the side of the indicator. The
// centre of a radio button stretched wider than its caption can fall outside the area Qt accepts
// clicks in.
void Choose(frmCompInfo &screen, const QString &caption)
{
    QRadioButton *b = screen.Related()->Button(caption);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Return is pressed between lines and not after the last one, so two lines give one line break and
// a single line gives none.
void TypeLines(MemoEdit *box, const QStringList &lines)
{
    Enter(box);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[i]);
    }
}

} // namespace

// In each test the TempAppPath is declared ahead of the screens, so C++ destroys the screens first
// and the path after them.
class TstCompInfo : public QObject {
    Q_OBJECT
private slots:
    void storedOptionOpensWithItsBoxes_data();
    void storedOptionOpensWithItsBoxes();
    void choosingAAfterCEmptiesThePages();
    void choosingCKeepsTheExpansionTexts();
    void noOptionStoresEmpty();
    void pagesBoxTakesDigitsOnly();
    void sixLinesBecomeAnAttachment();
    void expansionBoxesHold255Characters();
    void longerStoredTextOpensWhole();
    void captionsAreBuddies();
};

void TstCompInfo::storedOptionOpensWithItsBoxes_data()
{
    // "expansion" is the expected enabled state of answers 2 and 3 with their labels, "pages" that
    // of the pages box with its two labels. A turns both groups off, B leaves only the first on, C
    // only the second.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("expansion");
    QTest::addColumn<bool>("pages");
    QTest::newRow("A") << "A" << kA << false << false;
    QTest::newRow("B") << "B" << kB << true << false;
    QTest::newRow("C") << "C" << kC << false << true;
    // In this row and the next the expected caption is empty and equals none of the three, so no
    // button may be checked. With no option recognised, both groups stay enabled.
    QTest::newRow("none: nothing changes") << "" << QString() << true << true;
    QTest::newRow("unknown code: none selected") << "X" << QString() << true << true;
}

void TstCompInfo::storedOptionOpensWithItsBoxes()
{
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(bool, expansion);
    QFETCH(bool, pages);
    qvtest::TempAppPath app;
    // The row has to be in the table before the screen is built, because the test is about what a
    // screen makes of a code it finds there.
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Project (COMP_ITEM11_CHECK) VALUES (?)", {stored})
                .isEmpty());
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    QVERIFY(screen.IsActive());
    // For the stored code B this expects false, true, false; for an empty or unknown code it
    // expects false three times.
    for (const QString &caption : {kA, kB, kC})
        QCOMPARE(screen.Related()->Button(caption)->isChecked(), caption == selected);
    QCOMPARE(screen.Answer(2)->isEnabled(), expansion);
    QCOMPARE(screen.Answer(3)->isEnabled(), expansion);
    QCOMPARE(Child<QLabel>(&screen, "lblInput2")->isEnabled(), expansion);
    QCOMPARE(Child<QLabel>(&screen, "lblInput3")->isEnabled(), expansion);
    QCOMPARE(screen.Pages()->isEnabled(), pages);
    QCOMPARE(Child<QLabel>(&screen, "lblInput4")->isEnabled(), pages);
    QCOMPARE(Child<QLabel>(&screen, "lblInput4b")->isEnabled(), pages);
    // Answers 0 and 1 stand outside the option set and must be enabled whatever code is stored.
    QVERIFY(screen.Answer(0)->isEnabled());
    QVERIFY(screen.Answer(1)->isEnabled());
    screen.close();
}

void TstCompInfo::choosingAAfterCEmptiesThePages()
{
    qvtest::TempAppPath app;
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    Choose(screen, kC);
    // Nothing has been left or closed yet, so this read proves that the click itself stores the
    // code.
    QCOMPARE(Project("COMP_ITEM11_CHECK").toString(), QStringLiteral("C"));
    QVERIFY(screen.Pages()->isEnabled());
    QVERIFY(!screen.Answer(2)->isEnabled());
    TypeInto(screen.Pages(), "3");
    // The typed page count is read from the table only after the focus has moved on to another
    // box.
    LeaveTo(screen.Answer(0));
    QCOMPARE(Project("COMP_ATTACH_PAGES_11C").toString(), QStringLiteral("3"));
    Choose(screen, kA);
    QVERIFY(!screen.Pages()->isEnabled());
    QVERIFY(screen.Pages()->text().isEmpty());
    QVERIFY(!screen.Answer(2)->isEnabled());
    QVERIFY(!screen.Answer(3)->isEnabled());
    QCOMPARE(Project("COMP_ATTACH_PAGES_11C").toString(), QString());
    // toString() gives an empty string for NULL as well, so the line above cannot tell the two
    // apart. This check pins the emptied box to a stored empty text.
    QVERIFY(!Project("COMP_ATTACH_PAGES_11C").isNull());
    QCOMPARE(Project("COMP_ITEM11_CHECK").toString(), QStringLiteral("A"));
    screen.close();
}

// Switching from B to C disables the expansion boxes but keeps their texts, both in the box and in
// the table. The pages box behaves differently: choosing A empties it.
void TstCompInfo::choosingCKeepsTheExpansionTexts()
{
    qvtest::TempAppPath app;
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    Choose(screen, kB);
    QVERIFY(screen.Answer(3)->isEnabled());
    TypeLines(screen.Answer(3), {"1450 Quarry Road, Ashby Mills"});
    TypeLines(screen.Answer(2), {"Cutting, forming and welding of steel"});
    LeaveTo(screen.Answer(0));
    Choose(screen, kC);
    QVERIFY(!screen.Answer(3)->isEnabled());
    // startsWith leaves open whether anything follows the typed text; the test only insists that
    // the text itself survived.
    QVERIFY(
        screen.Answer(3)->StoredText().startsWith(QStringLiteral("1450 Quarry Road, Ashby Mills")));
    QVERIFY(Project("COMP_LOCATION_DESC_11B")
                .toString()
                .startsWith(QStringLiteral("1450 Quarry Road, Ashby Mills")));
    QVERIFY(Project("COMP_OPERATION_DESC_11B")
                .toString()
                .startsWith(QStringLiteral("Cutting, forming and welding")));
    screen.close();
}

// Saving an answer while no option is chosen must write the option code as an empty text and not
// as NULL, hence the isNull check beside the string comparison.
void TstCompInfo::noOptionStoresEmpty()
{
    qvtest::TempAppPath app;
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    TypeLines(screen.Answer(0), {"No competitor has left the area."});
    LeaveTo(screen.Answer(1));
    QVERIFY(Project("COMP_WITHDRAW_DESC_10B")
                .toString()
                .startsWith(QStringLiteral("No competitor has left the area.")));
    QCOMPARE(Project("COMP_ITEM11_CHECK").toString(), QString());
    QVERIFY(!Project("COMP_ITEM11_CHECK").isNull());
    screen.close();
}

void TstCompInfo::pagesBoxTakesDigitsOnly()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    Choose(screen, kC);
    // The keys 1 and 2 are taken and the a between them is dropped, leaving 12.
    TypeInto(screen.Pages(), "1a2");
    QCOMPARE(screen.Pages()->text(), QStringLiteral("12"));
    // Comparing the whole list also proves that the two digits raised no message.
    QCOMPARE(messages.Texts(), QStringList{"a is not a number.\nPlease enter only Numbers"});
    LeaveTo(screen.Answer(0));
    QCOMPARE(Project("COMP_ATTACH_PAGES_11C").toString(), QStringLiteral("12"));
    screen.close();
}

void TstCompInfo::sixLinesBecomeAnAttachment()
{
    qvtest::TempAppPath app;
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    Choose(screen, kB);
    const QStringList lines{"1450 Quarry Road",
                            "Ashby Mills",
                            "Pell County",
                            "WI 54921",
                            "East addition on own land",
                            "Rail siding at the north end"};
    // Answer 3 is the location text; its attachment is filed under form 2 with description key 6,
    // the pair queried below.
    MemoEdit *location = screen.Answer(3);
    TypeLines(location, lines);
    LeaveTo(screen.Answer(2));
    // After the box is left, both the box and the column hold only the marker word, while the six
    // full lines sit in X_attachments.
    QCOMPARE(location->StoredText(), QStringLiteral("ATTACHMENT"));
    QCOMPARE(Project("COMP_LOCATION_DESC_11B").toString(), QStringLiteral("ATTACHMENT"));
    // Lines are stored with CR LF between them although they were typed with Return: six lines,
    // five separators.
    QCOMPARE(Working("SELECT memo FROM X_attachments WHERE formID = 2 AND descKey = 6").toString(),
             lines.join(QStringLiteral("\r\n")));
    // Entering the box again swaps the marker for the full text, so the user edits the answer and
    // not the word ATTACHMENT.
    Enter(location);
    QCOMPARE(location->StoredText(), lines.join(QStringLiteral("\r\n")));
    // Four lines fit the box: the attachment goes again.
    location->selectAll();
    // The old text is deleted first, so the box holds just the four lines typed next when it is
    // left.
    QTest::keyClick(location, Qt::Key_Delete);
    TypeLines(location, lines.mid(0, 4));
    LeaveTo(screen.Answer(2));
    QCOMPARE(Working("SELECT COUNT(*) FROM X_attachments WHERE formID = 2 AND descKey = 6").toInt(),
             0);
    QVERIFY(Project("COMP_LOCATION_DESC_11B")
                .toString()
                .startsWith(lines.mid(0, 4).join(QStringLiteral("\r\n"))));
    screen.close();
}

void TstCompInfo::expansionBoxesHold255Characters()
{
    qvtest::TempAppPath app;
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    Choose(screen, kB);
    // Of 300 typed characters, answer 2 keeps the first 255 and drops the last 45; answer 1 keeps
    // them all. Each text is read before the next box is entered, so this measures typing and not
    // saving.
    const QString typed = QString(300, QLatin1Char('x'));
    TypeLines(screen.Answer(2), {typed});
    QCOMPARE(screen.Answer(2)->StoredText(), typed.left(255));
    // The competition answers have no such limit.
    TypeLines(screen.Answer(1), {typed});
    QCOMPARE(screen.Answer(1)->StoredText(), typed);
    screen.close();
}

// A stored answer longer than the box takes (from a project file) is shown and kept whole:
// opening and closing the screen never cuts it; typing cannot make it longer.
void TstCompInfo::longerStoredTextOpensWhole()
{
    qvtest::TempAppPath app;
    const QString stored = QString(300, QLatin1Char('y'));
    // The SQL insert goes around the typing limit of the box, which is how a text of 300
    // characters gets into a column whose box takes 255.
    QVERIFY(
        RunSql(WorkingDb(),
               "INSERT INTO Project (COMP_ITEM11_CHECK, COMP_OPERATION_DESC_11B) VALUES ('B', ?)",
               {stored})
            .isEmpty());
    {
        // The inner scope destroys this screen before the table is read and the second screen is
        // built, so the check below covers a complete open and close.
        frmCompInfo screen;
        QVERIFY(ShowActive(&screen));
        QCOMPARE(screen.Answer(2)->StoredText(), stored);
        screen.close();
    }
    QCOMPARE(Project("COMP_OPERATION_DESC_11B").toString(), stored);
    frmCompInfo screen;
    QVERIFY(ShowActive(&screen));
    Enter(screen.Answer(2));
    // The caret goes to the end without a selection, so the key could only add a character. At 300
    // the text is already past 255, and the Z must be dropped without cutting the rest.
    screen.Answer(2)->moveCursor(QTextCursor::End);
    QTest::keyClick(screen.Answer(2), Qt::Key_Z);
    QCOMPARE(screen.Answer(2)->StoredText(), stored);
    screen.close();
}

void TstCompInfo::captionsAreBuddies()
{
    qvtest::TempAppPath app;
    frmCompInfo screen;
    // A buddy is the widget a QLabel passes the focus to when its mnemonic is pressed, so each
    // caption must point to its own box. Building the screen is enough for this; it is not shown.
    QCOMPARE(Child<QLabel>(&screen, "lblInput0")->buddy(), screen.Answer(0));
    QCOMPARE(Child<QLabel>(&screen, "lblInput1")->buddy(), screen.Answer(1));
    QCOMPARE(Child<QLabel>(&screen, "lblInput2")->buddy(), screen.Answer(2));
    QCOMPARE(Child<QLabel>(&screen, "lblInput3")->buddy(), screen.Answer(3));
    QCOMPARE(Child<QLabel>(&screen, "lblInput4")->buddy(), screen.Pages());
    QCOMPARE(Child<QLabel>(&screen, "lblRelated")->text(),
             QStringLiteral("Applicant must check one of the options below: (Note:\"Related "
                            "Company\" as used in this form "
                            "means any affiliate, subsidiary, or other business enity under "
                            "direct, indirect or common "
                            "control with applicant.)"));
}

// QTEST_MAIN supplies main() with an application object and runs the slots. The moc file is
// included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same unit.
QTEST_MAIN(TstCompInfo)
#include "tst_compinfo.moc"
