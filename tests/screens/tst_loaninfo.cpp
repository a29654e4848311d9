// The Loan Information screen typed into: the guarantee percentage, the lending-limit answer
// stored at once, the two long texts with their attachments, and the lender's fee grid.
#include "entry/appstate.h"
#include "entry/choiceset.h"
#include "entry/fields.h"
#include "entry/gridview.h"
#include "entry/textfilter.h"
#include "project/attachment.h"
#include "screens/applicant/frmloaninfo.h"
#include "screentest.h"
#include "project/choicedefaults.h"
#include "rules/values.h"

#include <QRadioButton>

using namespace qv;
using namespace screentest;

namespace {

// Reads back from the working database, not from the screen, so a match shows that the value was
// stored. The column name is joined into the SQL as it stands, and there is no WHERE clause: the
// tests rely on a single Loan row.
QVariant Loan(const QString &column)
{
    return Working("SELECT " + column + " FROM Loan");
}

// Enter comes before selectAll because entering a box that holds an attachment swaps its marker
// for the full text; the first key then replaces that whole text. Return is typed between lines,
// not after the last: {"a", "b"} gives a, Return, b. An empty list types nothing and leaves the
// old text selected.
void TypeLines(MemoEdit *box, const QStringList &lines)
{
    Enter(box);
    box->selectAll();
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[i]);
    }
}

} // namespace

// Qt Test runs the private slots as test functions and calls percentageTyped once for each row of
// percentageTyped_data. The tests that open the screen create a TempAppPath before it, so the
// screen is destroyed first and the tests share no project rows.
class TstLoanInfo : public QObject {
    Q_OBJECT
private slots:
    void newProjectDefaults();
    void percentageTyped_data();
    void percentageTyped();
    void lendingLimitStoredAtOnce();
    void twoLinesBecomeAnAttachment();
    void oneLineStaysInline();
    void servicePlanFiveLines();
    void feeRowsOfTypeL();
};

void TstLoanInfo::newProjectDefaults()
{
    qvtest::TempAppPath app;
    // What File ▸ New stores, as a new project starts.
    QCOMPARE(StoreNewProjectChoiceDefaults(), QString());
    {
        // The inner block destroys the screen before the row is counted, so anything written while
        // closing is included.
        frmLoanInfo screen;
        QVERIFY(ShowActive(&screen));
        QVERIFY(screen.LendingLimit()->Button("Yes")->isChecked());
        QCOMPARE(screen.Fees()->Model()->DataRowCount(), 0);
        screen.close();
    }
    // One row after defaults, opening and closing: the screen works on the row that is there and
    // adds no second one.
    QCOMPARE(Working("SELECT COUNT(*) FROM Loan").toInt(), 1);
    // The answer shown is the one stored, so the forms print it.
    QCOMPARE(Loan("LIMIT_YN_6").toString(), QStringLiteral("Y"));
}

void TstLoanInfo::percentageTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("questions");
    QTest::newRow("80 is 80 %") << "80" << 0.8 << "80%" << 0;
    QTest::newRow("a fraction stays") << "0.75" << 0.75 << "75%" << 0;
    QTest::newRow("exactly 1 is 1 %") << "1" << 0.01 << "1%" << 0;
    QTest::newRow("exactly 100") << "100" << 1.0 << "100%" << 0;
    QTest::newRow("above 100 asks") << "150" << 1.5 << "150%" << 1;
}

void TstLoanInfo::percentageTyped()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(int, questions);
    qvtest::TempAppPath app;
    // Answers the question with Yes and records it, so that the number of messages can be compared
    // with the row.
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    frmLoanInfo screen;
    QVERIFY(ShowActive(&screen));
    auto *percent = Child<QLineEdit>(&screen, "mskGuaranteeReq");
    TypeInto(percent, typed);
    // Leaving the field is what converts and stores the number, so the database is read after this
    // step.
    LeaveTo(screen.Purpose());
    QCOMPARE(Loan("GUARANTEE_REQ_7").toDouble(), stored);
    QCOMPARE(messages.Texts().size(), questions);
    // For 150 the value 1.5 is already stored when the question appears. Focus then returns to the
    // field, so the steps below, which need the field to have been left, do not apply to this row.
    if (questions) {
        QCOMPARE(messages.Texts().first(), PercentQuestionText());
        QCOMPARE(QApplication::focusWidget(), percent);   // back in the field to correct it
        QCOMPARE(percent->text(), QStringLiteral("150")); // shown as the percent number again
        return;
    }
    // A second move, between two other fields, must change neither the formatted text nor the
    // stored fraction.
    LeaveTo(screen.ServicePlan());
    QCOMPARE(percent->text(), shown);
    QCOMPARE(Loan("GUARANTEE_REQ_7").toDouble(), stored);
    // Entering again shows the percent number; leaving keeps the same fraction.
    Enter(percent);
    // The stored 0.8 must come back as 80 for editing. If the fraction were converted again on
    // leaving, the comparisons after the next LeaveTo would fail.
    QCOMPARE(NumberFromText(percent->text()), stored * 100);
    LeaveTo(screen.Purpose());
    QCOMPARE(Loan("GUARANTEE_REQ_7").toDouble(), stored);
    QCOMPARE(percent->text(), shown);
}

// The database is read straight after a click, with no move to another field, so the button itself
// must do the storing.
void TstLoanInfo::lendingLimitStoredAtOnce()
{
    qvtest::TempAppPath app;
    {
        frmLoanInfo screen;
        QVERIFY(ShowActive(&screen));
        QTest::mouseClick(Child<QRadioButton>(&screen, "optLendLimitNo"), Qt::LeftButton);
        QCOMPARE(Loan("LIMIT_YN_6").toString(), QStringLiteral("N"));
        QTest::mouseClick(Child<QRadioButton>(&screen, "optLendLimitYes"), Qt::LeftButton);
        QCOMPARE(Loan("LIMIT_YN_6").toString(), QStringLiteral("Y"));
        // Ends on No, so that the reopened screen must take its answer from the row and not from
        // the default Yes.
        QTest::mouseClick(Child<QRadioButton>(&screen, "optLendLimitNo"), Qt::LeftButton);
        screen.close();
    }
    frmLoanInfo again;
    QVERIFY(ShowActive(&again));
    QVERIFY(again.LendingLimit()->Button("No")->isChecked());
}

void TstLoanInfo::twoLinesBecomeAnAttachment()
{
    qvtest::TempAppPath app;
    // App() is shared by the tests of this program, so the path set here is cleared again at the
    // end.
    App().currentProjectPath = QStringLiteral("/projects/mill.qv2");
    {
        frmLoanInfo screen;
        QVERIFY(ShowActive(&screen));
        TypeLines(screen.Purpose(), {"Collateral shortfall on the new packing line.",
                                     "Guarantee brings the loan within policy."});
        // The choice between inline text and attachment is made when the box is left.
        LeaveTo(screen.ServicePlan());
        QCOMPARE(screen.Purpose()->StoredText(), QStringLiteral("ATTACHMENT"));
        QCOMPARE(Loan("GUARANTEE_PURPOSE_8").toString(), QStringLiteral("ATTACHMENT"));
        // The attachment joins the lines with CR LF and has no line break after the last one;
        // inline text does end with one.
        QCOMPARE(AttachmentText(1, "LOAN", "GUARANTEE_PURPOSE_8"),
                 QStringLiteral("Collateral shortfall on the new packing line.\r\nGuarantee brings "
                                "the loan within policy."));
        // Entry assist keeps the typed text for the field.
        QCOMPARE(Global("SELECT COUNT(*) FROM Field_Values WHERE Table_Name = 'Loan' AND "
                        "Field_Name = 'GUARANTEE_PURPOSE_8'")
                     .toInt(),
                 1);
        screen.close();
    }
    // Opening the screen again and entering the field shows the two lines.
    frmLoanInfo again;
    QVERIFY(ShowActive(&again));
    QCOMPARE(again.Purpose()->StoredText(), QStringLiteral("ATTACHMENT"));
    // Before this, the box holds just the marker word; entering it loads the attachment's text.
    Enter(again.Purpose());
    QCOMPARE(again.Purpose()->StoredText(),
             QStringLiteral("Collateral shortfall on the new packing line.\r\nGuarantee brings the "
                            "loan within policy."));
    // Shortened to one line, it goes back inline and the attachment is removed.
    TypeLines(again.Purpose(), {"Collateral shortfall."});
    LeaveTo(again.ServicePlan());
    // A single typed line is stored with a CR LF added, although no Return was typed.
    QCOMPARE(Loan("GUARANTEE_PURPOSE_8").toString(), QStringLiteral("Collateral shortfall.\r\n"));
    QCOMPARE(AttachmentState(1, "LOAN", "GUARANTEE_PURPOSE_8"), int(kNoAttachment));
    App().currentProjectPath.clear();
}

// Tests the length limit of one line: 90 characters stay inline and 91 go to an attachment, even
// without a second line.
void TstLoanInfo::oneLineStaysInline()
{
    qvtest::TempAppPath app;
    frmLoanInfo screen;
    QVERIFY(ShowActive(&screen));
    const QString ninety(90, QLatin1Char('x'));
    TypeLines(screen.Purpose(), {ninety});
    LeaveTo(screen.ServicePlan());
    QCOMPARE(Loan("GUARANTEE_PURPOSE_8").toString(), ninety + "\r\n");
    TypeLines(screen.Purpose(), {ninety + "y"});
    LeaveTo(screen.ServicePlan());
    QCOMPARE(Loan("GUARANTEE_PURPOSE_8").toString(), QStringLiteral("ATTACHMENT"));
    QCOMPARE(AttachmentText(1, "LOAN", "GUARANTEE_PURPOSE_8"), ninety + "y");
}

// This box keeps up to five lines inline, where the purpose box moves two lines out. The sixth
// line turns the column into the marker and the text into an attachment.
void TstLoanInfo::servicePlanFiveLines()
{
    qvtest::TempAppPath app;
    frmLoanInfo screen;
    QVERIFY(ShowActive(&screen));
    TypeLines(screen.ServicePlan(), {"Site visit quarterly", "Interim statements", "Annual audit",
                                     "Credit review", "Covenants"});
    LeaveTo(screen.Purpose());
    QCOMPARE(Loan("SERVICE_PLAN_11").toString(),
             QStringLiteral("Site visit quarterly\r\nInterim statements\r\nAnnual audit\r\nCredit "
                            "review\r\nCovenants\r\n"));
    TypeLines(screen.ServicePlan(), {"1", "2", "3", "4", "5", "6"});
    LeaveTo(screen.Purpose());
    QCOMPARE(Loan("SERVICE_PLAN_11").toString(), QStringLiteral("ATTACHMENT"));
    QCOMPARE(AttachmentText(1, "LOAN", "SERVICE_PLAN_11"),
             QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6"));
}

void TstLoanInfo::feeRowsOfTypeL()
{
    qvtest::TempAppPath app;
    // The Yes is needed for the Delete Row question near the end.
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    // A professional fee of the key-people screen holds key 3.
    QVERIFY(
        RunSql(WorkingDb(),
               "INSERT INTO Service_Fee (SERVICE_KEY, SERVICE_TYPE, SERVICE_DESC, SERVICE_COMP) "
               "VALUES (3, 'B', 'Appraisal', 2500)")
            .isEmpty());
    frmLoanInfo screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Fees();
    QCOMPARE(grid->Model()->DataRowCount(), 0); // the "B" row is not shown
    // Typing in the empty row creates the record. Its key is 4, one above the hidden "B" row's 3,
    // so keys are counted over the whole table and not over the rows shown.
    TypeCell(grid, 0, 2, "AGCY guarantee fee");
    TypeCell(grid, 0, 3, "14800");
    QCOMPARE(Working("SELECT SERVICE_TYPE FROM Service_Fee WHERE SERVICE_KEY = 4").toString(),
             QStringLiteral("L"));
    QCOMPARE(Working("SELECT SERVICE_DESC FROM Service_Fee WHERE SERVICE_KEY = 4").toString(),
             QStringLiteral("AGCY guarantee fee"));
    QCOMPARE(Working("SELECT SERVICE_COMP FROM Service_Fee WHERE SERVICE_KEY = 4").toDouble(),
             14800.0);
    // The cell shows the currency format while the column holds the plain number 14800.
    QCOMPARE(grid->model()->data(grid->model()->index(0, 3)).toString(),
             QStringLiteral("$14,800.00"));
    // Letters are refused in the amount.
    messages.Clear();
    TypeCell(grid, 0, 3, "x");
    QCOMPARE(messages.Texts(),
             QStringList{"x is not a number, Please enter only numbers for this field"});
    // Deleting asks, then removes the row by its key; the "B" row stays.
    grid->selectRow(0);
    QTest::keyClick(grid, Qt::Key_Delete);
    // The last title is compared because the refused letter has already put a message in the list.
    QCOMPARE(messages.Titles().last(), QStringLiteral("Delete Row"));
    QCOMPARE(Working("SELECT COUNT(*) FROM Service_Fee").toInt(), 1);
    QCOMPARE(Working("SELECT SERVICE_TYPE FROM Service_Fee").toString(), QStringLiteral("B"));
}

QTEST_MAIN(TstLoanInfo)
#include "tst_loaninfo.moc"
