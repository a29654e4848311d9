// The grid of a list table: keys of new rows, writes and deletes, the key filter, dates and
// percentages when a cell is left, and the model checked by QAbstractItemModelTester.
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/undoaction.h"
#include "db/moddb.h"
#include "rules/values.h"
#include "support/testsupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace qv;

namespace {

// Drives the list grid at three levels: the key filter as a function, GridModel through setData
// and LeaveCell, and GridView through keys sent to the focused widget. The builder functions
// describe the grids, with the key in column 0, and a test may change a definition before it makes
// the model. Each test with a database begins with its own temporary application path, reloads the
// model, edits, and then reads the table by SQL, so a value that is right only in the model fails.
// A view made over a model shows the problems that the model reports.
GridDef PrevLoansGrid()
{
    GridDef d;
    d.objectName = "ssgrdPrevLoans";
    d.table = "Lender_Prev_Loans";
    d.columns = {
        KeyColumn("PREV_LOAN_KEY"),
        TextColumn("Borrower Name", "BORR_NAME"),
        TextColumn("Type of Program", "PROGRAM_TYPE", Qt::AlignCenter),
        MoneyColumn("Total Loan Amount", "FULL_LOAN_AMT", Qt::AlignCenter),
        MoneyColumn("Guaranteed Loan Amount", "GUAR_LOAN_AMT", Qt::AlignCenter),
        DateColumn("Closing Date", "CLOSING_DATE"),
    };
    return d;
}

// A grid on part of a table. The fixed value limits the rows shown to those with type L and is
// also written into new rows, so a row added here still belongs to the grid when it is next
// loaded.
GridDef FeeGrid()
{
    GridDef d;
    d.objectName = "ssgrdFees";
    d.table = "Service_Fee";
    d.columns = {
        KeyColumn("SERVICE_KEY"),
        TextColumn("Description", "SERVICE_DESC"),
        PercentColumn("Rate", "SERVICE_RATE"),
        HiddenColumn("SERVICE_TYPE"),
    };
    d.fixedValues.insert("SERVICE_TYPE", "L");
    return d;
}

// Types as a user does: each key goes to the widget that has the focus (the cell editor once open).
void Type(QWidget *window, const QString &text)
{
    // The focus is looked up again for each key, because the first key typed on a cell opens its
    // editor and moves the focus there. Characters go through Latin-1, so the text must not hold
    // others.
    for (QChar c : text) {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, c.toLatin1());
    }
}

// Asks the database and not the model, so a test sees what was really stored.
QVariant Cell(const QString &sql)
{
    return qvtest::Scalar(kWorkingDb, sql);
}

} // namespace

// The tests can run in any order: those that store rows start from their own database, which is
// why firstRowGetsKeyOne can expect key 1.
class TstGrid : public QObject {
    Q_OBJECT
private slots:
    void keyFilter_data();
    void keyFilter();
    void modelTester();
    void firstRowGetsKeyOne();
    void nextKeyAfterGap();
    void incompleteDateWritesNothing();
    void invalidDateClearedWhenLeft();
    void percentCellWhenLeft();
    void cellPassedThroughKeepsItsValue_data();
    void cellPassedThroughKeepsItsValue();
    void fixedValueAndFilter();
    void deleteRows();
    void failingStatementKeepsRow();
    void typingIntoView();
    void hooksAndDisplayColumns();
    void computedCellFollowsTheRow();
    void perRowDropDown();
    void moneyTypedWithSeparators();
    void refusedDateKeepsTheKeysInItsGrid();
    void rowsThatCannotBeReadAreReported();
    void columnsFitTheirContents();
    void keyMessageKeepsTheEditor_data();
    void keyMessageKeepsTheEditor();
    void numbersRefusedInCells_data();
    void numbersRefusedInCells();
};

// The filter sees the column, the key column, the type, the cell's present text and one character.
// No grid exists here, so the column numbers are plain inputs.
void TstGrid::keyFilter_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("message");
    const int money = int(GridType::Currency);
    const int date = int(GridType::Date);
    const int text = int(GridType::String);
    QTest::newRow("digit in money") << 3 << 0 << money << "12"
                                    << "5" << true << "";
    // Money cells refuse a minus as typed, while the numeric check for fields in tst_fields.cpp
    // accepts one.
    QTest::newRow("minus in money")
        << 3 << 0 << money << ""
        << "-" << false << "- is not a number, Please enter only numbers for this field";
    QTest::newRow("letter in money")
        << 3 << 0 << money << ""
        << "x" << false << "x is not a number, Please enter only numbers for this field";
    // The cell's present text decides this one: "12.5" already has its point, while the next row's
    // "12" may still get one.
    QTest::newRow("second point") << 3 << 0 << money << "12.5"
                                  << "." << false << "Can't have two decimals";
    QTest::newRow("first point") << 3 << 0 << money << "12"
                                 << "." << true << "";
    QTest::newRow("slash in date") << 5 << 0 << date << "1"
                                   << "/" << true << "";
    QTest::newRow("minus in date") << 5 << 0 << date << "1"
                                   << "-" << true << "";
    QTest::newRow("point in date")
        << 5 << 0 << date << "1"
        << "." << false << ". is not a number, Please enter only numbers for this field";
    QTest::newRow("anything in text") << 1 << 0 << text << ""
                                      << "-" << true << "";
    QTest::newRow("key column 0") << 0 << 0 << text << ""
                                  << "a" << false << "Click in the cell you wish to enter/edit";
    // Column 0 is closed only when it is the key column. With the key in column 3 it takes digits
    // like any money column.
    QTest::newRow("key elsewhere, column 0 open") << 0 << 3 << money << ""
                                                  << "7" << true << "";
    QTest::newRow("thousands separator in money") << 3 << 0 << money << "637"
                                                  << "," << true << "";
    QTest::newRow("dollar sign in money") << 3 << 0 << money << ""
                                          << "$" << true << "";
    QTest::newRow("separator in a date")
        << 5 << 0 << date << "1"
        << "," << false << ", is not a number, Please enter only numbers for this field";
    // Control codes pass whatever the type is: 8 is Backspace and 22 is Ctrl+V. Refusing them
    // would block correcting and pasting in number cells.
    QTest::newRow("backspace always") << 3 << 0 << money << "12" << QString(QChar(8)) << true << "";
    QTest::newRow("paste always") << 3 << 0 << money << "12" << QString(QChar(22)) << true << "";
}

void TstGrid::keyFilter()
{
    QFETCH(int, column);
    QFETCH(int, keyColumn);
    QFETCH(int, type);
    QFETCH(QString, cell);
    QFETCH(QString, key);
    QFETCH(bool, passes);
    QFETCH(QString, message);
    qvtest::ScriptedMessages messages;
    const int code = key.at(0).unicode();
    const int result = FilterGridKey({column, keyColumn, GridType(type)}, cell, code);
    // The filter returns the character to let it through and 0 to swallow it.
    QCOMPARE(result, passes ? code : 0);
    QCOMPARE(messages.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.startsWith("Click"))
        QCOMPARE(messages.Titles(), QStringList{"No Cell Clicked!"});
    else if (!message.isEmpty()) // a number mistake shows the error icon, as in a field
        QCOMPARE(messages.Seen().first().icon, qv::MsgIcon::Error);
}

void TstGrid::modelTester()
{
    qvtest::TempAppPath app;
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Lender_Prev_Loans VALUES (1, 'A', 'B', 10, 5, '2002-06-05')")
                .isEmpty());
    GridModel model(PrevLoansGrid());
    // Attached before Reload, so that the tester also watches the change from an empty model to a
    // filled one.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Reload();
    QCOMPARE(model.rowCount(), 2); // one row and the empty row for new rows
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("$10.00"));
    QCOMPARE(model.data(model.index(0, 5)).toString(), QStringLiteral("6/5/2002"));
    // Row 1 is the empty row. Writing to it makes it a row of the table, and the model has to
    // offer a new empty row after it.
    QVERIFY(model.setData(model.index(1, 1), "New borrower"));
    QVERIFY(model.setData(model.index(1, 3), "2500"));
    QVERIFY(model.DeleteRow(0));
    model.Reload();
    // One stored row plus one new row minus the deleted one leaves one, and the empty row makes
    // two.
    QCOMPARE(model.rowCount(), 2);
}

void TstGrid::firstRowGetsKeyOne()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    GridModel model(PrevLoansGrid());
    model.Reload();
    // The first text in the empty row inserts the row and gives it its key. The apostrophe also
    // shows that the value reaches SQL unharmed.
    QVERIFY(model.setData(model.index(0, 1), "O'Neil Farms"));
    QCOMPARE(model.Text(0, 0), QStringLiteral("1"));
    QCOMPARE(Cell("SELECT BORR_NAME FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1").toString(),
             QStringLiteral("O'Neil Farms"));
    QVERIFY(model.setData(model.index(0, 3), "125000.5"));
    QCOMPARE(Cell("SELECT FULL_LOAN_AMT FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1").toDouble(),
             125000.5);
    // The second edit has to update the row made by the first; a count of 2 would mean that each
    // edit inserts.
    QCOMPARE(Cell("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 1);
    QVERIFY(messages.Seen().isEmpty());
}

void TstGrid::nextKeyAfterGap()
{
    qvtest::TempAppPath app;
    for (int k : {1, 2, 7})
        QVERIFY(RunSql(WorkingDb(),
                       "INSERT INTO Lender_Prev_Loans (PREV_LOAN_KEY, BORR_NAME) VALUES (?, 'x')",
                       {k})
                    .isEmpty());
    GridModel model(PrevLoansGrid());
    model.Reload();
    // Three rows are loaded at 0 to 2, so row 3 is the empty one.
    QVERIFY(model.setData(model.index(3, 2), "B&I"));
    // The next key is the highest plus one, 7 + 1 = 8. The free keys 3 to 6 are not used again.
    QCOMPARE(model.Text(3, 0), QStringLiteral("8"));
}

void TstGrid::incompleteDateWritesNothing()
{
    qvtest::TempAppPath app;
    GridModel model(PrevLoansGrid());
    model.Reload();
    model.setData(model.index(0, 1), "Smith");
    // A date on its way to 1/5/2000. It must not be stored as the year 200, and since it is only
    // unfinished, setData leaves the column null.
    model.setData(model.index(0, 5), "1/5/200");
    QVERIFY(Cell("SELECT CLOSING_DATE FROM Lender_Prev_Loans").isNull());
    model.setData(model.index(0, 5), "1/5/2000");
    // Dates are stored as year-month-day text, whatever form was typed.
    QCOMPARE(Cell("SELECT CLOSING_DATE FROM Lender_Prev_Loans").toString(),
             QStringLiteral("2000-01-05"));
}

void TstGrid::invalidDateClearedWhenLeft()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    GridModel model(PrevLoansGrid());
    QList<Message> problems; // the model reports; it shows nothing itself
    // Connected before the first edit, because the test reads the reports from this signal and not
    // from a message box.
    connect(&model, &GridModel::problem, this, [&](const Message &m) { problems.append(m); });
    model.Reload();
    model.setData(model.index(0, 1), "Smith");
    model.setData(model.index(0, 5), "02/30/02");
    // The text is complete but no real day. setData takes it, and leaving the cell is what refuses
    // and empties it.
    QVERIFY(!model.LeaveCell(0, 5));
    QVERIFY(model.Text(0, 5).isEmpty());
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.first().text, QStringLiteral("02/30/02 is not a valid date format. Please "
                                                   "Enter a Valid Date (mm/dd/yy or m/d/yyyy)"));
    QCOMPARE(problems.first().title, QStringLiteral("Date Entry Mistake"));
    QVERIFY(messages.Seen().isEmpty());
    model.setData(model.index(0, 5), "06/05/02");
    QVERIFY(model.LeaveCell(0, 5));
    // Once accepted, the cell shows the date in the grid's own form: 06/05/02 turns into 6/5/2002.
    QCOMPARE(model.Text(0, 5), QStringLiteral("6/5/2002"));
}

void TstGrid::percentCellWhenLeft()
{
    qvtest::TempAppPath app;
    GridModel model(FeeGrid());
    model.Reload();
    // 8.5 is above 1, so it counts as a percent number and is stored as 8.5 / 100 = 0.085.
    model.setData(model.index(0, 2), "8.5");
    model.LeaveCell(0, 2);
    QCOMPARE(Cell("SELECT SERVICE_RATE FROM Service_Fee").toDouble(), 0.085);
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("8.5000%"));
    // In a grid, 1 is the whole, 100 %, and is stored as 1. The same text in a percent field
    // becomes 0.01.
    model.setData(model.index(0, 2), "1");
    model.LeaveCell(0, 2);
    QCOMPARE(Cell("SELECT SERVICE_RATE FROM Service_Fee").toDouble(), 1.0);
}

// A cell is edited at full precision (a percentage as its percent number) and a cell whose
// editor closes as it opened writes nothing: a rate below 1 % or above 100 % is never divided
// again, a money amount keeps its part of a cent.
void TstGrid::cellPassedThroughKeepsItsValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("kept");
    QTest::newRow("rate below 1 %") << 2 << "SERVICE_RATE"
                                    << "0.75"
                                    << "8.5" << 0.085;
    QTest::newRow("rate above 100 %") << 2 << "SERVICE_RATE"
                                      << "150"
                                      << "1" << 1.0;
}

void TstGrid::cellPassedThroughKeepsItsValue()
{
    QFETCH(int, column);
    QFETCH(QString, sql);
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(double, kept);
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    // The fraction that belongs to the row's edited text: 150 is 1.5 and 0.75 is 0.0075.
    const double stored = edited == "150" ? 1.5 : 0.0075;
    // A column name cannot be bound as a parameter, so it is put into the text, while the value is
    // bound and keeps its full precision.
    QCOMPARE(RunSql(WorkingDb(),
                    QStringLiteral("INSERT INTO Service_Fee (SERVICE_KEY, SERVICE_DESC, %1, "
                                   "SERVICE_TYPE) VALUES (1, 'Packaging', ?, 'L')")
                        .arg(sql),
                    {stored}),
             QString());
    auto *model = new GridModel(FeeGrid());
    model->Reload();
    GridView view(model);
    view.resize(700, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    view.setCurrentIndex(model->index(0, column));
    // The edit role gives the percent number without sign or format, which is what the editor must
    // open with.
    QCOMPARE(model->data(model->index(0, column), Qt::EditRole).toString(), edited);
    QTest::keyClick(&view, Qt::Key_F2);
    QVERIFY(view.IsEditing());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), edited);
    QTest::keyClick(editor, Qt::Key_Tab); // passed through
    // If the untouched 0.75 were treated as typed, the cell rule would keep it as a fraction and
    // store 0.75, a hundred times the real 0.0075.
    QCOMPARE(Cell(QStringLiteral("SELECT %1 FROM Service_Fee").arg(sql)).toDouble(), stored);
    // Now the same cell is really changed, which shows that the guard for untouched cells doesn't
    // also block new values.
    QVERIFY(model->SetCellText(0, column, typed));
    QVERIFY(model->LeaveCell(0, column));
    QCOMPARE(Cell(QStringLiteral("SELECT %1 FROM Service_Fee").arg(sql)).toDouble(), kept);
    QVERIFY(messages.Texts().isEmpty());
}

void TstGrid::fixedValueAndFilter()
{
    qvtest::TempAppPath app;
    // A row of another type, outside this grid's filter, that holds the highest key in the table.
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Service_Fee (SERVICE_KEY, SERVICE_TYPE, SERVICE_DESC) "
                                "VALUES (4, 'B', 'other')")
                .isEmpty());
    GridModel model(FeeGrid());
    model.Reload();
    QCOMPARE(model.DataRowCount(), 0); // only the 'L' rows
    model.setData(model.index(0, 1), "Packaging fee");
    // Numbering within the shown rows would give 1. The key is counted over the hidden row too: 4
    // + 1 = 5.
    QCOMPARE(model.Text(0, 0), QStringLiteral("5")); // next key across the whole table
    QCOMPARE(Cell("SELECT SERVICE_TYPE FROM Service_Fee WHERE SERVICE_KEY = 5").toString(),
             QStringLiteral("L"));
}

void TstGrid::deleteRows()
{
    qvtest::TempAppPath app;
    GridModel model(PrevLoansGrid());
    model.Reload();
    model.setData(model.index(0, 1), "First");
    model.setData(model.index(1, 1), "Second");
    QCOMPARE(Cell("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 2);
    QVERIFY(model.DeleteRow(0));
    QCOMPARE(Cell("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 1);
    // The remaining row keeps its key 2. Rows move up in the model, but keys are not renumbered.
    QCOMPARE(Cell("SELECT PREV_LOAN_KEY FROM Lender_Prev_Loans").toInt(), 2);
    QCOMPARE(model.Text(0, 1), QStringLiteral("Second"));
    // The empty row for new rows is no row of the table: nothing to delete.
    QVERIFY(!model.DeleteRow(1));
    QCOMPARE(Cell("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 1);
}

void TstGrid::failingStatementKeepsRow()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    GridDef def = PrevLoansGrid();
    // A column the table doesn't have, so that the statement that saves the row fails.
    def.columns[2].name = "NO_SUCH_COLUMN";
    auto *model = new GridModel(def);
    model->Reload();
    GridView view(model); // the view tells what the model reports
    model->setData(model->index(0, 1), "Kept");
    // The typed text stays in the cell after the failed save, so the user doesn't lose it.
    QCOMPARE(model->Text(0, 1), QStringLiteral("Kept"));
    QVERIFY(!model->LastError().isEmpty());
    QCOMPARE(messages.Titles(), QStringList{"Grid Error"});
    QVERIFY(messages.Texts().first().startsWith("The row could not be saved to Lender_Prev_Loans"));
}

void TstGrid::typingIntoView()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    auto *model = new GridModel(PrevLoansGrid());
    model->Reload();
    GridView view(model);
    view.resize(700, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    // Column 0 holds the key, so a view that gets the focus starts in column 1 and typing can
    // begin at once.
    QCOMPARE(view.currentIndex().column(), 1); // the first editable column
    Type(&view, "Quillvale Bakery");
    // By now the focus is in the cell's editor. The Tab goes there, closes it and writes the text.
    QTest::keyClick(view.focusWidget(), Qt::Key_Tab);
    QCOMPARE(Cell("SELECT BORR_NAME FROM Lender_Prev_Loans").toString(),
             QStringLiteral("Quillvale Bakery"));
    view.setCurrentIndex(model->index(0, 3));
    // The minus is swallowed with a message and the 5 after it still lands, so the cell holds 125.
    Type(&view, "12-5");
    QCOMPARE(messages.Texts(),
             QStringList{"- is not a number, Please enter only numbers for this field"});
    // Commits the open editor without moving to another cell, as a screen does before it closes.
    view.FinishEditing();
    QCOMPARE(Cell("SELECT FULL_LOAN_AMT FROM Lender_Prev_Loans").toDouble(), 125.0);
    // Delete key on a selected row deletes it by key.
    view.selectRow(0);
    QTest::keyClick(&view, Qt::Key_Delete);
    QCOMPARE(Cell("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 0);
}

void TstGrid::hooksAndDisplayColumns()
{
    qvtest::TempAppPath app;
    QVERIFY(
        RunSql(WorkingDb(), "INSERT INTO Lender_Prev_Loans VALUES (1, 'A', 'B', 1000, 800, NULL)")
            .isEmpty());
    GridDef def = PrevLoansGrid();
    // A display-only column filled when a row is loaded and recomputed after an update.
    GridColumn share = PercentColumn("Share", "PROGRAM_TYPE", "##0%");
    share.displayOnly = true;
    def.columns[2] = share;
    GridModel model(def);
    auto fill = [](GridModel &m, int row) {
        const double full = m.Text(row, "FULL_LOAN_AMT").toDouble();
        m.SetDisplayText(row, 2,
                         full > 0 ? QString::number(m.Text(row, "GUAR_LOAN_AMT").toDouble() / full)
                                  : QString());
    };
    int updates = 0;
    // Both hooks are set before Reload, because rowLoaded has to run for the rows that Reload
    // brings in.
    model.rowLoaded = fill;
    model.afterUpdate = [&](GridModel &m, int row, int) {
        ++updates;
        fill(m, row);
    };
    model.Reload();
    // 800 / 1000 = 0.8, shown as 80% by the column's own format.
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("80%"));
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
    model.setData(model.index(0, 4), "500");
    // The hook sets the display text itself. That must not count as another update, or the hook
    // would call itself again and the count would pass 1.
    QCOMPARE(updates, 1);
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("50%"));
}

// A cell that follows from others is written with its row: a new row gets it once it has its
// key, a typed percentage (its fraction from the start) follows too, and the whole is one undo
// step.
// A computed value the table refuses is reported, and the cell shows what the table holds.
void TstGrid::computedCellFollowsTheRow()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    GridDef def = PrevLoansGrid();
    def.columns[2] = PercentColumn("Share", "PROGRAM_TYPE");
    // Closed to the user, yet unlike the share in hooksAndDisplayColumns its value is stored,
    // through WriteComputedCell.
    def.columns[4].displayOnly = true; // GUAR_LOAN_AMT: the share of the total
    auto *model = new GridModel(def);  // the view below owns it
    model->afterUpdate = [](GridModel &m, int row, int) {
        m.WriteComputedCell(row, 4,
                            PlainNumberText(m.Number(row, "FULL_LOAN_AMT") * m.Number(row, 2)));
    };
    model->Reload();
    GridView view(model);
    QStringList steps;
    // The handler is shared by the whole program and this one refers to a local list, so the
    // previous handler is kept and put back at the end.
    const ActionHandler before = SetActionHandler([&](const QString &name) { steps.append(name); });
    const auto stored = [](const char *column) {
        return Cell(QStringLiteral("SELECT %1 FROM Lender_Prev_Loans WHERE PREV_LOAN_KEY = 1")
                        .arg(QLatin1String(column)));
    };

    QVERIFY(model->setData(model->index(0, 3), "$125,000.00")); // a new row
    // No LeaveCell follows: the percentage must count as 0.8 at once, because the hook multiplies
    // by it during this same call.
    QVERIFY(model->setData(model->index(0, 2), "80"));
    QCOMPARE(stored("PROGRAM_TYPE").toDouble(), 0.8);
    // 125000 * 0.8 = 100000, first in the model and then in the table.
    QCOMPARE(model->Number(0, 4), 100000.0);
    QCOMPARE(stored("GUAR_LOAN_AMT").toDouble(), 100000.0);
    // Each step is named after the heading of the column that was typed in. The computed write
    // adds no third name, so one undo takes back both values.
    QCOMPARE(steps, (QStringList{"Total Loan Amount", "Share"}));

    // The trigger refuses exactly the next computed amount, 50000 * 0.8 = 40000, so the typed
    // total can be saved while the value that follows from it fails.
    QVERIFY(RunSql(WorkingDb(), "CREATE TRIGGER refuse BEFORE UPDATE OF GUAR_LOAN_AMT ON "
                                "Lender_Prev_Loans WHEN NEW.GUAR_LOAN_AMT = 40000 "
                                "BEGIN SELECT RAISE(ABORT, 'no such amount'); END")
                .isEmpty());
    QVERIFY(model->setData(model->index(0, 3), "50000"));
    QCOMPARE(stored("FULL_LOAN_AMT").toDouble(), 50000.0); // the typed value is kept
    QCOMPARE(stored("GUAR_LOAN_AMT").toDouble(), 100000.0);
    // The model has to go back to the stored 100000; keeping 40000 would show an amount that the
    // table doesn't hold.
    QCOMPARE(model->Number(0, 4), 100000.0);
    QCOMPARE(messages.Titles(), QStringList{"Grid Error"});
    QVERIFY(messages.Texts().first().startsWith("The row could not be saved to Lender_Prev_Loans"));
    QVERIFY(messages.Texts().first().contains("no such amount"));
    SetActionHandler(before);
}

void TstGrid::perRowDropDown()
{
    qvtest::TempAppPath app;
    GridDef def = PrevLoansGrid();
    def.columns[2] = DropDownColumn("Type of Program", "PROGRAM_TYPE", {"B&I", "OLP"});
    auto *model = new GridModel(def);
    model->Reload();
    GridView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A screen may rebind the list of a column for the row being edited.
    view.Delegate()->choicesFor = [](int row, int) {
        return row == 0 ? QStringList{"Only"} : QStringList();
    };
    view.setCurrentIndex(model->index(0, 2));
    view.edit(view.currentIndex());
    // The delegate names its list editor "ssdd" followed by the column name, which is how the test
    // finds it.
    auto *combo = view.findChild<QComboBox *>("ssddPROGRAM_TYPE");
    QVERIFY(combo);
    // One entry and not the two of the column's definition shows that the row's own list is in
    // use.
    QCOMPARE(combo->count(), 1);
    combo->setCurrentIndex(0);
    // Leaving the screen with the list still open keeps the pick.
    view.FinishEditing();
    QCOMPARE(Cell("SELECT PROGRAM_TYPE FROM Lender_Prev_Loans").toString(), QStringLiteral("Only"));
}

// "637,500.00" typed into a money cell is the amount 637500: every key lands, the row holds the
// number and the cell shows it under its format.
void TstGrid::moneyTypedWithSeparators()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    auto *model = new GridModel(PrevLoansGrid());
    model->Reload();
    GridView view(model);
    view.resize(700, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    // The text in column 1 makes the row, so the amount that follows updates a row that already
    // has its key.
    Type(&view, "Quillvale Bakery");
    QTest::keyClick(view.focusWidget(), Qt::Key_Tab);
    view.setCurrentIndex(model->index(0, 4));
    Type(&view, "$637,500.00");
    view.FinishEditing();
    QVERIFY2(messages.Seen().isEmpty(), qPrintable(messages.Texts().join(QLatin1Char('|'))));
    // The dollar sign and the comma are let through as keys and dropped when the number is read;
    // the format puts them back for display.
    QCOMPARE(Cell("SELECT GUAR_LOAN_AMT FROM Lender_Prev_Loans").toDouble(), 637500.0);
    QCOMPARE(model->data(model->index(0, 4)).toString(), QStringLiteral("$637,500.00"));
}

// After "Date Entry Mistake" the failing cell has the focus again in its own grid, even when the
// focus had gone on to the next grid: the keys typed next go into that cell.
void TstGrid::refusedDateKeepsTheKeysInItsGrid()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    QWidget window;
    auto *model = new GridModel(PrevLoansGrid(), &window);
    model->Reload();
    auto *upper = new GridView(model, &window);
    GridDef otherDef = PrevLoansGrid();
    otherDef.objectName = "ssgrdOther";
    otherDef.table = "Lender_Proj_Relation";
    // The second grid needs a table of its own, so that keys landing in the wrong grid would show
    // up there as rows.
    otherDef.columns = {KeyColumn("PROJ_REL_KEY"), TextColumn("Name", "RELATION_NAME")};
    auto *otherModel = new GridModel(otherDef, &window);
    otherModel->Reload();
    auto *lower = new GridView(otherModel, &window);
    upper->setGeometry(0, 0, 700, 150);
    lower->setGeometry(0, 160, 700, 150);
    window.resize(700, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    upper->setFocus();
    Type(&window, "Quillvale Bakery");
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    upper->setCurrentIndex(model->index(0, 5));
    Type(&window, "13/45/2000");
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab); // the cell is left: the date is refused
    lower->setFocus(); // and the focus has gone on to the next grid meanwhile
    // The focus comes back through the event loop, after the other grid already had it. It returns
    // to the grid itself, and the next key opens an editor.
    QTRY_COMPARE(window.focusWidget(), upper);
    QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Date Entry Mistake")});
    // The cell must be current again too, since the keys go to whichever cell is current.
    QCOMPARE(upper->currentIndex(), model->index(0, 5));
    Type(&window, "6/5/2002");
    upper->FinishEditing();
    QCOMPARE(Cell("SELECT CLOSING_DATE FROM Lender_Prev_Loans").toString(),
             QStringLiteral("2002-06-05"));
    // No key of the second date has strayed into the lower grid.
    QCOMPARE(Cell("SELECT COUNT(*) FROM Lender_Proj_Relation").toInt(), 0);
}

// A table whose rows cannot be read is reported, not shown as an empty list.
void TstGrid::rowsThatCannotBeReadAreReported()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    auto *model = new GridModel(PrevLoansGrid()); // the view below owns it
    model->Reload();                              // the catalogue knows the table now
    // Takes the table away behind the model's back, so that the next Reload fails while it reads.
    QVERIFY(RunSql(WorkingDb(), "DROP TABLE Lender_Prev_Loans").isEmpty());
    model->Reload();
    QVERIFY(messages.Seen().isEmpty()); // no view yet: the problem waits for it
    QVERIFY(!model->LastError().isEmpty());
    GridView view(model);
    // Making the view is enough to bring up the problem that was waiting in the model.
    QCOMPARE(messages.Titles(), QStringList{QStringLiteral("Grid Error")});
    QVERIFY(messages.Texts().first().startsWith(
        QStringLiteral("The rows of Lender_Prev_Loans could not be read")));
    model->Reload(); // with its view, at once
    // One message that waited for the view and one shown during this Reload.
    QCOMPARE(messages.Titles().size(), 2);
}

namespace {

// A message that behaves as a real one: a modal window that takes the focus (as a window
// manager gives it to a message box) until it is answered.
qv::MsgAnswer ModalMessage(const Message &m)
{
    QMessageBox box(QMessageBox::Critical, m.title, m.text, QMessageBox::Ok);
    // Answered once it has been shown and has taken the focus (or after a second at the most).
    QTimer answer;
    int waited = 0;
    // The counter rises only on ticks where the box doesn't have the focus yet: 50 ticks of 20 ms
    // are the second after which it is answered anyway, so the test cannot hang.
    QObject::connect(&answer, &QTimer::timeout, &box, [&box, &waited] {
        if ((box.isActiveWindow() && QApplication::focusWidget() &&
             box.isAncestorOf(QApplication::focusWidget())) ||
            ++waited > 50)
            box.accept();
    });
    // Must be started before exec, which does not return until the box is closed; its event loop
    // is what runs the timer.
    answer.start(20);
    // A guarded pointer, because the window could be destroyed while the box runs its own event
    // loop.
    QPointer<QWidget> before = QApplication::activeWindow();
    box.exec();
    // The window manager gives the window back its activation (offscreen nothing else would).
    if (before)
        before->activateWindow();
    return qv::MsgAnswer::Ok;
}

// Has an amount, an Integer, a Long and a percent column side by side, because the limits tested
// below depend on the column's type.
GridDef TermsGrid()
{
    GridDef d;
    d.objectName = "ssgrdTerms";
    d.table = "Loan_Term";
    d.columns = {KeyColumn("LOAN_TERM_KEY"),
                 TextColumn("Description", "LOAN_DESC"),
                 MoneyColumn("Amount", "LOAN_AMOUNT"),
                 NumberColumn("Term", "LOAN_TERM", GridType::Integer),
                 NumberColumn("Days", "INTEREST_DAYS", GridType::Long),
                 PercentColumn("Rate", "LOAN_INTEREST")};
    return d;
}

} // namespace

// A refused key shows its message and leaves the cell's editor open as it was: the text, the
// cursor, and the keys after the message go on into it.
void TstGrid::keyMessageKeepsTheEditor_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("letter in money")
        << 3 << "12a5"
        << "125"
        << "a is not a number, Please enter only numbers for this field";
    // The second point is swallowed and the 3 still lands: 12.5 and 3 make 12.53.
    QTest::newRow("second point") << 3 << "12.5.3"
                                  << "12.53"
                                  << "Can't have two decimals";
    // The x stands in the middle of the date, so the year typed after it has to go on in the same
    // editor.
    QTest::newRow("letter in a date")
        << 5 << "1/5/x2002"
        << "2002-01-05"
        << "x is not a number, Please enter only numbers for this field";
}

void TstGrid::keyMessageKeepsTheEditor()
{
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    qvtest::TempAppPath app;
    QStringList seen;
    // A real modal box is used instead of recorded messages, because taking the focus away is what
    // could close the editor. The previous responder is restored below, since this one refers to a
    // local list.
    const MessageResponder previous = SetMessageResponder([&seen](const Message &m) {
        seen.append(m.text);
        return ModalMessage(m);
    });
    auto *model = new GridModel(PrevLoansGrid());
    model->Reload();
    GridView view(model);
    view.resize(700, 200);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    view.setCurrentIndex(model->index(0, column));
    for (QChar c : keys) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        // Waits until the box is gone; a key sent earlier could go to the box.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        // Focus on the view itself would mean that the editor was closed, and the next key would
        // start the cell afresh. On failure the text names the widget that has the focus.
        QTRY_VERIFY2(
            QApplication::focusWidget() && QApplication::focusWidget() != &view,
            qPrintable(QStringLiteral("focus on %1, active window %2")
                           .arg(QApplication::focusWidget()
                                    ? QApplication::focusWidget()->metaObject()->className()
                                    : "none")
                           .arg(QApplication::activeWindow()
                                    ? QApplication::activeWindow()->metaObject()->className()
                                    : "none")));
        QVERIFY(view.IsEditing());
    }
    // Exactly one message: the keys after the refused one raise none.
    QCOMPARE(seen, QStringList{message});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    SetMessageResponder(previous);
    const QString name = model->Def().columns[column].name;
    QCOMPARE(Cell("SELECT " + name + " FROM Lender_Prev_Loans").toString(), stored);
}

// A number a cell's column cannot take is refused when the cell is left: the message names the
// reason, the editor stays open with the text, nothing is stored.
void TstGrid::numbersRefusedInCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: stored
    QTest::addColumn<QString>("stored");
    QTest::newRow("term") << 3 << "30"
                          << ""
                          << "30";
    QTest::newRow("term with decimals") << 3 << "1.5"
                                        << "1.5 is not a whole number."
                                        << "";
    QTest::newRow("term beyond Integer") << 3 << "32768"
                                         << "32768 is out of range."
                                         << "";
    // Too long for a 64-bit integer, and still reported as out of range like the smaller excess of
    // 32768.
    QTest::newRow("term of 20 nines") << 3 << "99999999999999999999"
                                      << "99999999999999999999 is out of range."
                                      << "";
    QTest::newRow("days beyond Long") << 4 << "2147483648"
                                      << "2147483648 is out of range."
                                      << "";
    QTest::newRow("largest amount") << 2 << "999999999999.99"
                                    << ""
                                    << "999999999999.99";
    QTest::newRow("amount too large") << 2 << "1000000000000"
                                      << "1000000000000 is too large."
                                      << "";
    // Past the range of a double, which ends near 1.8 times 10 to the 308th. The overflow must be
    // told as too large, not as a text that is no number.
    QTest::newRow("400-digit amount")
        << 2 << QString(400, QLatin1Char('9')) << QString(400, QLatin1Char('9')) + " is too large."
        << "";
}

void TstGrid::numbersRefusedInCells()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    auto *model = new GridModel(TermsGrid());
    model->Reload();
    GridView view(model);
    view.resize(700, 200);
    view.show();
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    // Creates the row first, so that the check for a null value looks at a real row.
    QVERIFY(model->setData(model->index(0, 1), "Term loan"));
    view.setCurrentIndex(model->index(0, column));
    Type(&view, typed);
    // Leaving by Tab is where the number is judged. The keys themselves were all digits and
    // points, which the filter lets through.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QString name = model->Def().columns[column].name;
    const QVariant value = Cell("SELECT " + name + " FROM Loan_Term");
    if (message.isEmpty()) {
        QCOMPARE(messages.Texts(), QStringList());
        // Compared as plain digits, so that a large amount such as 999999999999.99 isn't rounded
        // or written with an exponent.
        QCOMPARE(PlainNumberText(value.toDouble()), stored);
        return;
    }
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY2(messages.Texts().first().startsWith(message), qPrintable(messages.Texts().first()));
    QVERIFY(value.isNull());
    QVERIFY(view.IsEditing());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // The refused text is still in the editor in full, ready to be corrected.
    QCOMPARE(editor->text(), typed);
    // Leaving the screen commits the open editor: still refused, still nothing stored.
    view.FinishEditing();
    QVERIFY(Cell("SELECT " + name + " FROM Loan_Term").isNull());
}

// The body of columnsFitTheirContents follows after main. That is allowed, because the class above
// already declares it as a slot and the linker finds the definition.
QTEST_MAIN(TstGrid)
#include "tst_grid.moc"

// Columns are as wide as their contents; the room left goes to the widest text column, not to
// the last one, and follows the view's width.
void TstGrid::columnsFitTheirContents()
{
    qvtest::TempAppPath app;
    const QString name = QStringLiteral("Quillvale Valley Creamery Cooperative");
    // The closing date is left null, so the heading alone sets the width of that column.
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Lender_Prev_Loans VALUES (1, ?, 'Business and Industry', 2400000, "
                   "1920000, NULL)",
                   {name})
                .isEmpty());
    auto *model = new GridModel(PrevLoansGrid());
    model->Reload();
    GridView view(model);
    view.resize(1200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QFontMetrics fm = view.fontMetrics();
    QVERIFY(view.columnWidth(2) >= fm.horizontalAdvance(QStringLiteral("Business and Industry")));
    QVERIFY(view.columnWidth(3) >= fm.horizontalAdvance(QStringLiteral("$2,400,000.00")));
    const int dateWidth = view.columnWidth(5);
    // The date column stays close to its heading's width although it is the last one, so the spare
    // room has not gone to it.
    QVERIFY(dateWidth < fm.horizontalAdvance(QStringLiteral("Closing Date")) + 40);
    int total = 0;
    // Starts at 1 because column 0 is the key and takes no part in the visible width.
    for (int c = 1; c < 6; ++c)
        total += view.columnWidth(c);
    QVERIFY(qAbs(total - view.viewport()->width()) <= 1); // the room is used, nothing scrolls
    const int nameWidth = view.columnWidth(1);
    QVERIFY(nameWidth > fm.horizontalAdvance(name));
    view.resize(1500, 200);
    // Lets the resize and any layout that follows from it take effect before the widths are read
    // again.
    QCoreApplication::processEvents();
    // The view grew from 1200 to 1500, and the whole 300 must go to the name column while the date
    // column keeps its width.
    QCOMPARE(view.columnWidth(1), nameWidth + 300);
    QCOMPARE(view.columnWidth(5), dateWidth);
}
