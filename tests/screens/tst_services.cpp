// The service-fee and key-people screen typed into: type "B" rows keyed after the lender's fees,
// kind "KEY" rows that the project screen does not list, "% of Ownership" stored as a fraction,
// and each drop-down listing its own code list.
#include "entry/gridview.h"
#include "screens/applicant/frmproject.h"
#include "screens/applicant/frmservices.h"
#include "screentest.h"

#include <QComboBox>

using namespace qv;
using namespace screentest;

namespace {

// Opens the editor of a cell with F2 and returns the entries of its drop-down, or an empty list
// when the focus is not in a combo box. The editor stays open with the focus, so the caller must
// end it with Tab or Escape before it asks for another cell.
QStringList OfferedIn(GridView *grid, int row, int column)
{
    Enter(grid);
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    if (!combo)
        return {};
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

// Each test starts from its own temporary application path, types through the grid, and then
// checks both the stored value and, where it matters, the text shown.
class TstServices : public QObject {
    Q_OBJECT
private slots:
    void serviceRowAfterLenderFees();
    void keyPersonNotOnProjectScreen();
    void ownershipStoredAsFraction_data();
    void ownershipStoredAsFraction();
    void dropDownsListTheirOwnCodeLists();
};

// Starts with lender's fees under keys 1 and 7 and one "B" row under key 3. The new row must get
// key 8, one above the highest key of both types; counting on from the "B" row alone would give 4.
void TstServices::serviceRowAfterLenderFees()
{
    qvtest::TempAppPath app;
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Service_Fee (SERVICE_KEY, SERVICE_TYPE, SERVICE_DESC, "
                                "SERVICE_COMP) VALUES "
                                "(1, 'L', 'Origination fee', 18500), (7, 'L', 'Appraisal', 7400), "
                                "(3, 'B', 'Legal work', 12500)")
                .isEmpty());
    frmServices screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.Services();
    QCOMPARE(grid->Model()->DataRowCount(), 1); // the lender's fees are not listed
    // Row 1 is the empty row after the single listed one, and typing into it creates the record.
    TypeCell(grid, 1, 2, "Thorsen Arneson Architects");
    TypeCell(grid, 1, 3, "Construction drawings");
    TypeCell(grid, 1, 4, "48500");
    TypeCell(grid, 1, 5, "Borrower contribution");
    QCOMPARE(Working("SELECT SERVICE_TYPE FROM Service_Fee WHERE SERVICE_KEY = 8").toString(),
             QStringLiteral("B"));
    QCOMPARE(Working("SELECT SERVICE_NAME FROM Service_Fee WHERE SERVICE_KEY = 8").toString(),
             QStringLiteral("Thorsen Arneson Architects"));
    QCOMPARE(Working("SELECT SERVICE_COMP FROM Service_Fee WHERE SERVICE_KEY = 8").toDouble(),
             48500.0);
    QCOMPARE(Working("SELECT SERVICE_SOURCE FROM Service_Fee WHERE SERVICE_KEY = 8").toString(),
             QStringLiteral("Borrower contribution"));
    QCOMPARE(grid->model()->index(1, 4).data().toString(), QStringLiteral("$48,500.00"));
    // Three seeded rows and one new one: typing four cells must not insert more than one record.
    QCOMPARE(Working("SELECT COUNT(*) FROM Service_Fee").toInt(), 4);
    screen.close();
}

// Seeds a "LIFE" row under key 4, which the key-people grid must leave out, and adds a person
// there, who gets key 5 and kind "KEY". The project screen must then list the first and not the
// second.
void TstServices::keyPersonNotOnProjectScreen()
{
    qvtest::TempAppPath app;
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_INSURANCE, MGMT_NAME, "
                                "INSURANCE_AMT) VALUES "
                                "(4, 'LIFE', 'Dana O''Neil', 750000)")
                .isEmpty());
    {
        // The screen is closed and destroyed before the project screen reads the same table.
        frmServices screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.KeyPeople();
        QCOMPARE(grid->Model()->DataRowCount(), 0);
        TypeCell(grid, 0, 1, "Peter Brandvold");
        TypeCell(grid, 0, 2, "Vice President");
        TypeCell(grid, 0, 6, "78000");
        TypeCell(grid, 0, 8, "610000");
        QCOMPARE(grid->model()->index(0, 8).data().toString(), QStringLiteral("$610,000"));
        screen.close();
    }
    QCOMPARE(Working("SELECT MGMT_INSURANCE FROM Proj_Mgmt WHERE PROJ_MGMT_KEY = 5").toString(),
             QStringLiteral("KEY"));
    QCOMPARE(Working("SELECT MGMT_TITLE FROM Proj_Mgmt WHERE PROJ_MGMT_KEY = 5").toString(),
             QStringLiteral("Vice President"));
    QCOMPARE(Working("SELECT MGMT_NET_WORTH FROM Proj_Mgmt WHERE PROJ_MGMT_KEY = 5").toDouble(),
             610000.0);
    frmProject project;
    QVERIFY(ShowActive(&project));
    QCOMPARE(project.Employee()->Model()->DataRowCount(), 1);
    QCOMPARE(project.Employee()->Model()->Text(0, 1), QStringLiteral("Dana O'Neil"));
    project.close();
}

// Entries of 25 and 55.5 are divided by 100, while 1 is taken as the fraction for a whole owner,
// so it is stored as 1.0 and shown as 100.00%, not as 1%.
void TstServices::ownershipStoredAsFraction_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("25") << "25" << 0.25 << "25.00%";
    QTest::newRow("55.5") << "55.5" << 0.555 << "55.50%";
    QTest::newRow("a whole owner typed as 1 stays") << "1" << 1.0 << "100.00%";
}

void TstServices::ownershipStoredAsFraction()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    qvtest::TempAppPath app;
    frmServices screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.KeyPeople();
    TypeCell(grid, 0, 1, "Dana O'Neil");
    TypeCell(grid, 0, 7, typed);
    // The query needs no key because the typed person is the only record in the table.
    QCOMPARE(Working("SELECT MGMT_OWNERSHIP FROM Proj_Mgmt").toDouble(), stored);
    QCOMPARE(grid->model()->index(0, 7).data().toString(), shown);
    screen.close();
}

// Checks the list of each drop-down column in turn, and for two of them picks an entry and reads
// it back from the database.
void TstServices::dropDownsListTheirOwnCodeLists()
{
    qvtest::TempAppPath app;
    frmServices screen;
    QVERIFY(ShowActive(&screen));
    GridView *grid = screen.KeyPeople();
    // The name comes first so that the row exists before its drop-downs are opened.
    TypeCell(grid, 0, 1, "Luis Ocampo");
    // The parentheses around the list are needed: without them the preprocessor would take its
    // commas as separators between the macro's arguments. The empty last entry leaves the field
    // blank.
    QCOMPARE(OfferedIn(grid, 0, 3),
             (QStringList{"American Indian or Alaska Native", "Asian", "Black or African American",
                          "Native Hawaiian or Other Pacific Islander", "White",
                          "Hispanic or Latino", "Prefer Not to Answer", ""}));
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText("Hispanic or Latino"));
    // Tab leaves the editor and stores the choice; the Escape presses below close an editor
    // without choosing anything.
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(Working("SELECT MGMT_RACE FROM Proj_Mgmt").toString(),
             QStringLiteral("Hispanic or Latino"));
    QCOMPARE(OfferedIn(grid, 0, 4), (QStringList{"Male", "Female", "Prefer Not to Answer", ""}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(OfferedIn(grid, 0, 5), (QStringList{"Yes", "No", ""}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(OfferedIn(grid, 0, 9), (QStringList{"Yes", "No", ""}));
    // The earlier combo box belonged to another cell's editor, so the pointer is fetched again for
    // the one that is open now.
    combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText("No"));
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(Working("SELECT MGMT_GUAR_YN FROM Proj_Mgmt").toString(), QStringLiteral("No"));
    screen.close();
}

QTEST_MAIN(TstServices)
#include "tst_services.moc"
