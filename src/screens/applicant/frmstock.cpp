#include "screens/applicant/frmstock.h"

#include "entry/screenregistry.h"
#include "entry/fields.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "entry/totalsrow.h"
#include "screens/applicant/loanscreens.h"
#include "store/collateralcalc.h"
#include "store/collateralseed.h"
#include "store/equitytotalcalc.h"
#include "store/format.h"
#include "store/moddb.h"
#include "store/values.h"

#include <QLabel>
#include <QGridLayout>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kEquityFormat = QStringLiteral("$#,##0;($#,##0)");
const QStringList kEquityColumns{"EQUITY_COMMON_STOCK", "EQUITY_PREF_STOCK", "EQUITY_RET_EARNINGS", "EQUITY_CPTL_SURPLUS",
                                 "EQUITY_OTHER"};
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
    d.firstEditableColumn = 2; // "Value"
    GridColumn type = TextColumn(QStringLiteral("Property Owned or To Be Acquired"), QStringLiteral("COLLATERAL_TYPE"),
                                 Qt::AlignLeft, 230);
    type.displayOnly = true;
    GridColumn net = MoneyColumn(QStringLiteral("Net Collateral Value"), kNet, Qt::AlignCenter, 130);
    net.displayOnly = true;
    d.columns = {KeyColumn(QStringLiteral("COLL_KEY")),
                 type,
                 MoneyColumn(QStringLiteral("Value"), kValue, Qt::AlignCenter, 120),
                 TextColumn(QStringLiteral("Value Type"), QStringLiteral("VALUE_TYPE"), Qt::AlignCenter, 170),
                 PercentColumn(QStringLiteral("Discount Factor"), kDiscount, QStringLiteral("##0%"), Qt::AlignCenter, 100),
                 MoneyColumn(QStringLiteral("Amount of Prior Lien"), kLien, Qt::AlignCenter, 130),
                 DropDownColumn(QStringLiteral("Paid Off With Loan?"), kPaidOff,
                                {QStringLiteral("Yes"), QStringLiteral("No"), QString()}, Qt::AlignCenter, 120),
                 net};
    return d;
}

} // namespace

frmStock::frmStock(QWidget *parent) : EntryScreen(parent)
{
    setObjectName(QStringLiteral("frmStock"));
    setWindowTitle(QStringLiteral("Equity & Collateral Information"));
    ReportSaveError(QStringLiteral("Collateral"), SeedCollateralRows());

    fields_ = new FieldSet(QStringLiteral("Project"), this);
    RegisterFields(fields_);
    fields_->save = [this] { SaveScreen(); };
    // Leaving any equity field recomputes "TOTAL", then the screen is saved.
    fields_->afterLeave = [this](QLineEdit *) {
        RecomputeEquityTotal();
        SaveScreen();
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"), QStringLiteral("Equity & Collateral Information"), this));

    auto *fraEquity = Frame(QStringLiteral("fraEquity"), QString(), this);
    auto *g = new QGridLayout(fraEquity);
    FormGrid(g);
    const QList<QPair<QString, QString>> equity{{QStringLiteral("Common Stock"), QStringLiteral("CommonStock")},
                                                {QStringLiteral("Perferred Stock"), QStringLiteral("PrefStock")},
                                                {QStringLiteral("Retained Earnings"), QStringLiteral("RetEarnings")},
                                                {QStringLiteral("Capital Surplus"), QStringLiteral("CptlSurplus")},
                                                {QStringLiteral("Other"), QStringLiteral("Other")}};
    for (int i = 0; i < equity.size(); ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("msk") + equity[i].second);
        e->setAlignment(Qt::AlignRight);
        fields_->Add(e, {.column = kEquityColumns[i], .kind = kMaskedField, .selectAll = true, .numericKeys = true,
                         .format = kEquityFormat, .maxLength = 20, .save = 1});
        // Two columns of fields: common, preferred, retained left; surplus, other, total right.
        AddRow(g, i % 3, Caption(QStringLiteral("lbl") + equity[i].second, equity[i].first, this), Narrow(e, 16),
               i < 3 ? 0 : 2, 1);
    }
    auto *total = new QLineEdit(this);
    total->setObjectName(QStringLiteral("mskTotal"));
    total->setAlignment(Qt::AlignRight);
    fields_->Add(total, {.column = QStringLiteral("EQUITY_TOTAL"), .kind = kMaskedField, .format = kEquityFormat,
                         .save = 1, .computed = true});
    auto *lblTotal = Caption(QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), this);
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
    model->afterUpdate = [this](GridModel &m, int row, int column) { CollateralUpdated(m, row, column); };
    model->Reload();
    grid_ = new GridView(model, this);
    grid_->setMinimumHeight(200);
    c->addWidget(grid_, 1);
    RegisterGrid(grid_);
    totals_ = new TotalsRow(grid_,
                            {{QStringLiteral("COLL_MARKET_VALUE"), QStringLiteral("COLL_VALUE"), QStringLiteral("mskCollValue")},
                             {QStringLiteral("COLL_LIEN"), QStringLiteral("COLL_PRIOR_LIENS"), QStringLiteral("mskCollPriorLiens")},
                             {QStringLiteral("NET_COLLATERAL_VALUE"), QStringLiteral("COLL_NET_VALUE"),
                              QStringLiteral("mskCollNetValue")}},
                            QStringLiteral("TOTAL"), QStringLiteral("Totals"), this);
    RegisterFields(totals_->Fields()); // statement 2 of the screen's save, after the equity
    c->addWidget(totals_);
    outer->addWidget(fraCollateral, 1);

    // The equity fields stand in two columns (the first three left, the rest right) and are
    // tabbed row by row.
    QStringList byRow;
    const int half = (int(kEquityColumns.size()) + 1) / 2;
    for (int i = 0; i < half; ++i) {
        byRow.append(kEquityColumns[i]);
        if (i + half < int(kEquityColumns.size()))
            byRow.append(kEquityColumns[i + half]);
    }
    QWidget *previous = nullptr;
    for (const QString &column : byRow) {
        QWidget *w = fields_->Field(column);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, grid_);

    fields_->Load();
    totals_->Load();
}

void frmStock::RecomputeEquityTotal()
{
    QStringList texts;
    for (const QString &column : kEquityColumns)
        texts.append(fields_->Text(column));
    fields_->SetText(QStringLiteral("EQUITY_TOTAL"), FormatNumber(EquityTotal(texts), kEquityFormat));
}

void frmStock::CollateralUpdated(GridModel &model, int row, int column)
{
    const int discountColumn = model.ColumnIndex(kDiscount);
    if (column == discountColumn) {
        bool changed = false;
        const QString fraction = PercentCellText(model.Text(row, column), &changed);
        if (changed) {
            // The cell takes the fraction (written, and this hook runs again with it).
            model.SetCellText(row, column, fraction);
            return;
        }
    }
    const double value = NumberFromText(model.Text(row, kValue));
    const double discount = NumberFromText(model.Text(row, kDiscount));
    const double lien = NumberFromText(model.Text(row, kLien));
    const bool paidOff = model.Text(row, kPaidOff) == QLatin1String("Yes");
    const QString net = PlainNumberText(NetCollateralValue(value, discount, lien, paidOff));
    model.SetDisplayText(row, model.ColumnIndex(kNet), net);
    const QString key = model.Text(row, QStringLiteral("COLL_KEY"));
    if (!key.isEmpty()) {
        const QString error = RunUpdate(WorkingDb(), QStringLiteral("Collateral"),
                                        {SqlAssignOfCell(QStringLiteral("Collateral"), kNet, net)}, QStringLiteral("COLL_KEY"),
                                        static_cast<qlonglong>(NumberFromText(key)));
        if (!error.isEmpty())
            ShowMessage(QStringLiteral("The row could not be saved to Collateral:\n") + error, QStringLiteral("Grid Error"),
                        MsgIcon::Error);
    }
    RecomputeCollateralTotals();
}

void frmStock::RecomputeCollateralTotals()
{
    const GridModel *model = grid_->Model();
    QList<CollateralAmounts> rows;
    for (int r = 0; r < model->DataRowCount(); ++r)
        rows.append({NumberFromText(model->Text(r, kValue)), NumberFromText(model->Text(r, kLien)),
                     NumberFromText(model->Text(r, kNet))});
    const CollateralAmounts sum = CollateralTotals(rows);
    totals_->SetTotal(QStringLiteral("COLL_VALUE"), sum.value);
    totals_->SetTotal(QStringLiteral("COLL_PRIOR_LIENS"), sum.lien);
    totals_->SetTotal(QStringLiteral("COLL_NET_VALUE"), sum.net);
}

frmStock::~frmStock()
{
    // The field with the focus is left while the screen is whole (its leave rules and the save
    // call back into the screen), then the rest is written.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    Unload();
}

void RegisterStockScreen()
{
    RegisterScreen(kSecEquityCollateral, [](QWidget *parent) -> QWidget * { return new frmStock(parent); });
}

} // namespace qv
