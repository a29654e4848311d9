// The project summary typed into: the four single rows created once, the three recomputations,
// the percentage fields, the borrower ID mask, the option sets and the code-list combos.
#include "entry/choiceset.h"
#include "screens/agency/frmagcyprojsum.h"
#include "screentest.h"

#include <QComboBox>
#include <QRadioButton>

using namespace qv;
using namespace screentest;

namespace {

// Reads one column of the summary row. The result stays a QVariant because some tests must tell
// Null from an empty text, which a plain string would hide.
QVariant Summary(const QString &column)
{
    return Working("SELECT " + column + " FROM AGCY_PROJ_SUMMARY");
}

// Chooses an entry as a user would: the index is set, then activated() is sent by hand, because Qt
// does not send it for a change made in code. The QVERIFY2 leaves only this helper when the text
// is not in the list; the test is marked failed, but the calling function runs on.
void Pick(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

} // namespace

// The tests share one pattern: open the screen on a fresh temporary path, type or click, move the
// focus to a neutral field, then compare the stored column with the displayed text. The move
// matters, since a typed value is taken over when its field is left, while option sets and combos
// save at the click or choice.
class TstAgcyProjSum : public QObject {
    Q_OBJECT
private slots:
    void rowsCreatedOnce();
    void recomputations();
    void loanToJobRatio_data();
    void loanToJobRatio();
    void borrowerIdKeepsDashes_data();
    void borrowerIdKeepsDashes();
    void optionSets_data();
    void optionSets();
    void combosSaveTheirColumn();
    void fieldsOfTheOtherTables();
    void invalidDate();
};

void TstAgcyProjSum::rowsCreatedOnce()
{
    qvtest::TempAppPath app;
    // The second visit is the real check: it finds the rows made by the first and must not add
    // more.
    for (int visit = 0; visit < 2; ++visit) {
        frmAGCYProjSum screen;
        QVERIFY(ShowActive(&screen));
        screen.close();
    }
    for (const char *table : {"AGCY_PROJ_SUMMARY", "Lender", "Borrower", "Project"})
        QCOMPARE(
            Working(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(),
            1);
}

void TstAgcyProjSum::recomputations()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmAGCYProjSum screen;
    QVERIFY(ShowActive(&screen));
    // Serves only as a place to move the focus to, so that the field typed last is taken over.
    auto *office = Child<QLineEdit>(&screen, "txtServicingOffice");
    TypeInto(Child<QLineEdit>(&screen, "mskTotalLoanAmount"), "1000000");
    TypeInto(Child<QLineEdit>(&screen, "mskGuaranteeRecom"), "80");
    TypeInto(Child<QLineEdit>(&screen, "mskFeeRate"), "2");
    LeaveTo(office);
    // Percentages are typed as whole numbers and stored as fractions: 80 becomes 0.8 and 2 becomes
    // 0.02.
    QCOMPARE(Summary("GUARANTEE_RECOM").toDouble(), 0.8);
    QCOMPARE(Summary("FEE_RATE").toDouble(), 0.02);
    // 1,000,000 x 0.8 gives the guaranteed amount of 800,000, and 800,000 x 0.02 gives the fee of
    // 16,000.
    QCOMPARE(Summary("Guaranteed_Amount").toDouble(), 800000.0);
    QCOMPARE(Summary("GUARANTEE_FEE").toDouble(), 16000.0);
    QCOMPARE(Child<QLineEdit>(&screen, "mskGuaranteedAmount")->text(),
             QStringLiteral("$800,000.00"));
    QCOMPARE(Child<QLineEdit>(&screen, "mskGuaranteeFee")->text(), QStringLiteral("$16,000.00"));
    QCOMPARE(Child<QLineEdit>(&screen, "mskGuaranteeRecom")->text(), QStringLiteral("80%"));
    // A change of an interest rate recomputes from the values on the screen as well.
    QVERIFY(RunSql(WorkingDb(), "UPDATE AGCY_PROJ_SUMMARY SET Guaranteed_Amount = 1").isEmpty());
    // The stored amount was just overwritten with 1. The interest rate is no factor in it, so
    // finding 800,000 again below shows that leaving this field runs the recomputation from the
    // screen's values.
    TypeInto(Child<QLineEdit>(&screen, "mskNoteIRGuaranteed"), "7.25");
    LeaveTo(office);
    QCOMPARE(Summary("NOTE_IR_GUARANTEED").toDouble(), 0.0725);
    QCOMPARE(Summary("Guaranteed_Amount").toDouble(), 800000.0);
    // Computed fields take no typing and no focus.
    auto *fee = Child<QLineEdit>(&screen, "mskGuaranteeFee");
    QVERIFY(fee->isReadOnly());
    QCOMPARE(fee->focusPolicy(), Qt::NoFocus);
    // A fraction of a percent is kept, not rounded to the whole percent.
    TypeInto(Child<QLineEdit>(&screen, "mskFeeRate"), "1.5");
    LeaveTo(office);
    QCOMPARE(Summary("FEE_RATE").toDouble(), 0.015);
    // The fee follows the new rate at once: 800,000 x 0.015 is 12,000.
    QCOMPARE(Summary("GUARANTEE_FEE").toDouble(), 12000.0);
    QCOMPARE(Child<QLineEdit>(&screen, "mskFeeRate")->text(), QStringLiteral("1.5%"));
    QVERIFY(messages.Texts().isEmpty());
}

// The ratio is the loan of 1,000,000 divided by the jobs, so 40 jobs give 25,000. Zero and blank
// must both give 0 instead of a division by zero, and three jobs give a value with endless
// decimals, which shows up any rounding before storage.
void TstAgcyProjSum::loanToJobRatio_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<double>("ratio");
    QTest::newRow("40 jobs") << "40" << 25000.0;
    QTest::newRow("no jobs") << "0" << 0.0;
    QTest::newRow("blank") << "" << 0.0;
    QTest::newRow("three jobs, cents") << "3" << 1000000.0 / 3.0;
}

void TstAgcyProjSum::loanToJobRatio()
{
    QFETCH(QString, jobs);
    QFETCH(double, ratio);
    qvtest::TempAppPath app;
    {
        frmAGCYProjSum screen;
        QVERIFY(ShowActive(&screen));
        TypeInto(Child<QLineEdit>(&screen, "mskTotalLoanAmount"), "1000000");
        Enter(Child<QLineEdit>(&screen, "mskJobs"));
        // Selecting everything lets typed digits replace the old content. In the blank row nothing
        // is typed, so the Delete key below removes the selection instead.
        Child<QLineEdit>(&screen, "mskJobs")->selectAll();
        Type(&screen, jobs);
        if (jobs.isEmpty())
            QTest::keyClick(Child<QLineEdit>(&screen, "mskJobs"), Qt::Key_Delete);
        LeaveTo(Child<QLineEdit>(&screen, "txtServicingOffice"));
        // Read while the screen is still alive, then once more after the block has destroyed it,
        // to catch a late write that would replace the exact value. QCOMPARE compares doubles with
        // a small tolerance, so a third of a million can be checked this way.
        QCOMPARE(Summary("LOAN_TO_JOB_RATIO").toDouble(), ratio);
    }
    // Deleted unclosed, the screen still stores the ratio as computed, not as the field rounds it.
    QCOMPARE(Summary("LOAN_TO_JOB_RATIO").toDouble(), ratio);
}

// Both rows type nine digits without dashes, and the mask alone decides where the dashes fall:
// 3-2-4 for a social security number, 2-7 for a tax ID. In the mask a 0 stands for an optional
// digit, and the character after the semicolon is shown in empty places.
void TstAgcyProjSum::borrowerIdKeepsDashes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("code");
    QTest::newRow("social security") << "Social Security"
                                     << "000-00-0000;_"
                                     << "123456789"
                                     << "123-45-6789"
                                     << "S";
    QTest::newRow("tax id") << "Tax ID Number"
                            << "00-0000000;_"
                            << "481234567"
                            << "48-1234567"
                            << "T";
}

void TstAgcyProjSum::borrowerIdKeepsDashes()
{
    QFETCH(QString, type);
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, code);
    qvtest::TempAppPath app;
    frmAGCYProjSum screen;
    QVERIFY(ShowActive(&screen));
    auto *set = Child<ChoiceSet>(&screen, "ssoptBorrIdType");
    // The type is chosen before the field is entered, because it decides which mask the field
    // gets. The click lands near the left edge, on the indicator of the radio button.
    QTest::mouseClick(set->Button(type), Qt::LeftButton, {},
                      QPoint(6, set->Button(type)->height() / 2));
    // The one-letter code is already stored here, with no focus change in between.
    QCOMPARE(Working("SELECT BORR_ID_TYPE FROM Borrower").toString(), code);
    auto *id = Child<QLineEdit>(&screen, "mskBorrTaxId");
    Enter(id);
    QCOMPARE(id->inputMask(), mask);
    Type(&screen, typed);
    LeaveTo(Child<QLineEdit>(&screen, "txtBorrName"));
    // The mask is present only while the field has the focus; once it is gone, the dashes must
    // remain as part of the text itself.
    QVERIFY(id->inputMask().isEmpty());
    QCOMPARE(id->text(), stored);
    QCOMPARE(Working("SELECT BORR_TAX_ID FROM Borrower").toString(), stored);
    // Entering again puts the number back under the mask; leaving keeps it as it was.
    Enter(id);
    QCOMPARE(id->inputMask(), mask);
    LeaveTo(Child<QLineEdit>(&screen, "txtBorrName"));
    QCOMPARE(Working("SELECT BORR_TAX_ID FROM Borrower").toString(), stored);
}

// The caption on the button and the stored text are separate columns because they can differ: "Not
// Applicable" is stored as "N/A", while Yes and No are stored as they read.
void TstAgcyProjSum::optionSets_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("stored");
    QTest::newRow("labor N/A") << "ssoptLaborClear"
                               << "Labor_Clear"
                               << "Not Applicable"
                               << "N/A";
    QTest::newRow("labor yes") << "ssoptLaborClear"
                               << "Labor_Clear"
                               << "Yes"
                               << "Yes";
    QTest::newRow("concurrence no") << "ssoptNOConcur"
                                    << "NO_Concur"
                                    << "No"
                                    << "No";
    QTest::newRow("allocation yes") << "ssoptStateAllot"
                                    << "State_Allot"
                                    << "Yes"
                                    << "Yes";
}

void TstAgcyProjSum::optionSets()
{
    QFETCH(QString, set);
    QFETCH(QString, column);
    QFETCH(QString, caption);
    QFETCH(QString, stored);
    qvtest::TempAppPath app;
    {
        frmAGCYProjSum screen;
        QVERIFY(ShowActive(&screen));
        // Nothing chosen is stored as an empty text.
        TypeInto(Child<QLineEdit>(&screen, "txtServicingOffice"), "KS-0412");
        LeaveTo(Child<QLineEdit>(&screen, "txtBorrName"));
        for (const char *c : {"Labor_Clear", "NO_Concur", "State_Allot"}) {
            // Tested apart from the text, because a Null column would also turn into an empty
            // string and pass the comparison below.
            QVERIFY(!Summary(QLatin1String(c)).isNull());
            QCOMPARE(Summary(QLatin1String(c)).toString(), QString());
        }
        auto *choices = Child<ChoiceSet>(&screen, qPrintable(set));
        QRadioButton *button = choices->Button(caption);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        // Read before close(), so it is the click itself that must have saved the choice.
        QCOMPARE(Summary(column).toString(), stored);
        screen.close();
    }
    frmAGCYProjSum again;
    // The second screen is never shown or activated, so the choice must already be loaded when it
    // is constructed.
    QCOMPARE(Child<ChoiceSet>(&again, qPrintable(set))->Code(), stored);
}

void TstAgcyProjSum::combosSaveTheirColumn()
{
    qvtest::TempAppPath app;
    frmAGCYProjSum screen;
    QVERIFY(ShowActive(&screen));
    auto *basis = Child<QComboBox>(&screen, "sscboInterestBasis");
    // Each combo shows a text but stores a code, so the picks below compare numbers: "Variable -
    // Tied to Prime" is 2, "Working Capital" is 30 and "Credit Union" is 4.
    Pick(basis, "365");
    QCOMPARE(Summary("INTEREST_BASIS").toInt(), 365);
    Pick(Child<QComboBox>(&screen, "sscboIRCode"), "Variable - Tied to Prime");
    QCOMPARE(Summary("IR_CODE").toInt(), 2);
    Pick(Child<QComboBox>(&screen, "sscboGuarPurposeCode"), "Working Capital");
    QCOMPARE(Summary("GUAR_PURPOSE_CODE").toInt(), 30);
    Pick(Child<QComboBox>(&screen, "sscboLenderType"), "Credit Union");
    QCOMPARE(Working("SELECT LENDER_TYPE_CODE FROM Lender").toString(), QStringLiteral("4"));
    // The open list shows the code number beside the text; the closed combo the text alone.
    QCOMPARE(basis->itemData(basis->currentIndex()).toString(), QStringLiteral("365"));
    QCOMPARE(basis->currentText(), QStringLiteral("365"));
    QCOMPARE(Child<QComboBox>(&screen, "sscboIRCode")->currentText(),
             QStringLiteral("Variable - Tied to Prime"));
    // Typed keys choose nothing.
    auto *purpose = Child<QComboBox>(&screen, "sscboGuarPurposeCode");
    purpose->setFocus();
    // A plain combo box would jump to an entry starting with the typed letter; here the earlier
    // choice has to stay.
    QTest::keyClick(purpose, 'r');
    QCOMPARE(purpose->currentText(), QStringLiteral("Working Capital"));
    screen.close();
    frmAGCYProjSum again;
    // Again read from a screen that was only constructed, so the stored codes must be turned back
    // into captions during loading.
    QCOMPARE(Child<QComboBox>(&again, "sscboInterestBasis")->currentText(), QStringLiteral("365"));
    QCOMPARE(Child<QComboBox>(&again, "sscboLenderType")->currentText(),
             QStringLiteral("Credit Union"));
}

void TstAgcyProjSum::fieldsOfTheOtherTables()
{
    qvtest::TempAppPath app;
    frmAGCYProjSum screen;
    QVERIFY(ShowActive(&screen));
    TypeInto(Child<QLineEdit>(&screen, "txtLendName"), "First Prairie Bank");
    // Typed as bare digits; the dash in the stored 48-1112222 is supplied by the field.
    TypeInto(Child<QLineEdit>(&screen, "mskLendTaxId"), "481112222");
    // The apostrophe would end a quoted SQL string early, so this name shows that such text
    // reaches the table whole.
    TypeInto(Child<QLineEdit>(&screen, "txtBorrName"), "O'Hara Mills, Inc.");
    TypeInto(Child<QLineEdit>(&screen, "mskProjCongDistrict"), "KS-01");
    TypeInto(Child<QLineEdit>(&screen, "mskPriorityPoints"), "45");
    // The earlier fields lose the focus when the next one is typed into; the last one needs this
    // extra move.
    LeaveTo(Child<QLineEdit>(&screen, "txtServicingOffice"));
    QCOMPARE(Working("SELECT LEND_NAME FROM Lender").toString(),
             QStringLiteral("First Prairie Bank"));
    QCOMPARE(Working("SELECT LEND_TAX_ID FROM Lender").toString(), QStringLiteral("48-1112222"));
    QCOMPARE(Working("SELECT BORR_NAME FROM Borrower").toString(),
             QStringLiteral("O'Hara Mills, Inc."));
    QCOMPARE(Working("SELECT PROJ_CONG_DISTRICT FROM Project").toString(), QStringLiteral("KS-01"));
    QCOMPARE(Summary("PRIORITY_POINTS").toInt(), 45);
}

void TstAgcyProjSum::invalidDate()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmAGCYProjSum screen;
    QVERIFY(ShowActive(&screen));
    auto *visit = Child<QLineEdit>(&screen, "mskDateSiteVisit");
    // Neither month 13 nor day 45 exists, so the entry fails however the parts are read.
    TypeInto(visit, "13/45/02");
    LeaveTo(Child<QLineEdit>(&screen, "txtServicingOffice"));
    QCOMPARE(messages.Titles(), QStringList{"Date Entry Mistake"});
    QCOMPARE(visit->text(), QStringLiteral("13/45/02")); // kept for mending
    // The rejected text stays in the field only; the column must not receive it.
    QVERIFY(Summary("Date_Site_Visit").isNull());
    TypeInto(visit, "6/5/02");
    LeaveTo(Child<QLineEdit>(&screen, "txtServicingOffice"));
    // The same field accepts a corrected entry: 6/5/02 is read month first and in the 2000s,
    // giving 2002-06-05. Only the first ten characters are compared, so a time part after the date
    // would not matter.
    QCOMPARE(Summary("Date_Site_Visit").toString().left(10), QStringLiteral("2002-06-05"));
}

QTEST_MAIN(TstAgcyProjSum)
#include "tst_agcyprojsum.moc"
