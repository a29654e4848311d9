#include "screens/agency/frmagcyfunds.h"

#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "entry/totalsrow.h"
#include "screens/agency/agencyscreens.h"
#include "store/format.h"
#include "store/fundingcalc.h"
#include "store/loanuseseed.h"
#include "store/moddb.h"
#include "store/values.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kMoney = QStringLiteral("$#,##0.00;($#,##0.00)");
const QString kShare = QStringLiteral("##0.00%");
const QStringList kTotalColumns{"FUND_TOTAL_BORR_CONT", "FUND_TOTAL_AGCY_FUNDS", "FUND_TOTAL_OTHER_FUNDS",
                                "FUND_TOTAL_TOTAL"};
const QStringList kShareColumns{"FUND_PER_BORR_CONT", "FUND_PER_AGCY_FUNDS", "FUND_PER_OTHER_FUNDS"};

GridDef FundDef()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdFund");
    d.table = QStringLiteral("Loan_Use");
    d.columns = {KeyColumn(QStringLiteral("Loan_Use_Key")),
                 HiddenColumn(QStringLiteral("Loan_Type_Key"), GridType::Long),
                 TextColumn(QStringLiteral("Proposed Funding"), QStringLiteral("LOAN_TYPE"), Qt::AlignLeft, 220),
                 MoneyColumn(QStringLiteral("Borrower Contribution"), QStringLiteral("APPL_AMT"), Qt::AlignCenter, 150),
                 MoneyColumn(QStringLiteral("AGCY Guaranteed Loan"), QStringLiteral("AGY_AMT"), Qt::AlignCenter, 150),
                 MoneyColumn(QStringLiteral("Other Funds"), QStringLiteral("OTHER_AMT"), Qt::AlignCenter, 150),
                 MoneyColumn(QStringLiteral("TOTAL"), QStringLiteral("TOTAL_AMT"), Qt::AlignCenter, 150),
                 PercentColumn(QStringLiteral("Percent of Total"), QStringLiteral("PERCENT_OF_TOTAL"),
                               QStringLiteral("#0.00%"), Qt::AlignCenter, 110)};
    d.columns[2].displayOnly = true; // the uses come from the code list
    d.columns[6].displayOnly = true;
    d.columns[7].displayOnly = true;
    d.allowAdd = false;
    d.firstEditableColumn = 3; // "Borrower Contribution"
    return d;
}

GridDef OtherDef()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdOther");
    d.table = QStringLiteral("AGCY_Other_Funds");
    d.columns = {TextColumn(QStringLiteral("Source of Funds"), QStringLiteral("Source"), Qt::AlignLeft, 200),
                 TextColumn(QStringLiteral("Type of Assistance"), QStringLiteral("Type_of_Assist"), Qt::AlignLeft, 150),
                 MoneyColumn(QStringLiteral("Amount"), QStringLiteral("Amount"), Qt::AlignCenter, 130),
                 TextColumn(QStringLiteral("Rates and Terms"), QStringLiteral("Rates_Terms"), Qt::AlignLeft, 160),
                 TextColumn(QStringLiteral("Comment"), QStringLiteral("Comment"), Qt::AlignLeft, 220),
                 KeyColumn(QStringLiteral("OTHER_FUNDS_KEY"))};
    d.keyColumn = 5;
    d.firstEditableColumn = 0;
    d.confirmDelete = true;
    return d;
}

} // namespace

QString StoreFundingShares()
{
    QSqlDatabase db = WorkingDb();
    QSqlQuery t(db);
    if (!t.exec(QStringLiteral("SELECT FUND_TOTAL_BORR_CONT, FUND_TOTAL_AGCY_FUNDS, FUND_TOTAL_OTHER_FUNDS, "
                               "FUND_TOTAL_TOTAL FROM Totals")))
        return t.lastError().text();
    FundingAmounts totals;
    if (t.next())
        totals = {t.value(0).toDouble(), t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble()};
    t.finish();
    Transaction tx(db);
    QSqlQuery rows(db);
    if (!rows.exec(QStringLiteral("SELECT Loan_Use_Key, TOTAL_AMT FROM Loan_Use")))
        return rows.lastError().text();
    QList<QPair<QVariant, double>> shares;
    while (rows.next())
        shares.append({rows.value(0), FundingShare(rows.value(1).toDouble(), totals.total)});
    rows.finish();
    for (const auto &[key, share] : shares) {
        const QString e = RunUpdate(db, QStringLiteral("Loan_Use"), {{QStringLiteral("PERCENT_OF_TOTAL"), share, {}}},
                                    QStringLiteral("Loan_Use_Key"), key);
        if (!e.isEmpty())
            return e;
    }
    const FundingShares s = FundingColumnShares(totals);
    const QString e = RunUpdate(db, QStringLiteral("Totals"),
                                {{kShareColumns[0], s.borrower, {}}, {kShareColumns[1], s.agency, {}},
                                 {kShareColumns[2], s.other, {}}});
    if (!e.isEmpty())
        return e;
    return tx.Commit() ? QString() : db.lastError().text();
}

frmAGCYFunds::frmAGCYFunds(QWidget *parent) : EntryScreen(parent)
{
    setObjectName(QStringLiteral("frmAGCYFunds"));
    setWindowTitle(QStringLiteral("AGCY Funds Usage"));

    // The uses of funds are created once per project from their code list.
    ReportSaveError(QStringLiteral("Loan_Use"), SeedLoanUseRows());

    auto *fundModel = new GridModel(FundDef(), this);
    auto *otherModel = new GridModel(OtherDef(), this);
    fund_ = new GridView(fundModel, this);
    other_ = new GridView(otherModel, this);
    RegisterGrid(fund_);
    RegisterGrid(other_);

    QList<TotalSpec> totals{{"APPL_AMT", "FUND_TOTAL_BORR_CONT", "mskFundTotalBorrCont", kMoney},
                            {"AGY_AMT", "FUND_TOTAL_AGCY_FUNDS", "mskFundTotalAgcyFunds", kMoney},
                            {"OTHER_AMT", "FUND_TOTAL_OTHER_FUNDS", "mskFundTotalOtherFunds", kMoney},
                            {"TOTAL_AMT", "FUND_TOTAL_TOTAL", "mskFundTotalTotal", kMoney}};
    totals_ = new TotalsRow(fund_, totals, QStringLiteral("Total"), QStringLiteral("Totals"), this);
    QList<TotalSpec> shares{{"APPL_AMT", "FUND_PER_BORR_CONT", "mskFundPerBorrCont", kShare},
                            {"AGY_AMT", "FUND_PER_AGCY_FUNDS", "mskFundPerAgcyFunds", kShare},
                            {"OTHER_AMT", "FUND_PER_OTHER_FUNDS", "mskFundPerOtherFunds", kShare}};
    shares_ = new TotalsRow(fund_, shares, QStringLiteral("Percent"), QStringLiteral("Totals"), this);
    // The totals rows carry no name either (see the frames below).
    totals_->setObjectName(QString());
    shares_->setObjectName(QString());
    if (auto *caption = shares_->findChild<QLabel *>())
        caption->setObjectName(QStringLiteral("lblShares_ssgrdFund"));

    refinance_ = new FieldSet(QStringLiteral("Totals"), this);
    auto money = [this](const char *name, FieldSpec decl) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        decl.kind = kMaskedField;
        decl.selectAll = true;
        decl.format = kMoney;
        return refinance_->Add(e, decl);
    };
    auto savings = [this] {
        // Nothing to compute from: no savings are shown or stored (not $0).
        if (refinance_->Text(QStringLiteral("DS_BEFORE_REFIN")).trimmed().isEmpty() &&
            refinance_->Text(QStringLiteral("DS_AFTER_REFIN")).trimmed().isEmpty()) {
            refinance_->SetText(QStringLiteral("DS_SAVINGS"), QString());
            return;
        }
        const double saved = DebtServiceSavings(NumberFromText(refinance_->Text(QStringLiteral("DS_BEFORE_REFIN"))),
                                                NumberFromText(refinance_->Text(QStringLiteral("DS_AFTER_REFIN"))));
        refinance_->SetText(QStringLiteral("DS_SAVINGS"), FormatValue(saved, kMoney));
    };
    QLineEdit *before = money("mskDSBeforeRefin", {.column = "DS_BEFORE_REFIN", .numericKeys = true, .save = 3, .onLeave = savings});
    QLineEdit *after = money("mskDSAfterRefin", {.column = "DS_AFTER_REFIN", .numericKeys = true, .save = 3, .onLeave = savings});
    QLineEdit *saved = money("mskDSSavings", {.column = "DS_SAVINGS", .save = 0, .computed = true});
    auto *comments = new MemoEdit(this);
    comments->setObjectName(QStringLiteral("txtDSComments"));
    comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    refinance_->AddMemo(comments, {.column = "DS_COMMENTS", .entryAssist = true, .save = 1, .assistTable = "TOTALS"});
    refinance_->save = [this] { SaveScreen(); };
    // Each key typed into the debt-service fields is saved at once.
    for (QLineEdit *e : {before, after})
        connect(e, &QLineEdit::textEdited, this, [this] { SaveScreen(); });

    auto *calc = new QPushButton(QStringLiteral("&Calculate Percents"), this);
    calc->setObjectName(QStringLiteral("cmdCalcPercents"));
    connect(calc, &QPushButton::clicked, this, &frmAGCYFunds::CalculatePercents);

    // Layout.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"), QStringLiteral("AGCY Funds Usage"), this));
    // The frames carry no name: the Lender lock of the agency sections knows no frame prefix and
    // would report each one as an unknown control. They only hold the controls it locks.
    auto *fraFund = Frame(QString(), QString(), this);
    auto *f = new QVBoxLayout(fraFund);
    f->setContentsMargins(8, 6, 8, 8);
    fund_->setMinimumHeight(230);
    f->addWidget(fund_, 1);
    f->addWidget(totals_);
    auto *shareRow = new QHBoxLayout;
    shareRow->addWidget(shares_, 1);
    shareRow->addWidget(calc, 0, Qt::AlignRight);
    f->addLayout(shareRow);
    outer->addWidget(fraFund, 3);

    auto *fraOther = Frame(QString(), QString(), this);
    auto *o = new QVBoxLayout(fraOther);
    o->setContentsMargins(8, 6, 8, 8);
    other_->setMinimumHeight(110);
    o->addWidget(other_);
    outer->addWidget(fraOther, 2);

    auto *fraRefinance = Frame(QString(), QString(), this);
    auto *r = new QGridLayout(fraRefinance);
    FormGrid(r);
    auto *intro = new QLabel(QStringLiteral("If there is debt refinance, answer the following:"), this);
    intro->setObjectName(QStringLiteral("lblRefinance"));
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    r->addWidget(intro, 0, 0, 1, 4);
    AddRow(r, 1, Caption(QStringLiteral("lblDSBeforeRefin"), QStringLiteral("Annual Debt Service Before Refinance"), this),
           Narrow(before, 16), 0, 1);
    AddRow(r, 2, Caption(QStringLiteral("lblDSAfterRefin"), QStringLiteral("Annual Debt Service After Refinance"), this),
           Narrow(after, 16), 0, 1);
    AddRow(r, 3, Caption(QStringLiteral("lblDSSavings"), QStringLiteral("Annual Savings Per Year"), this), Narrow(saved, 16), 0, 1);
    auto *lblComments = Caption(QStringLiteral("lblDSComments"), QStringLiteral("The Original Purpose and Any Additional Benefits"), this);
    lblComments->setBuddy(comments);
    lblComments->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    r->addWidget(lblComments, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    r->addWidget(comments, 1, 2, 3, 2);
    r->setColumnStretch(3, 1);
    comments->setMinimumHeight(84);
    outer->addWidget(fraRefinance, 0);

    setTabOrder(fund_, calc);
    setTabOrder(calc, other_);
    setTabOrder(other_, before);
    setTabOrder(before, after);
    setTabOrder(after, comments);

    fundModel->afterUpdate = [this](GridModel &, int row, int column) { RowChanged(row, column); };
    fundModel->Reload();
    otherModel->Reload();
    totals_->Load();
    shares_->Load();
    refinance_->Load();
    const QSqlRecord stored = ReadSingleRow(WorkingDb(), QStringLiteral("Totals"));
    shareValues_ = {stored.value(kShareColumns[0]).toDouble(), stored.value(kShareColumns[1]).toDouble(),
                    stored.value(kShareColumns[2]).toDouble()};
    fund_->FitColumns();
    other_->FitColumns();
    RecomputeColumnTotals();
}

void frmAGCYFunds::RowChanged(int row, int column)
{
    GridModel *m = fund_->Model();
    const QString name = m->Def().columns[column].name;
    if (name != QLatin1String("APPL_AMT") && name != QLatin1String("AGY_AMT") && name != QLatin1String("OTHER_AMT"))
        return;
    const double total = FundingRowTotal(NumberFromText(m->Text(row, "APPL_AMT")), NumberFromText(m->Text(row, "AGY_AMT")),
                                         NumberFromText(m->Text(row, "OTHER_AMT")));
    const QString e = RunUpdate(WorkingDb(), QStringLiteral("Loan_Use"), {{QStringLiteral("TOTAL_AMT"), total, {}}},
                                QStringLiteral("Loan_Use_Key"), m->Text(row, 0));
    ReportSaveError(QStringLiteral("Loan_Use"), e);
    m->SetDisplayText(row, m->ColumnIndex(QStringLiteral("TOTAL_AMT")), PlainNumberText(total));
    // The shares wait for "Calculate Percents" or the unloading.
    RecomputeColumnTotals();
}

void frmAGCYFunds::RecomputeColumnTotals()
{
    // Every funding row counts, however long the code list is.
    GridModel *m = fund_->Model();
    QList<FundingAmounts> rows;
    for (int r = 0; r < m->DataRowCount(); ++r)
        rows.append({NumberFromText(m->Text(r, "APPL_AMT")), NumberFromText(m->Text(r, "AGY_AMT")),
                     NumberFromText(m->Text(r, "OTHER_AMT")), NumberFromText(m->Text(r, "TOTAL_AMT"))});
    const FundingAmounts t = FundingColumnTotals(rows);
    totals_->SetTotal(kTotalColumns[0], t.borrower);
    totals_->SetTotal(kTotalColumns[1], t.agency);
    totals_->SetTotal(kTotalColumns[2], t.other);
    totals_->SetTotal(kTotalColumns[3], t.total);
}

void frmAGCYFunds::CalculatePercents()
{
    fund_->FinishEditing();
    GridModel *m = fund_->Model();
    const double grand = NumberFromText(totals_->Fields()->Text(kTotalColumns[3]));
    const int shareColumn = m->ColumnIndex(QStringLiteral("PERCENT_OF_TOTAL"));
    for (int r = 0; r < m->DataRowCount(); ++r) {
        const double share = FundingShare(NumberFromText(m->Text(r, "TOTAL_AMT")), grand);
        const QString e = RunUpdate(WorkingDb(), QStringLiteral("Loan_Use"), {{QStringLiteral("PERCENT_OF_TOTAL"), share, {}}},
                                    QStringLiteral("Loan_Use_Key"), m->Text(r, 0));
        ReportSaveError(QStringLiteral("Loan_Use"), e);
        m->SetDisplayText(r, shareColumn, PlainNumberText(share));
    }
    FundingAmounts t;
    t.borrower = NumberFromText(totals_->Fields()->Text(kTotalColumns[0]));
    t.agency = NumberFromText(totals_->Fields()->Text(kTotalColumns[1]));
    t.other = NumberFromText(totals_->Fields()->Text(kTotalColumns[2]));
    t.total = grand;
    const FundingShares s = FundingColumnShares(t);
    shareValues_ = s;
    shares_->SetTotal(kShareColumns[0], s.borrower);
    shares_->SetTotal(kShareColumns[1], s.agency);
    shares_->SetTotal(kShareColumns[2], s.other);
}

void frmAGCYFunds::SaveScreen()
{
    const QString table = QStringLiteral("Totals");
    if (!refinance_->Save(1))
        return;
    QList<SqlAssign> second = totals_->Fields()->Assigns(kTotalColumns);
    second += refinance_->Assigns({QStringLiteral("DS_SAVINGS")});
    second += SqlAssign{kShareColumns[0], shareValues_.borrower, {}};
    second += SqlAssign{kShareColumns[1], shareValues_.agency, {}};
    second += SqlAssign{kShareColumns[2], shareValues_.other, {}};
    const QString e = RunUpdate(WorkingDb(), table, second);
    ReportSaveError(table, e);
    if (!e.isEmpty())
        return;
    refinance_->Save(3);
}

void frmAGCYFunds::OnActivation() { RecomputeColumnTotals(); }

void frmAGCYFunds::OnDeactivation() { SaveScreen(); }

void frmAGCYFunds::OnUnload()
{
    // The stored shares are current whenever the screen closes, "Calculate Percents" or not.
    ReportSaveError(QStringLiteral("Loan_Use"), StoreFundingShares());
}

void RegisterFundingScreens()
{
    // One screen behind two doors: the lender's (no lock) and the agency's (locked for a Lender).
    const ScreenFactory factory = [](QWidget *parent) { return new frmAGCYFunds(parent); };
    RegisterScreen(kSecProposedFunding, factory);
    RegisterScreen(kSecAgencyFunding, factory);
}

} // namespace qv
