// The Debts and Receivables screen typed into: the selling terms and their stored codes, the
// receivables amounts, the balance-sheet date check, and the debt grid.
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "screens/applicant/frmdebt.h"
#include "screentest.h"
#include "project/choicedefaults.h"
#include "db/codelists.h"

#include <QComboBox>
#include <QRadioButton>

using namespace qv;
using namespace screentest;

namespace {

QVariant Project(const QString &column)
{
    return Working("SELECT " + column + " FROM Project");
}
// The key defaults to 1, the key the first record gets in these tests; the second typed record is
// read with key 2.
QVariant Debt(const QString &column, int key = 1)
{
    return Working(
        QStringLiteral("SELECT %1 FROM Loan_Debt WHERE LOAN_DEBT_KEY = %2").arg(column).arg(key));
}

// Opens the cell's drop-down, reads its entries and closes it again. If the editor is not a combo
// box, the cast gives null, the loop does not run and the list comes back empty.
QStringList Offered(GridView *grid, int column)
{
    grid->setCurrentIndex(grid->model()->index(0, column));
    grid->edit(grid->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(grid->Delegate()->OpenEditor());
    QStringList out;
    for (int i = 0; combo && i < combo->count(); ++i)
        out.append(combo->itemText(i));
    // Ends the edit before returning, so the next call starts on a grid with no editor open.
    grid->FinishEditing();
    return out;
}

} // namespace

class TstDebt : public QObject {
    Q_OBJECT
private slots:
    void newProjectStoresThirtyDays();
    void sellingTermCodes_data();
    void sellingTermCodes();
    void receivablesAndOther();
    void invalidBalanceDateKept();
    void debtGrid();
    void dropDownsOfTheirCodeLists();
    void invalidDateCellCleared();
};

void TstDebt::newProjectStoresThirtyDays()
{
    qvtest::TempAppPath app;
    // What File ▸ New stores, as a new project starts.
    QCOMPARE(StoreNewProjectChoiceDefaults(), QString());
    {
        frmDebt screen;
        QVERIFY(ShowActive(&screen));
        // No button was clicked: the selection comes from the defaults stored before the screen
        // was built.
        QVERIFY(Child<QRadioButton>(&screen, "optTerms30DaysorLess")->isChecked());
        screen.close();
    }
    QCOMPARE(Project("RECIV_SELLING_TERM").toInt(), 30);
    QVERIFY(!Project("RECIV_SELLING_TERM").isNull());
}

void TstDebt::sellingTermCodes_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    QTest::newRow("30") << "30 Days or Less" << 30;
    QTest::newRow("60") << "60 Days or Less" << 60;
    QTest::newRow("90") << "90 Days or Less" << 90;
    // "Other" is stored as 0, the same number a NULL column converts to, so this row needs the
    // isNull check in the test.
    QTest::newRow("other") << "Other (Specify)" << 0;
}

void TstDebt::sellingTermCodes()
{
    QFETCH(QString, caption);
    QFETCH(int, code);
    qvtest::TempAppPath app;
    {
        frmDebt screen;
        QVERIFY(ShowActive(&screen));
        // A click stores the term at once.
        QTest::mouseClick(screen.Terms()->Button("60 Days or Less"), Qt::LeftButton);
        // Choosing 60 first makes the rows 30, 90 and other a real change of option. In the row
        // for 60 the second click hits the button already chosen, and the code must stay.
        QCOMPARE(Project("RECIV_SELLING_TERM").toInt(), 60);
        QTest::mouseClick(screen.Terms()->Button(caption), Qt::LeftButton);
        QCOMPARE(Project("RECIV_SELLING_TERM").toInt(), code);
        // toInt() returns 0 for NULL, so for "Other" only this line proves that a 0 was stored.
        QVERIFY(!Project("RECIV_SELLING_TERM").isNull());
        screen.close();
    }
    // A second screen over the same data shows that the code leads back to the same button.
    frmDebt again;
    QVERIFY(ShowActive(&again));
    QVERIFY(again.Terms()->Button(caption)->isChecked());
}

void TstDebt::receivablesAndOther()
{
    qvtest::TempAppPath app;
    frmDebt screen;
    QVERIFY(ShowActive(&screen));
    TypeInto(Child<QLineEdit>(&screen, "mskReciv30"), "84250.5");
    TypeInto(Child<QLineEdit>(&screen, "mskReciv60"), "31400");
    TypeInto(Child<QLineEdit>(&screen, "mskReciv90"), "6125");
    TypeInto(Child<QLineEdit>(&screen, "mskReciv90Plus"), "1980");
    TypeInto(Child<QLineEdit>(&screen, "mskBalanceDate"), "6/30/2002");
    QTest::mouseClick(screen.Terms()->Button("Other (Specify)"), Qt::LeftButton);
    TypeInto(Child<QLineEdit>(&screen, "txtOtherDesc"), "Net 45, 1% 10 days");
    // The description is the last box typed into, so the focus has to be moved off it before its
    // column is read.
    LeaveTo(Child<QLineEdit>(&screen, "mskReciv60"));
    QCOMPARE(Project("RECIV_AMT_30_DAY").toDouble(), 84250.5);
    // Once the box is left, 84250.5 is shown with currency sign, thousands separator and two
    // decimals, while the table keeps the plain number.
    QCOMPARE(Child<QLineEdit>(&screen, "mskReciv30")->text(), QStringLiteral("$84,250.50"));
    QCOMPARE(Project("RECIV_AMT_60_DAY").toDouble(), 31400.0);
    QCOMPARE(Project("RECIV_AMT_90_DAY").toDouble(), 6125.0);
    QCOMPARE(Project("RECIV_AMT_90PLUS_DAY").toDouble(), 1980.0);
    // Typed as month, day, year and stored as year-month-day with leading zeros: 6/30/2002 becomes
    // 2002-06-30.
    QCOMPARE(Project("BALANCE_DATE").toString(), QStringLiteral("2002-06-30"));
    QCOMPARE(Project("RECIV_OTHER_DESC").toString(), QStringLiteral("Net 45, 1% 10 days"));
    QCOMPARE(Project("RECIV_SELLING_TERM").toInt(), 0);
}

void TstDebt::invalidBalanceDateKept()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    // A date stored beforehand lets the test tell a refused entry, which leaves 2001-12-31 in
    // place, from one that overwrites or empties the column.
    QVERIFY(
        RunSql(WorkingDb(), "INSERT INTO Project (BALANCE_DATE) VALUES ('2001-12-31')").isEmpty());
    frmDebt screen;
    QVERIFY(ShowActive(&screen));
    auto *date = Child<QLineEdit>(&screen, "mskBalanceDate");
    QCOMPARE(date->text(), QStringLiteral("12/31/2001"));
    // Neither 13 as a month nor 45 as a day exists, so the text is no date in either order.
    TypeInto(date, "13/45/2000");
    LeaveTo(Child<QLineEdit>(&screen, "mskReciv30"));
    QCOMPARE(
        messages.Texts(),
        QStringList{"13/45/2000 is not a valid date format. Please Enter a Valid Date (mm/dd/yy)"});
    QCOMPARE(messages.Titles(), QStringList{"Date Entry Mistake"});
    // Refused: the text stays for mending, and the date stored before stays.
    QCOMPARE(date->text(), QStringLiteral("13/45/2000"));
    QCOMPARE(Project("BALANCE_DATE").toString(), QStringLiteral("2001-12-31"));
}

void TstDebt::debtGrid()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmDebt screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Debts();
    // Cells are addressed by column number, so a change in the column order of the grid has to be
    // followed here and in the other grid tests.
    TypeCell(grid, 0, 1, "Salina Equipment Finance");
    TypeCell(grid, 0, 2, "240000");
    TypeCell(grid, 0, 3, "162500");
    TypeCell(grid, 0, 4, "3/15/1999");
    TypeCell(grid, 0, 5, "7.25");
    TypeCell(grid, 0, 6, "3/15/2006");
    // The drop-down columns are set through the model, without opening an editor;
    // dropDownsOfTheirCodeLists covers what the editors offer.
    QVERIFY(grid->model()->setData(grid->model()->index(0, 8), "Monthly"));
    QVERIFY(grid->model()->setData(grid->model()->index(0, 9), "Yes"));
    QVERIFY(grid->model()->setData(grid->model()->index(0, 11), "No"));
    QCOMPARE(Debt("CREDITOR").toString(), QStringLiteral("Salina Equipment Finance"));
    QCOMPARE(Debt("ORI_LOAN_AMT").toDouble(), 240000.0);
    QCOMPARE(Debt("LOAN_DATE").toString(), QStringLiteral("1999-03-15"));
    // The rate is typed as a percentage and stored as a fraction: 7.25 becomes 0.0725, and the
    // cell shows it as 7.2500%.
    QCOMPARE(Debt("INT_RATE").toDouble(), 0.0725);
    QCOMPARE(grid->model()->data(grid->model()->index(0, 5)).toString(), QStringLiteral("7.2500%"));
    QCOMPARE(Debt("MATURE_DATE").toString(), QStringLiteral("2006-03-15"));
    QCOMPARE(Debt("PAYMENT_SCH").toString(), QStringLiteral("Monthly"));
    QCOMPARE(Debt("CURRENT_YN").toString(), QStringLiteral("Yes"));
    QCOMPARE(Debt("PAID_WITH_LOAN_YN").toString(), QStringLiteral("No"));
    // Typing into the row below the first one starts a second record, stored under key 2.
    TypeCell(grid, 1, 1, "Farmers Co-op");
    QCOMPARE(Debt("CREDITOR", 2).toString(), QStringLiteral("Farmers Co-op"));
    // Deleting asks nothing and removes the row by its key.
    grid->selectRow(0);
    QTest::keyClick(grid, Qt::Key_Delete);
    QVERIFY(messages.Texts().isEmpty());
    // The count alone would not show which row went. The creditor left over proves that the
    // selected first row was deleted and the second kept.
    QCOMPARE(Working("SELECT COUNT(*) FROM Loan_Debt").toInt(), 1);
    QCOMPARE(Working("SELECT CREDITOR FROM Loan_Debt").toString(), QStringLiteral("Farmers Co-op"));
}

void TstDebt::dropDownsOfTheirCodeLists()
{
    qvtest::TempAppPath app;
    frmDebt screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Debts();
    TypeCell(grid, 0, 1, "Farmers Co-op");
    // Each pair is a grid column and the number of its code list: column 8 uses list 10, columns 9
    // and 11 share list 8.
    const QList<QPair<int, int>> columns{{8, 10}, {9, 8}, {11, 8}};
    for (const auto &[column, list] : columns) {
        const QStringList offered = Offered(grid, column);
        for (const CodeEntry &e : CodeList(list))
            QVERIFY2(offered.contains(e.text), qPrintable(e.text));
        // The loop proves that no entry of the list is missing; this size check, made against
        // CodeListChoices, proves that nothing else is offered.
        QCOMPARE(offered.size(), CodeListChoices(list).size());
    }
}

void TstDebt::invalidDateCellCleared()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmDebt screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Debts();
    TypeCell(grid, 0, 1, "Farmers Co-op");
    TypeCell(grid, 0, 6, "13/45/2000");
    QCOMPARE(messages.Texts(), QStringList{"13/45/2000 is not a valid date format. Please Enter a "
                                           "Valid Date (mm/dd/yy or m/d/yyyy)"});
    // A refused date in the grid empties the cell and leaves the column NULL, unlike the balance
    // date box, which keeps the wrong text for correction.
    QVERIFY(grid->Model()->Text(0, 6).isEmpty());
    QVERIFY(Debt("MATURE_DATE").isNull());
    // QTRY_COMPARE runs the event loop and tries again until the values match or time runs out, so
    // the current cell may also move back after TypeCell has returned.
    QTRY_COMPARE(grid->currentIndex().column(), 6); // back to the refused date
}

QTEST_MAIN(TstDebt)
#include "tst_debt.moc"
