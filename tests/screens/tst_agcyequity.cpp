// The equity sheet typed into: the worked example computed on leaving an amount (not on the first
// activation), the ratios of a year without assets, the RMA percentages, the tab order, the five
// statements writing the whole row, and the figures shown as loaded.
#include "entry/sheet.h"
#include "screens/agency/frmagcyequity.h"
#include "screentest.h"
#include "project/projectfile.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <QLabel>
#include <QPlainTextEdit>

using namespace qv;
using namespace screentest;

namespace {

// Reads the sheet's single database row; the years lie side by side in it as columns with a
// numeric suffix, so no filter is needed.
QVariant Equity(const QString &column)
{
    return Working("SELECT " + column + " FROM AGCY_Equity");
}

// Cells are addressed by their database column, which lets one name serve both the screen and the
// stored value.
QLineEdit *Cell(frmAGCYEquity &screen, const QString &column)
{
    return screen.Figures()->Cell(column);
}

// Types an amount and leaves the cell with Tab, because the sheet calculates on leaving and not
// while typing. The key goes to whichever widget has the focus, as it would from a real keyboard.
void TypeAmount(frmAGCYEquity &screen, const QString &column, const QString &text)
{
    TypeInto(Cell(screen, column), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

} // namespace

// The sheet has three kinds of events that these tests keep apart: the first activation just shows
// the stored figures, entering an amount saves without calculating, and leaving an amount or
// activating again recalculates and saves.
class TstAgcyEquity : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void yearsWithoutAssets_data();
    void yearsWithoutAssets();
    void firstActivationShowsTheFiguresAsLoaded();
    void rmaPercentages();
    void tabOrderDownEachYear();
    void captions();
    void sampleFiguresAreWhatTheSheetComputes();
};

// Fills one year of an empty project and follows it through the cells, the stored row and the
// rounding of the display. The other years stay blank, which shows what the sheet writes for them.
void TstAgcyEquity::workedExample()
{
    qvtest::TempAppPath app;
    frmAGCYEquity screen;
    QVERIFY(ShowActive(&screen));
    // A new project: the empty row, nothing computed yet.
    QCOMPARE(Working("SELECT COUNT(*) FROM AGCY_Equity").toInt(), 1);
    // Blank rather than 0: a zero here would mean that the first activation had already
    // calculated.
    QVERIFY(Cell(screen, "Total_Assets_4")->text().isEmpty());
    TypeInto(Cell(screen, "Year_4"), "2001");
    TypeAmount(screen, "Curr_Assets_4", "450");
    TypeAmount(screen, "Non_Curr_Assets_4", "650");
    TypeAmount(screen, "InTang_Assets_4", "100");
    TypeAmount(screen, "Curr_Liab_4", "300");
    TypeAmount(screen, "Non_Curr_Liab_4", "200");
    // Total assets are 450 + 650 - 100 = 1,000, with the intangibles deducted. Liabilities are 300
    // + 200 = 500, which leaves 500 as equity.
    QCOMPARE(Cell(screen, "Total_Assets_4")->text(), QStringLiteral("1,000"));
    QCOMPARE(Cell(screen, "Total_Liab_4")->text(), QStringLiteral("500"));
    QCOMPARE(Cell(screen, "Equity_4")->text(), QStringLiteral("500"));
    // The divisor is total assets after the deduction: 450 / 1000 is 45% and 650 / 1000 is 65%.
    // The two asset ratios can therefore add up to more than 100%.
    const QList<QPair<const char *, const char *>> shown{
        {"Curr_Asset_Ratio_4", "45%"}, {"Non_Curr_Asset_Ratio_4", "65%"},
        {"Curr_Liab_Ratio_4", "30%"},  {"Non_Curr_Liab_Ratio_4", "20%"},
        {"Total_Liab_Ratio_4", "50%"}, {"Equity_Ratio_4", "50%"}};
    for (const auto &[column, text] : shown)
        QCOMPARE(Cell(screen, column)->text(), QString::fromLatin1(text));
    QVERIFY(!Cell(screen, "Total_Asset_Ratio_4")->isVisible()); // kept, not shown
    // The row holds every figure, the ratios as fractions.
    QCOMPARE(Equity("Year_4").toString(), QStringLiteral("2001"));
    // Read while the screen is open, so the totals were written when the amounts were left and did
    // not wait for a close.
    QCOMPARE(Equity("Total_Assets_4").toDouble(), 1000.0);
    QCOMPARE(Equity("Total_Liab_4").toDouble(), 500.0);
    QCOMPARE(Equity("Equity_4").toDouble(), 500.0);
    // Includes the total asset ratio, which has no visible cell; it is 1.0 here because total
    // assets are divided by themselves.
    const QList<QPair<const char *, double>> ratios{
        {"Curr_Asset_Ratio_4", 0.45},   {"Non_Curr_Asset_Ratio_4", 0.65},
        {"Total_Asset_Ratio_4", 1.0},   {"Curr_Liab_Ratio_4", 0.3},
        {"Non_Curr_Liab_Ratio_4", 0.2}, {"Total_Liab_Ratio_4", 0.5},
        {"Equity_Ratio_4", 0.5}};
    for (const auto &[column, value] : ratios)
        QCOMPARE(Equity(column).toDouble(), value);
    // The other years: no figures, totals 0 and ratios "0".
    QCOMPARE(Equity("Total_Assets_1").toDouble(), 0.0);
    QCOMPARE(Equity("Equity_Ratio_6").toString(), QStringLiteral("0"));
    QCOMPARE(Cell(screen, "Equity_Ratio_1")->text(), QStringLiteral("0%"));

    // The stored amount is the typed one; the format rounds only what is shown.
    TypeAmount(screen, "Curr_Assets_4", "450.4");
    QCOMPARE(Cell(screen, "Curr_Assets_4")->text(), QStringLiteral("450"));
    QCOMPARE(Equity("Curr_Assets_4").toDouble(), 450.4);
    // The total is built from the exact 450.4, giving 1000.4, so the rounding to 450 on the screen
    // does not leak into the calculation.
    QCOMPARE(Equity("Total_Assets_4").toDouble(), 1000.4);
    // Entering the cell swaps the formatted text for the exact amount, so an edit starts from
    // 450.4 and not from the rounded 450.
    Enter(Cell(screen, "Curr_Assets_4"));
    QCOMPARE(Cell(screen, "Curr_Assets_4")->text(), QStringLiteral("450.4"));
}

// The cases lie around the rule that ratios need total assets above zero: exactly zero, below
// zero, and above zero with negative equity.
void TstAgcyEquity::yearsWithoutAssets_data()
{
    QTest::addColumn<QString>("currentAssets");
    QTest::addColumn<QString>("intangibles");
    QTest::addColumn<QString>("liabilities");
    QTest::addColumn<QString>("totalAssets");
    QTest::addColumn<QString>("equity");
    QTest::addColumn<QString>("equityRatio");
    QTest::newRow("liabilities only") << ""
                                      << ""
                                      << "150"
                                      << "0"
                                      << "-150"
                                      << "0%";
    // Assets are 100 - 400 = -300 and equity is -300 - 50 = -350. Plain division would give a
    // positive ratio of about 117%, so a negative total is treated like zero and the ratio is 0%.
    QTest::newRow("intangibles above the assets") << "100"
                                                  << "400"
                                                  << "50"
                                                  << "-300"
                                                  << "-350"
                                                  << "0%";
    // Total assets are positive, so the division takes place and keeps its sign: (200 - 250) / 200
    // = -25%.
    QTest::newRow("liabilities above the assets") << "200"
                                                  << ""
                                                  << "250"
                                                  << "200"
                                                  << "-50"
                                                  << "-25%";
}

void TstAgcyEquity::yearsWithoutAssets()
{
    QFETCH(QString, currentAssets);
    QFETCH(QString, intangibles);
    QFETCH(QString, liabilities);
    QFETCH(QString, totalAssets);
    QFETCH(QString, equity);
    QFETCH(QString, equityRatio);
    qvtest::TempAppPath app;
    frmAGCYEquity screen;
    QVERIFY(ShowActive(&screen));
    // Skips the cell instead of typing nothing into it, so the amount stays as the new row has it.
    if (!currentAssets.isEmpty())
        TypeAmount(screen, "Curr_Assets_2", currentAssets);
    if (!intangibles.isEmpty())
        TypeAmount(screen, "InTang_Assets_2", intangibles);
    TypeAmount(screen, "Curr_Liab_2", liabilities);
    QCOMPARE(Cell(screen, "Total_Assets_2")->text(), totalAssets);
    QCOMPARE(Cell(screen, "Equity_2")->text(), equity);
    QCOMPARE(Cell(screen, "Equity_Ratio_2")->text(), equityRatio);
    QCOMPARE(Equity("Equity_2").toString(), equity);
    // The third case has positive assets and is left out here. For the others the stored ratios
    // must be 0 as well, not merely shown as 0%.
    if (totalAssets.toDouble() <= 0)
        for (const char *c :
             {"Curr_Asset_Ratio_2", "Total_Asset_Ratio_2", "Total_Liab_Ratio_2", "Equity_Ratio_2"})
            QCOMPARE(Equity(QString::fromLatin1(c)).toDouble(), 0.0);
}

// The stored figures contradict each other on purpose: 400 of current assets against a total of
// 999. As long as 999 is still there, nothing has been recalculated, which makes the moment of
// calculation visible.
void TstAgcyEquity::firstActivationShowsTheFiguresAsLoaded()
{
    qvtest::TempAppPath app;
    // Stored totals that do not fit the amounts (written by another program, say).
    RunSql(WorkingDb(), "INSERT INTO AGCY_Equity (Curr_Assets_1, Total_Assets_1, "
                        "Curr_Asset_Ratio_1) VALUES (400, 999, 0.25)");
    frmAGCYEquity screen;
    QVERIFY(ShowActive(&screen));
    QCOMPARE(Cell(screen, "Total_Assets_1")->text(), QStringLiteral("999"));
    QCOMPARE(Cell(screen, "Curr_Asset_Ratio_1")->text(), QStringLiteral("25%"));
    QCOMPARE(Equity("Total_Assets_1").toDouble(), 999.0);
    // Clicking an amount saves; nothing is recomputed.
    Enter(Cell(screen, "Curr_Assets_1"));
    // Entering the cell saves the row, and the mismatched total and ratio must go through that
    // save unchanged.
    QCOMPARE(Equity("Total_Assets_1").toDouble(), 999.0);
    QCOMPARE(Equity("Curr_Asset_Ratio_1").toDouble(), 0.25);
    // The next activation recomputes and saves.
    screen.SetActive(false);
    screen.SetActive(true);
    // The total is now taken from the amounts, 400 with nothing else entered, and the ratio
    // becomes 400 / 400 = 1.0 in place of the stored 0.25.
    QCOMPARE(Cell(screen, "Total_Assets_1")->text(), QStringLiteral("400"));
    QCOMPARE(Equity("Total_Assets_1").toDouble(), 400.0);
    QCOMPARE(Equity("Curr_Asset_Ratio_1").toDouble(), 1.0);
}

// These cells take percentages: 25 is stored as 0.25 and shown with one decimal as 25.0%. The
// second amount has a fraction, 38.5, which must survive as 0.385. The messages are recorded to
// show that neither entry is refused.
void TstAgcyEquity::rmaPercentages()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmAGCYEquity screen;
    QVERIFY(ShowActive(&screen));
    TypeAmount(screen, "Curr_Assets_RMA", "25");
    QCOMPARE(Cell(screen, "Curr_Assets_RMA")->text(), QStringLiteral("25.0%"));
    QCOMPARE(Equity("Curr_Assets_RMA").toDouble(), 0.25);
    TypeAmount(screen, "Equity_RMA", "38.5");
    QCOMPARE(Equity("Equity_RMA").toDouble(), 0.385);
    QCOMPARE(Cell(screen, "Equity_RMA")->text(), QStringLiteral("38.5%"));
    QVERIFY(messages.Texts().isEmpty());
    QVERIFY(!Cell(screen, "Total_Assets_RMA")->isVisible());
}

void TstAgcyEquity::tabOrderDownEachYear()
{
    qvtest::TempAppPath app;
    frmAGCYEquity screen;
    QVERIFY(ShowActive(&screen));
    Enter(Cell(screen, "Year_1"));
    QStringList visited;
    // Six years with six inputs, then six percentages, make 42 stops. The name is noted before Tab
    // is pressed, so after the loop the focus is one stop further, on the description box.
    for (int i = 0; i < 6 * 6 + 6; ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QStringList year1{"txtYear1",         "mskCurrAssets1", "mskNonCurrAssets1",
                            "mskInTangAssets1", "mskCurrLiab1",   "mskNonCurrLiab1"};
    QCOMPARE(visited.mid(0, 6), year1);
    QCOMPARE(visited.mid(6, 2), (QStringList{"txtYear2", "mskCurrAssets2"}));
    // Index 36 follows the six years of six stops. Changing the number of inputs in a year shifts
    // this offset and the loop count together.
    QCOMPARE(visited.mid(36, 6),
             (QStringList{"mskCurrAssetsRMA", "mskNonCurrAssetsRMA", "mskCurrLiabRMA",
                          "mskNonCurrLiabRMA", "mskTotalLiabRMA", "mskEquityRMA"}));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtInTangDesc"));
    // Computed cells are no tab stops and refuse typing.
    QCOMPARE(Cell(screen, "Total_Assets_1")->focusPolicy(), Qt::NoFocus);
    QVERIFY(Cell(screen, "Total_Assets_1")->isReadOnly());
}

// The screen is built but not shown, so the captions and buddies have to be in place once the
// constructor is done.
void TstAgcyEquity::captions()
{
    qvtest::TempAppPath app;
    frmAGCYEquity screen;
    QCOMPARE(screen.windowTitle(), QStringLiteral("Equity Ratio Analysis"));
    QCOMPARE(Child<QLabel>(&screen, "lblInTangAssets")->text(),
             QStringLiteral("Less Intangable Assets"));
    // One label serves the whole row of years, and its buddy is the cell of the first year.
    QCOMPARE(Child<QLabel>(&screen, "lblInTangAssets")->buddy(), Cell(screen, "InTang_Assets_1"));
    QCOMPARE(Child<QLabel>(&screen, "lblHeading")->text(),
             QStringLiteral("Historical and Projected Balance Sheets (in $1,000's)  * All Ratios "
                            "are Compared to Total Assets"));
    QCOMPARE(Child<QLabel>(&screen, "lblYearHeading4")->text(), QStringLiteral("Current Year"));
    QCOMPARE(Child<QLabel>(&screen, "lblRMA")->text(), QStringLiteral("RMA"));
    QCOMPARE(Child<QLabel>(&screen, "lblInTangDesc")->text(),
             QStringLiteral("Description of Intangible Assets"));
}

// The sample project stores its totals and ratios exactly as the sheet computes them.
void TstAgcyEquity::sampleFiguresAreWhatTheSheetComputes()
{
    qvtest::TempAppPath app;
    InitUnusedFieldList();
    // The environment variable must name the source directory. If it is unset, the path starts at
    // /samples and the read fails here, before any figures are compared.
    QVERIFY(ReadProjectFile(qEnvironmentVariable("QV_SOURCE_DIR") +
                            QStringLiteral("/samples/expansion.qv2"))
                .Ok());
    // Returns the record by value, so it outlives the query and the first copy stays as it was
    // while the screen rewrites the row.
    auto row = [] {
        QSqlQuery q(WorkingDb());
        q.exec(QStringLiteral("SELECT * FROM AGCY_Equity"));
        q.next();
        return q.record();
    };
    const QSqlRecord before = row();
    // Guards the comparison below: without a row in the table both records would hold empty values
    // and match each other for nothing.
    QCOMPARE(before.value("Total_Assets_1").toDouble(), 2110.0);
    frmAGCYEquity screen;
    QVERIFY(ShowActive(&screen));
    screen.SetActive(false);
    // A second activation is needed because the first one just shows what was loaded; without it
    // the test would compare the row with itself.
    screen.SetActive(true); // recomputed and saved
    const QSqlRecord after = row();
    // Goes through the table's columns, amounts and texts included, so a save that damages a field
    // other than the calculated ones is caught too. The message names the column and both values.
    for (int i = 0; i < before.count(); ++i)
        QVERIFY2(before.value(i) == after.value(i),
                 qPrintable(before.fieldName(i) + QStringLiteral(": ") +
                            before.value(i).toString() + QStringLiteral(" / ") +
                            after.value(i).toString()));
}

// The class name here has to match the test class above, whose slots are run by the generated
// main.
QTEST_MAIN(TstAgcyEquity)
#include "tst_agcyequity.moc"
