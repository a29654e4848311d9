// The Project screen typed into: the Project row's defaults and fields, the business type and
// its description, "Other", the population warning, and the key-employee grid.
#include "entry/choiceset.h"
#include "entry/gridview.h"
#include "screens/applicant/frmproject.h"
#include "screentest.h"
#include "project/choicedefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace qv;
using namespace screentest;

namespace {

// Reads the stored row, so a check does not depend on what the screen shows. It expects one
// Project row, as there is no WHERE clause.
QVariant Project(const QString &column)
{
    return Working("SELECT " + column + " FROM Project");
}

// Setting the index from code does not send activated, which Qt keeps for a choice made by the
// user, so the signal is sent by hand. The index is set first, so the screen finds the new type as
// the current one.
void PickBusinessType(frmProject &screen, const QString &text)
{
    QComboBox *combo = screen.BusinessType();
    const int i = combo->findText(text);
    // findText gives -1 for an unknown text. The check leaves just this helper, so the calling
    // test continues with a recorded failure.
    QVERIFY(i >= 0);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

} // namespace

// Edits reach the Project row when a field is left, so the tests move to another field before they
// read the database. Option buttons are read straight after the click.
class TstProject : public QObject {
    Q_OBJECT
private slots:
    void newProjectDefaults();
    void typingWritesTheRow();
    void numericFieldsRefuseLetters();
    void populationWarning();
    void businessTypeDescription();
    void otherDescription();
    void employeeGrid();
    void longerStoredTextStaysWhole();
};

// A stored purpose longer than its field (from a project file) is shown whole; opening the
// screen, tabbing through the field and leaving never cut it. Typing cannot make it longer than
// it has become; an edit that shortens it is stored as typed.
void TstProject::longerStoredTextStaysWhole()
{
    qvtest::TempAppPath app;
    const QString purpose = QString(304, QLatin1Char('p'));
    // Stored before the screen opens, as if it came from a project file; typing could not produce
    // this length.
    QVERIFY(
        RunSql(WorkingDb(), "INSERT INTO Project (PROJ_PURPOSE) VALUES (?)", {purpose}).isEmpty());
    {
        frmProject screen;
        QVERIFY(ShowActive(&screen));
        auto *field = Child<QLineEdit>(&screen, "txtPurpose");
        QCOMPARE(field->text(), purpose);
        Enter(field);
        LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
        QCOMPARE(Project("PROJ_PURPOSE").toString(), purpose);
        Enter(field);
        field->end(false);
        // At 304 characters the field is full, so the Z is refused.
        QTest::keyClick(field, Qt::Key_Z);
        QCOMPARE(field->text(), purpose);
        // Backspace leaves 303 characters and the limit falls with it: the next Z is refused,
        // though the text was once longer.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Z);
        QCOMPARE(field->text(), purpose.chopped(1));
        LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
        screen.close();
    }
    // The shortened text of 303 characters is stored, not the original and not a cut to some field
    // width.
    QCOMPARE(Project("PROJ_PURPOSE").toString(), purpose.chopped(1));
    // Opening and closing the screen again changes nothing.
    {
        frmProject screen;
        QVERIFY(ShowActive(&screen));
        screen.close();
    }
    QCOMPARE(Project("PROJ_PURPOSE").toString(), purpose.chopped(1));
}

void TstProject::newProjectDefaults()
{
    qvtest::TempAppPath app;
    // What File ▸ New stores, as a new project starts.
    QCOMPARE(StoreNewProjectChoiceDefaults(), QString());
    {
        frmProject screen;
        QVERIFY(ShowActive(&screen));
        QVERIFY(Child<QRadioButton>(&screen, "optEmployees50orMore")->isChecked());
        QVERIFY(Child<QRadioButton>(&screen, "optFranchiseYes")->isChecked());
        // Both descriptions belong to a choice that is not made in a new project, so they start
        // disabled.
        QVERIFY(!Child<QLineEdit>(&screen, "txtDescription")->isEnabled());
        QVERIFY(!Child<QLineEdit>(&screen, "txtOtherDesc")->isEnabled());
        screen.close();
    }
    // The defaults created the row; opening the screen must not add another.
    QCOMPARE(Working("SELECT COUNT(*) FROM Project").toInt(), 1);
    // Num_Employees holds a choice, not a head count: 1 goes with the "50 or more" button and 0
    // with "less than 50".
    QCOMPARE(Project("Num_Employees").toInt(), 1);
    QCOMPARE(Project("FRANCHISE_YN").toString(), QStringLiteral("Y"));
    QCOMPARE(Project("EXPAND_YN").toInt(), 0);
}

void TstProject::typingWritesTheRow()
{
    qvtest::TempAppPath app;
    frmProject screen;
    QVERIFY(ShowActive(&screen));
    auto *amount = Child<QLineEdit>(&screen, "mskLoanAmt");
    // The apostrophes would end a quoted SQL text early, so they show that the value is stored
    // without damage.
    TypeInto(Child<QLineEdit>(&screen, "txtPurpose"), "Expand O'Neil's mill");
    TypeInto(amount, "1250000.5");
    TypeInto(Child<QLineEdit>(&screen, "mskAvgWage"), "31500");
    // Small letters are stored as capitals: "ne" becomes "NE".
    TypeInto(Child<QLineEdit>(&screen, "txtState"), "ne");
    TypeInto(Child<QLineEdit>(&screen, "txtSic"), "2041");
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    QCOMPARE(Project("PROJ_PURPOSE").toString(), QStringLiteral("Expand O'Neil's mill"));
    QCOMPARE(Project("PROJ_LOAN_AMT").toDouble(), 1250000.5);
    // The field shows the currency format once it is left, while the row keeps 1250000.5.
    QCOMPARE(amount->text(), QStringLiteral("$1,250,000.50"));
    QCOMPARE(Project("AVG_WAGE").toDouble(), 31500.0);
    QCOMPARE(Child<QLineEdit>(&screen, "mskAvgWage")->text(), QStringLiteral("31,500"));
    QCOMPARE(Project("PROJ_STATE").toString(), QStringLiteral("NE"));
    QCOMPARE(Project("SIC_NO").toString(), QStringLiteral("2041"));
    // Entering the amount again selects the whole amount, at full precision; it stays.
    Enter(amount);
    // On entry the format gives way to the plain number, with the half dollar kept. Leaving
    // without typing must therefore store the same amount again.
    QCOMPARE(amount->selectedText(), QStringLiteral("1250000.5"));
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    QCOMPARE(Project("PROJ_LOAN_AMT").toDouble(), 1250000.5);
    QTest::mouseClick(Child<QRadioButton>(&screen, "optEmployeesLessThan50"), Qt::LeftButton);
    QCOMPARE(Project("Num_Employees").toInt(), 0);
    QTest::mouseClick(Child<QRadioButton>(&screen, "optFranchiseNo"), Qt::LeftButton);
    QCOMPARE(Project("FRANCHISE_YN").toString(), QStringLiteral("N"));
}

void TstProject::numericFieldsRefuseLetters()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmProject screen;
    QVERIFY(ShowActive(&screen));
    auto *jobs = Child<QLineEdit>(&screen, "mskJobsCreated");
    // The x is dropped with one message and typing goes on, so 1x2 leaves 12 in the field.
    TypeInto(jobs, "1x2");
    QCOMPARE(jobs->text(), QStringLiteral("12"));
    QCOMPARE(messages.Texts(), QStringList{"x is not a number.\nPlease enter only Numbers"});
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    QCOMPARE(Project("JOBS_CREATED").toInt(), 12);
}

void TstProject::populationWarning()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmProject screen;
    QVERIFY(ShowActive(&screen));
    auto *population = Child<QLineEdit>(&screen, "mskPopulation");
    // 60,000 is over the limit of 50,000 named in the message. The warning does not block: the
    // number is stored all the same.
    TypeInto(population, "60000");
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    QCOMPARE(messages.Texts(), QStringList{"WARNING: Population of area cannot exceed 50,000"});
    QCOMPARE(messages.Titles(), QStringList{"Input Error"});
    QCOMPARE(Project("PROJ_POPL").toInt(), 60000);
    // Emptied so that the second check sees just what 45,000 brings up, which is nothing.
    messages.Clear();
    TypeInto(population, "45000");
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    QVERIFY(messages.Texts().isEmpty());
    QCOMPARE(Project("PROJ_POPL").toInt(), 45000);
}

void TstProject::businessTypeDescription()
{
    qvtest::TempAppPath app;
    {
        frmProject screen;
        QVERIFY(ShowActive(&screen));
        auto *desc = Child<QLineEdit>(&screen, "txtDescription");
        PickBusinessType(screen, "Other (Describe)");
        // Checked before typing, since a disabled field takes no keys.
        QVERIFY(desc->isEnabled());
        QCOMPARE(Project("BUS_TYPE_KEY").toString(), QStringLiteral("9"));
        TypeInto(desc, "Tribal enterprise");
        LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
        QCOMPARE(Project("BUS_TYPE_DESC").toString(), QStringLiteral("Tribal enterprise"));
        screen.close();
    }
    {
        // Opening again with code 9 keeps the description enabled.
        frmProject screen;
        QVERIFY(ShowActive(&screen));
        // The type comes back from the stored code 9, and with it the enabled description and its
        // text.
        QCOMPARE(screen.BusinessType()->currentText(), QStringLiteral("Other (Describe)"));
        QVERIFY(Child<QLineEdit>(&screen, "txtDescription")->isEnabled());
        QCOMPARE(Child<QLineEdit>(&screen, "txtDescription")->text(),
                 QStringLiteral("Tribal enterprise"));
        // Typed keys do not choose a type.
        screen.BusinessType()->setFocus();
        // A Qt combo box normally jumps to an item that begins with the typed letter, here for
        // instance "Corporation". The screen must ignore the key, or a stray one would change the
        // type and empty the description.
        QTest::keyClick(screen.BusinessType(), 'c');
        QCOMPARE(screen.BusinessType()->currentText(), QStringLiteral("Other (Describe)"));
        // Leaving "Other" empties and disables the description at once and stores code 4.
        PickBusinessType(screen, "Corporation");
        QVERIFY(!Child<QLineEdit>(&screen, "txtDescription")->isEnabled());
        QVERIFY(Child<QLineEdit>(&screen, "txtDescription")->text().isEmpty());
        QCOMPARE(Project("BUS_TYPE_KEY").toString(), QStringLiteral("4"));
        screen.close();
    }
    // Read after the screen is closed: the old description must not stay in the row beside a type
    // that has none.
    QCOMPARE(Project("BUS_TYPE_DESC").toString(), QString());
}

void TstProject::otherDescription()
{
    qvtest::TempAppPath app;
    frmProject screen;
    QVERIFY(ShowActive(&screen));
    auto *other = Child<QCheckBox>(&screen, "chkOther");
    auto *desc = Child<QLineEdit>(&screen, "txtOtherDesc");
    // The click is placed near the left edge, on the box itself. The default, the middle of the
    // widget, may lie beyond the area that toggles it.
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(8, other->height() / 2));
    QVERIFY(desc->isEnabled());
    TypeInto(desc, "Relocation");
    // Clicking another check box takes focus out of the description, which saves the row together
    // with the OTHER_YN tick.
    QTest::mouseClick(Child<QCheckBox>(&screen, "chkExpand"), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(Project("PROJ_OTHER_DESC").toString(), QStringLiteral("Relocation"));
    QCOMPARE(Project("OTHER_YN").toInt(), 1);
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(8, other->height() / 2));
    QVERIFY(!desc->isEnabled());
    QVERIFY(desc->text().isEmpty());
    // Ticking alone saves nothing; the next save stores the emptied description.
    QCOMPARE(Project("PROJ_OTHER_DESC").toString(), QStringLiteral("Relocation"));
    // Editing an unrelated field causes the next save, and that save writes the check boxes and
    // the emptied description as well.
    TypeInto(Child<QLineEdit>(&screen, "txtCity"), "Hays");
    LeaveTo(Child<QLineEdit>(&screen, "txtCounty"));
    QCOMPARE(Project("PROJ_OTHER_DESC").toString(), QString());
    QCOMPARE(Project("OTHER_YN").toInt(), 0);
    // The other check box keeps its tick through the same saves.
    QCOMPARE(Project("EXPAND_YN").toInt(), 1);
}

void TstProject::employeeGrid()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    // Key people of another screen share the table: the new key follows the whole table.
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_INSURANCE, MGMT_NAME) "
                                "VALUES (4, 'KEY', 'Owner')")
                .isEmpty());
    frmProject screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Employee();
    // The owner's row has MGMT_INSURANCE 'KEY', so this grid does not list it.
    QCOMPARE(grid->Model()->DataRowCount(), 0);
    // Creates the record with key 5, one above the hidden owner's 4. The grid also supplies
    // MGMT_INSURANCE 'LIFE', which the user never types.
    TypeCell(grid, 0, 1, "Dana O'Neil");
    TypeCell(grid, 0, 2, "250000");
    // Goes through the model, so it tests storing without the drop-down; the editor is opened
    // further down.
    grid->Model()->setData(grid->model()->index(0, 3), "Yes");
    QCOMPARE(Working("SELECT MGMT_NAME FROM Proj_Mgmt WHERE PROJ_MGMT_KEY = 5").toString(),
             QStringLiteral("Dana O'Neil"));
    QCOMPARE(Working("SELECT MGMT_INSURANCE FROM Proj_Mgmt WHERE PROJ_MGMT_KEY = 5").toString(),
             QStringLiteral("LIFE"));
    QCOMPARE(Working("SELECT INSURANCE_AMT FROM Proj_Mgmt WHERE PROJ_MGMT_KEY = 5").toDouble(),
             250000.0);
    QCOMPARE(Working("SELECT ASSIGN_YN FROM Proj_Mgmt WHERE PROJ_MGMT_KEY = 5").toString(),
             QStringLiteral("Yes"));
    QCOMPARE(grid->model()->data(grid->model()->index(0, 2)).toString(),
             QStringLiteral("$250,000.00"));
    // The drop-down offers the texts of its code list.
    grid->setCurrentIndex(grid->model()->index(0, 3));
    grid->edit(grid->currentIndex());
    // The editor is found by its object name, which here ends in the column name.
    auto *combo = grid->findChild<QComboBox *>("ssddASSIGN_YN");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("No"));
    // Closes the editor, so that the Delete key below reaches the grid and not the combo box.
    grid->FinishEditing();
    // Deleting asks first (bound grid), then removes the row by its key.
    grid->selectRow(0);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(messages.Titles().last(), QStringLiteral("Delete Row"));
    // The new row is gone and the owner's row, which the grid never showed, remains.
    QCOMPARE(Working("SELECT COUNT(*) FROM Proj_Mgmt").toInt(), 1);
}

// Supplies main with a QApplication, which widgets need. The moc file is included because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstProject)
#include "tst_project.moc"
