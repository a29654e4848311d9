#include "screens/applicant/frmproject.h"

#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "screens/applicant/applicantscreens.h"
#include "entry/formlayout.h"
#include "store/codelists.h"
#include "store/message.h"
#include "store/moddb.h"
#include "store/values.h"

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
const QString kDescribedTypeCode = QStringLiteral("9");
constexpr double kPopulationLimit = 50000;

// The three save statements: the text boxes, then the choices and check boxes, then the
// masked boxes.
constexpr int kTextStatement = 1;
constexpr int kChoiceStatement = 2;
constexpr int kMaskedStatement = 3;

GridDef EmployeeGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdEmployee");
    d.table = QStringLiteral("PROJ_MGMT");
    d.confirmDelete = true;
    QStringList yesNo;
    for (const CodeEntry &e : CodeList(kYesNoList))
        yesNo.append(e.text);
    d.columns = {KeyColumn(QStringLiteral("PROJ_MGMT_KEY")),
                 TextColumn(QStringLiteral("Employee Name"), QStringLiteral("MGMT_NAME"), Qt::AlignLeft, 260),
                 MoneyColumn(QStringLiteral("Amount of Insurance"), QStringLiteral("INSURANCE_AMT"), Qt::AlignRight, 160),
                 DropDownColumn(QStringLiteral("Assigned to Guaranteed Loan?"), QStringLiteral("ASSIGN_YN"), yesNo,
                                Qt::AlignCenter, 200),
                 HiddenColumn(QStringLiteral("MGMT_INSURANCE"))};
    d.fixedValues.insert(QStringLiteral("MGMT_INSURANCE"), QStringLiteral("LIFE"));
    return d;
}

} // namespace

frmProject::frmProject(QWidget *parent) : EntryScreen(parent)
{
    setObjectName(QStringLiteral("frmProject"));
    setWindowTitle(QStringLiteral("Project Information"));
    BuildForm();
    LoadProjectScreen();
}

void frmProject::BuildForm()
{
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    auto text = [this](const QString &name, const QString &column, int length, bool numeric = false, bool upper = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return fields_->Add(e, {.column = column, .kind = kTextField, .upperCaseOnLeave = upper, .numericKeys = numeric,
                                .maxLength = length, .save = kTextStatement});
    };
    auto masked = [this](const QString &name, const QString &column, const QString &format) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        return fields_->Add(e, {.column = column, .kind = kMaskedField, .selectAll = true, .numericKeys = true,
                                .format = format, .maxLength = 20, .save = kMaskedStatement});
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"), QStringLiteral("Project Information"), this));

    // Purpose, amount and the enterprise.
    auto *fraGeneral = Frame(QStringLiteral("fraGeneral"), QString(), this);
    auto *g = new QGridLayout(fraGeneral);
    FormGrid(g);
    AddRow(g, 0, Caption(QStringLiteral("lblPurpose"), QStringLiteral("Purpose of Loan"), this), text("txtPurpose", "PROJ_PURPOSE", 255), 0, 5);
    AddRow(g, 1, Caption(QStringLiteral("lblLoanAmt"), QStringLiteral("Projected Loan Amount"), this),
           Narrow(masked("mskLoanAmt", "PROJ_LOAN_AMT", QStringLiteral("$#,##0.00;($#,##0.00)")), 16), 0, 1);
    AddRow(g, 1, Caption(QStringLiteral("lblStartDate"), QStringLiteral("Date Enterprise Established"), this),
           text("txtStartDate", "ENTR_START_DATE", 50), 2, 3);
    AddRow(g, 2, Caption(QStringLiteral("lblSic"), QStringLiteral("SIC Number"), this), Narrow(text("txtSic", "SIC_NO", 4, true), 6), 0, 1);
    AddRow(g, 2, Caption(QStringLiteral("lblLaborFile"), QStringLiteral("Labor File Number"), this),
           text("txtLaborFile", "LABOR_FILE_NO", 20), 2, 3);
    franchise_ = fields_->AddChoice(
        new ChoiceSet(QStringLiteral("ssoptFranchise"),
                      {{QStringLiteral("Yes"), QStringLiteral("Y")}, {QStringLiteral("No"), QStringLiteral("N")}}, Qt::Horizontal,
                      this),
        {.column = QStringLiteral("FRANCHISE_YN"), .save = kChoiceStatement, .whenEmpty = QStringLiteral("Y"),
         .whenUnknown = QStringLiteral("Y")});
    auto *franchiseRow = new QHBoxLayout;
    franchiseRow->setContentsMargins(0, 0, 0, 0);
    franchiseRow->addWidget(franchise_);
    auto *note = new QLabel(QStringLiteral("If Yes, Attach Copy of Franchise Agreement."), this);
    note->setObjectName(QStringLiteral("lblFranchiseNote"));
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    franchiseRow->addWidget(note);
    franchiseRow->addStretch(1);
    g->addWidget(Caption(QStringLiteral("lblFranchise"), QStringLiteral("Franchise? "), this), 3, 0);
    g->addLayout(franchiseRow, 3, 1, 1, 5);
    AddRow(g, 4, Caption(QStringLiteral("lblSubsidiary"), QStringLiteral("Affiliate or Subsidiary of"), this),
           text("txtSubsidiary", "SUBSIDIARY_OF", 100), 0, 5);
    AddRow(g, 5, Caption(QStringLiteral("lblBenefit"), QStringLiteral("Name of Benefited Business or Industry"), this),
           text("txtBenefit", "BENEFIT_TO", 255), 0, 5);
    busType_ = new QComboBox(this);
    busType_->setObjectName(QStringLiteral("sscboBusType"));
    // Picked, the code is written at once; the combo takes no typed keys.
    fields_->AddCombo(busType_, {.column = QStringLiteral("BUS_TYPE_KEY"), .codeList = kBusinessTypeList, .save = 0,
                                 .onChoose = [this](int index) { UpdateDescriptionEnabled(index == kDescribedTypePosition); }});
    AddRow(g, 6, Caption(QStringLiteral("lblBusType"), QStringLiteral("Business Type"), this), busType_, 0, 1);
    lblDescription_ = Caption(QStringLiteral("lblDescription"), QStringLiteral("Description"), this);
    AddRow(g, 6, lblDescription_, text("txtDescription", "BUS_TYPE_DESC", 50), 2, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    outer->addWidget(fraGeneral);

    // Employment and the kind of project, side by side.
    auto *middle = new QHBoxLayout;
    middle->setSpacing(10);
    auto *fraEmployment = Frame(QStringLiteral("fraEmployment"), QStringLiteral("Employment"), this);
    auto *e = new QGridLayout(fraEmployment);
    FormGrid(e);
    employees_ = new ChoiceSet(QStringLiteral("ssoptEmployees"),
                               {{QStringLiteral("50 or More"), QStringLiteral("1")},
                                {QStringLiteral("Less Than 50"), QStringLiteral("0")}},
                               Qt::Horizontal, this);
    e->addWidget(Caption(QStringLiteral("lblEmployees"), QStringLiteral("Increase direct employment by"), this), 0, 0);
    e->addWidget(employees_, 0, 1);
    AddRow(e, 1, Caption(QStringLiteral("lblJobsCreated"), QStringLiteral("# Jobs Created"), this),
           Narrow(masked("mskJobsCreated", "JOBS_CREATED", QString()), 8), 0, 1);
    AddRow(e, 2, Caption(QStringLiteral("lblJobsSaved"), QStringLiteral("# Jobs Saved"), this),
           Narrow(masked("mskJobsSaved", "JOBS_SAVED", QString()), 8), 0, 1);
    AddRow(e, 3, Caption(QStringLiteral("lblAvgWage"), QStringLiteral("Average Annual Wage"), this),
           Narrow(masked("mskAvgWage", "AVG_WAGE", QStringLiteral("#,##0")), 10), 0, 1);
    e->setRowStretch(4, 1);
    middle->addWidget(fraEmployment, 1);

    auto *fraKind = Frame(QStringLiteral("fraKind"), QStringLiteral("This Project is :"), this);
    auto *k = new QGridLayout(fraKind);
    FormGrid(k);
    const QList<QPair<QString, QString>> checks{{QStringLiteral("EXPAND_YN"), QStringLiteral("An Expansion")},
                                                {QStringLiteral("TRANSFER_YN"), QStringLiteral("Transfer of Ownership")},
                                                {QStringLiteral("NEW_BRANCH"), QStringLiteral("New Business")},
                                                {QStringLiteral("REFINANCE_YN"), QStringLiteral("Refinancing for Credit Restructure")},
                                                {QStringLiteral("OTHER_YN"), QStringLiteral("Other")}};
    const QStringList names{"chkExpand", "chkTransfer", "chkNewBranch", "chkRefinance", "chkOther"};
    // Neither employee choice selected stores no value (Num_Employees is a number); the choices
    // come first in their statement.
    fields_->AddChoice(employees_, {.column = QStringLiteral("Num_Employees"), .save = kChoiceStatement,
                                    .whenEmpty = QStringLiteral("1"), .whenUnknown = QStringLiteral("1")});
    for (int i = 0; i < checks.size(); ++i) {
        auto *box = new QCheckBox(checks[i].second, this);
        box->setObjectName(names[i]);
        checks_.insert(checks[i].first, box);
        k->addWidget(box, i, 0, 1, i == 4 ? 1 : 2);
        // Ticking alone writes nothing; the next save of the screen stores the boxes.
        fields_->AddCheck(box, {.column = checks[i].first, .save = kChoiceStatement, .onPick = OnPick::Nothing,
                                .onClick = [this] { UpdateOtherEnabled(); }});
    }
    k->addWidget(text("txtOtherDesc", "PROJ_OTHER_DESC", 50), 4, 1);
    k->setColumnStretch(1, 1);
    middle->addWidget(fraKind, 1);
    outer->addLayout(middle);

    auto *fraLocation = Frame(QStringLiteral("fraLocation"), QStringLiteral("Location of Project"), this);
    auto *l = new QGridLayout(fraLocation);
    FormGrid(l);
    AddRow(l, 0, Caption(QStringLiteral("lblCity"), QStringLiteral("City"), this), text("txtCity", "PROJ_CITY", 35), 0, 1);
    AddRow(l, 0, Caption(QStringLiteral("lblState"), QStringLiteral("State "), this),
           Narrow(text("txtState", "PROJ_STATE", 2, false, true), 4), 2, 1);
    AddRow(l, 1, Caption(QStringLiteral("lblCounty"), QStringLiteral("County "), this), text("txtCounty", "PROJ_COUNTY", 35), 0, 1);
    AddRow(l, 1, Caption(QStringLiteral("lblPopulation"), QStringLiteral("Population"), this),
           Narrow(masked("mskPopulation", "PROJ_POPL", QString()), 10), 2, 1);
    l->setColumnStretch(1, 1);
    outer->addWidget(fraLocation);

    auto *fraEmployee = Frame(QStringLiteral("fraEmployee"), QStringLiteral("Proposed Key Employee Life Insurance"), this);
    auto *em = new QVBoxLayout(fraEmployee);
    em->setContentsMargins(8, 6, 8, 8);
    auto *model = new GridModel(EmployeeGrid(), this);
    model->Reload();
    employee_ = new GridView(model, this);
    employee_->setMinimumHeight(110);
    em->addWidget(employee_);
    RegisterGrid(employee_);
    outer->addWidget(fraEmployee, 1);

    fields_->save = [this] { SaveProjectInfoScreen(); };
    fields_->leaveOverride = [this](QLineEdit *edit) { return LeavePopulation(edit); };
    connect(busType_, &QComboBox::currentIndexChanged, this,
            [this](int index) { UpdateDescriptionEnabled(index == kDescribedTypePosition); });
}

bool frmProject::LeavePopulation(QLineEdit *edit)
{
    if (edit != fields_->Field(QStringLiteral("PROJ_POPL")) || NumberFromText(edit->text()) <= kPopulationLimit)
        return false;
    ShowMessage(QStringLiteral("WARNING: Population of area cannot exceed 50,000"), QStringLiteral("Input Error"),
                MsgIcon::Information);
    // The value stays as entered; the field does not keep the focus colours once left.
    SetFocusColours(edit, false);
    return true;
}

void frmProject::UpdateDescriptionEnabled(bool enabled)
{
    QLineEdit *desc = fields_->Field(QStringLiteral("BUS_TYPE_DESC"));
    desc->setEnabled(enabled);
    lblDescription_->setEnabled(enabled);
    if (!enabled)
        desc->clear();
}

void frmProject::UpdateOtherEnabled()
{
    QLineEdit *other = fields_->Field(QStringLiteral("PROJ_OTHER_DESC"));
    const bool ticked = checks_.value(QStringLiteral("OTHER_YN"))->isChecked();
    other->setEnabled(ticked);
    if (!ticked)
        other->clear();
}

void frmProject::LoadProjectScreen()
{
    {
        // Showing the stored business type is no pick: the enabling rule of the activation applies.
        const QSignalBlocker block(busType_);
        fields_->Load();
    }
    UpdateDescriptionEnabled(fields_->Value(QStringLiteral("BUS_TYPE_KEY")) == kDescribedTypeCode);
    UpdateOtherEnabled();
    employee_->Model()->Reload();
}

void frmProject::showEvent(QShowEvent *event)
{
    EntryScreen::showEvent(event);
    UpdateDescriptionEnabled(fields_->Value(QStringLiteral("BUS_TYPE_KEY")) == kDescribedTypeCode);
}

void frmProject::SaveProjectInfoScreen() { fields_->Save(); }

void RegisterProjectScreen()
{
    RegisterScreen(kSecProject, [](QWidget *parent) -> QWidget * { return new frmProject(parent); });
}

} // namespace qv
