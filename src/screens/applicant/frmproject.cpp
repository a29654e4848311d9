/*
 * Builds and runs the project screen: a set of fields bound to columns of the Project table and a
 * grid of key employee insurance from PROJ_MGMT. BuildForm declares the controls first, then hooks
 * up saving and checks, and last places the controls in frames, which find them again by column
 * name. LoadProjectScreen then fills them and applies two enabling rules, one for the business
 * type description and one for the "Other" description. Saving runs through the field set, whose
 * entries each carry the number of the statement that stores them.
 */
#include "screens/applicant/frmproject.h"

#include "entry/amountoffer.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "screens/registration.h"
#include "entry/formlayout.h"
#include "db/codelists.h"
#include "rules/format.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("Project");
constexpr int kBusinessTypeList = 2;
constexpr int kYesNoList = 8;
// The business type that asks for a description: the seventh entry of the list, stored as code 9.
constexpr int kDescribedTypePosition = 6;
// The described type is tested in two ways: by list position when the combo changes and by stored
// code after a load. If the list is reordered or recoded, both constants have to be kept in step.
const QString kDescribedTypeCode = QStringLiteral("9");
constexpr double kPopulationLimit = 50000;

// The three save statements: the text boxes, then the choices and check boxes, then the
// masked boxes.
constexpr int kTextStatement = 1;
constexpr int kChoiceStatement = 2;
// A field declared with save 0, such as the business type, belongs to none of these three
// statements.
constexpr int kMaskedStatement = 3;

// Describes the life insurance grid. The answers offered for the assignment column come from a
// code list rather than being written out here.
GridDef EmployeeGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdEmployee");
    d.table = QStringLiteral("PROJ_MGMT");
    d.confirmDelete = true;
    QStringList yesNo;
    // Only the texts of the entries go to the drop-down; their codes are not passed on.
    for (const CodeEntry &e : CodeList(kYesNoList))
        yesNo.append(e.text);
    d.columns = {KeyColumn(QStringLiteral("PROJ_MGMT_KEY")),
                 TextColumn(QStringLiteral("Employee Name"), QStringLiteral("MGMT_NAME"),
                            Qt::AlignLeft, 260),
                 MoneyColumn(QStringLiteral("Amount of Insurance"), QStringLiteral("INSURANCE_AMT"),
                             Qt::AlignRight, 160),
                 DropDownColumn(QStringLiteral("Assigned to Guaranteed Loan?"),
                                QStringLiteral("ASSIGN_YN"), yesNo, Qt::AlignCenter, 200),
                 HiddenColumn(QStringLiteral("MGMT_INSURANCE"))};
    // Marks the rows of this grid as life insurance through the hidden column, so the user neither
    // sees nor enters the value.
    d.fixedValues.insert(QStringLiteral("MGMT_INSURANCE"), QStringLiteral("LIFE"));
    return d;
}

} // namespace

// The order matters: loading uses the fields, the combo, the description caption and the employee
// grid, all of which BuildForm creates.
frmProject::frmProject(QWidget *parent)
    : EntryScreen(QStringLiteral("frmProject"), QStringLiteral("Project Information"), parent)
{
    BuildForm();
    LoadProjectScreen();
}

// Goes through three stages: declare the fields, set the handlers, lay out the frames. The frames
// fetch each field by its column name, so a field must be declared before the frame that shows it
// is built.
void frmProject::BuildForm()
{
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    // Declared in screen order, which is the tab order. The number boxes take number keys only.
    fields_->Line("txtPurpose",
                  {.column = "PROJ_PURPOSE", .maxLength = 255, .save = kTextStatement});
    fields_->Masked("mskLoanAmt", {.column = "PROJ_LOAN_AMT",
                                   .selectAll = true,
                                   .numericKeys = true,
                                   .format = kMoneyFormat,
                                   .maxLength = 20,
                                   .save = kMaskedStatement});
    // Left empty, it offers the loan amount another screen holds (F4 takes it).
    OfferLoanAmount(fields_->Field(QStringLiteral("PROJ_LOAN_AMT")), kSecProject);
    fields_->Line("txtStartDate",
                  {.column = "ENTR_START_DATE", .maxLength = 50, .save = kTextStatement});
    fields_->Line(
        "txtSic",
        {.column = "SIC_NO", .numericKeys = true, .maxLength = 4, .save = kTextStatement});
    fields_->Line("txtLaborFile",
                  {.column = "LABOR_FILE_NO", .maxLength = 20, .save = kTextStatement});
    franchise_ = fields_->Choice(
        "ssoptFranchise",
        {{QStringLiteral("Yes"), QStringLiteral("Y")}, {QStringLiteral("No"), QStringLiteral("N")}},
        {.column = "FRANCHISE_YN", .save = kChoiceStatement, .whenUnknown = QStringLiteral("Y")});
    fields_->Line("txtSubsidiary",
                  {.column = "SUBSIDIARY_OF", .maxLength = 100, .save = kTextStatement});
    fields_->Line("txtBenefit", {.column = "BENEFIT_TO", .maxLength = 255, .save = kTextStatement});
    // Picked, the code is written at once; the combo takes no typed keys.
    busType_ = fields_->Combo("sscboBusType",
                              {.column = "BUS_TYPE_KEY",
                               .codeList = kBusinessTypeList,
                               .save = 0,
                               .onChoose = [this](int index) {
                                   // Picking the seventh entry, index 6, enables the description;
                                   // picking another disables and empties it.
                                   UpdateDescriptionEnabled(index == kDescribedTypePosition);
                               }});
    fields_->Line("txtDescription",
                  {.column = "BUS_TYPE_DESC", .maxLength = 50, .save = kTextStatement});
    // Neither employee choice selected stores no value (Num_Employees is a number); the choices
    // come first in their statement.
    employees_ = fields_->Choice(
        "ssoptEmployees",
        {{QStringLiteral("50 or More"), QStringLiteral("1")},
         {QStringLiteral("Less Than 50"), QStringLiteral("0")}},
        {.column = "Num_Employees", .save = kChoiceStatement, .whenUnknown = QStringLiteral("1")});
    // The three boxes differ only in name, column and format. The two job counts have an empty
    // format, while the wage uses the count format.
    const struct {
        const char *name, *column;
        QLatin1String format;
    } numbers[] = {{"mskJobsCreated", "JOBS_CREATED", {}},
                   {"mskJobsSaved", "JOBS_SAVED", {}},
                   {"mskAvgWage", "AVG_WAGE", kCountFormat}};
    for (const auto &n : numbers)
        fields_->Masked(QLatin1String(n.name), {.column = QLatin1String(n.column),
                                                .selectAll = true,
                                                .numericKeys = true,
                                                .format = n.format,
                                                .maxLength = 20,
                                                .save = kMaskedStatement});
    // Name, column and caption of each box. The column is also the key in checks_, by which
    // KindFrame and UpdateOtherEnabled look the boxes up.
    const struct {
        const char *name, *column, *caption;
    } checks[] = {{"chkExpand", "EXPAND_YN", "An Expansion"},
                  {"chkTransfer", "TRANSFER_YN", "Transfer of Ownership"},
                  {"chkNewBranch", "NEW_BRANCH", "New Business"},
                  {"chkRefinance", "REFINANCE_YN", "Refinancing for Credit Restructure"},
                  {"chkOther", "OTHER_YN", "Other"}};
    // All five boxes share one click handler. It reads only the OTHER_YN box, so a click on
    // another box leaves a ticked "Other" and its description as they are.
    for (const auto &c : checks)
        // Ticking alone writes nothing; the next save of the screen stores the boxes.
        checks_.insert(QLatin1String(c.column),
                       fields_->Check(QLatin1String(c.name), QLatin1String(c.caption),
                                      {.column = QLatin1String(c.column),
                                       .save = kChoiceStatement,
                                       .onPick = OnPick::Nothing,
                                       .onClick = [this] { UpdateOtherEnabled(); }}));
    fields_->Line("txtOtherDesc",
                  {.column = "PROJ_OTHER_DESC", .maxLength = 50, .save = kTextStatement});
    fields_->Line("txtCity", {.column = "PROJ_CITY", .maxLength = 35, .save = kTextStatement});
    fields_->Line(
        "txtState",
        {.column = "PROJ_STATE", .upperCaseOnLeave = true, .maxLength = 2, .save = kTextStatement});
    fields_->Line("txtCounty", {.column = "PROJ_COUNTY", .maxLength = 35, .save = kTextStatement});
    fields_->Masked("mskPopulation", {.column = "PROJ_POPL",
                                      .selectAll = true,
                                      .numericKeys = true,
                                      .maxLength = 20,
                                      .save = kMaskedStatement});
    // The grid has its own model and table and is no part of the field set, so it is loaded and
    // registered separately.
    auto *model = new GridModel(EmployeeGrid(), this);
    model->Reload();
    employee_ = new GridView(model, this);
    RegisterGrid(employee_);

    // The field set calls back through these two hooks: one stores the screen, the other gets the
    // box concerned, and the population check picks out its own box from that.
    fields_->save = [this] { SaveProjectInfoScreen(); };
    fields_->checkLeft = [this](QLineEdit *edit) { WarnAboutPopulation(edit); };
    // onChoose reports a pick, while this signal reports index changes however they come about,
    // including those made by code. Both lead to the same rule, and applying it twice gives the
    // same result. LoadProjectScreen blocks the signal while it fills the combo.
    connect(busType_, &QComboBox::currentIndexChanged, this,
            [this](int index) { UpdateDescriptionEnabled(index == kDescribedTypePosition); });

    // The frames are added from top to bottom in the order in which the fields were declared, so
    // the layout follows the tab order.
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Project Information"));
    outer->addWidget(GeneralFrame());
    // Employment and the kind of project, side by side.
    auto *middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->addWidget(EmploymentFrame(), 1);
    middle->addWidget(KindFrame(), 1);
    outer->addLayout(middle);
    outer->addWidget(LocationFrame());
    auto *fraEmployee = Frame(QStringLiteral("fraEmployee"),
                              QStringLiteral("Proposed Key Employee Life Insurance"), this);
    auto *em = new QVBoxLayout(fraEmployee);
    em->setContentsMargins(8, 6, 8, 8);
    employee_->setMinimumHeight(110);
    em->addWidget(employee_);
    // This frame is added with a stretch factor, so spare height in the column goes to the
    // employee grid rather than to the rows of fields above.
    outer->addWidget(fraEmployee, 1);
}

// Purpose, amount and the enterprise.
QWidget *frmProject::GeneralFrame()
{
    // The grid is six columns wide, 0 to 5. Long fields span everything to the right of their
    // caption, while short ones share a row as two caption and field pairs.
    auto *frame = Frame(QStringLiteral("fraGeneral"), QString(), this);
    auto *g = new QGridLayout(frame);
    FormGrid(g);
    AddRow(g, 0, Caption(QStringLiteral("lblPurpose"), QStringLiteral("Purpose of Loan"), this),
           fields_->Field("PROJ_PURPOSE"), 0, 5);
    AddRow(g, 1,
           Caption(QStringLiteral("lblLoanAmt"), QStringLiteral("Projected Loan Amount"), this),
           Narrow(fields_->Field("PROJ_LOAN_AMT"), 16), 0, 1);
    AddRow(g, 1,
           Caption(QStringLiteral("lblStartDate"), QStringLiteral("Date Enterprise Established"),
                   this),
           fields_->Field("ENTR_START_DATE"), 2, 3);
    AddRow(g, 2, Caption(QStringLiteral("lblSic"), QStringLiteral("SIC Number"), this),
           Narrow(fields_->Field("SIC_NO"), 6), 0, 1);
    AddRow(g, 2, Caption(QStringLiteral("lblLaborFile"), QStringLiteral("Labor File Number"), this),
           fields_->Field("LABOR_FILE_NO"), 2, 3);
    // The choice and its note share one cell area, so they are put in a layout of their own. That
    // is why this row is added by hand, whereas the others go through AddRow with a single widget.
    auto *franchiseRow = new QHBoxLayout;
    franchiseRow->setContentsMargins(0, 0, 0, 0);
    franchiseRow->addWidget(franchise_);
    auto *note = new QLabel(QStringLiteral("If Yes, Attach Copy of Franchise Agreement."), this);
    note->setObjectName(QStringLiteral("lblFranchiseNote"));
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    franchiseRow->addWidget(note);
    // The stretch takes up the remaining width, which keeps the note next to the choice.
    franchiseRow->addStretch(1);
    g->addWidget(Caption(QStringLiteral("lblFranchise"), QStringLiteral("Franchise? "), this), 3,
                 0);
    // Row 3 from column 1, one row high and five columns wide, which covers columns 1 to 5.
    g->addLayout(franchiseRow, 3, 1, 1, 5);
    AddRow(g, 4,
           Caption(QStringLiteral("lblSubsidiary"), QStringLiteral("Affiliate or Subsidiary of"),
                   this),
           fields_->Field("SUBSIDIARY_OF"), 0, 5);
    AddRow(g, 5,
           Caption(QStringLiteral("lblBenefit"),
                   QStringLiteral("Name of Benefited Business or Industry"), this),
           fields_->Field("BENEFIT_TO"), 0, 5);
    AddRow(g, 6, Caption(QStringLiteral("lblBusType"), QStringLiteral("Business Type"), this),
           busType_, 0, 1);
    // This caption is kept in a member because UpdateDescriptionEnabled greys it together with its
    // box. It must exist before the first load applies that rule.
    lblDescription_ =
        Caption(QStringLiteral("lblDescription"), QStringLiteral("Description"), this);
    AddRow(g, 6, lblDescription_, fields_->Field("BUS_TYPE_DESC"), 2, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    return frame;
}

QWidget *frmProject::EmploymentFrame()
{
    auto *frame = Frame(QStringLiteral("fraEmployment"), QStringLiteral("Employment"), this);
    auto *e = new QGridLayout(frame);
    FormGrid(e);
    e->addWidget(Caption(QStringLiteral("lblEmployees"),
                         QStringLiteral("Increase direct employment by"), this),
                 0, 0);
    e->addWidget(employees_, 0, 1);
    AddRow(e, 1, Caption(QStringLiteral("lblJobsCreated"), QStringLiteral("# Jobs Created"), this),
           Narrow(fields_->Field("JOBS_CREATED"), 8), 0, 1);
    AddRow(e, 2, Caption(QStringLiteral("lblJobsSaved"), QStringLiteral("# Jobs Saved"), this),
           Narrow(fields_->Field("JOBS_SAVED"), 8), 0, 1);
    AddRow(e, 3, Caption(QStringLiteral("lblAvgWage"), QStringLiteral("Average Annual Wage"), this),
           Narrow(fields_->Field("AVG_WAGE"), 10), 0, 1);
    // Row 4 holds nothing and takes the spare height, so the four rows above stay together at the
    // top when the neighbouring frame is taller.
    e->setRowStretch(4, 1);
    return frame;
}

// Finds the boxes in checks_ by column name. A name that BuildForm did not insert would give a
// null widget, so the two lists of names must agree.
QWidget *frmProject::KindFrame()
{
    auto *frame = Frame(QStringLiteral("fraKind"), QStringLiteral("This Project is :"), this);
    auto *k = new QGridLayout(frame);
    FormGrid(k);
    // The loop puts four boxes in rows 0 to 3, each two columns wide, and leaves row at 4. "Other"
    // goes there in one column, with its description beside it.
    int row = 0;
    for (const char *column : {"EXPAND_YN", "TRANSFER_YN", "NEW_BRANCH", "REFINANCE_YN"})
        k->addWidget(checks_.value(QLatin1String(column)), row++, 0, 1, 2);
    k->addWidget(checks_.value(QStringLiteral("OTHER_YN")), row, 0);
    k->addWidget(fields_->Field("PROJ_OTHER_DESC"), row, 1);
    k->setColumnStretch(1, 1);
    return frame;
}

// Two rows of two pairs each: city and state, then county and population. The first field column
// takes the spare width, so the state and population boxes stay narrow.
QWidget *frmProject::LocationFrame()
{
    auto *frame = Frame(QStringLiteral("fraLocation"), QStringLiteral("Location of Project"), this);
    auto *l = new QGridLayout(frame);
    FormGrid(l);
    AddRow(l, 0, Caption(QStringLiteral("lblCity"), QStringLiteral("City"), this),
           fields_->Field("PROJ_CITY"), 0, 1);
    AddRow(l, 0, Caption(QStringLiteral("lblState"), QStringLiteral("State "), this),
           Narrow(fields_->Field("PROJ_STATE"), 4), 2, 1);
    AddRow(l, 1, Caption(QStringLiteral("lblCounty"), QStringLiteral("County "), this),
           fields_->Field("PROJ_COUNTY"), 0, 1);
    AddRow(l, 1, Caption(QStringLiteral("lblPopulation"), QStringLiteral("Population"), this),
           Narrow(fields_->Field("PROJ_POPL"), 10), 2, 1);
    l->setColumnStretch(1, 1);
    return frame;
}

// Called with the box to check and acts only on the population. The limit itself is still
// accepted: 50,000 passes without a word and 50,001 brings the warning. The message only informs
// and does not hold the user in the box.
void frmProject::WarnAboutPopulation(QLineEdit *edit)
{
    const QString population = QStringLiteral("PROJ_POPL");
    if (edit != fields_->Field(population) ||
        NumberFromText(fields_->Value(population)) <= kPopulationLimit)
        return;
    // The value stays as entered.
    ShowMessage(QStringLiteral("WARNING: Population of area cannot exceed 50,000"),
                QStringLiteral("Input Error"), MsgIcon::Information);
}

// Greys the description and its caption together. Disabling also empties the box, so a text typed
// for the described type is gone once another type is chosen and does not come back on return.
void frmProject::UpdateDescriptionEnabled(bool enabled)
{
    QLineEdit *desc = fields_->Field(QStringLiteral("BUS_TYPE_DESC"));
    desc->setEnabled(enabled);
    lblDescription_->setEnabled(enabled);
    if (!enabled)
        desc->clear();
}

// Follows the same pattern for "Other": unticking the box disables its description and discards
// the text. It reads the box itself, so it can be called after a click or after a load.
void frmProject::UpdateOtherEnabled()
{
    QLineEdit *other = fields_->Field(QStringLiteral("PROJ_OTHER_DESC"));
    const bool ticked = checks_.value(QStringLiteral("OTHER_YN"))->isChecked();
    other->setEnabled(ticked);
    if (!ticked)
        other->clear();
}

// Fills the fields from the stored row, then applies both enabling rules, then reloads the grid.
// The rules have to follow the load because they read what it has just put on the screen.
void frmProject::LoadProjectScreen()
{
    {
        // Showing the stored business type is no pick: the enabling rule of the activation applies.
        const QSignalBlocker block(busType_);
        // The blocker lives only as long as this inner block, so the combo's signals are on again
        // before the rules below run.
        fields_->Load();
    }
    // Tests the stored code, as no index change was reported during the load. Code "9" enables the
    // description; a different code or no code disables and clears it.
    UpdateDescriptionEnabled(fields_->Value(QStringLiteral("BUS_TYPE_KEY")) == kDescribedTypeCode);
    UpdateOtherEnabled();
    // The field set's load does not reach the employee rows, so their model is reloaded here.
    employee_->Model()->Reload();
}

// Applies the business type rule again each time the screen is shown. The base class goes first,
// so the rule reads the value as it stands after the base has done its part.
void frmProject::showEvent(QShowEvent *event)
{
    EntryScreen::showEvent(event);
    UpdateDescriptionEnabled(fields_->Value(QStringLiteral("BUS_TYPE_KEY")) == kDescribedTypeCode);
}

// Stores the field set alone. The employee rows are not part of it and are handled through the
// grid registered in BuildForm.
void frmProject::SaveProjectInfoScreen()
{
    fields_->Save();
}

// Registers a creator for the project section; no screen is built here.
void RegisterProjectScreen()
{
    RegisterScreen(kSecProject,
                   [](QWidget *parent) -> QWidget * { return new frmProject(parent); });
}

} // namespace qv
