/*
 * Builds the agency's screen for collateral rows and notes, and keeps the totals, loan-to-value
 * and coverage in step with the rows. An edit in the collateral grid reaches the afterUpdate
 * handler, which updates the row, lets RecomputeTotals derive the figures and then has SaveScreen
 * write them to the Totals table. The two ratios are held as numbers in loanToValue_ and
 * coverage_, while their fields only show formatted text. loanAmount_ has to be read before the
 * first RecomputeTotals, since both ratios are computed from it. Activation and reloading refresh
 * the display, and leaving the screen stores it.
 */
#include "screens/agency/frmagcycoll.h"

#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "entry/totalsrow.h"
#include "screens/applicant/collateralgrid.h"
#include "screens/registration.h"
#include "project/collateralseed.h"
#include "rules/coveragecalc.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace qv {

namespace {

// Numbers of the code lists handed to CodeListColumn; the yes/no list serves one column in each of
// the two grids.
constexpr int kValueTypeList = 28;
constexpr int kYesNoList = 8;

GridDef CollateralDef()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdEquity");
    d.table = QStringLiteral("Collateral");
    // The order counts: displayOnly and firstEditableColumn below address the columns by position,
    // starting with the key at 0, so inserting or moving a column means adjusting those indexes.
    d.columns = {KeyColumn(QStringLiteral("COLL_KEY")),
                 TextColumn(QStringLiteral("Property Owned or To Be Acquired"),
                            QStringLiteral("COLLATERAL_TYPE"), Qt::AlignLeft, 220),
                 MoneyColumn(QStringLiteral("Value"), QStringLiteral("COLL_MARKET_VALUE"),
                             Qt::AlignCenter, 130),
                 CodeListColumn(QStringLiteral("Value Type"), QStringLiteral("VALUE_TYPE"),
                                kValueTypeList, CodeStores::Text, Qt::AlignCenter, 150),
                 PercentColumn(QStringLiteral("Discount Factor"), QStringLiteral("DISCOUNT_FACTOR"),
                               QStringLiteral("##0%"), Qt::AlignCenter, 100),
                 MoneyColumn(QStringLiteral("Amount of Prior Lien"), QStringLiteral("COLL_LIEN"),
                             Qt::AlignCenter, 140),
                 CodeListColumn(QStringLiteral("Paid Off With Loan?"),
                                QStringLiteral("PAID_WITH_AGY"), kYesNoList, CodeStores::Text,
                                Qt::AlignCenter, 130),
                 MoneyColumn(QStringLiteral("Net Collateral Value"),
                             QStringLiteral("NET_COLLATERAL_VALUE"), Qt::AlignCenter, 140)};
    d.columns[1].displayOnly = true; // the kinds of collateral come from the code list
    // Index 7 is "Net Collateral Value", a result that is shown and not typed.
    d.columns[7].displayOnly = true;
    // The rows come from SeedCollateralRows, so the grid offers no way to add one.
    d.allowAdd = false;
    d.firstEditableColumn = 2; // "Value"
    return d;
}

// The notes stand apart from the collateral figures. Their model gets no afterUpdate handler on
// this screen, so editing a note changes neither the totals nor the two ratios.
GridDef NotesDef()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdNotes");
    d.table = QStringLiteral("AGCY_Notes");
    d.columns = {KeyColumn(QStringLiteral("AGCY_NOTES_KEY")),
                 NumberColumn(QStringLiteral("Note #"), QStringLiteral("NOTE_NUM"),
                              GridType::Integer, {}, Qt::AlignCenter, 70),
                 TextColumn(QStringLiteral("Lender's Identifying Number"),
                            QStringLiteral("Lend_Note_Num"), Qt::AlignLeft, 190),
                 MoneyColumn(QStringLiteral("Face Amount"), QStringLiteral("Face_Amount"),
                             Qt::AlignRight, 140),
                 PercentColumn(QStringLiteral("Percent of Total Face Amount"),
                               QStringLiteral("Per_of_Total"), QStringLiteral("#0.00%"),
                               Qt::AlignRight, 190),
                 MoneyColumn(QStringLiteral("Amount Guaranteed"),
                             QStringLiteral("Amount_Guaranteed"), Qt::AlignRight, 140),
                 CodeListColumn(QStringLiteral("Attached LNG? "),
                                QStringLiteral("ATTACHED_INSTRUMENT"), kYesNoList, CodeStores::Text,
                                Qt::AlignCenter, 110)};
    d.confirmDelete = true;
    return d;
}

} // namespace

frmAGCYColl::frmAGCYColl(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYColl"), QStringLiteral("AGCY Collateral Information"),
                  parent)
{

    // The total loan amount of the summary, read once per loading (its row is added when missing).
    ReportSaveError(QStringLiteral("AGCY_PROJ_SUMMARY"),
                    EnsureOneRow(WorkingDb(), QStringLiteral("AGCY_PROJ_SUMMARY")));
    loanAmount_ = ReadSingleRow(WorkingDb(), QStringLiteral("AGCY_PROJ_SUMMARY"))
                      .value(QStringLiteral("Total_Loan_Amount"))
                      .toDouble();
    // The collateral rows, seeded from their code list while the table is empty.
    ReportSaveError(QStringLiteral("Collateral"), SeedCollateralRows());

    auto *collModel = new GridModel(CollateralDef(), this);
    auto *notesModel = new GridModel(NotesDef(), this);
    collateral_ = new GridView(collModel, this);
    notes_ = new GridView(notesModel, this);
    RegisterGrid(collateral_);
    RegisterGrid(notes_);

    // The totals row and the ratio fields are separate objects on the same table, Totals;
    // SaveScreen brings their columns together again.
    totals_ = new TotalsRow(collateral_, CollateralTotalDecls(), QStringLiteral("TOTAL"),
                            QStringLiteral("Totals"), this);
    totals_->setObjectName(QString()); // a frame of fields, unnamed like the frames below
    ratios_ = new FieldSet(QStringLiteral("Totals"), this);
    // Both ratios are marked computed and carry save = 0, because SaveScreen writes their columns
    // from the numbers in the members and not from the text of the fields.
    QLineEdit *ltv = ratios_->Percent(
        "mskLoanToValue",
        {.column = "LOAN_TO_VALUE", .format = "##0.00%", .save = 0, .computed = true});
    QLineEdit *coverage = ratios_->Masked(
        "mskCoverage", {.column = "COVERAGE", .format = "#0.00", .save = 0, .computed = true});
    // A click on a totals field saves the screen.
    for (QLineEdit *e : {totals_->Field("COLL_VALUE"), totals_->Field("COLL_PRIOR_LIENS"),
                         totals_->Field("COLL_NET_VALUE"), ltv, coverage})
        e->installEventFilter(this);

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("AGCY Collateral Information"));
    // The frames carry no name: the Lender lock of the agency sections knows no frame prefix and
    // would report each one as an unknown control. They only hold the controls it locks.
    auto *fraCollateral = Frame(QString(), QString(), this);
    auto *c = new QVBoxLayout(fraCollateral);
    c->setContentsMargins(8, 6, 8, 8);
    collateral_->setMinimumHeight(230);
    c->addWidget(collateral_, 1);
    c->addWidget(totals_);
    auto *ratioGrid = new QGridLayout;
    FormGrid(ratioGrid);
    AddRow(ratioGrid, 0,
           Caption(QStringLiteral("lblLoanToValue"), QStringLiteral("Loan-to-Value Ratio"), this),
           Narrow(ltv, 10), 0, 1);
    AddRow(ratioGrid, 0, Caption(QStringLiteral("lblCoverage"), QStringLiteral("Coverage"), this),
           Narrow(coverage, 8), 2, 1);
    ratioGrid->setColumnStretch(4, 1);
    c->addLayout(ratioGrid);
    // Spare height is shared 3 to 2 between the collateral frame and the notes frame added below.
    outer->addWidget(fraCollateral, 3);
    auto *fraNotes = Frame(QString(), QString(), this);
    auto *n = new QVBoxLayout(fraNotes);
    n->setContentsMargins(8, 6, 8, 8);
    notes_->setMinimumHeight(120);
    n->addWidget(notes_);
    outer->addWidget(fraNotes, 2);
    setTabOrder(collateral_, notes_);

    // Runs after a cell of a collateral row has changed. The row comes first because
    // RecomputeTotals reads the model as it stands, and saving comes last because SaveScreen takes
    // the totals from the fields and the ratios from the members that RecomputeTotals has just
    // set.
    collModel->afterUpdate = [this](GridModel &m, int row, int column) {
        CollateralRowUpdated(m, row, column);
        RecomputeTotals();
        SaveScreen(); // with the row: the totals stored are the ones shown, in the same step
    };
    // The rows have to be in the model before the RecomputeTotals at the end of the constructor;
    // run earlier, it would total an empty grid.
    collModel->Reload();
    notesModel->Reload();
    totals_->Load();
    const QSqlRecord stored = ratios_->Load();
    // The stored ratios are placeholders here: RecomputeTotals below replaces both with values
    // worked out from the loaded rows.
    loanToValue_ = stored.value(QStringLiteral("LOAN_TO_VALUE")).toDouble();
    coverage_ = stored.value(QStringLiteral("COVERAGE")).toDouble();
    collateral_->FitColumns();
    notes_->FitColumns();
    // This refreshes the display without writing anything. The table catches up with the next
    // SaveScreen, for example after an edit or on leaving the screen.
    RecomputeTotals();
}

// Watches the three totals and the two ratio fields. The event is passed on to the base class
// after saving, so the click is not swallowed here.
bool frmAGCYColl::eventFilter(QObject *watched, QEvent *event)
{
    // The cast limits saving to line edits, in case the filter sees presses on other kinds of
    // objects.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLineEdit *>(watched))
        SaveScreen();
    return EntryScreen::eventFilter(watched, event);
}

void frmAGCYColl::RecomputeTotals()
{
    // Every collateral row counts, however long the code list is.
    const CollateralAmounts t = ShowCollateralTotals(*collateral_->Model(), *totals_);
    // Both ratios rest on the net total, not on the market value, and their arguments are swapped.
    // With a loan of 80,000 and a net total of 100,000 the calls are LoanToValue(80000, 100000)
    // and CollateralCoverage(100000, 80000).
    loanToValue_ = LoanToValue(loanAmount_, t.net);
    coverage_ = CollateralCoverage(t.net, loanAmount_);
    // Formatting touches only the shown text. A coverage of 1.256 appears with two decimals, while
    // SaveScreen still hands 1.256 to the update.
    ratios_->SetText(QStringLiteral("LOAN_TO_VALUE"),
                     FormatValue(loanToValue_, QStringLiteral("##0.00%")));
    ratios_->SetText(QStringLiteral("COVERAGE"), FormatValue(coverage_, QStringLiteral("#0.00")));
}

void frmAGCYColl::SaveScreen()
{
    // The totals are taken from their fields, so they must be current before this runs; each path
    // that changes rows calls RecomputeTotals first.
    QList<SqlAssign> assigns = totals_->Fields()->Assigns({QStringLiteral("COLL_VALUE"),
                                                           QStringLiteral("COLL_PRIOR_LIENS"),
                                                           QStringLiteral("COLL_NET_VALUE")});
    assigns += SqlAssign{QStringLiteral("COVERAGE"), coverage_, {}};
    assigns += SqlAssign{QStringLiteral("LOAN_TO_VALUE"), loanToValue_, {}};
    // ReportSaveError is called after a successful update too, and then receives an empty text.
    ReportSaveError(QStringLiteral("Totals"),
                    RunUpdate(WorkingDb(), QStringLiteral("Totals"), assigns));
}

void frmAGCYColl::OnActivation()
{
    RecomputeTotals();
}

// The list of reloaded tables is ignored: the totals are worked out again whichever table was
// read, which costs little and cannot miss a change.
void frmAGCYColl::OnReloaded(const QStringList &)
{
    RecomputeTotals();
}

void frmAGCYColl::OnDeactivation()
{
    // Covers the cases where the figures were only recomputed for display, as on loading,
    // activation or reloading.
    SaveScreen();
}

// Nothing is built at registration. The screen comes into being when the factory is called, with
// the caller's widget as parent.
void RegisterAgencyCollateralScreen()
{
    RegisterScreen(kSecAgencyCollateral, [](QWidget *parent) { return new frmAGCYColl(parent); });
}

} // namespace qv
