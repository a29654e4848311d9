// Renders the Borrower, Lender and Project screens with sample data into PNG files:
//   applicant_screenshots OUTPUT_FOLDER
// (screen-borrower.png, screen-lender.png, screen-project.png). Run with QT_QPA_PLATFORM=offscreen.
#include "screens/applicant/frmborrower.h"
#include "screens/applicant/frmlender.h"
#include "screens/applicant/frmproject.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace qv;

namespace {

// Three applicant screens are filled from rows written straight into the working database and
// saved as pictures. main creates the application and a temporary AppPath, calls Fill once, then
// builds, grabs and destroys one screen after another. The rows must be in place before a screen
// is built, as nothing here reloads it afterwards. The screens share that one database, so a
// change to a row in Fill can show on more than one picture.
void Fill()
{
    // A doubled quote inside an SQL text stands for one apostrophe, so the name is stored as
    // O'Neil. The adjacent C++ literals join without a separator, so the blanks at their ends are
    // part of the statement.
    RunSql(WorkingDb(), "INSERT INTO Borrower (BORR_NAME, BORR_ADDRESS, BORR_CITY, BORR_COUNTY, "
                        "BORR_STATE, BORR_ZIP, BORR_PHONE, "
                        "BORR_ID_TYPE, BORR_TAX_ID, BORR_CONTACT_NAME, BORR_CONTACT_TITLE, "
                        "BORR_CONTACT_PHONE, BORR_CONTACT_EXT, "
                        "MARITAL_STATUS, VETERAN_YN, BANKRUPT_YN) VALUES ('O''Neil Prairie Mills, "
                        "Inc.', '1420 Granary Road', "
                        "'Salina', 'Saline', 'KS', '67401-2204', '(785) 555-0142', 'T', "
                        "'48-1234567', 'Margaret O''Neil', "
                        "'President', '(785) 555-0143', '21', 'N', 'A', 'N')");
    RunSql(WorkingDb(),
           "INSERT INTO Lender (LEND_TAX_ID, LEND_NAME, LEND_ADDRESS, LEND_CITY, LEND_STATE, "
           "LEND_ZIP, LEND_CONTACT_NAME, "
           "LEND_CONTACT_TITLE, LEND_CONTACT_PHONE, LEND_CONTACT_EXT, LENDER_TYPE_CODE, "
           "LEND_PROGRAM) VALUES "
           "('48-0998877', 'First Quillvale State Bank', '200 North Santa Fe Avenue', 'Salina', "
           "'KS', '67401', "
           "'Daniel Whitaker', 'Senior Vice President', '(785) 555-0190', '214', '2', 'C')");
    // Without a column list the values must match the table's columns in number and order. The
    // second amount is 80 percent of the first in the three loan rows, here 850000 * 0.8 = 680000.
    RunSql(WorkingDb(), "INSERT INTO Lender_Prev_Loans VALUES (1, 'Sunflower Feed & Grain', 'B&I', "
                        "850000, 680000, '2001-03-14')");
    RunSql(WorkingDb(), "INSERT INTO Lender_Prev_Loans VALUES (2, 'Smoky Hill Cold Storage', "
                        "'B&I', 1200000, 960000, '2001-11-02')");
    RunSql(WorkingDb(), "INSERT INTO Lender_Prev_Loans VALUES (3, 'Kanopolis Hardware', 'B&I', "
                        "310000, 248000, '2002-05-20')");
    RunSql(WorkingDb(), "INSERT INTO Lender_Proj_Relation VALUES (1, 'Robert Hale', 'Director', "
                        "'Holds 4% of the borrower''s stock')");
    // Flags are not stored alike within this row: FRANCHISE_YN takes a letter, while EXPAND_YN and
    // its neighbours take 1 or 0. OTHER_YN is 1, with its text in PROJ_OTHER_DESC.
    RunSql(WorkingDb(), "INSERT INTO Project (PROJ_PURPOSE, PROJ_LOAN_AMT, ENTR_START_DATE, "
                        "SIC_NO, LABOR_FILE_NO, FRANCHISE_YN, "
                        "SUBSIDIARY_OF, BENEFIT_TO, BUS_TYPE_KEY, Num_Employees, JOBS_CREATED, "
                        "JOBS_SAVED, AVG_WAGE, EXPAND_YN, "
                        "TRANSFER_YN, NEW_BRANCH, REFINANCE_YN, OTHER_YN, PROJ_OTHER_DESC, "
                        "PROJ_CITY, PROJ_STATE, PROJ_COUNTY, PROJ_POPL) "
                        "VALUES ('Expand the flour mill and add a second packing line', 1850000, "
                        "'April 1987', '2041', 'KS-2002-0117', "
                        "'N', 'Prairie Holdings LLC', 'O''Neil Prairie Mills, Inc.', '4', 1, 38, "
                        "52, 31500, 1, 0, 0, 0, 1, "
                        "'Rail spur for grain cars', 'Salina', 'KS', 'Saline', 45679)");
    // ASSIGN_YN holds the words Yes and No, unlike the letters and numbers used for flags in the
    // other tables.
    RunSql(WorkingDb(), "INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_INSURANCE, MGMT_NAME, "
                        "INSURANCE_AMT, ASSIGN_YN) "
                        "VALUES (1, 'LIFE', 'Margaret O''Neil', 500000, 'Yes')");
    RunSql(WorkingDb(), "INSERT INTO Proj_Mgmt (PROJ_MGMT_KEY, MGMT_INSURANCE, MGMT_NAME, "
                        "INSURANCE_AMT, ASSIGN_YN) "
                        "VALUES (2, 'LIFE', 'Thomas Reinholt', 250000, 'No')");
}

// Returns whether the picture was saved. The caller keeps ownership of the screen, which is hidden
// rather than closed, so no close event reaches it.
bool Grab(QWidget *screen, const QSize &size, const QString &path)
{
    screen->resize(size);
    screen->show();
    // Runs the event loop for a moment, so that pending layout and paint work is done before the
    // picture is taken.
    QTest::qWait(50);
    // The image format follows from the .png suffix. Saving does not create a missing folder; it
    // returns false.
    const bool ok = screen->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    screen->hide();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget or pixmap is created.
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Comes before Fill and the screens because they use the working database, and stays in scope
    // until main returns.
    qvtest::TempAppPath appPath;
    if (!appPath.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(appPath.Error()));
        return 2;
    }
    Fill();
    bool ok = true;
    {
        frmBorrower screen;
        // The call comes before && ok, so a failure is remembered without skipping the remaining
        // screens.
        ok = Grab(&screen, QSize(760, 540), out + QStringLiteral("/screen-borrower.png")) && ok;
    }
    {
        frmLender screen;
        ok = Grab(&screen, QSize(900, 700), out + QStringLiteral("/screen-lender.png")) && ok;
    }
    {
        frmProject screen;
        ok = Grab(&screen, QSize(900, 730), out + QStringLiteral("/screen-project.png")) && ok;
    }
    // 0 means that all pictures were written, 1 that at least one was not; 2 is returned above
    // when the setup fails.
    return ok ? 0 : 1;
}
