/*
 * Translates between a widget being typed in and the table, column and row its text belongs to.
 * DataAddressOf tries a topic box first, then a grid, then the bound fields of the screen.
 * PutBackTyped goes the other way: it searches the screen's grids, or its topic boxes and then its
 * field sets, for a place that matches the address. Rows are found by key and not by position, so
 * an address still fits when the rows come back in another order.
 */
#include "entry/dataaddress.h"

#include "entry/fieldset.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/textfilter.h"
#include "entry/topicmemo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qv {

namespace {

// The search starts at the parent, so the widget itself is not considered; a null widget gives
// nullptr.
template <typename T>
T *Ancestor(const QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *found = qobject_cast<T *>(p))
            return found;
    return nullptr;
}

// The screen a widget sits on: the outermost widget of its window.
const QWidget *ScreenOf(const QWidget *w)
{
    // Needs a widget that is not null; DataAddressOf has checked that before it gets here.
    const QWidget *screen = w;
    while (screen->parentWidget() && !screen->isWindow())
        screen = screen->parentWidget();
    return screen;
}

DataAddress GridCellAddress(const GridView &view)
{
    const GridModel &model = *view.Model();
    const QModelIndex at = view.currentIndex();
    // No current cell, or a column beyond the declared ones, gives an empty address.
    if (!at.isValid() || at.column() >= model.Def().columns.size())
        return {};
    DataAddress a;
    a.table = model.Def().table;
    a.column = model.Def().columns[at.column()].name;
    a.inGrid = true;
    // A new row has no key yet, so the grid's object name is kept instead. The rowKey left empty
    // is what marks the address as a new row for GridRow and PutBackInGrid.
    if (model.IsNewRowPlaceholder(at.row()))
        a.gridName = view.objectName();
    else
        a.rowKey = model.Text(at.row(), model.Def().keyColumn);
    return a;
}

DataAddress FieldAddress(const QWidget *typing)
{
    for (const FieldSet *set : ScreenOf(typing)->findChildren<FieldSet *>())
        for (const QString &column : set->Columns())
            if (set->Control(column) == typing)
                return {set->Table(), column};
    return {};
}

// The grid row an address names: the row of its key, or the new row.
int GridRow(const GridModel &model, const DataAddress &a)
{
    // The new row comes right after the data rows: with 5 data rows (0 to 4) it is row 5. A grid
    // that has no such row gives -1.
    if (a.rowKey.isEmpty())
        return model.IsNewRowPlaceholder(model.DataRowCount()) ? model.DataRowCount() : -1;
    for (int row = 0; row < model.DataRowCount(); ++row)
        if (model.Text(row, model.Def().keyColumn) == a.rowKey)
            return row;
    return -1;
}

QWidget *PutBackInGrid(QWidget *screen, const DataAddress &a, const QString &text)
{
    for (GridView *view : screen->findChildren<GridView *>()) {
        GridModel &model = *view->Model();
        // Several grids may show the same table. For a keyed row any of them will do, and one that
        // lacks the key is passed over below; a new row must go back to the grid of that name.
        if (model.Def().table != a.table ||
            (a.rowKey.isEmpty() && view->objectName() != a.gridName))
            continue;
        const int row = GridRow(model, a);
        const int column = model.ColumnIndex(a.column);
        if (row < 0 || column < 0)
            continue;
        const QModelIndex cell = model.index(row, column);
        view->setCurrentIndex(cell);
        view->setFocus(Qt::OtherFocusReason);
        if (model.SetCellText(row, column, text)) {
            // A new row written took the new row's place: the cell is that row's still.
            view->setCurrentIndex(model.index(row, column));
        } else {
            // Refused (and said so): the text waits in the cell's editor to be mended.
            view->edit(cell);
            // The editor that edit() opens is a child of the viewport, so it can be looked up
            // there straight after the call.
            if (auto *editor = view->viewport()->findChild<QLineEdit *>())
                editor->setText(text);
        }
        return view;
    }
    return nullptr;
}

} // namespace

// An empty box gives an empty string, which is not the same as nullopt: it is still a box that is
// typed in. A null widget gives nullopt, as each cast fails.
std::optional<QString> TypedText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return e->toPlainText();
    // QTextEdit and QPlainTextEdit are unrelated classes, so each needs its own cast.
    if (auto *e = qobject_cast<const QTextEdit *>(w))
        return e->toPlainText();
    return std::nullopt;
}

bool PutTypedText(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setPlainText(text);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        e->setPlainText(text);
    else
        return false;
    return true;
}

DataAddress DataAddressOf(const QWidget *typing)
{
    if (!typing)
        return {};
    // The topic box's own text box alone counts here; another widget inside it goes on to the
    // tests below. The column is that of the topic shown at this moment.
    if (auto *topics = Ancestor<TopicMemo>(typing); topics && topics->Box() == typing)
        return {topics->Table(), topics->CurrentColumn()};
    // A grid's editor sits in the grid's viewport.
    if (auto *view = Ancestor<GridView>(typing))
        return GridCellAddress(*view);
    return FieldAddress(typing);
}

QWidget *PutBackTyped(QWidget *screen, const DataAddress &a, const QString &text)
{
    if (!screen || a.IsEmpty())
        return nullptr;
    if (a.inGrid)
        return PutBackInGrid(screen, a, text);
    for (TopicMemo *topics : screen->findChildren<TopicMemo *>()) {
        const int topic = topics->TopicOfColumn(a.column);
        if (topics->Table() != a.table || topic < 0)
            continue;
        // The topic is switched first: the box stands for the column of the current topic, so a
        // text put in earlier would land under the topic shown until then.
        topics->ShowTopic(topic);
        PutTypedText(topics->Box(), text);
        return topics->Box();
    }
    // A set of the right table that has no control for the column, or one that takes no text, does
    // not end the search; the next set is tried.
    for (const FieldSet *set : screen->findChildren<FieldSet *>())
        if (set->Table() == a.table)
            if (QWidget *field = set->Control(a.column); field && PutTypedText(field, text))
                return field;
    return nullptr;
}

} // namespace qv
