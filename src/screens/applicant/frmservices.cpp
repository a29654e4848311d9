/*
 * Builds a screen of two grids, one for service fees and one for key people, and registers it
 * under its section. Each grid is described by a GridDef that names its table, its columns and a
 * fixed value marking its kind of row, since both tables are shared with rows shown elsewhere. The
 * constructor frames the grids and registers them with EntryScreen; the class adds no load or save
 * code of its own.
 */
#include "screens/applicant/frmservices.h"

#include "entry/screenregistry.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "screens/registration.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kRaceList = 11;
constexpr int kSexList = 12;
constexpr int kYesNoList = 8;

GridDef ServiceGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdService");
    d.table = QStringLiteral("SERVICE_FEE");
    d.confirmDelete = true;
    // Counted over all columns, hidden ones included: 0 is the key, 1 is SERVICE_TYPE and 2 is the
    // name. A column put in before the name means changing this number.
    d.firstEditableColumn = 2;
    // The lender's fees share the table (type "L") and its key sequence.
    d.fixedValues.insert(QStringLiteral("SERVICE_TYPE"), QStringLiteral("B"));
    // SERVICE_TYPE is listed although it is hidden; it is the column that the fixed value above
    // refers to.
    d.columns = {
        KeyColumn(QStringLiteral("SERVICE_KEY")),
        HiddenColumn(QStringLiteral("SERVICE_TYPE")),
        TextColumn(QStringLiteral("Name"), QStringLiteral("SERVICE_NAME"), Qt::AlignLeft, 230),
        TextColumn(QStringLiteral("Service Provided"), QStringLiteral("SERVICE_DESC"),
                   Qt::AlignLeft, 290),
        MoneyColumn(QStringLiteral("Fee/Compensation"), QStringLiteral("SERVICE_COMP"),
                    Qt::AlignRight, 130),
        TextColumn(QStringLiteral("Source Of Funding"), QStringLiteral("SERVICE_SOURCE"),
                   Qt::AlignLeft, 180)};
    return d;
}

// Unlike in ServiceGrid, the hidden kind column stands last, so the name is column 1 and
// firstEditableColumn keeps its default.
GridDef KeyPeopleGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdKey");
    d.table = QStringLiteral("PROJ_MGMT");
    d.confirmDelete = true;
    // The project screen's life-insured employees share the table as kind "LIFE".
    d.fixedValues.insert(QStringLiteral("MGMT_INSURANCE"), QStringLiteral("KEY"));
    // Each drop-down lists its own code list; the cells store the code texts.
    d.columns = {
        KeyColumn(QStringLiteral("PROJ_MGMT_KEY")),
        TextColumn(QStringLiteral("Name"), QStringLiteral("MGMT_NAME"), Qt::AlignLeft, 140),
        TextColumn(QStringLiteral("Title"), QStringLiteral("MGMT_TITLE"), Qt::AlignLeft, 130),
        CodeListColumn(QStringLiteral("Race*"), QStringLiteral("MGMT_RACE"), kRaceList,
                       CodeStores::Text, Qt::AlignLeft, 140, true),
        CodeListColumn(QStringLiteral("Sex*"), QStringLiteral("MGMT_SEX"), kSexList,
                       CodeStores::Text, Qt::AlignLeft, 70),
        CodeListColumn(QStringLiteral("US Citizen?"), QStringLiteral("CITIZEN_YN"), kYesNoList,
                       CodeStores::Text, Qt::AlignCenter, 80),
        MoneyColumn(QStringLiteral("Annual Compensation"), QStringLiteral("MGMT_COMP")),
        PercentColumn(QStringLiteral("% of Ownership"), QStringLiteral("MGMT_OWNERSHIP"),
                      QStringLiteral("##0.00%")),
        NumberColumn(QStringLiteral("Outside Net Worth"), QStringLiteral("MGMT_NET_WORTH"),
                     GridType::Currency, QStringLiteral("$#,##0")),
        CodeListColumn(QStringLiteral("Personal / Corporate Guarantee?"),
                       QStringLiteral("MGMT_GUAR_YN"), kYesNoList, CodeStores::Text,
                       Qt::AlignCenter),
        HiddenColumn(QStringLiteral("MGMT_INSURANCE"))};
    return d;
}

} // namespace

// The order of the FramedGrid calls is the order on the screen, as both go into the same column
// layout, with the footnote to the starred Race and Sex captions below them.
frmServices::frmServices(QWidget *parent)
    : EntryScreen(QStringLiteral("frmServices"),
                  QStringLiteral("Professional Service Fees  & Key People Information"), parent)
{
    QVBoxLayout *outer =
        ScreenColumn(this, QStringLiteral("Professional Service Fees  & Key People Information"));
    services_ = FramedGrid(
        this, outer, QStringLiteral("fraService"),
        QStringLiteral(
            "Professional Service Fees For This Application (Engineers, Architects, Lawyers, etc)"),
        ServiceGrid(), 170);
    keyPeople_ = FramedGrid(
        this, outer, QStringLiteral("fraKey"),
        QStringLiteral("Key People - Proprietor, Partners, Officers, Directors, Key Employees, and "
                       "Stockholders With Greater Than 20% Interest"),
        KeyPeopleGrid(), 170);
    auto *note = new QLabel(QStringLiteral("* Optional, Used for Monitoring Purposes Only"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    outer->addWidget(note);
    // Registration has to follow FramedGrid, which supplies the two pointers; until then they are
    // null.
    RegisterGrid(services_);
    RegisterGrid(keyPeople_);
    // Tab order can only link widgets of the same window, which holds here because both grids are
    // built under this screen.
    setTabOrder(services_, keyPeople_);
}

// Stores only a factory: no screen is built until the registry calls the lambda, and each call
// makes a new one, with the given parent handed to the constructor.
void RegisterServicesScreen()
{
    RegisterScreen(kSecServices,
                   [](QWidget *parent) -> QWidget * { return new frmServices(parent); });
}

} // namespace qv
