// The closing and civil-rights screen typed into: the coded combos (a stored code outside its list
// shown empty, a pick writing all eight), the texts with their statement, the conclusion's codes
// and the enabling rules on activation and on choosing.
#include "entry/choiceset.h"
#include "entry/codetextcombo.h"
#include "entry/fieldset.h"
#include "entry/textfilter.h"
#include "screens/agency/frmagcycivilrights.h"
#include "screentest.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace qv;
using namespace screentest;

namespace {

// Reads one column of the summary without a WHERE clause, so it depends on the table holding the
// single row that the test inserted or the screen made. The name goes straight into the SQL text
// because a column can't be bound as a parameter; pass plain column names.
QVariant Summary(const QString &column)
{
    return Working("SELECT " + column + " FROM AGCY_PROJ_SUMMARY");
}

// Picks an entry as a user would. QVERIFY2 leaves only this helper when the text is not in the
// list, so the combo is then untouched and the calling test runs on with its own checks, in a test
// already marked as failed.
void Pick(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt keeps for user choices. Without this
    // line the screen would show the new entry but would not be told of a pick.
    emit combo->activated(i);
}

// Finds the answer by its full caption, so a changed caption in the screen breaks this lookup and
// the tests that go through it.
QRadioButton *NoMajor(frmAGCYCivilRights &s)
{
    return s.Conclusion()->Button(
        QStringLiteral("No Major Civil Rights Impact is Likely to Result"));
}
QRadioButton *Major(frmAGCYCivilRights &s)
{
    return s.Conclusion()->Button(
        QStringLiteral("A Major Civil Rights Impact is Likely to Result"));
}

// A click on the answer's caption, as a user clicks it.
void Choose(QRadioButton *answer)
{
    // Aims near the left edge at half height. A radio button reacts to clicks on its indicator and
    // caption, so a click in the middle of a wide button could land beyond the caption and select
    // nothing.
    QTest::mouseClick(answer, Qt::LeftButton, {}, QPoint(10, answer->height() / 2));
}

} // namespace

// The tests share no state: they build their own application path and screen, prepare the working
// database with plain SQL, drive the widgets, and read the result back with SQL. What is shown and
// what is stored are thus checked separately.
class TstAgcyCivilRights : public QObject {
    Q_OBJECT
private slots:
    // QtTest does not run a slot ending in _data as a test. It calls it before the slot of the
    // same name and then runs that slot once for each row added.
    void storedCodesShown_data();
    void storedCodesShown();
    void pickWritesAllEight();
    void textsAndConclusion();
    void conclusionCodes_data();
    void conclusionCodes();
    void enablingOnChoosingAndActivation();
};

void TstAgcyCivilRights::storedCodesShown_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("race") << "RACE"
                          << "4"
                          << "Hispanic or Latino";
    QTest::newRow("source of funds") << "SOURCE_OF_FUNDS"
                                     << "2"
                                     << "National Office Reserve";
    QTest::newRow("borrower type") << "BORR_TYPE"
                                   << "3"
                                   << "Corporation";
    // The code is well formed but has no entry in the list, so the combo stays empty while the
    // column keeps its 9.
    QTest::newRow("code outside the list") << "SEX"
                                           << "9"
                                           << "";
    // A caption stored where a number belongs is not matched against the texts either: the combo
    // shows nothing, and New is still in the column after closing.
    QTest::newRow("text instead of a code") << "BORR_HISTORY"
                                            << "New"
                                            << "";
    QTest::newRow("empty") << "SUBMISSION_CODE"
                           << ""
                           << "";
}

void TstAgcyCivilRights::storedCodesShown()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Declared before the screen so that it is destroyed after it; C++ destroys locals in reverse
    // order. Keep this order in new tests.
    qvtest::TempAppPath app;
    // The column name is joined into the statement, while the stored value is bound, so it reaches
    // the table exactly as the data row gives it.
    RunSql(WorkingDb(), "INSERT INTO AGCY_PROJ_SUMMARY (" + column + ") VALUES (?)", {stored});
    frmAGCYCivilRights screen;
    QVERIFY(ShowActive(&screen));
    QCOMPARE(screen.Combo(column)->currentText(), shown);
    screen.close();
    // Closing writes the texts and the conclusion, not the codes.
    QCOMPARE(Summary(column).toString(), stored);
}

// One pick writes the whole set of coded combos from what they show, not just the combo that
// changed. The starting row therefore mixes two valid codes with one outside its list, and shows
// what happens to both kinds.
void TstAgcyCivilRights::pickWritesAllEight()
{
    qvtest::TempAppPath app;
    RunSql(WorkingDb(),
           "INSERT INTO AGCY_PROJ_SUMMARY (RACE, SEX, BORR_TYPE) VALUES ('1', '9', '3')");
    frmAGCYCivilRights screen;
    QVERIFY(ShowActive(&screen));
    QComboBox *submission = screen.Combo(QStringLiteral("SUBMISSION_CODE"));
    // The open list shows the text and the code number.
    QCOMPARE(CodeAndTextColumns(submission, 1),
             (QStringList{QStringLiteral("Correction of an Earlier Report"), QStringLiteral("2")}));
    // Typed keys are discarded.
    submission->setFocus();
    // A plain QComboBox would jump to an entry starting with the typed letter, here the Correction
    // entry for C. The index staying at -1 proves that the keys did not select anything.
    QTest::keyClicks(submission, "Cxyz");
    QCOMPARE(submission->currentIndex(), -1);
    Pick(submission, QStringLiteral("Original Submission"));
    QCOMPARE(Summary("SUBMISSION_CODE").toString(), QStringLiteral("1"));
    // RACE and BORR_TYPE were not touched. They keep 1 and 3 because their combos showed those
    // codes when the pick wrote the set.
    QCOMPARE(Summary("RACE").toString(), QStringLiteral("1"));
    QCOMPARE(Summary("BORR_TYPE").toString(), QStringLiteral("3"));
    // A null and an empty string compare equal as QString, so this accepts either in the column.
    // What matters is that the 9 is gone: opening and closing alone would have kept it, the pick
    // does not.
    QCOMPARE(Summary("SEX").toString(), QString()); // shown empty, written empty
    QCOMPARE(Summary("VETERAN_STATUS").toString(), QString());
    Pick(screen.Combo(QStringLiteral("TYPE_OF_PAYMENT")), QStringLiteral("Quarterly Installments"));
    Pick(screen.Combo(QStringLiteral("SOURCE_OF_FUNDS")), QStringLiteral("Other Source"));
    QCOMPARE(Summary("TYPE_OF_PAYMENT").toString(), QStringLiteral("2"));
    QCOMPARE(Summary("SOURCE_OF_FUNDS").toString(), QStringLiteral("5"));
    // Two later picks have rewritten the set since this code was chosen, so it must come back from
    // the combo unchanged.
    QCOMPARE(Summary("SUBMISSION_CODE").toString(), QStringLiteral("1"));
}

// No row is inserted first, so the values read below also depend on the screen providing the
// summary row. The steps follow the order of use: the reasons box is closed until its answer is
// chosen, so the click has to come before typing into it.
void TstAgcyCivilRights::textsAndConclusion()
{
    qvtest::TempAppPath app;
    frmAGCYCivilRights screen;
    QVERIFY(ShowActive(&screen));
    QCOMPARE(screen.windowTitle(),
             QStringLiteral("Loan Closing Report & Civil Rights Information"));
    QCOMPARE(Child<QLabel>(&screen, "lblBorrHistory")->text(), QStringLiteral("Borrower Histroy"));
    // The buddy ties the label to its combo, so a label shortcut or a screen reader leads to the
    // right field.
    QCOMPARE(Child<QLabel>(&screen, "lblBorrHistory")->buddy(),
             screen.Combo(QStringLiteral("BORR_HISTORY")));
    TypeInto(Child<QLineEdit>(&screen, "txtOfficeLocation"),
             "Lincoln State Office, Business Programs");
    auto *policy = Child<MemoEdit>(&screen, "txtProposedPolicyAction");
    Enter(policy);
    Type(policy, "Guarantee of a term loan to expand the mill.");
    // The click comes while the policy memo still has the focus. The memo's text and the answer
    // must both be in the table afterwards, without closing the screen.
    Choose(NoMajor(screen));
    QCOMPARE(Summary("OFFICE_LOCATION").toString(),
             QStringLiteral("Lincoln State Office, Business Programs"));
    QCOMPARE(Summary("PROPOSED_POLICY_ACTION").toString(),
             QStringLiteral("Guarantee of a term loan to expand the mill."));
    QCOMPARE(Summary("CR_IMPACT_YN").toString(), QStringLiteral("N"));
    auto *reasons = Child<MemoEdit>(&screen, "txtNoMajorCRImpact");
    Enter(reasons);
    Type(reasons, "No displacement; 40 new jobs open to all.");
    // Moves the focus away so that the reasons are written; the check below reads them while the
    // screen is still open.
    LeaveTo(policy);
    QCOMPARE(Summary("NO_MAJOR_CR_IMPACT").toString(),
             QStringLiteral("No displacement; 40 new jobs open to all."));
    // Changes an answer already saved, so the stored N must be replaced by Y.
    Choose(Major(screen));
    QCOMPARE(Summary("CR_IMPACT_YN").toString(), QStringLiteral("Y"));
}

void TstAgcyCivilRights::conclusionCodes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected"); // "major", "none", "blank"
    QTest::addColumn<QString>("saved");
    QTest::newRow("Y") << "Y"
                       << "major"
                       << "Y";
    QTest::newRow("N") << "N"
                       << "none"
                       << "N";
    // The longer spellings select the same answers as Y and N, and closing the screen replaces
    // them: Yes becomes Y, No becomes N.
    QTest::newRow("older Yes") << "Yes"
                               << "major"
                               << "Y";
    QTest::newRow("older No") << "No"
                              << "none"
                              << "N";
    QTest::newRow("empty") << ""
                           << "blank"
                           << "";
    // An unknown code selects neither answer and is saved as empty. This differs from the coded
    // combos, whose unknown codes survive a close, because closing writes the conclusion.
    QTest::newRow("unknown") << "X"
                             << "blank"
                             << "";
}

void TstAgcyCivilRights::conclusionCodes()
{
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(QString, saved);
    qvtest::TempAppPath app;
    RunSql(WorkingDb(), "INSERT INTO AGCY_PROJ_SUMMARY (CR_IMPACT_YN) VALUES (?)", {stored});
    {
        frmAGCYCivilRights screen;
        QVERIFY(ShowActive(&screen));
        // The two buttons are checked apart, so a blank case requires both to be off; testing one
        // alone could not tell blank from the other answer.
        QCOMPARE(Major(screen)->isChecked(), selected == QLatin1String("major"));
        QCOMPARE(NoMajor(screen)->isChecked(), selected == QLatin1String("none"));
        screen.close();
    }
    // Read after the block has ended, when the screen has been closed and destroyed, so this is
    // the final stored value.
    QCOMPARE(Summary("CR_IMPACT_YN").toString(), saved);
}

// Walks one screen through its states: no answer, No Major, Major, No Major again, then a new
// activation. The order matters, since the last step needs the recommendations closed beforehand
// to show that activation reopens them.
void TstAgcyCivilRights::enablingOnChoosingAndActivation()
{
    qvtest::TempAppPath app;
    frmAGCYCivilRights screen;
    QVERIFY(ShowActive(&screen));
    auto *noMajor = Child<MemoEdit>(&screen, "txtNoMajorCRImpact");
    auto *majorA = Child<MemoEdit>(&screen, "txtMajorCRImpactA");
    auto *majorB = Child<MemoEdit>(&screen, "txtMajorCRImpactB");
    auto *lblNoMajor = Child<QLabel>(&screen, "lblNoMajorCRImpact");
    auto *lblA = Child<QLabel>(&screen, "lblMajorCRImpactA");
    auto *lblB = Child<QLabel>(&screen, "lblMajorCRImpactB");
    // No answer yet: only the recommendations are open.
    QVERIFY(!noMajor->isEnabled() && !majorA->isEnabled() && majorB->isEnabled() &&
            lblB->isEnabled());
    Choose(NoMajor(screen));
    QVERIFY(noMajor->isEnabled() && lblNoMajor->isEnabled());
    QVERIFY(!majorA->isEnabled() && !lblA->isEnabled());
    QVERIFY(!majorB->isEnabled() && !lblB->isEnabled());
    Choose(Major(screen));
    QVERIFY(!noMajor->isEnabled() && !lblNoMajor->isEnabled());
    QVERIFY(majorA->isEnabled() && lblA->isEnabled());
    QVERIFY(majorB->isEnabled() && lblB->isEnabled());
    // Goes back to the first answer, which closes the recommendations again and sets up the
    // activation check.
    Choose(NoMajor(screen));
    QVERIFY(!majorB->isEnabled());
    // Activated again: the recommendations are open whatever the answer.
    screen.SetActive(false);
    screen.SetActive(true);
    // The answer is still No Major, so its reasons stay open and the first Major box stays closed.
    // Only the recommendations differ from the state that choosing this answer gave.
    QVERIFY(noMajor->isEnabled());
    QVERIFY(!majorA->isEnabled());
    QVERIFY(majorB->isEnabled() && lblB->isEnabled());
}

// Supplies main with a QApplication, which widgets need. The moc include below it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAgcyCivilRights)
#include "tst_agcycivilrights.moc"
