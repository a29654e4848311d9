/*
 * Runs a screen that holds equity amounts with their total, a grid of collateral rows and a row of
 * collateral totals. Leaving an equity field recomputes the equity total and saves the screen; an
 * update in the grid recalculates its row, refreshes the collateral totals and stores them at
 * once. After a reload both sets of totals are worked out again. The constructor depends on its
 * order: the collateral rows are seeded before the grid reads them, and values are loaded once all
 * fields exist.
 */
#include "screens/applicant/frmstock.h"

#include "entry/screenregistry.h"
#include "entry/fields.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "entry/totalsrow.h"
#include "screens/applicant/collateralgrid.h"
#include "screens/registration.h"
#include "project/collateralseed.h"
#include "rules/equitycalc.h"
#include "rules/equitytotalcalc.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QLabel>
#include <QGridLayout>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

// The order matters: the constructor pairs these columns by index with its list of captions and
// derives the tab order from it, and RecomputeEquityTotal passes the texts on in this order.
const QStringList kEquityColumns{"EQUITY_COMMON_STOCK", "EQUITY_PREF_STOCK", "EQUITY_RET_EARNINGS",
                                 "EQUITY_CPTL_SURPLUS", "EQUITY_OTHER"};
const QString kValue = QStringLiteral("COLL_MARKET_VALUE");
const QString kDiscount = QStringLiteral("DISCOUNT_FACTOR");
const QString kLien = QStringLiteral("COLL_LIEN");
const QString kPaidOff = QStringLiteral("PAID_WITH_AGY");
const QString kNet = QStringLiteral("NET_COLLATERAL_VALUE");

// The rows are the types of code list 3, created once per project: none is added or deleted here
// (a deleted row would only come back as long as the others exist).
GridDef CollateralGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdEquity");
    d.table = QStringLiteral("Collateral");
    d.allowAdd = false;
    d.allowDelete = false;
    // Column 0 is the key and column 1 the property type, which is display only.
    d.firstEditableColumn = 2; // "Value"
    GridColumn type = TextColumn(QStringLiteral("Property Owned or To Be Acquired"),
                                 QStringLiteral("COLLATERAL_TYPE"), Qt::AlignLeft, 230);
    type.displayOnly = true;
    GridColumn net =
        MoneyColumn(QStringLiteral("Net Collateral Value"), kNet, Qt::AlignCenter, 130);
    // Shown but not typed in; the value changes through the row update, not through the user.
    net.displayOnly = true;
    d.columns = {KeyColumn(QStringLiteral("COLL_KEY")),
                 type,
                 MoneyColumn(QStringLiteral("Value"), kValue, Qt::AlignCenter, 120),
                 TextColumn(QStringLiteral("Value Type"), QStringLiteral("VALUE_TYPE"),
                            Qt::AlignCenter, 170),
                 PercentColumn(QStringLiteral("Discount Factor"), kDiscount, QStringLiteral("##0%"),
                               Qt::AlignCenter, 100),
                 MoneyColumn(QStringLiteral("Amount of Prior Lien"), kLien, Qt::AlignCenter, 130),
                 DropDownColumn(QStringLiteral("Paid Off With Loan?"), kPaidOff,
                                {QStringLiteral("Yes"), QStringLiteral("No"), QString()},
                                Qt::AlignCenter, 120),
                 net};
    return d;
}

} // namespace

frmStock::frmStock(QWidget *parent)
    : EntryScreen(QStringLiteral("frmStock"), QStringLiteral("Equity & Collateral Information"),
                  parent)
{
    // Must come before the grid's model is loaded below, or a project opened for the first time
    // would show no rows. A failure is reported and the screen is still built.
    ReportSaveError(QStringLiteral("Collateral"), SeedCollateralRows());

    fields_ = new FieldSet(QStringLiteral("Project"), this);
    RegisterFields(fields_);
    // Saves started by the field set go through the whole screen's save.
    fields_->save = [this] { SaveScreen(); };
    // Leaving any equity field recomputes "TOTAL", then the screen is saved.
    fields_->afterLeave = [this](QLineEdit *) {
        RecomputeEquityTotal();
        SaveScreen();
    };

    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Equity & Collateral Information"));

    auto *fraEquity = Frame(QStringLiteral("fraEquity"), QString(), this);
    auto *g = new QGridLayout(fraEquity);
    FormGrid(g);
    const QList<QPair<QString, QString>> equity{
        {QStringLiteral("Common Stock"), QStringLiteral("CommonStock")},
        {QStringLiteral("Perferred Stock"), QStringLiteral("PrefStock")},
        {QStringLiteral("Retained Earnings"), QStringLiteral("RetEarnings")},
        {QStringLiteral("Capital Surplus"), QStringLiteral("CptlSurplus")},
        {QStringLiteral("Other"), QStringLiteral("Other")}};
    // Row i % 3 and column 0 or 2 place the fields: indexes 0 to 2 fill rows 0 to 2 on the left, 3
    // and 4 fill rows 0 and 1 on the right. That leaves row 2 on the right free for the total.
    for (int i = 0; i < equity.size(); ++i) {
        QLineEdit *e =
            fields_->Masked(QStringLiteral("msk") + equity[i].second, {.column = kEquityColumns[i],
                                                                       .selectAll = true,
                                                                       .numericKeys = true,
                                                                       .format = kWholeMoneyFormat,
                                                                       .maxLength = 20});
        // Two columns of fields: common, preferred, retained left; surplus, other, total right.
        AddRow(g, i % 3, Caption(QStringLiteral("lbl") + equity[i].second, equity[i].first, this),
               Narrow(e, 16), i < 3 ? 0 : 2, 1);
    }
    // Marked as computed because its value comes from RecomputeEquityTotal and not from typing.
    QLineEdit *total = fields_->Masked(
        "mskTotal", {.column = "EQUITY_TOTAL", .format = kWholeMoneyFormat, .computed = true});
    QLabel *lblTotal = Caption(QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), this);
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    AddRow(g, 2, lblTotal, Narrow(total, 16), 2, 1);
    g->setColumnStretch(4, 1);
    outer->addWidget(fraEquity);

    auto *fraCollateral = Frame(QStringLiteral("fraCollateral"), QString(), this);
    auto *c = new QVBoxLayout(fraCollateral);
    c->setContentsMargins(8, 6, 8, 8);
    c->setSpacing(4);
    auto *model = new GridModel(CollateralGrid(), this);
    // The row is brought up to date first, since the totals are read from the grid's rows. The
    // callback uses totals_, which is assigned only further down, so no row update may happen
    // before that.
    model->afterUpdate = [this](GridModel &m, int row, int column) {
        CollateralRowUpdated(m, row, column);
        RecomputeCollateralTotals();
        totals_->Save(); // with the row: the totals stored are the ones shown, in the same step
    };
    model->Reload();
    grid_ = new GridView(model, this);
    grid_->setMinimumHeight(200);
    c->addWidget(grid_, 1);
    RegisterGrid(grid_);
    // Created after the grid because it is built on it.
    totals_ = new TotalsRow(grid_, CollateralTotalDecls(), QStringLiteral("TOTAL"),
                            QStringLiteral("Totals"), this);
    RegisterFields(totals_->Fields()); // statement 2 of the screen's save, after the equity
    c->addWidget(totals_);
    outer->addWidget(fraCollateral, 1);

    // The equity fields stand in two columns (the first three left, the rest right) and are
    // tabbed row by row.
    QStringList byRow;
    // Rounds up so that the left column gets the odd field: (5 + 1) / 2 = 3. The loop then takes
    // indexes 0, 3, 1, 4, 2, that is common stock, capital surplus, preferred stock, other,
    // retained earnings.
    const int half = (int(kEquityColumns.size()) + 1) / 2;
    for (int i = 0; i < half; ++i) {
        byRow.append(kEquityColumns[i]);
        if (i + half < int(kEquityColumns.size()))
            byRow.append(kEquityColumns[i + half]);
    }
    // Links each field to the one before it; the first has no predecessor. After the loop,
    // previous is the last field, from which the tab key moves on to the grid. The computed total
    // is not part of this chain.
    QWidget *previous = nullptr;
    for (const QString &column : byRow) {
        QWidget *w = fields_->Field(column);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, grid_);

    // Loading comes last, when the equity fields and the totals row both exist to receive the
    // values.
    fields_->Load();
    totals_->Load();
}

// Gathers the texts of the five fields and puts their sum into the total field. It does not save;
// afterLeave does that right after calling it.
void frmStock::RecomputeEquityTotal()
{
    QStringList texts;
    for (const QString &column : kEquityColumns)
        texts.append(fields_->Text(column));
    // Stored whole; the format rounds only what is shown.
    fields_->SetStored(QStringLiteral("EQUITY_TOTAL"), ComputedNumberText(EquityTotal(texts)));
}

// Reads the rows as they stand in the grid's model, so it needs both grid_ and totals_ to exist.
void frmStock::RecomputeCollateralTotals()
{
    ShowCollateralTotals(*grid_->Model(), *totals_);
}

// The list of reloaded tables is ignored: both totals are recomputed whichever table changed, and
// nothing is saved here.
void frmStock::OnReloaded(const QStringList &)
{
    RecomputeEquityTotal();
    RecomputeCollateralTotals();
}

// Registers a factory under the equity and collateral section; the constructor, and with it the
// seeding of rows, runs only when the registry calls it.
void RegisterStockScreen()
{
    RegisterScreen(kSecEquityCollateral,
                   [](QWidget *parent) -> QWidget * { return new frmStock(parent); });
}

} // namespace qv
