// The repayment sheet typed into: the worked example, coverage "0" without debt service, a year
// without revenue, losses with a minus sign, the officer's own add-back label, and no
// recomputation on loading or activation.
#include "entry/sheet.h"
#include "screens/agency/frmagcyfeasibility.h"
#include "screentest.h"
#include "project/projectfile.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <QLabel>

using namespace qv;
using namespace screentest;

namespace {

// Reads the one row of the table, where the years are columns told apart by a suffix.
QVariant Feasibility(const QString &column)
{
    return Working("SELECT " + column + " FROM AGCY_Feasibility");
}

// Looks the cell up by its column name, so the lists of pairs below can serve for typing, for the
// display and for the stored values.
QLineEdit *Cell(frmAGCYFeasibility &screen, const QString &column)
{
    return screen.Figures()->Cell(column);
}

// The Tab matters: the sheet calculates when an amount is left, so text typed without it would not
// yet be in the results.
void TypeAmount(frmAGCYFeasibility &screen, const QString &column, const QString &text)
{
    TypeInto(Cell(screen, column), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

using Row = QList<QPair<QString, QString>>;

} // namespace

// Unlike the equity sheet, this one does not recalculate when it is activated again; leaving an
// amount is what triggers it here. The tests that need fresh figures therefore go through a cell.
class TstAgcyFeasibility : public QObject {
    Q_OBJECT
private slots:
    void typedYear_data();
    void typedYear();
    void ownAddBackLabel();
    void noRecomputationOnLoadingOrActivation();
    void tabOrderDownEachYear();
    void sampleFiguresAreWhatTheSheetComputes();
};

// Typed amounts of year 3 → the cells shown and the values stored.
void TstAgcyFeasibility::typedYear_data()
{
    QTest::addColumn<Row>("typed");
    QTest::addColumn<Row>("shown");
    QTest::addColumn<Row>("stored");
    // Amounts shared by the first two cases, which differ just in debt service. Gross profit is
    // 1000 - 550 = 450 and net profit 450 - 300 = 150.
    const Row example{{"Gross_Revenue_3", "1000"},
                      {"CGS_3", "550"},
                      {"Operating_3", "300"},
                      {"Dep_3", "40"},
                      {"Int_3", "30"},
                      {"LOCInt_3", "10"},
                      {"Rent_3", "6"}};
    // Funds available are 150 + 40 + 30 - 10 + 6 = 216: LOCInt is subtracted, while the other
    // three are added back. Debt service is 60 + 20 = 80, so the margin is 136 and coverage 216 /
    // 80 = 2.7. The ratio 0.216 is stored in full and shown as 22%.
    QTest::newRow("worked example")
        << (example + Row{{"QV_DS_3", "60"}, {"Other_DS_3", "20"}})
        << Row{{"Gross_Profit_3", "450"}, {"Gross_Profit_Ratio_3", "45%"},
               {"Net_Profit_3", "150"},   {"Net_Profit_Ratio_3", "15%"},
               {"Funds_Avail_3", "216"},  {"Funds_Avail_Ratio_3", "22%"},
               {"Tot_DS_3", "80"},        {"Margin_3", "136"},
               {"Coverage_3", "2.70"}}
        << Row{{"Gross_Profit_3", "450"}, {"Net_Profit_Ratio_3", "0.15"},
               {"Funds_Avail_3", "216"},  {"Funds_Avail_Ratio_3", "0.216"},
               {"Tot_DS_3", "80"},        {"Margin_3", "136"},
               {"Coverage_3", "2.7"}};
    // With no debt service there is nothing to divide by, so coverage is 0. The margin is still
    // calculated and equals the full 216.
    QTest::newRow("no debt service")
        << example << Row{{"Tot_DS_3", "0"}, {"Margin_3", "216"}, {"Coverage_3", "0.00"}}
        << Row{{"Tot_DS_3", "0"}, {"Margin_3", "216"}, {"Coverage_3", "0"}};
    // Without revenue the three ratios are 0 instead of a division by zero. The amounts go on: -20
    // - 30 + 10 = -40 of funds, -40 - 40 = -80 of margin, and coverage is -40 / 40 = -1.
    QTest::newRow("a year without revenue")
        << Row{{"CGS_3", "20"}, {"Operating_3", "30"}, {"Dep_3", "10"}, {"QV_DS_3", "40"}}
        << Row{{"Gross_Profit_3", "-20"},     {"Gross_Profit_Ratio_3", "0%"},
               {"Net_Profit_Ratio_3", "0%"},  {"Funds_Avail_3", "-40"},
               {"Funds_Avail_Ratio_3", "0%"}, {"Margin_3", "-80"},
               {"Coverage_3", "-1.00"}}
        << Row{{"Gross_Profit_Ratio_3", "0"},
               {"Net_Profit_Ratio_3", "0"},
               {"Funds_Avail_Ratio_3", "0"},
               {"Coverage_3", "-1"}};
    // Net profit is 500 - 400 - 250 = -150, and funds are -150 + 20 + 10 - 5 = -125. Against 75 of
    // debt service that gives a margin of -200 and a coverage of -125 / 75, which is negative and
    // does not end.
    QTest::newRow("losses") << Row{{"Gross_Revenue_3", "500"},
                                   {"CGS_3", "400"},
                                   {"Operating_3", "250"},
                                   {"Dep_3", "20"},
                                   {"Int_3", "10"},
                                   {"LOCInt_3", "5"},
                                   {"QV_DS_3", "50"},
                                   {"Other_DS_3", "25"}}
                            << Row{{"Net_Profit_3", "-150"},
                                   {"Net_Profit_Ratio_3", "-30%"},
                                   {"Funds_Avail_3", "-125"},
                                   {"Margin_3", "-200"},
                                   {"Coverage_3", "-1.67"}}
                            << Row{{"Net_Profit_3", "-150"},
                                   {"Funds_Avail_3", "-125"},
                                   {"Margin_3", "-200"},
                                   {"Coverage_3", "-1.66666666666667"}};
}

void TstAgcyFeasibility::typedYear()
{
    QFETCH(Row, typed);
    QFETCH(Row, shown);
    QFETCH(Row, stored);
    qvtest::TempAppPath app;
    frmAGCYFeasibility screen;
    QVERIFY(ShowActive(&screen));
    // The amounts are left one by one, so the sheet recalculates after each of them; the expected
    // figures hold for the finished year.
    for (const auto &[column, text] : typed)
        TypeAmount(screen, column, text);
    for (const auto &[column, text] : shown)
        QCOMPARE(Cell(screen, column)->text(), text);
    // Compared as numbers because QCOMPARE allows doubles a tiny relative difference. That lets
    // -1.66666666666667 stand for the endless fraction, and it makes 2.7 independent of how the
    // value is written as text.
    for (const auto &[column, text] : stored)
        QCOMPARE(Feasibility(column).toDouble(), text.toDouble());
    // Year 1 was not typed into, so its coverage must read as 0 and not pick up anything from year
    // 3.
    QCOMPARE(Feasibility("Coverage_1").toDouble(), 0.0);
}

// The officer names this add-back in a text box of its own; the label beside it holds just the
// plus sign. The box, a year and a percentage are saved in turn, which covers the inputs that are
// not plain amounts.
void TstAgcyFeasibility::ownAddBackLabel()
{
    qvtest::TempAppPath app;
    frmAGCYFeasibility screen;
    QVERIFY(ShowActive(&screen));
    QCOMPARE(Child<QLabel>(&screen, "lblRent")->text(), QStringLiteral("+"));
    auto *label = Child<QLineEdit>(&screen, "txtRentLabel");
    // The apostrophe is deliberate: it ends a string literal in SQL, so the text comes back whole
    // only if it is handled properly on its way into the table.
    TypeInto(label, "Officer's Rent");
    QTest::keyClick(label, Qt::Key_Tab);
    QCOMPARE(Feasibility("Other_Desc").toString(), QStringLiteral("Officer's Rent"));
    TypeInto(Cell(screen, "Year1"), "1998");
    // Leaving this cell also settles the year typed just before. The 12 is taken as a percentage,
    // stored as 0.12 and shown as 12.0%.
    TypeAmount(screen, "Gross_Profit_RMA", "12");
    QCOMPARE(Feasibility("Year1").toString(), QStringLiteral("1998"));
    QCOMPARE(Feasibility("Gross_Profit_RMA").toDouble(), 0.12);
    QCOMPARE(Cell(screen, "Gross_Profit_RMA")->text(), QStringLiteral("12.0%"));
}

// The stored gross profit of 123 does not fit 800 - 500 = 300, so it reveals any recalculation. It
// has to survive loading and a second activation, on the screen and in the table.
void TstAgcyFeasibility::noRecomputationOnLoadingOrActivation()
{
    qvtest::TempAppPath app;
    RunSql(WorkingDb(),
           "INSERT INTO AGCY_Feasibility (Gross_Revenue_2, CGS_2, Gross_Profit_2, Coverage_2) "
           "VALUES (800, 500, 123, 1.5)");
    frmAGCYFeasibility screen;
    QVERIFY(ShowActive(&screen));
    screen.SetActive(false);
    screen.SetActive(true);
    QCOMPARE(Cell(screen, "Gross_Profit_2")->text(), QStringLiteral("123"));
    QCOMPARE(Cell(screen, "Coverage_2")->text(), QStringLiteral("1.50"));
    QCOMPARE(Feasibility("Gross_Profit_2").toDouble(), 123.0);
    // The first amount typed and left brings the year into line: gross profit becomes 800 - 500 =
    // 300 and net profit 300 - 100 = 200.
    TypeAmount(screen, "Operating_2", "100");
    QCOMPARE(Cell(screen, "Gross_Profit_2")->text(), QStringLiteral("300"));
    QCOMPARE(Feasibility("Gross_Profit_2").toDouble(), 300.0);
    QCOMPARE(Feasibility("Net_Profit_2").toDouble(), 200.0);
}

void TstAgcyFeasibility::tabOrderDownEachYear()
{
    qvtest::TempAppPath app;
    frmAGCYFeasibility screen;
    QVERIFY(ShowActive(&screen));
    // The screen opens on the first input of year 1, not in the label box of the other add-back.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Cell(screen, "Year1")));
    QStringList visited;
    // The count is the officer's label once, ten inputs in each of six years, and three
    // percentages, 64 stops in all. Names are noted before Tab moves on.
    for (int i = 0; i < 1 + 6 * 10 + 3; ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The officer's label is reached on its own row, just before the amount it names.
    QCOMPARE(visited.mid(0, 11),
             (QStringList{"txtYear1", "mskGrossRevenue1", "mskCGS1", "mskOperating1", "mskDep1",
                          "mskInt1", "mskLOCInt1", "txtRentLabel", "mskRent1", "mskQVDS1",
                          "mskOtherDS1"}));
    // Year 1 has eleven stops because of the label box; the other years have ten. Year 2 therefore
    // starts at index 11 and the percentages at 11 + 5 * 10 = 61.
    QCOMPARE(visited.mid(11, 2), (QStringList{"txtYear2", "mskGrossRevenue2"}));
    QCOMPARE(visited.mid(61, 3),
             (QStringList{"mskGrossProfitRMA", "mskNetProfitRMA", "mskFundsAvailRMA"}));
}

// The sample project stores its computed figures exactly as the sheet computes them.
void TstAgcyFeasibility::sampleFiguresAreWhatTheSheetComputes()
{
    qvtest::TempAppPath app;
    InitUnusedFieldList();
    // Needs the environment variable to point at the source directory, since the sample project is
    // read from there.
    QVERIFY(ReadProjectFile(qEnvironmentVariable("QV_SOURCE_DIR") +
                            QStringLiteral("/samples/expansion.qv2"))
                .Ok());
    // Hands back a copy of the row, which stays valid after the query is gone and does not follow
    // later changes in the table.
    auto row = [] {
        QSqlQuery q(WorkingDb());
        q.exec(QStringLiteral("SELECT * FROM AGCY_Feasibility"));
        q.next();
        return q.record();
    };
    const QSqlRecord before = row();
    // A known figure of the sample, checked first so that two empty records cannot pass as equal.
    QCOMPARE(before.value("Funds_Avail_1").toDouble(), 557.0);
    frmAGCYFeasibility screen;
    QVERIFY(ShowActive(&screen));
    // Activation does not recalculate here, so an amount is entered and left without a change.
    // That is enough to make the sheet calculate and save the row.
    Enter(Cell(screen, "Gross_Revenue_1"));
    LeaveTo(Cell(screen, "CGS_1")); // an amount left unchanged: recomputed and saved
    const QSqlRecord after = row();
    // Checks the row column by column, so a rounding difference or a lost text shows up with its
    // column name and both values.
    for (int i = 0; i < before.count(); ++i)
        QVERIFY2(before.value(i) == after.value(i),
                 qPrintable(before.fieldName(i) + QStringLiteral(": ") +
                            before.value(i).toString() + QStringLiteral(" / ") +
                            after.value(i).toString()));
}

// Generates the program's entry point for this test class, with the QApplication that the focus
// and key events rely on.
QTEST_MAIN(TstAgcyFeasibility)
#include "tst_agcyfeasibility.moc"
