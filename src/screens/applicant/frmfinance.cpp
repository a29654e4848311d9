#include "screens/applicant/frmfinance.h"

#include "rules/format.h"
#include "entry/screenregistry.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "screens/applicant/frmschedule.h"
#include "screens/registration.h"
#include "db/codelists.h"
#include "rules/financecalc.h"
#include "rules/values.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kYesNoList = 8;
constexpr int kDayBasisList = 9;

const QString kAgency = QStringLiteral("LOAN_AGY_YN");
const QString kAmount = QStringLiteral("LOAN_AMOUNT");
const QString kInterest = QStringLiteral("LOAN_INTEREST");
const QString kVariable = QStringLiteral("VARIABLE_YN");
const QString kDays = QStringLiteral("INTEREST_DAYS");
const QString kTerm = QStringLiteral("LOAN_TERM");
const QString kCalculate = QStringLiteral("CALCULATIONS_YN");
const QString kPayment = QStringLiteral("LOAN_PAYMENT");

// "AGCY Guarantee" offers the texts of code list 8 over the Boolean LOAN_AGY_YN: "Yes" stores
// True, every other text False.
GridColumn AgencyColumn()
{
    QStringList texts;
    QList<QPair<QString, QString>> map;
    for (const CodeEntry &e : CodeList(kYesNoList)) {
        if (e.text.isEmpty())
            continue;
        texts.append(e.text);
        map.append(
            {e.text, e.text == QLatin1String("Yes") ? QStringLiteral("1") : QStringLiteral("0")});
    }
    // A list without "No" still shows False as "No".
    if (!texts.contains(QStringLiteral("No")))
        map.append({QStringLiteral("No"), QStringLiteral("0")});
    GridColumn c =
        DropDownColumn(QStringLiteral("AGCY Guarantee"), kAgency, texts, Qt::AlignCenter, 90);
    c.type = GridType::Boolean;
    c.shownStored = map;
    return c;
}

GridDef FinanceGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdFinance");
    d.table = QStringLiteral("LOAN_TERM");
    d.confirmDelete = true;
    // Widths that fit every column in a 1366-pixel screen; long captions wrap onto two lines.
    d.columns = {
        KeyColumn(QStringLiteral("LOAN_TERM_KEY")),
        TextColumn(QStringLiteral("Proposed Financing"), QStringLiteral("LOAN_DESC"), Qt::AlignLeft,
                   150),
        AgencyColumn(),
        MoneyColumn(QStringLiteral("Loan Amount"), kAmount, Qt::AlignRight, 105),
        PercentColumn(QStringLiteral("Interest Rate"), kInterest, kRateFormat, Qt::AlignRight, 80),
        CodeListColumn(QStringLiteral("Variable"), kVariable, kYesNoList, CodeStores::Text,
                       Qt::AlignCenter, 65),
        TextColumn(QStringLiteral("If Variable, IR Tied To?"), QStringLiteral("BASE_TIED_TO"),
                   Qt::AlignLeft, 100),
        PercentColumn(QStringLiteral("Base Rate"), QStringLiteral("BASE_RATE"), kRateFormat,
                      Qt::AlignRight, 80),
        CodeListColumn(QStringLiteral("Days Interest Computed On"), kDays, kDayBasisList,
                       CodeStores::Number, Qt::AlignCenter, 95),
        NumberColumn(QStringLiteral("Term (Years)"), kTerm, GridType::Integer, QString(),
                     Qt::AlignRight, 60),
        CodeListColumn(QStringLiteral("Calculate Monthly Payments"), kCalculate, kYesNoList,
                       CodeStores::Text, Qt::AlignCenter, 90),
        MoneyColumn(QStringLiteral("Monthly Payment"), kPayment, Qt::AlignRight, 110)};
    return d;
}

} // namespace

frmFinance::frmFinance(QWidget *parent)
    : EntryScreen(QStringLiteral("frmFinance"), QStringLiteral("Proposed Financing"), parent)
{
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Proposed Financing"));

    auto *fraFinance = Frame(QStringLiteral("fraFinance"), QString(), this);
    auto *f = new QVBoxLayout(fraFinance);
    f->setContentsMargins(8, 6, 8, 8);
    auto *model = new GridModel(FinanceGrid(), this);
    // A row without a stored flag shows "No".
    model->rowLoaded = [](GridModel &m, int row) {
        const int c = m.ColumnIndex(kAgency);
        if (m.Text(row, c).isEmpty())
            m.SetDisplayText(row, c, QStringLiteral("0"));
    };
    model->cellLeft = [this](GridModel &m, int row, int column) { CellLeft(m, row, column); };
    // The payment follows its inputs when one of them is changed, never when the screen opens or
    // a row is only passed through: a stored payment stays as stored until then.
    model->afterUpdate = [this](GridModel &m, int row, int column) {
        static const QStringList inputs{kAmount, kInterest, kDays, kTerm, kCalculate};
        if (inputs.contains(m.Def().columns.value(column).name))
            PaymentFollowsInputs(m, row);
    };
    model->Reload();
    grid_ = new GridView(model, this);
    // Each drop-down lists its code list as it stands when its column is entered.
    grid_->Delegate()->choicesFor = [model](int, int column) -> QStringList {
        const QString name = model->Def().columns.value(column).name;
        if (name == kDays)
            return CodeListColumn(QString(), kDays, kDayBasisList, CodeStores::Number).choices;
        if (name == kVariable || name == kCalculate)
            return CodeListChoices(kYesNoList);
        return {};
    };
    // "Schedule" beside the grid: the amortization schedule of the current row.
    auto *beside = new QHBoxLayout;
    beside->addWidget(grid_, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(AddScheduleButton(
        grid_,
        [this](int row) {
            return ProposedLoanSchedule(GridRowTexts(grid_, row), row + 1, ProjectScheduleDates());
        },
        this));
    buttons->addStretch();
    beside->addLayout(buttons);
    f->addLayout(beside);
    RegisterGrid(grid_);
    outer->addWidget(fraFinance, 1);
}

void frmFinance::CellLeft(GridModel &model, int row, int column)
{
    Q_UNUSED(column)
    if (row < 0 || row >= model.DataRowCount())
        return;
    // The stored guarantee flag follows "AGCY Guarantee": True for "Yes", False otherwise. A row
    // loaded without a flag shows "No" and holds it already, so passing through writes nothing.
    const int agency = model.ColumnIndex(kAgency);
    const QString flag = model.ShownText(row, agency) == QLatin1String("Yes") ? QStringLiteral("1")
                                                                              : QStringLiteral("0");
    if (model.Text(row, agency) != flag)
        model.SetCellText(
            row, agency, flag == QLatin1String("1") ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void frmFinance::PaymentFollowsInputs(GridModel &model, int row)
{
    if (row < 0 || row >= model.DataRowCount())
        return;
    if (NumberFromText(model.Text(row, kAmount)) > 0 &&
        NumberFromText(model.Text(row, kInterest)) > 0 &&
        NumberFromText(model.Text(row, kTerm)) > 0 &&
        model.ShownText(row, model.ColumnIndex(kCalculate)) == QLatin1String("Yes"))
        MonthlyPaymentOfRow(row);
}

void frmFinance::MonthlyPaymentOfRow(int row)
{
    GridModel *model = grid_->Model();
    const QString payment = MonthlyPaymentText(
        NumberFromText(model->Text(row, kAmount)), NumberFromText(model->Text(row, kInterest)),
        NumberFromText(model->Text(row, kDays)), NumberFromText(model->Text(row, kTerm)));
    model->SetCellText(row, model->ColumnIndex(kPayment), payment);
}

void RegisterFinanceScreen()
{
    RegisterScreen(kSecFinancing,
                   [](QWidget *parent) -> QWidget * { return new frmFinance(parent); });
}

} // namespace qv
