#include "screens/applicant/frmproject.h"

#include "app/screenregistry.h"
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

const QStringList kTextColumns{"PROJ_CITY", "PROJ_STATE", "PROJ_COUNTY", "PROJ_PURPOSE", "BENEFIT_TO", "BUS_TYPE_DESC",
                               "ENTR_START_DATE", "SUBSIDIARY_OF", "SIC_NO", "LABOR_FILE_NO", "PROJ_OTHER_DESC"};
const QStringList kCheckColumns{"EXPAND_YN", "TRANSFER_YN", "NEW_BRANCH", "REFINANCE_YN", "OTHER_YN"};
const QStringList kMaskedColumns{"PROJ_POPL", "PROJ_LOAN_AMT", "JOBS_CREATED", "JOBS_SAVED", "AVG_WAGE"};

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

frmProject::~frmProject() { Unload(); }

void frmProject::BuildForm()
{
    fields_ = new FieldSet(kTable, this);
    RegisterFields(fields_);
    auto text = [this](const QString &name, const QString &column, int length, bool numeric = false, bool upper = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        FieldSpec s;
        s.column = column;
        s.kind = kTextField;
        s.maxLength = length;
        s.numericKeys = numeric;
        s.upperCaseOnLeave = upper;
        return fields_->Add(e, s);
    };
    auto masked = [this](const QString &name, const QString &column, const QString &format) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        FieldSpec s;
        s.column = column;
        s.kind = kMaskedField;
        s.selectAll = true;
        s.numericKeys = true;
        s.format = format;
        s.maxLength = 20;
        return fields_->Add(e, s);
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
    franchise_ = new ChoiceSet(QStringLiteral("ssoptFranchise"),
                               {{QStringLiteral("Yes"), QStringLiteral("Y")}, {QStringLiteral("No"), QStringLiteral("N")}},
                               Qt::Horizontal, this);
    franchise_->SelectCode(QStringLiteral("Y"));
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
    for (const CodeEntry &e : CodeList(kBusinessTypeList)) {
        busType_->addItem(e.text);
        busTypeCodes_.append(e.number);
    }
    busType_->setCurrentIndex(-1);
    // The value comes only from the list: typed keys are ignored.
    busType_->installEventFilter(this);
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
    employees_->SelectCode(QStringLiteral("1"));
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
    for (int i = 0; i < checks.size(); ++i) {
        auto *box = new QCheckBox(checks[i].second, this);
        box->setObjectName(names[i]);
        checks_.insert(checks[i].first, box);
        k->addWidget(box, i, 0, 1, i == 4 ? 1 : 2);
        connect(box, &QCheckBox::clicked, this, &frmProject::UpdateOtherEnabled);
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

    fields_->afterLeave = [this](QLineEdit *) { SaveProjectInfoScreen(); };
    fields_->leaveOverride = [this](QLineEdit *edit) { return LeavePopulation(edit); };
    connect(franchise_, &ChoiceSet::choiceClicked, this, [this] { SaveProjectInfoScreen(); });
    connect(employees_, &ChoiceSet::choiceClicked, this, [this] { SaveProjectInfoScreen(); });
    connect(busType_, &QComboBox::activated, this, &frmProject::PickBusinessType);
    connect(busType_, &QComboBox::currentIndexChanged, this,
            [this](int index) { UpdateDescriptionEnabled(index == kDescribedTypePosition); });
}

bool frmProject::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == busType_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return EntryScreen::eventFilter(watched, event);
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

void frmProject::PickBusinessType(int index)
{
    UpdateDescriptionEnabled(index == kDescribedTypePosition);
    const QString code = index >= 0 && index < busTypeCodes_.size() ? busTypeCodes_[index].toString() : QString();
    ReportSaveError(kTable, RunUpdate(WorkingDb(), kTable, {SqlAssign{QStringLiteral("BUS_TYPE_KEY"), code, {}}}));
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
    const QSqlRecord row = fields_->Load();
    const QString franchise = row.value(QStringLiteral("FRANCHISE_YN")).toString();
    if (franchise == QLatin1String("Y") || franchise == QLatin1String("N"))
        franchise_->SelectCode(franchise);
    const QVariant employees = row.value(QStringLiteral("Num_Employees"));
    if (!employees.isNull() && !employees.toString().isEmpty())
        employees_->SelectCode(QString::number(employees.toInt()));
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        it.value()->setChecked(row.value(it.key()).toInt() != 0);
    const QString type = row.value(QStringLiteral("BUS_TYPE_KEY")).toString().trimmed();
    int position = -1;
    for (int i = 0; i < busTypeCodes_.size(); ++i)
        if (!type.isEmpty() && busTypeCodes_[i].toString() == type)
            position = i;
    {
        // Showing the stored type is no pick: the enabling rule of the activation applies.
        const QSignalBlocker block(busType_);
        busType_->setCurrentIndex(position);
    }
    UpdateDescriptionEnabled(type == kDescribedTypeCode);
    UpdateOtherEnabled();
    employee_->Model()->Reload();
}

void frmProject::showEvent(QShowEvent *event)
{
    EntryScreen::showEvent(event);
    const QString type = busType_->currentIndex() >= 0 ? busTypeCodes_.value(busType_->currentIndex()).toString() : QString();
    UpdateDescriptionEnabled(type == kDescribedTypeCode);
}

void frmProject::SaveProjectInfoScreen()
{
    if (!fields_->Update(kTextColumns))
        return;
    QList<SqlAssign> choices;
    // Neither choice selected stores no value (an empty text has no place in a number column).
    choices.append(SqlAssign{QStringLiteral("Num_Employees"),
                             employees_->HasSelection() ? QVariant(employees_->Code().toInt()) : QVariant(), {}});
    choices.append(SqlAssign{QStringLiteral("FRANCHISE_YN"), franchise_->Code(), {}});
    for (const QString &column : kCheckColumns)
        choices.append(SqlAssign{column, checks_.value(column)->isChecked() ? 1 : 0, {}});
    if (const QString e = RunUpdate(WorkingDb(), kTable, choices); !e.isEmpty()) {
        ReportSaveError(kTable, e);
        return;
    }
    fields_->Update(kMaskedColumns);
}

void RegisterProjectScreen()
{
    RegisterScreen(7, [](QWidget *parent) -> QWidget * { return new frmProject(parent); });
}

} // namespace qv
