/*
 * Builds the screen on which an applicant lists outstanding debts and the aging of receivables.
 * Two stores are involved: a FieldSet edits columns of the Project row, while a grid model edits
 * Loan_Debt rows. The constructor makes the controls for both, lets two frame builders lay them
 * out, chains the tab order and loads the fields last. A button beside the grid turns the texts of
 * a debt's row into an amortization schedule. The receivables frame finds its fields again by
 * column name, so they must be registered before it is built.
 */
#include "screens/applicant/frmdebt.h"

#include "rules/format.h"
#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "screens/applicant/frmschedule.h"
#include "screens/registration.h"

#include <QLabel>
#include <QGridLayout>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Numbers of the code lists behind the grid's drop-down columns; the yes/no list serves both
// CURRENT_YN and PAID_WITH_LOAN_YN.
constexpr int kYesNoList = 8;
constexpr int kFrequencyList = 10;

// DebtSchedule receives the texts of one row of this grid, so adding, removing or reordering
// columns here has to be checked against what it reads.
GridDef DebtGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdDebts");
    d.table = QStringLiteral("Loan_Debt");
    const auto c = Qt::AlignCenter;
    d.columns = {
        KeyColumn(QStringLiteral("LOAN_DEBT_KEY")),
        TextColumn(QStringLiteral("Creditor"), QStringLiteral("CREDITOR"), c, 180),
        MoneyColumn(QStringLiteral("Original Loan Amount"), QStringLiteral("ORI_LOAN_AMT"), c, 140),
        MoneyColumn(QStringLiteral("Loan Balance"), QStringLiteral("LOAN_BALANCE"), c, 120),
        DateColumn(QStringLiteral("Date of the Loan"), QStringLiteral("LOAN_DATE"), c, 110),
        PercentColumn(QStringLiteral("Interest Rate"), QStringLiteral("INT_RATE"), kRateFormat, c,
                      95),
        DateColumn(QStringLiteral("Maturity Date"), QStringLiteral("MATURE_DATE"), c, 100),
        MoneyColumn(QStringLiteral("Payment Amount"), QStringLiteral("PAYMENT_AMT"), c, 120),
        CodeListColumn(QStringLiteral("Payment Frequency"), QStringLiteral("PAYMENT_SCH"),
                       kFrequencyList, CodeStores::Text, c, 140),
        CodeListColumn(QStringLiteral("Current"), QStringLiteral("CURRENT_YN"), kYesNoList,
                       CodeStores::Text, c, 70),
        TextColumn(QStringLiteral("Security"), QStringLiteral("SECURITY"), c, 160),
        CodeListColumn(QStringLiteral("Is This Debt to be Paid Off With Proposed Loan?"),
                       QStringLiteral("PAID_WITH_LOAN_YN"), kYesNoList, CodeStores::Text, c, 300)};
    return d;
}

// The aged receivables, in screen order.
const struct {
    // One table drives the creation, tab order and layout of these boxes, so an entry added here
    // appears in all three. ReceivablesFrame replaces the first three characters of name to name
    // the caption, so a name must keep a prefix of that length.
    const char *name, *column, *caption;
} kReceivables[] = {{"mskReciv30", "RECIV_AMT_30_DAY", "30 Days or Less"},
                    {"mskReciv60", "RECIV_AMT_60_DAY", "31 to 60 Days"},
                    {"mskReciv90", "RECIV_AMT_90_DAY", "61 to 90 Days"},
                    {"mskReciv90Plus", "RECIV_AMT_90PLUS_DAY", "Over 90 Days"}};

} // namespace

frmDebt::frmDebt(QWidget *parent)
    : EntryScreen(QStringLiteral("frmDebt"), QStringLiteral("Debts and Receivables Information"),
                  parent)
{
    fields_ = new FieldSet(QStringLiteral("Project"), this);
    RegisterFields(fields_);
    // This class does not override SaveScreen, so the call runs the version inherited from
    // EntryScreen.
    fields_->save = [this] { SaveScreen(); };
    // Save statements: 1 the other-terms text, 2 the selling term, 3 the amounts and the date.
    QLineEdit *date = fields_->Date("mskBalanceDate", {.column = "BALANCE_DATE", .save = 3});
    // "30 Days or Less" is the selection of a new project and of a stored term that is none of
    // these.
    terms_ = fields_->Choice("ssoptTerms",
                             {{QStringLiteral("30 Days or Less"), QStringLiteral("30")},
                              {QStringLiteral("60 Days or Less"), QStringLiteral("60")},
                              {QStringLiteral("90 Days or Less"), QStringLiteral("90")},
                              {QStringLiteral("Other (Specify)"), QStringLiteral("0")}},
                             {.column = "RECIV_SELLING_TERM",
                              .save = 2,
                              .onPick = OnPick::Screen,
                              .whenUnknown = QStringLiteral("30")});
    QLineEdit *other =
        fields_->Line("txtOtherDesc", {.column = "RECIV_OTHER_DESC", .maxLength = 100, .save = 1});
    // The box has no caption of its own, only the option button before it, so it takes that
    // option's text as its name for screen readers.
    other->setAccessibleName(QStringLiteral("Other (Specify)"));
    for (const auto &a : kReceivables)
        fields_->Masked(QLatin1String(a.name), {.column = QLatin1String(a.column),
                                                .selectAll = true,
                                                .numericKeys = true,
                                                .format = kMoneyFormat,
                                                .maxLength = 20,
                                                .save = 3});
    // The debts come from the model's own Reload; the fields_->Load() at the end covers only the
    // Project fields.
    auto *model = new GridModel(DebtGrid(), this);
    model->Reload();
    grid_ = new GridView(model, this);
    RegisterGrid(grid_);
    // "Schedule" beside the grid: the amortization schedule of the current debt.
    auto *schedule = AddScheduleButton(
        grid_,
        [this](int row) {
            // Grid rows count from 0 and the number passed to the schedule from 1, so the first
            // debt is number 1. The project's dates are fetched inside the callback, when a
            // schedule is asked for, and not when the screen is built.
            return DebtSchedule(GridRowTexts(grid_, row), row + 1, ProjectScheduleDates());
        },
        this);

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Debts and Receivables Information"));
    auto *top = new QGridLayout;
    FormGrid(top);
    AddRow(top, 0,
           Caption(QStringLiteral("lblBalanceDate"), QStringLiteral("Latest Balance Sheet Date"),
                   this),
           Narrow(date, 12), 0, 1);
    // The empty column 2 takes the spare width, which keeps the date beside its caption.
    top->setColumnStretch(2, 1);
    outer->addLayout(top);
    outer->addWidget(DebtsFrame(schedule), 1);
    outer->addWidget(ReceivablesFrame());

    // Date, debts, receivables (terms first, as the frame shows them).
    QList<QWidget *> order{date, grid_, schedule, terms_, other};
    for (const auto &a : kReceivables)
        order.append(fields_->Field(QLatin1String(a.column)));
    ChainTabOrder(order);

    fields_->Load();
}

// The button is passed in because the screen keeps no member for it. The stretch below holds it
// level with the top of the grid.
QWidget *frmDebt::DebtsFrame(QWidget *schedule)
{
    auto *frame =
        Frame(QStringLiteral("fraDebts"),
              QStringLiteral(
                  "List of Installment Debts, Contracts, and Mortgages Payable As of Above Date"),
              this);
    auto *d = new QVBoxLayout(frame);
    d->setContentsMargins(8, 6, 8, 8);
    grid_->setMinimumHeight(150);
    auto *beside = new QHBoxLayout;
    beside->addWidget(grid_, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(schedule);
    buttons->addStretch();
    beside->addLayout(buttons);
    d->addLayout(beside);
    return frame;
}

QWidget *frmDebt::ReceivablesFrame()
{
    auto *frame =
        Frame(QStringLiteral("fraReceivables"),
              QStringLiteral(
                  "For Existing Businesses Only - Aging of Account Receivable As of Above Date"),
              this);
    auto *r = new QGridLayout(frame);
    FormGrid(r);
    // The selling terms on one line, "Other (Specify)" followed by its text.
    auto *lblTerms =
        Caption(QStringLiteral("lblTerms"), QStringLiteral("Typical Selling Terms are:"), this);
    // The button is looked up by the option's exact text, so a new wording for "30 Days or Less"
    // in the constructor must be repeated here.
    lblTerms->setBuddy(terms_->Button(QStringLiteral("30 Days or Less")));
    auto *termsRow = new QHBoxLayout;
    termsRow->setContentsMargins(0, 0, 0, 0);
    termsRow->addWidget(terms_);
    termsRow->addWidget(fields_->Field(QStringLiteral("RECIV_OTHER_DESC")), 1);
    r->addWidget(lblTerms, 0, 0);
    r->addLayout(termsRow, 0, 1, 1, 4);
    r->addWidget(
        SectionLabel(QStringLiteral("lblAmounts"), QStringLiteral("Amount of Receiables"), this), 1,
        0, 1, 2);
    // i / 2 picks the row and (i % 2) * 2 the starting column: entries 0 and 1 share row 2 at
    // columns 0 and 2, entries 2 and 3 share row 3. Rows 0 and 1 already hold the terms and the
    // heading. Skipping three characters of mskReciv30 gives its caption the name lblReciv30.
    int i = 0;
    for (const auto &a : kReceivables) {
        // Two pairs of amounts side by side.
        AddRow(r, 2 + i / 2,
               Caption(QStringLiteral("lbl") + QLatin1String(a.name + 3), QLatin1String(a.caption),
                       this),
               Narrow(fields_->Field(QLatin1String(a.column)), 16), (i % 2) * 2, 1);
        ++i;
    }
    // Column 4 lies past both pairs of amounts, so spare width goes there and not between them.
    // The terms row spans it, which gives the text after "Other (Specify)" room to grow.
    r->setColumnStretch(4, 1);
    return frame;
}

void RegisterDebtScreen()
{
    RegisterScreen(kSecDebts, [](QWidget *parent) -> QWidget * { return new frmDebt(parent); });
}

} // namespace qv
