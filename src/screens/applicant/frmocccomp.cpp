/*
 * Builds a screen of two editable grids stacked in one column, principal occupations above
 * principal competitors. Each grid is described by a GridDef that names its table, its columns and
 * its delete rule. FramedGrid turns that description into a framed view. The constructor then
 * hands both views to the EntryScreen base and links them in tab order, so this class has no
 * editing logic of its own.
 */
#include "screens/applicant/frmocccomp.h"

#include "entry/formlayout.h"
#include "entry/gridview.h"

#include <QLabel>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// Keeps job titles in PROD_NAME and both pairs of employment and wage figures in the sales and
// employment columns that the product grid also uses, so only PROD_TYPE tells the two kinds of row
// apart.
GridDef OccupationGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdOcc");
    d.table = QStringLiteral("PRODUCT_OR_OCCUP");
    d.confirmDelete = true;
    // Columns 0 and 1 are the key and the hidden type, so editing starts at index 2, the job
    // title. The index has to follow when columns are added or reordered below.
    d.firstEditableColumn = 2;
    // Occupations share the products' table and key sequence.
    d.fixedValues.insert(QStringLiteral("PROD_TYPE"), QStringLiteral("O"));
    d.columns = {
        KeyColumn(QStringLiteral("PROD_KEY")),
        HiddenColumn(QStringLiteral("PROD_TYPE")),
        TextColumn(QStringLiteral("Occupational Job Title"), QStringLiteral("PROD_NAME"),
                   Qt::AlignLeft, 260),
        NumberColumn(QStringLiteral("Current Employment"), QStringLiteral("ANNUAL_EMP"),
                     GridType::Long),
        MoneyColumn(QStringLiteral("Current Average Wage"), QStringLiteral("ANNUAL_SALE")),
        NumberColumn(QStringLiteral("Fully Operational Employment"), QStringLiteral("FULL_EMP"),
                     GridType::Long),
        MoneyColumn(QStringLiteral("Fully Operational Average Wage"), QStringLiteral("FULL_SALE"))};
    return d;
}

// Sets no fixed values, unlike the occupation grid: its rows carry no type column.
GridDef CompetitorGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdComp");
    d.table = QStringLiteral("PRODUCT_COMP");
    d.confirmDelete = true;
    d.keyFilter = false;
    d.columns = {
        KeyColumn(QStringLiteral("PROD_COMP_KEY")),
        TextColumn(QStringLiteral("Competitor Name"), QStringLiteral("COMP_NAME"), Qt::AlignLeft,
                   240),
        TextColumn(QStringLiteral("Address"), QStringLiteral("COMP_ADDRESS"), Qt::AlignLeft, 220),
        TextColumn(QStringLiteral("City"), QStringLiteral("COMP_CITY"), Qt::AlignLeft, 140),
        TextColumn(QStringLiteral("State"), QStringLiteral("COMP_STATE"), Qt::AlignCenter, 50),
        TextColumn(QStringLiteral("Zip"), QStringLiteral("COMP_ZIP"), Qt::AlignLeft, 80)};
    return d;
}

} // namespace

frmOccComp::frmOccComp(QWidget *parent)
    : EntryScreen(QStringLiteral("frmOccComp"),
                  QStringLiteral("Occupation and Competitor Information"), parent)
{
    QVBoxLayout *outer =
        ScreenColumn(this, QStringLiteral("Occupation and Competitor Information"));
    occupations_ = FramedGrid(this, outer, QStringLiteral("fraOcc"),
                              QStringLiteral("Principal Occupations"), OccupationGrid());
    competitors_ =
        FramedGrid(this, outer, QStringLiteral("fraComp"),
                   QStringLiteral("List Principal Competitors Offering Same "), CompetitorGrid());
    // Both pointers are set by FramedGrid above, so registering and tab order have to come after
    // it.
    RegisterGrid(occupations_);
    RegisterGrid(competitors_);
    setTabOrder(occupations_, competitors_);
}

} // namespace qv
