#include "screens/applicant/frmdebt.h"

#include "entry/screenregistry.h"
#include "entry/choiceset.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "screens/applicant/frmschedule.h"
#include "screens/applicant/loanscreens.h"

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

constexpr int kYesNoList = 8;
constexpr int kFrequencyList = 10;
const QString kMoneyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");

GridDef DebtGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdDebts");
    d.table = QStringLiteral("Loan_Debt");
    const auto c = Qt::AlignCenter;
    d.columns = {KeyColumn(QStringLiteral("LOAN_DEBT_KEY")),
                 TextColumn(QStringLiteral("Creditor"), QStringLiteral("CREDITOR"), c, 180),
                 MoneyColumn(QStringLiteral("Original Loan Amount"), QStringLiteral("ORI_LOAN_AMT"), c, 140),
                 MoneyColumn(QStringLiteral("Loan Balance"), QStringLiteral("LOAN_BALANCE"), c, 120),
                 DateColumn(QStringLiteral("Date of the Loan"), QStringLiteral("LOAN_DATE"), c, 110),
                 PercentColumn(QStringLiteral("Interest Rate"), QStringLiteral("INT_RATE"), QStringLiteral("0.0000%"), c, 95),
                 DateColumn(QStringLiteral("Maturity Date"), QStringLiteral("MATURE_DATE"), c, 100),
                 MoneyColumn(QStringLiteral("Payment Amount"), QStringLiteral("PAYMENT_AMT"), c, 120),
                 CodeListColumn(QStringLiteral("Payment Frequency"), QStringLiteral("PAYMENT_SCH"), kFrequencyList,
                                CodeStores::Text, c, 140),
                 CodeListColumn(QStringLiteral("Current"), QStringLiteral("CURRENT_YN"), kYesNoList, CodeStores::Text, c, 70),
                 TextColumn(QStringLiteral("Security"), QStringLiteral("SECURITY"), c, 160),
                 CodeListColumn(QStringLiteral("Is This Debt to be Paid Off With Proposed Loan?"),
                                QStringLiteral("PAID_WITH_LOAN_YN"), kYesNoList, CodeStores::Text, c, 300)};
    return d;
}

} // namespace

frmDebt::frmDebt(QWidget *parent) : EntryScreen(parent)
{
    setObjectName(QStringLiteral("frmDebt"));
    setWindowTitle(QStringLiteral("Debts and Receivables Information"));
    fields_ = new FieldSet(QStringLiteral("Project"), this);
    RegisterFields(fields_);
    fields_->save = [this] { SaveScreen(); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"), QStringLiteral("Debts and Receivables Information"), this));

    // Save statements: 1 the other-terms text, 2 the selling term, 3 the amounts and the date.
    auto *top = new QGridLayout;
    FormGrid(top);
    auto *date = new QLineEdit(this);
    date->setObjectName(QStringLiteral("mskBalanceDate"));
    fields_->Add(date, {.column = QStringLiteral("BALANCE_DATE"), .kind = kMaskedField, .selectAll = true,
                        .dateCheck = true, .format = QStringLiteral("m/d/yyyy"), .maxLength = 10, .save = 3});
    AddRow(top, 0, Caption(QStringLiteral("lblBalanceDate"), QStringLiteral("Latest Balance Sheet Date"), this),
           Narrow(date, 12), 0, 1);
    top->setColumnStretch(2, 1);
    outer->addLayout(top);

    auto *fraDebts = Frame(QStringLiteral("fraDebts"),
                           QStringLiteral("List of Installment Debts, Contracts, and Mortgages Payable As of Above Date"), this);
    auto *d = new QVBoxLayout(fraDebts);
    d->setContentsMargins(8, 6, 8, 8);
    auto *model = new GridModel(DebtGrid(), this);
    model->Reload();
    grid_ = new GridView(model, this);
    grid_->setMinimumHeight(150);
    // "Schedule" beside the grid: the amortization schedule of the current debt.
    auto *beside = new QHBoxLayout;
    beside->addWidget(grid_, 1);
    auto *buttons = new QVBoxLayout;
    auto *schedule = AddScheduleButton(
        grid_, [this](int row) { return DebtSchedule(GridRowTexts(grid_, row), row + 1, ProjectScheduleDates()); }, this);
    buttons->addWidget(schedule);
    buttons->addStretch();
    beside->addLayout(buttons);
    d->addLayout(beside);
    RegisterGrid(grid_);
    outer->addWidget(fraDebts, 1);

    auto *fraReceivables = Frame(QStringLiteral("fraReceivables"),
                                 QStringLiteral("For Existing Businesses Only - Aging of Account Receivable As of Above Date"),
                                 this);
    auto *r = new QGridLayout(fraReceivables);
    FormGrid(r);
    // The selling terms on one line, "Other (Specify)" followed by its text.
    terms_ = new ChoiceSet(QStringLiteral("ssoptTerms"),
                           {{QStringLiteral("30 Days or Less"), QStringLiteral("30")},
                            {QStringLiteral("60 Days or Less"), QStringLiteral("60")},
                            {QStringLiteral("90 Days or Less"), QStringLiteral("90")},
                            {QStringLiteral("Other (Specify)"), QStringLiteral("0")}},
                           Qt::Horizontal, this);
    // "30 Days or Less" is the selection of a new project and of a stored term that is none of these.
    fields_->AddChoice(terms_, {.column = QStringLiteral("RECIV_SELLING_TERM"), .save = 2, .onPick = OnPick::Screen,
                                .whenEmpty = QStringLiteral("30"), .whenUnknown = QStringLiteral("30")});
    auto *lblTerms = Caption(QStringLiteral("lblTerms"), QStringLiteral("Typical Selling Terms are:"), this);
    lblTerms->setBuddy(terms_->Button(QStringLiteral("30 Days or Less")));
    auto *other = new QLineEdit(this);
    other->setObjectName(QStringLiteral("txtOtherDesc"));
    other->setAccessibleName(QStringLiteral("Other (Specify)"));
    fields_->Add(other, {.column = QStringLiteral("RECIV_OTHER_DESC"), .kind = kTextField, .maxLength = 100, .save = 1});
    auto *termsRow = new QHBoxLayout;
    termsRow->setContentsMargins(0, 0, 0, 0);
    termsRow->addWidget(terms_);
    termsRow->addWidget(other, 1);
    r->addWidget(lblTerms, 0, 0);
    r->addLayout(termsRow, 0, 1, 1, 4);
    auto *lblAmounts = new QLabel(QStringLiteral("Amount of Receiables"), this);
    lblAmounts->setObjectName(QStringLiteral("lblAmounts"));
    QFont bold = lblAmounts->font();
    bold.setBold(true);
    lblAmounts->setFont(bold);
    r->addWidget(lblAmounts, 1, 0, 1, 2);
    const QList<QPair<QString, QString>> amounts{{QStringLiteral("RECIV_AMT_30_DAY"), QStringLiteral("30 Days or Less")},
                                                 {QStringLiteral("RECIV_AMT_60_DAY"), QStringLiteral("31 to 60 Days")},
                                                 {QStringLiteral("RECIV_AMT_90_DAY"), QStringLiteral("61 to 90 Days")},
                                                 {QStringLiteral("RECIV_AMT_90PLUS_DAY"), QStringLiteral("Over 90 Days")}};
    const QStringList names{"mskReciv30", "mskReciv60", "mskReciv90", "mskReciv90Plus"};
    QList<QLineEdit *> amountFields;
    for (int i = 0; i < amounts.size(); ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(names[i]);
        e->setAlignment(Qt::AlignRight);
        fields_->Add(e, {.column = amounts[i].first, .kind = kMaskedField, .selectAll = true, .numericKeys = true,
                         .format = kMoneyFormat, .maxLength = 20, .save = 3});
        // Two pairs of amounts side by side.
        AddRow(r, 2 + i / 2, Caption(QStringLiteral("lbl") + names[i].mid(3), amounts[i].second, this), Narrow(e, 16),
               (i % 2) * 2, 1);
        amountFields.append(e);
    }
    r->setColumnStretch(4, 1);
    outer->addWidget(fraReceivables);

    // Date, debts, receivables (terms first, as the frame shows them).
    setTabOrder(date, grid_);
    QList<QWidget *> order{grid_, schedule};
    for (const char *caption : {"30 Days or Less", "60 Days or Less", "90 Days or Less", "Other (Specify)"})
        order.append(terms_->Button(QString::fromLatin1(caption)));
    order.append(other);
    for (QLineEdit *e : amountFields)
        order.append(e);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    fields_->Load();
}

frmDebt::~frmDebt()
{
    // The field with the focus is left while the screen is whole (its leave rules and the save
    // call back into the screen), then the rest is written.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    Unload();
}

void RegisterDebtScreen()
{
    RegisterScreen(kSecDebts, [](QWidget *parent) -> QWidget * { return new frmDebt(parent); });
}

} // namespace qv
