/*
 * Builds the screen for the uses of the funds, the other sources of funds and the debt service
 * before and after a refinance. An edited amount goes through RowChanged, which refills the row
 * total, has RecomputeColumnTotals add up the grid and stores the totals. The shares take another
 * path: CalculatePercents shows them on request or after a reload, while StoreFundingShares
 * updates the stored ones on opening and unloading. totals_, shares_ and refinance_ share the
 * Totals table, and shareValues_ holds the shares that SaveScreen writes there.
 */
#include "screens/agency/frmagcyfunds.h"

#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "entry/textfilter.h"
#include "entry/totalsrow.h"
#include "screens/registration.h"
#include "rules/format.h"
#include "rules/fundingcalc.h"
#include "project/fundingshares.h"
#include "project/loanuseseed.h"
#include "db/moddb.h"
#include "rules/values.h"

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

const QString kShare = QStringLiteral("##0.00%");
// Used by position: borrower, agency, other funds and, at index 3, the grand total. The calls to
// SetTotal and Text below rely on this order.
const QStringList kTotalColumns{"FUND_TOTAL_BORR_CONT", "FUND_TOTAL_AGCY_FUNDS",
                                "FUND_TOTAL_OTHER_FUNDS", "FUND_TOTAL_TOTAL"};
// Same order as the totals above, without a fourth entry, since the grand total has no share of
// its own.
const QStringList kShareColumns{"FUND_PER_BORR_CONT", "FUND_PER_AGCY_FUNDS",
                                "FUND_PER_OTHER_FUNDS"};

GridDef FundDef()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdFund");
    d.table = QStringLiteral("Loan_Use");
    // Two key columns come first, so the visible columns start at index 2. The positions set below
    // have to move along with any change to this list.
    d.columns = {
        KeyColumn(QStringLiteral("Loan_Use_Key")),
        HiddenColumn(QStringLiteral("Loan_Type_Key"), GridType::Long),
        TextColumn(QStringLiteral("Proposed Funding"), QStringLiteral("LOAN_TYPE"), Qt::AlignLeft,
                   220),
        MoneyColumn(QStringLiteral("Borrower Contribution"), QStringLiteral("APPL_AMT"),
                    Qt::AlignCenter, 150),
        MoneyColumn(QStringLiteral("AGCY Guaranteed Loan"), QStringLiteral("AGY_AMT"),
                    Qt::AlignCenter, 150),
        MoneyColumn(QStringLiteral("Other Funds"), QStringLiteral("OTHER_AMT"), Qt::AlignCenter,
                    150),
        MoneyColumn(QStringLiteral("TOTAL"), QStringLiteral("TOTAL_AMT"), Qt::AlignCenter, 150),
        PercentColumn(QStringLiteral("Percent of Total"), QStringLiteral("PERCENT_OF_TOTAL"),
                      QStringLiteral("#0.00%"), Qt::AlignCenter, 110)};
    d.columns[2].displayOnly = true; // the uses come from the code list
    // Index 6 is the row total, filled by RowChanged, and index 7 the percentage, filled by
    // CalculatePercents; neither is typed.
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
    d.columns = {
        TextColumn(QStringLiteral("Source of Funds"), QStringLiteral("Source"), Qt::AlignLeft, 200),
        TextColumn(QStringLiteral("Type of Assistance"), QStringLiteral("Type_of_Assist"),
                   Qt::AlignLeft, 150),
        MoneyColumn(QStringLiteral("Amount"), QStringLiteral("Amount"), Qt::AlignCenter, 130),
        TextColumn(QStringLiteral("Rates and Terms"), QStringLiteral("Rates_Terms"), Qt::AlignLeft,
                   160),
        TextColumn(QStringLiteral("Comment"), QStringLiteral("Comment"), Qt::AlignLeft, 220),
        KeyColumn(QStringLiteral("OTHER_FUNDS_KEY"))};
    // The key is the last column here, so its position has to be stated, and it changes when a
    // column is added before it.
    d.keyColumn = 5;
    d.firstEditableColumn = 0;
    d.confirmDelete = true;
    return d;
}

} // namespace

frmAGCYFunds::frmAGCYFunds(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYFunds"), QStringLiteral("AGCY Funds Usage"), parent)
{

    // The uses of funds are created once per project from their code list.
    ReportSaveError(QStringLiteral("Loan_Use"), SeedLoanUseRows());

    auto *fundModel = new GridModel(FundDef(), this);
    auto *otherModel = new GridModel(OtherDef(), this);
    fund_ = new GridView(fundModel, this);
    other_ = new GridView(otherModel, this);
    RegisterGrid(fund_);
    RegisterGrid(other_);

    // Each entry ties a grid column to its column on Totals, the name of its field and a format.
    QList<TotalDecl> totals{
        {"APPL_AMT", "FUND_TOTAL_BORR_CONT", "mskFundTotalBorrCont", kMoneyFormat},
        {"AGY_AMT", "FUND_TOTAL_AGCY_FUNDS", "mskFundTotalAgcyFunds", kMoneyFormat},
        {"OTHER_AMT", "FUND_TOTAL_OTHER_FUNDS", "mskFundTotalOtherFunds", kMoneyFormat},
        {"TOTAL_AMT", "FUND_TOTAL_TOTAL", "mskFundTotalTotal", kMoneyFormat}};
    totals_ = new TotalsRow(fund_, totals, QStringLiteral("Total"), QStringLiteral("Totals"), this);
    QList<TotalDecl> shares{{"APPL_AMT", "FUND_PER_BORR_CONT", "mskFundPerBorrCont", kShare},
                            {"AGY_AMT", "FUND_PER_AGCY_FUNDS", "mskFundPerAgcyFunds", kShare},
                            {"OTHER_AMT", "FUND_PER_OTHER_FUNDS", "mskFundPerOtherFunds", kShare}};
    // A second row under the same grid. Its values are not sums: CalculatePercents works them out
    // and sets them.
    shares_ =
        new TotalsRow(fund_, shares, QStringLiteral("Percent"), QStringLiteral("Totals"), this);
    // The totals rows carry no name either (see the frames below).
    totals_->setObjectName(QString());
    shares_->setObjectName(QString());
    // Both rows belong to the same grid, so the caption of this one gets a name of its own.
    // findChild returns null when there is no label, hence the test.
    if (auto *caption = shares_->findChild<QLabel *>())
        caption->setObjectName(QStringLiteral("lblShares_ssgrdFund"));

    // Creates refinance_, which RefinanceFrame and the tab order below use, so it has to come
    // before both.
    DeclareRefinance();
    auto *calc = new QPushButton(QStringLiteral("&Calculate Percents"), this);
    calc->setObjectName(QStringLiteral("cmdCalcPercents"));
    connect(calc, &QPushButton::clicked, this, &frmAGCYFunds::CalculatePercents);

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("AGCY Funds Usage"));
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
    outer->addWidget(RefinanceFrame(), 0);

    // DS_SAVINGS is left out of the chain because it is computed and takes no input.
    ChainTabOrder({fund_, calc, other_, refinance_->Field(QStringLiteral("DS_BEFORE_REFIN")),
                   refinance_->Field(QStringLiteral("DS_AFTER_REFIN")),
                   refinance_->Control(QStringLiteral("DS_COMMENTS"))});

    // The model argument can be dropped because RowChanged fetches the model from fund_ itself.
    fundModel->afterUpdate = [this](GridModel &, int row, int column) { RowChanged(row, column); };
    fundModel->Reload();
    otherModel->Reload();
    totals_->Load();
    shares_->Load();
    refinance_->Load();
    fund_->FitColumns();
    other_->FitColumns();
    // Needs the loaded rows. It replaces the totals just read from the table with sums of the
    // grid, and these are what the Save below stores.
    RecomputeColumnTotals();
    // The stored totals and shares are made current now, as closing makes them, so that a screen
    // only looked at has nothing new to store when it closes. The shown shares wait for the
    // button as before.
    if (totals_->Save())
        ReportSaveError(QStringLiteral("Loan_Use"), StoreFundingShares());
    // Read after the shares were brought up to date, so shareValues_ starts with the current ones.
    // SaveScreen writes these members whether or not the button was used; left unset, they would
    // overwrite the stored shares.
    const QSqlRecord stored = ReadSingleRow(WorkingDb(), QStringLiteral("Totals"));
    shareValues_ = {stored.value(kShareColumns[0]).toDouble(),
                    stored.value(kShareColumns[1]).toDouble(),
                    stored.value(kShareColumns[2]).toDouble()};
}

// Declares the refinance fields. The save numbers form groups that SaveScreen calls in turn: 1 for
// the comments, 3 for the two debt-service amounts. DS_SAVINGS has 0 and is added to the update by
// hand. The textEdited signal fires for typing and not for text set by the program, so loading the
// fields does not trigger a save.
void frmAGCYFunds::DeclareRefinance()
{
    refinance_ = new FieldSet(QStringLiteral("Totals"), this);
    // Runs on leaving either amount, so the savings follow whichever of the two was changed.
    const auto savings = [this] { ShowSavings(); };
    QLineEdit *before = refinance_->Masked("mskDSBeforeRefin", {.column = "DS_BEFORE_REFIN",
                                                                .selectAll = true,
                                                                .numericKeys = true,
                                                                .format = kMoneyFormat,
                                                                .save = 3,
                                                                .onLeave = savings});
    QLineEdit *after = refinance_->Masked("mskDSAfterRefin", {.column = "DS_AFTER_REFIN",
                                                              .selectAll = true,
                                                              .numericKeys = true,
                                                              .format = kMoneyFormat,
                                                              .save = 3,
                                                              .onLeave = savings});
    refinance_->Masked(
        "mskDSSavings",
        {.column = "DS_SAVINGS", .format = kMoneyFormat, .save = 0, .computed = true});
    refinance_->Memo(
        "txtDSComments",
        {.column = "DS_COMMENTS", .entryAssist = true, .save = 1, .assistTable = "TOTALS"});
    refinance_->save = [this] { SaveScreen(); };
    // Each key typed into the debt-service fields is saved at once.
    for (QLineEdit *e : {before, after})
        connect(e, &QLineEdit::textEdited, this, [this] { SaveScreen(); });
}

void frmAGCYFunds::ShowSavings()
{
    // Nothing to compute from: no savings are shown or stored (not $0).
    if (refinance_->Text(QStringLiteral("DS_BEFORE_REFIN")).trimmed().isEmpty() &&
        refinance_->Text(QStringLiteral("DS_AFTER_REFIN")).trimmed().isEmpty()) {
        refinance_->SetText(QStringLiteral("DS_SAVINGS"), QString());
        return;
    }
    // Reached as soon as one of the two fields holds text; the other may still be blank and then
    // goes through NumberFromText as an empty text.
    const double saved =
        DebtServiceSavings(NumberFromText(refinance_->Text(QStringLiteral("DS_BEFORE_REFIN"))),
                           NumberFromText(refinance_->Text(QStringLiteral("DS_AFTER_REFIN"))));
    refinance_->SetText(QStringLiteral("DS_SAVINGS"), FormatValue(saved, kMoneyFormat));
}

// Lays out the fields that DeclareRefinance has created and returns the frame; it creates only
// captions and layout itself.
QWidget *frmAGCYFunds::RefinanceFrame()
{
    auto *comments = qobject_cast<MemoEdit *>(refinance_->Control(QStringLiteral("DS_COMMENTS")));
    auto *frame = Frame(QString(), QString(), this);
    auto *r = new QGridLayout(frame);
    FormGrid(r);
    r->addWidget(SectionLabel(QStringLiteral("lblRefinance"),
                              QStringLiteral("If there is debt refinance, answer the following:"),
                              this),
                 0, 0, 1, 4);
    AddRow(r, 1,
           Caption(QStringLiteral("lblDSBeforeRefin"),
                   QStringLiteral("Annual Debt Service Before Refinance"), this),
           Narrow(refinance_->Field("DS_BEFORE_REFIN"), 16), 0, 1);
    AddRow(r, 2,
           Caption(QStringLiteral("lblDSAfterRefin"),
                   QStringLiteral("Annual Debt Service After Refinance"), this),
           Narrow(refinance_->Field("DS_AFTER_REFIN"), 16), 0, 1);
    AddRow(r, 3,
           Caption(QStringLiteral("lblDSSavings"), QStringLiteral("Annual Savings Per Year"), this),
           Narrow(refinance_->Field("DS_SAVINGS"), 16), 0, 1);
    auto *lblComments =
        Caption(QStringLiteral("lblDSComments"),
                QStringLiteral("The Original Purpose and Any Additional Benefits"), this);
    lblComments->setBuddy(comments);
    lblComments->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Shares row 0 with the heading, which spans the four columns. The bottom alignment puts the
    // caption directly above the memo.
    r->addWidget(lblComments, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    // Starts in row 1, column 2 and covers three rows and two columns, so the memo stands beside
    // the three amounts.
    r->addWidget(comments, 1, 2, 3, 2);
    r->setColumnStretch(3, 1);
    comments->setMinimumHeight(84);
    return frame;
}

void frmAGCYFunds::RowChanged(int row, int column)
{
    GridModel *m = fund_->Model();
    // Only the three amounts feed the totals. A change in another column, the computed ones
    // included, ends here.
    const QString name = m->Def().columns[column].name;
    if (name != QLatin1String("APPL_AMT") && name != QLatin1String("AGY_AMT") &&
        name != QLatin1String("OTHER_AMT"))
        return;
    const double total = FundingRowTotal(m->Number(row, "APPL_AMT"), m->Number(row, "AGY_AMT"),
                                         m->Number(row, "OTHER_AMT"));
    // The row total has to be in the model before the column totals are formed, because
    // RecomputeColumnTotals reads TOTAL_AMT from there.
    m->WriteComputedCell(row, m->ColumnIndex(QStringLiteral("TOTAL_AMT")), PlainNumberText(total));
    // The shares wait for "Calculate Percents" or the unloading; the totals are stored with the
    // row, in the same step.
    RecomputeColumnTotals();
    // Stores the totals row alone; the shares and the refinance fields are left to SaveScreen.
    totals_->Save();
}

void frmAGCYFunds::RecomputeColumnTotals()
{
    // Every funding row counts, however long the code list is.
    GridModel *m = fund_->Model();
    QList<FundingAmounts> rows;
    // TOTAL_AMT is taken as it stands in the grid and not added up again from the three amounts.
    // An empty grid passes on an empty list.
    for (int r = 0; r < m->DataRowCount(); ++r)
        rows.append({m->Number(r, "APPL_AMT"), m->Number(r, "AGY_AMT"), m->Number(r, "OTHER_AMT"),
                     m->Number(r, "TOTAL_AMT")});
    const FundingAmounts t = FundingColumnTotals(rows);
    // This sets the shown totals only. The callers decide about saving: RowChanged and the
    // constructor store them, activation does not.
    totals_->SetTotal(kTotalColumns[0], t.borrower);
    totals_->SetTotal(kTotalColumns[1], t.agency);
    totals_->SetTotal(kTotalColumns[2], t.other);
    totals_->SetTotal(kTotalColumns[3], t.total);
}

void frmAGCYFunds::CalculatePercents()
{
    // Closes a cell that is still being edited, so that its amount can enter the totals read
    // below.
    fund_->FinishEditing();
    GridModel *m = fund_->Model();
    // The totals are read from the text of their fields, not from the rows, so they must be
    // current; OnReloaded therefore runs RecomputeColumnTotals first. A grand total of 0 is passed
    // on as it is, and FundingShare and FundingColumnShares have to deal with it.
    const double grand = NumberFromText(totals_->Fields()->Text(kTotalColumns[3]));
    const int shareColumn = m->ColumnIndex(QStringLiteral("PERCENT_OF_TOTAL"));
    // Sets the share of each use in the grand total. The shares of the three sources follow below,
    // from the column totals.
    for (int r = 0; r < m->DataRowCount(); ++r)
        m->WriteComputedCell(r, shareColumn,
                             PlainNumberText(FundingShare(m->Number(r, "TOTAL_AMT"), grand)));
    FundingAmounts t;
    t.borrower = NumberFromText(totals_->Fields()->Text(kTotalColumns[0]));
    t.agency = NumberFromText(totals_->Fields()->Text(kTotalColumns[1]));
    t.other = NumberFromText(totals_->Fields()->Text(kTotalColumns[2]));
    t.total = grand;
    const FundingShares s = FundingColumnShares(t);
    // Kept as numbers for SaveScreen, because the fields below show them in a format with two
    // decimals. The Totals table is not updated here.
    shareValues_ = s;
    shares_->SetTotal(kShareColumns[0], s.borrower);
    shares_->SetTotal(kShareColumns[1], s.agency);
    shares_->SetTotal(kShareColumns[2], s.other);
}

// Saves in three steps: the comments, then the computed figures, then the two debt-service
// amounts. A failure in one step keeps the later ones from running.
void frmAGCYFunds::SaveScreen()
{
    const QString table = QStringLiteral("Totals");
    if (!refinance_->Save(1))
        return;
    // Eight columns in one update: four totals, the savings and three shares. The shares come from
    // shareValues_, so they are the ones last calculated or loaded, even if the amounts have
    // changed since.
    QList<SqlAssign> second = totals_->Fields()->Assigns(kTotalColumns);
    second += refinance_->Assigns({QStringLiteral("DS_SAVINGS")});
    second += SqlAssign{kShareColumns[0], shareValues_.borrower, {}};
    second += SqlAssign{kShareColumns[1], shareValues_.agency, {}};
    second += SqlAssign{kShareColumns[2], shareValues_.other, {}};
    const QString e = RunUpdate(WorkingDb(), table, second);
    ReportSaveError(table, e);
    if (!e.isEmpty())
        return;
    // Group 3 holds the debt service before and after the refinance.
    refinance_->Save(3);
}

void frmAGCYFunds::OnActivation()
{
    // Refreshes the totals only; the shares shown keep waiting for the button.
    RecomputeColumnTotals();
}

void frmAGCYFunds::OnReloaded(const QStringList &)
{
    // Rows put back by Undo or Redo: totals and shares follow them at once (the shares shown
    // never belong to other amounts than the ones shown); the save after this stores them.
    RecomputeColumnTotals();
    // Has to follow the line above, since it reads the totals from their fields.
    CalculatePercents();
}

void frmAGCYFunds::OnDeactivation()
{
    // Stores what was changed without a save of its own, such as shares calculated with the
    // button.
    SaveScreen();
}

void frmAGCYFunds::OnUnload()
{
    // The stored shares are current whenever the screen closes, "Calculate Percents" or not.
    ReportSaveError(QStringLiteral("Loan_Use"), StoreFundingShares());
}

void RegisterFundingScreens()
{
    // One screen behind two doors: the lender's (no lock) and the agency's (locked for a Lender).
    const ScreenFactory factory = [](QWidget *parent) { return new frmAGCYFunds(parent); };
    // Both sections get the same factory, but each call builds a separate screen object with its
    // own grids and members.
    RegisterScreen(kSecProposedFunding, factory);
    RegisterScreen(kSecAgencyFunding, factory);
}

} // namespace qv
