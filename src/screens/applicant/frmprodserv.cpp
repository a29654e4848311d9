/*
 * Edits products in an upper grid and, in a lower one, the states where the current product is
 * sold. The two are tied by the product key: BindAreas narrows the area grid to one product, and
 * new area rows take currentKey_ as their product. Focus changes, current row changes, row writes
 * and row removals drive this, together with an event filter that also echoes the product name
 * into a label as it is typed. The flag touched_ holds most of it back until the user has really
 * entered the product grid, so the screen opens with all areas showing.
 */
#include "screens/applicant/frmprodserv.h"

#include "rules/format.h"
#include "entry/screenregistry.h"
#include "entry/formlayout.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "screens/registration.h"
#include "screens/applicant/frmocccomp.h"
#include "rules/marketcalc.h"
#include "rules/message.h"
#include "rules/values.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Positions in ProductGrid's column list. Text and RowKey lookups go by these numbers, so the enum
// and the list must change together.
enum ProductCol { kProdKey = 0, kProdType, kProdName };
// Positions in AreaGrid's column list, under the same rule; the percentage comes fourth, as index
// 3.
enum AreaCol { kAreaKey = 0, kAreaProduct, kAreaState, kAreaPercent };

// The fixed PROD_TYPE of "P" keeps products apart from the occupations that share this table.
GridDef ProductGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdProduct");
    d.table = QStringLiteral("PRODUCT_OR_OCCUP");
    d.confirmDelete = true;
    d.firstEditableColumn = kProdName;
    d.fixedValues.insert(QStringLiteral("PROD_TYPE"), QStringLiteral("P"));
    // A product's areas go with it.
    d.cascadeDeletes = {{QStringLiteral("PRODUCT_AREA"), QStringLiteral("PROD_KEY")}};
    d.columns = {
        KeyColumn(QStringLiteral("PROD_KEY")),
        HiddenColumn(QStringLiteral("PROD_TYPE")),
        TextColumn(QStringLiteral("Product or Service"), QStringLiteral("PROD_NAME"), Qt::AlignLeft,
                   240),
        NumberColumn(QStringLiteral("SIC Number"), QStringLiteral("SIC_CODE"), GridType::Long, {},
                     Qt::AlignCenter),
        MoneyColumn(QStringLiteral("Value Per Unit"), QStringLiteral("UNIT_VALUE")),
        TextColumn(QStringLiteral("Unit"), QStringLiteral("UNIT"), Qt::AlignLeft, 70),
        MoneyColumn(QStringLiteral("Latest Annual Total Sales"), QStringLiteral("ANNUAL_SALE")),
        NumberColumn(QStringLiteral("Latest Annual Total Employment"), QStringLiteral("ANNUAL_EMP"),
                     GridType::Long, kCountFormat),
        MoneyColumn(QStringLiteral("Full Capaity Sales"), QStringLiteral("FULL_SALE")),
        NumberColumn(QStringLiteral("Full Capacity Employment"), QStringLiteral("FULL_EMP"),
                     GridType::Long, kCountFormat)};
    return d;
}

GridDef AreaGrid()
{
    GridDef d;
    d.objectName = QStringLiteral("ssgrdArea");
    d.table = QStringLiteral("PRODUCT_AREA");
    d.confirmDelete = true;
    d.firstEditableColumn = kAreaState;
    // A narrow filler column: it is neither stored nor editable, so its UNUSED name needs no
    // matching column in PRODUCT_AREA.
    GridColumn unused =
        TextColumn(QStringLiteral("-"), QStringLiteral("UNUSED"), Qt::AlignCenter, 18);
    unused.stored = false;
    unused.displayOnly = true;
    d.columns = {
        KeyColumn(QStringLiteral("PRODUCT_AREA_KEY")),
        HiddenColumn(QStringLiteral("PROD_KEY"), GridType::Long),
        TextColumn(QStringLiteral("State"), QStringLiteral("SALES_AREA"), Qt::AlignLeft, 170),
        PercentColumn(QStringLiteral("Sales Percentage"), QStringLiteral("SALES_PERCENT"),
                      QStringLiteral("#.00%"), Qt::AlignRight, 140),
        unused};
    return d;
}

// Focus may sit on the grid itself, its viewport or a cell editor, and all of them count as
// inside. isAncestorOf is false for the widget itself, hence the separate comparison, and a null
// widget, as when the application loses focus, gives false.
bool Inside(const QWidget *container, const QWidget *w)
{
    return w && (w == container || container->isAncestorOf(w));
}

} // namespace

// Both models are loaded and both views exist before the handlers are connected, since the
// handlers use products_, areas_ and stateSales_ freely.
frmProdServ::frmProdServ(QWidget *parent)
    : EntryScreen(QStringLiteral("frmProdServ"), QStringLiteral("Product & Services"), parent)
{
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Product & Services"));

    auto *productFrame = Frame(
        QStringLiteral("fraProduct"),
        QStringLiteral("Products or Services to be Furnished as a Result of This Project"), this);
    auto *pl = new QVBoxLayout(productFrame);
    pl->setContentsMargins(8, 6, 8, 8);
    auto *productModel = new GridModel(ProductGrid(), this);
    productModel->Reload();
    products_ = new GridView(productModel, this);
    products_->setMinimumHeight(150);
    pl->addWidget(products_);
    RegisterGrid(products_);
    outer->addWidget(productFrame, 3);

    stateSales_ = new QLabel(this);
    stateSales_->setObjectName(QStringLiteral("lblStateSales"));
    stateSales_->setAlignment(Qt::AlignCenter);
    stateSales_->setTextFormat(Qt::PlainText); // shows the product's name as typed
    QFont bold = stateSales_->font();
    bold.setBold(true);
    stateSales_->setFont(bold);
    outer->addWidget(stateSales_);

    auto *areaFrame =
        Frame(QStringLiteral("fraArea"), QStringLiteral("States and Sales Percentage"), this);
    auto *al = new QVBoxLayout(areaFrame);
    al->setContentsMargins(8, 6, 8, 8);
    // Until the product grid is first entered, the areas of all products are shown.
    auto *areaModel = new GridModel(AreaGrid(), this);
    areaModel->Reload();
    areas_ = new GridView(areaModel, this);
    areas_->setMinimumHeight(130);
    areas_->setMinimumWidth(400);
    areas_->setMaximumWidth(420);
    al->addWidget(areas_, 0, Qt::AlignHCenter);
    RegisterGrid(areas_);
    stateSales_->setBuddy(areas_);
    outer->addWidget(areaFrame, 2);
    setTabOrder(products_, areas_);

    // A new product becomes the current product; a new area belongs to the current product.
    productModel->beforeWrite = [this](GridModel &m, int row) {
        // An empty key marks a row not yet stored. This has to be noted before the write, because
        // afterUpdate reads the key the row has by then and could no longer tell a new row from an
        // edited one.
        writingNewRow_ = m.Text(row, kProdKey).isEmpty();
    };
    productModel->afterUpdate = [this](GridModel &, int row, int) {
        if (!writingNewRow_)
            return;
        // Cleared at once so that a later update of an existing row does not make that row the
        // current product.
        writingNewRow_ = false;
        currentKey_ = RowKey(row);
        stateSales_->setText(RowName(row));
        BindAreas(currentKey_);
    };
    areaModel->beforeWrite = [this](GridModel &m, int row) {
        // Only a row without a key of its own is stamped with the current product; a stored area
        // keeps the product it has.
        if (m.Text(row, kAreaKey).isEmpty())
            m.SetDisplayText(row, kAreaProduct, QString::number(currentKey_));
    };
    connect(products_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Current row changes made while the screen opens are ignored, which leaves the
                // areas of all products on show.
                if (!current.isValid() || !touched_)
                    return;
                BindAreas(RowKey(current.row()));
                stateSales_->setText(RowName(current.row()));
            });
    connect(productModel, &QAbstractItemModel::rowsRemoved, this, [this] {
        // Deferred to the next turn of the event loop, so the view has settled on its new current
        // row before CurrentRow is asked. With this object as the timer's context, the call is
        // dropped if the screen is destroyed first.
        QTimer::singleShot(0, this, [this] {
            BindAreas(RowKey(CurrentRow()));
            stateSales_->clear();
        });
    });
    // The signal covers the whole application, so FocusChanged also hears of moves in other
    // windows and has to sort out those that concern this screen.
    connect(qApp, &QApplication::focusChanged, this, &frmProdServ::FocusChanged);
    // The grid receives the focus and key events, its viewport the mouse presses, so the filter is
    // needed on both.
    products_->installEventFilter(this);
    products_->viewport()->installEventFilter(this);
}

qint64 frmProdServ::RowKey(int row) const
{
    return static_cast<qint64>(NumberFromText(products_->Model()->Text(row, kProdKey)));
}

QString frmProdServ::RowName(int row) const
{
    return products_->Model()->Text(row, kProdName);
}

int frmProdServ::CurrentRow() const
{
    // With no current index the first row stands in, so callers always get a row number, even from
    // an empty grid.
    return products_->currentIndex().isValid() ? products_->currentIndex().row() : 0;
}

// Shows the areas of one product. Asking for the product already bound does nothing: with key 12
// bound, a second call for 12 neither ends an edit nor reloads. Until the first call areasBound_
// is false, so that call goes through whatever the key is.
void frmProdServ::BindAreas(qint64 productKey)
{
    if (areasBound_ && boundKey_ == productKey)
        return;
    // An open area edit is finished while the grid still holds the old product's rows; after the
    // reload its row would no longer be there.
    areas_->FinishEditing();
    areasBound_ = true;
    boundKey_ = productKey;
    // The fixed value selects the rows, and it takes effect in the grid only with the reload that
    // follows.
    areas_->Model()->SetFixedValues({{QStringLiteral("PROD_KEY"), QString::number(productKey)}});
    areas_->Model()->Reload();
}

// Compares where the focus was with where it is now, so moves between the product grid and its own
// cell editors count neither as entering nor as leaving.
void frmProdServ::FocusChanged(QWidget *old, QWidget *now)
{
    if (!isVisible())
        return;
    const bool wasProducts = Inside(products_, old);
    const bool isProducts = Inside(products_, now);
    if (isProducts && !wasProducts && touched_) {
        // Entering the product grid: the areas of its current row.
        BindAreas(RowKey(CurrentRow()));
    }
    if (wasProducts && !isProducts && touched_) {
        // The open edit is ended before the key and name are read, so that both come from the
        // finished row. currentKey_ then decides which product new area rows belong to.
        products_->FinishEditing();
        currentKey_ = RowKey(CurrentRow());
        stateSales_->setText(RowName(CurrentRow()));
    }
    // The product name echoed while it is typed.
    if (auto *editor = qobject_cast<QLineEdit *>(now);
        editor && isProducts && now != products_ && !editor->property("qvEcho").toBool()) {
        // The property marks an editor that already has the filter, so returning to the same
        // editor does not install it again.
        editor->setProperty("qvEcho", true);
        editor->installEventFilter(this);
    }
    // Entering the area grid from elsewhere on the screen (not coming back from a message box).
    if (Inside(areas_, now) && !Inside(areas_, old) && old && isAncestorOf(old)) {
        // Refreshes the label on entry. Without a current product the user is told so, but the
        // focus stays in the area grid.
        stateSales_->setText(RowName(CurrentRow()));
        if (currentKey_ == 0)
            ShowMessage(
                QStringLiteral(
                    "You must enter a product before you can input where the product is sold"),
                QStringLiteral("No Product"), MsgIcon::Information);
    }
}

// Watches the product grid, its viewport and the cell editors marked in FocusChanged. It only
// observes: each event goes on to the base class, whose answer decides whether it is consumed.
bool frmProdServ::eventFilter(QObject *watched, QEvent *event)
{
    // The focus the window gives its first control when it opens is no visit of the product grid;
    // the user's click, key or move into it is.
    if (watched == products_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            touched_ = true;
    }
    if (!touched_ &&
        ((watched == products_ && event->type() == QEvent::KeyPress) ||
         (watched == products_->viewport() && event->type() == QEvent::MouseButtonPress))) {
        // The grid had the focus from the opening: this is the user's entering of it.
        touched_ = true;
        // FocusChanged passed over this entry because touched_ was still false then, so the areas
        // are bound here instead.
        BindAreas(RowKey(CurrentRow()));
    }
    if (event->type() == QEvent::KeyPress && products_->currentIndex().column() == kProdName) {
        if (auto *editor = qobject_cast<QLineEdit *>(watched);
            editor && Inside(products_, editor)) {
            // The filter sees the key before the editor does, so the coming text has to be worked
            // out. With "get" selected in "Widget", the selection is taken out, leaving "Wid", and
            // the typed character is passed along with it to EchoedProductName. A key that yields
            // no text skips that call.
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            QString text = editor->text();
            if (editor->hasSelectedText())
                text.remove(editor->selectionStart(), editor->selectedText().size());
            stateSales_->setText(typed.isEmpty() ? text : EchoedProductName(text, typed.at(0)));
        }
    }
    return EntryScreen::eventFilter(watched, event);
}

// Registers a creator for each of the two market screens; neither screen is built here.
void RegisterMarketScreens()
{
    RegisterScreen(kSecProducts,
                   [](QWidget *parent) -> QWidget * { return new frmProdServ(parent); });
    RegisterScreen(kSecOccupations,
                   [](QWidget *parent) -> QWidget * { return new frmOccComp(parent); });
}

} // namespace qv
