#include "entry/gridview.h"
#include "entry/mnemonics.h"

#include "entry/fields.h"
#include "entry/textfilter.h"
#include "db/moddb.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <algorithm>
#include <functional>
#include <QHeaderView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace qv {

namespace {

GridKeyContext ContextOf(const GridModel *model, int column)
{
    GridKeyContext c;
    c.column = column;
    c.keyColumn = model->Def().keyColumn;
    if (column >= 0 && column < model->Def().columns.size())
        c.type = model->Def().columns[column].type;
    return c;
}

// The key code a key press stands for (control keys as their classic codes), 0 for none.
int KeyCodeOf(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            return 3;
        case Qt::Key_V:
            return 22;
        case Qt::Key_X:
            return 24;
        default:
            return 0;
        }
    }
    const QString t = event->text();
    return t.isEmpty() || !t.at(0).isPrint() ? 0 : t.at(0).unicode();
}

// A key or a focus change that closes a cell's editor and stores its text.
bool IsLeavingEditor(const QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
               key == Qt::Key_Enter;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<const QFocusEvent *>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    }
    return false;
}

} // namespace

QString NoCellClickedText()
{
    return QStringLiteral("Click in the cell you wish to enter/edit");
}

QString NotANumberText(QChar c)
{
    return QString(c) +
           QStringLiteral(" is not a number, Please enter only numbers for this field");
}

QString TwoDecimalsText()
{
    return QStringLiteral("Can't have two decimals");
}

int FilterGridKey(const GridKeyContext &context, const QString &cellText, int key)
{
    if (context.keyColumn == 0 && context.column <= 0) {
        ShowMessage(NoCellClickedText(), QStringLiteral("No Cell Clicked!"), MsgIcon::Information);
        return 0;
    }
    switch (key) {
    case 3:
    case 8:
    case 9:
    case 13:
    case 22:
    case 24:
        return key;
    default:
        break;
    }
    if (context.type == GridType::String || context.type == GridType::Boolean)
        return key;
    const QChar c(key);
    // In money columns "$" and thousands separators are typing aids: the number rule ignores them.
    const QString allowed = context.type == GridType::Date       ? QStringLiteral("/-0123456789")
                            : context.type == GridType::Currency ? QStringLiteral(".0123456789,$")
                                                                 : QStringLiteral(".0123456789");
    if (!allowed.contains(c)) {
        // The same mistake gets the same box as in a field: with its error icon.
        ShowMessage(NotANumberText(c), QString(), MsgIcon::Error, MsgButtons::Ok);
        return 0;
    }
    if (c == QLatin1Char('.') && cellText.contains(QLatin1Char('.'))) {
        ShowMessage(TwoDecimalsText(), QString(), MsgIcon::Error, MsgButtons::Ok);
        return 0;
    }
    return key;
}

GridDelegate::GridDelegate(GridModel *model, QObject *parent)
    : QStyledItemDelegate(parent), model_(model)
{}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const GridColumn &c = model_->Def().columns[index.column()];
    QStringList choices = choicesFor ? choicesFor(index.row(), index.column()) : QStringList();
    if (choices.isEmpty())
        choices = c.choices;
    if (!choices.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("ssdd") + c.name);
        combo->setAccessibleName(c.caption);
        combo->addItems(choices);
        editor_ = combo;
        return combo;
    }
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    // The editor is named by its column, so a screen reader tells "Variable" from "Term".
    w->setAccessibleName(c.caption);
    if (auto *le = qobject_cast<QLineEdit *>(w)) {
        RestrictToWindows1252(le);
        le->setAlignment(c.align);
    }
    editor_ = w;
    return w;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        int i = combo->findText(text);
        if (i < 0 && !text.isEmpty()) {
            combo->addItem(text); // a stored text outside the list stays visible
            i = combo->count() - 1;
        }
        combo->setCurrentIndex(i);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    // A cell only passed through keeps its value: the text it was edited in is not read back
    // (a percentage edited as 0.75 stays 0.0075).
    if (auto *le = qobject_cast<QLineEdit *>(editor);
        le && le->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The message of a refused key takes the focus while it is shown (a window manager hands it
    // to the message box): the editor stays open with its text and cursor, and the keys typed
    // after the message go on into it.
    if (event->type() == QEvent::FocusOut &&
        (keyMessageShown_ ||
         (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason &&
          QApplication::activeModalWidget())))
        return true;
    auto *le = qobject_cast<QLineEdit *>(watched);
    auto *view = le ? qobject_cast<QAbstractItemView *>(
                          le->parentWidget() ? le->parentWidget()->parentWidget() : nullptr)
                    : nullptr;
    if (le && view && IsLeavingEditor(event)) {
        // A number the column cannot take is refused before the editor closes: the text stays
        // for the user to mend.
        if (const QString refused = model_->Refusal(view->currentIndex().column(), le->text());
            !refused.isEmpty()) {
            keyMessageShown_ = true;
            ShowMessage(refused, NumberRefusalTitle(), MsgIcon::Error);
            keyMessageShown_ = false;
            ReturnFocus(le);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && model_->Def().keyFilter) {
        const int code = KeyCodeOf(static_cast<QKeyEvent *>(event));
        if (le && view && code != 0) {
            // The text the key goes into: a selection is replaced by the key.
            QString text = le->text();
            if (le->hasSelectedText())
                text.remove(le->selectionStart(), le->selectedText().size());
            keyMessageShown_ = true;
            const int passed =
                FilterGridKey(ContextOf(model_, view->currentIndex().column()), text, code);
            keyMessageShown_ = false;
            if (passed == 0) {
                le->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The style draws the cell (background, selection, focus) and, when the text is one it
    // would lay out differently, the text too; otherwise the text comes laid out from before,
    // placed and coloured as the style places and colours it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText *text = LaidOutText(opt, textRect.width());
    if (text)
        opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text) {
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QSizeF size = text->size();
        const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
        const qreal spare = textRect.width() - size.width();
        const qreal x = textRect.x() + (align & Qt::AlignRight     ? spare
                                        : align & Qt::AlignHCenter ? spare / 2
                                                                   : 0);
        const QRect line = QStyle::alignedRect(
            opt.direction, opt.displayAlignment & Qt::AlignVertical_Mask, size.toSize(), textRect);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text));
        painter->drawStaticText(QPointF(x, line.top()), *text);
        painter->restore();
    }
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || !view->hasFocus() || view->currentIndex() != index)
        return;
    // The cell the next key goes into: a frame in the text colour, clear on any row colour.
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Text), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

const QStaticText *GridDelegate::LaidOutText(const QStyleOptionViewItem &option, int room) const
{
    const QString &text = option.text;
    if (text.isEmpty() || option.features & (QStyleOptionViewItem::WrapText |
                                             QStyleOptionViewItem::HasCheckIndicator |
                                             QStyleOptionViewItem::HasDecoration))
        return nullptr;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return nullptr;
    if (option.font != laidOutFont_) {
        laidOut_.clear();
        laidOutFont_ = option.font;
    }
    QStaticText *laid = laidOut_.object(text);
    if (!laid) {
        laid = new QStaticText(text);
        laid->setTextFormat(Qt::PlainText);
        laid->prepare(QTransform(), option.font);
        laidOut_.insert(text, laid);
    }
    return laid->size().width() <= room ? laid : nullptr;
}

GridView::GridView(GridModel *model, QWidget *parent)
    : QTableView(parent), model_(model), delegate_(new GridDelegate(model, this))
{
    if (!model_->parent())
        model_->setParent(this);
    setObjectName(model_->Def().objectName);
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(model_->Def().readOnly ? QAbstractItemView::SelectRows
                                                : QAbstractItemView::SelectItems);
    setEditTriggers(model_->Def().readOnly
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::EditKeyPressed);
    clickEdit_ = new QTimer(this);
    clickEdit_->setSingleShot(true);
    connect(clickEdit_, &QTimer::timeout, this, [this] {
        if (pressedCurrent_.isValid() && pressedCurrent_ == currentIndex() && !IsEditing())
            edit(pressedCurrent_);
    });
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(22);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) |
                                            Qt::Alignment(Qt::TextWordWrap));
    setWordWrap(false);
    for (int i = 0; i < model_->Def().columns.size(); ++i)
        setColumnHidden(i, model_->Def().columns[i].hidden);
    FitColumns();
    connect(model_, &QAbstractItemModel::modelReset, this, &GridView::FitColumns);
    // The model's problems are told here, also those it had before it got its view.
    connect(model_, &GridModel::problem, this, [](const Message &m) { ShowMessage(m); });
    for (const Message &m : model_->TakeUnheardProblems())
        ShowMessage(m);
    // The row's own delete action, for the mouse as for the keyboard: Ctrl+Delete, or the context
    // menu (Menu key or Shift+F10). In an open editor Ctrl+Delete stays the editor's own key.
    auto *remove = new QAction(QStringLiteral("Delete Row"), this);
    remove->setObjectName(QStringLiteral("actDeleteRow"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, &GridView::DeleteSelectedRows);
    remove->setEnabled(model->Def().allowDelete);
    addAction(remove);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void GridView::FitColumns()
{
    // Each column as wide as its caption, its declared width and the texts of its first rows (a
    // long text up to about forty characters); the room left over goes to the widest text column,
    // so a long description is readable and the numbers stay together.
    const auto &cols = model_->Def().columns;
    naturalWidths_ = QList<int>(cols.size(), 0);
    narrowestWidths_ = QList<int>(cols.size(), 0);
    stretchColumn_ = -1;
    const int padding = 16;
    const int longest = fontMetrics().horizontalAdvance(QLatin1Char('n')) * 40;
    const int rows = std::min(model_->rowCount(), 50);
    int widestText = 0;
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].hidden)
            continue;
        int w = cols[i].width > 0 ? cols[i].width
                                  : fontMetrics().horizontalAdvance(cols[i].caption) + 24;
        int content = 0;
        for (int r = 0; r < rows; ++r)
            content = std::max(content,
                               fontMetrics().horizontalAdvance(
                                   model_->data(model_->index(r, i), Qt::DisplayRole).toString()));
        // A text column may give back what its contents took beyond its own width when the grid
        // is narrower than all columns together.
        narrowestWidths_[i] = cols[i].type == GridType::String && cols[i].choices.isEmpty() ? w : 0;
        w = std::max(w, std::min(content, longest) + padding);
        naturalWidths_[i] = w;
        if (narrowestWidths_[i] == 0)
            narrowestWidths_[i] = w;
        if (cols[i].type == GridType::String && cols[i].choices.isEmpty() && w >= widestText) {
            widestText = w;
            stretchColumn_ = i;
        }
    }
    if (stretchColumn_ < 0) // no text column: the last visible one takes the room
        for (int i = int(cols.size()) - 1; i >= 0 && stretchColumn_ < 0; --i)
            if (!cols[i].hidden)
                stretchColumn_ = i;
    horizontalHeader()->setStretchLastSection(false);
    ApplyColumnWidths();
}

void GridView::ApplyColumnWidths()
{
    QList<int> widths = naturalWidths_;
    int total = 0;
    for (int w : std::as_const(widths))
        total += w;
    // Too wide for the grid: the text columns narrow down to their own widths first, so the
    // columns after them (a computed payment) stay in view.
    int excess = total - viewport()->width();
    for (int i = 0; i < widths.size() && excess > 0; ++i) {
        const int give = std::min(excess, widths[i] - narrowestWidths_.value(i, widths[i]));
        if (give > 0) {
            widths[i] -= give;
            excess -= give;
            total -= give;
        }
    }
    const int room = std::max(0, viewport()->width() - total);
    int lines = 1;
    const auto &cols = model_->Def().columns;
    for (int i = 0; i < widths.size(); ++i)
        if (widths[i] > 0) {
            setColumnWidth(i, widths[i] + (i == stretchColumn_ ? room : 0));
            lines = std::max(lines, CaptionLines(cols[i].caption, columnWidth(i)));
        }
    // Captions wider than their columns wrap: the header is as tall as the longest one needs.
    horizontalHeader()->setMinimumHeight(
        lines > 1 ? lines * horizontalHeader()->fontMetrics().lineSpacing() + 10 : 0);
}

int GridView::CaptionLines(const QString &caption, int columnWidth) const
{
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    const int room = std::max(1, columnWidth - 12);
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, caption);
    return std::max(1, (wrapped.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    ApplyColumnWidths();
}

void GridView::FinishEditing()
{
    if (QWidget *editor = delegate_->OpenEditor();
        editor && state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const QModelIndex current = currentIndex();
    if (current.isValid())
        model_->LeaveCell(current.row(), current.column());
}

void GridView::ReloadKeepingCurrent()
{
    const QModelIndex was = currentIndex();
    const int scrolledTo = verticalScrollBar()->value();
    const int scrolledAcross = horizontalScrollBar()->value();
    model_->Reload();
    if (was.isValid() && model_->rowCount() > 0) {
        returning_ = true; // the cell was left before the rows were put back: no leave rules
        selectionModel()->setCurrentIndex(
            model_->index(std::min(was.row(), model_->rowCount() - 1), was.column()),
            QItemSelectionModel::NoUpdate);
        returning_ = false;
    }
    verticalScrollBar()->setValue(scrolledTo);
    horizontalScrollBar()->setValue(scrolledAcross);
}

void GridView::DeleteSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        if (i.row() < model_->DataRowCount())
            rows.append(i.row());
    if (rows.isEmpty() && currentIndex().isValid() && currentIndex().row() < model_->DataRowCount())
        rows.append(currentIndex().row());
    if (rows.isEmpty() || !model_->Def().allowDelete)
        return;
    if (model_->Def().confirmDelete &&
        ShowMessage(QStringLiteral("Delete the selected row?"), QStringLiteral("Delete Row"),
                    MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    model_->DeleteRows(rows); // one action: one undo step brings them all back
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (QWidget *editor = indexWidget(index); editor && editor->isVisible()) {
        // The editor of this cell is open: what is in it stays, and a key that reached the grid
        // goes on into it.
        if (!editor->hasFocus())
            editor->setFocus(Qt::OtherFocusReason);
        if (event && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(),
                            key->isAutoRepeat(), ushort(key->count()));
            QApplication::sendEvent(editor, &again);
        }
        return true;
    }
    return QTableView::edit(index, trigger, event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    pressedCurrent_ = at.isValid() && at == currentIndex() && event->button() == Qt::LeftButton &&
                              event->modifiers() == Qt::NoModifier
                          ? QPersistentModelIndex(at)
                          : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (pressedCurrent_.isValid() && indexAt(event->position().toPoint()) == pressedCurrent_ &&
        editTriggers() != QAbstractItemView::NoEditTriggers)
        clickEdit_->start(QApplication::doubleClickInterval());
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    clickEdit_->stop();
    QTableView::mouseDoubleClickEvent(event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Delete && !selectionModel()->selectedRows().isEmpty()) {
            DeleteSelectedRows();
            return;
        }
        const int code = KeyCodeOf(event);
        if (!model_->Def().readOnly && code > 31) {
            // A key that would open the editor: the key filter sees it first.
            const int column = currentIndex().isValid() ? currentIndex().column() : 0;
            if (model_->Def().keyFilter) {
                if (FilterGridKey(ContextOf(model_, column), QString(), code) == 0)
                    return;
            } else if (column == model_->Def().keyColumn) {
                return;
            }
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::WithFocusRepaint(const std::function<void()> &baseHandling)
{
    // The base class paints the whole grid again when the focus comes or goes, every cell and
    // both scroll bars, and does so each time a cell's editor closes: most of the time of leaving
    // a cell. What the focus changes is the frame of the current cell, the grid's own border and,
    // where the palette colours a grid without the focus otherwise, the cells' colours: with a
    // palette that does not, the frame, the border and the selected cells are painted again and
    // the rest is left as it is.
    const QPalette &colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::Text,
                                           QPalette::Highlight, QPalette::HighlightedText})
        if (colours.brush(QPalette::Active, role) != colours.brush(QPalette::Inactive, role)) {
            baseHandling();
            return;
        }
    const bool viewOn = updatesEnabled();
    const bool viewportOn = viewport()->updatesEnabled();
    setAttribute(Qt::WA_UpdatesDisabled, true);
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    baseHandling();
    setAttribute(Qt::WA_UpdatesDisabled, !viewOn);
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, !viewportOn);
    if (currentIndex().isValid())
        viewport()->update(visualRect(currentIndex()));
    if (selectionModel())
        viewport()->update(visualRegionForSelection(selectionModel()->selection()));
    update(QRegion(rect()).subtracted(QRegion(contentsRect())));
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    WithFocusRepaint([this, event] { QTableView::focusOutEvent(event); });
}

void GridView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (!accessibleName().isEmpty())
        return;
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (auto *frame = qobject_cast<QGroupBox *>(p); frame && !frame->title().isEmpty()) {
            setAccessibleName(PlainCaption(frame->title()).simplified());
            return;
        }
    // A grid in an untitled frame: its first column shown says what it lists.
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c) && !model_->Def().columns[c].caption.isEmpty()) {
            setAccessibleName(model_->Def().columns[c].caption);
            return;
        }
}

void GridView::focusInEvent(QFocusEvent *event)
{
    WithFocusRepaint([this, event] { QTableView::focusInEvent(event); });
    const int first = model_->Def().firstEditableColumn;
    const QModelIndex current = currentIndex();
    if (model_->rowCount() > 0 && first >= 0 && first < model_->columnCount() &&
        (!current.isValid() || current.column() < first || isColumnHidden(current.column())))
        setCurrentIndex(model_->index(current.isValid() ? current.row() : 0, first));
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (returning_ || !previous.isValid() ||
        (current.row() == previous.row() && current.column() == previous.column()))
        return;
    if (!model_->LeaveCell(previous.row(), previous.column())) {
        // Back to the cell whose date was refused.
        QPointer<GridView> self(this);
        const int row = previous.row();
        const int column = previous.column();
        QTimer::singleShot(0, this, [self, row, column] {
            if (!self)
                return;
            self->returning_ = true;
            self->setCurrentIndex(self->model_->index(row, column));
            self->returning_ = false;
            // The keys typed next belong to this cell, in this grid, wherever the focus went.
            self->setFocus(Qt::OtherFocusReason);
        });
    }
}

QModelIndex GridView::NextEditableCell(const QModelIndex &from, bool forward) const
{
    const int columns = model_->columnCount();
    const int cells = model_->rowCount() * columns;
    int at = from.isValid() ? from.row() * columns + from.column() : (forward ? -1 : cells);
    for (at += forward ? 1 : -1; at >= 0 && at < cells; at += forward ? 1 : -1) {
        const QModelIndex cell = model_->index(at / columns, at % columns);
        if (!isColumnHidden(cell.column()) && !isRowHidden(cell.row()) &&
            (model_->flags(cell) & Qt::ItemIsEditable))
            return cell;
    }
    return {};
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveNext || cursorAction == MovePrevious) {
        const QModelIndex next = NextEditableCell(currentIndex(), cursorAction == MoveNext);
        if (!next.isValid() && cursorAction == MoveNext)
            LeaveNewRow();
        return next;
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool tabbing = hint == QAbstractItemDelegate::EditNextItem ||
                         hint == QAbstractItemDelegate::EditPreviousItem;
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    const bool leaving = tabbing && !NextEditableCell(currentIndex(), forward).isValid();
    QTableView::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
    if (leaving && hasFocus()) {
        if (forward)
            LeaveNewRow();
        QWidget::focusNextPrevChild(forward);
    }
}

void GridView::LeaveNewRow()
{
    // Tabbed past the empty row at the end, the grid keeps its last row as the current one: the
    // empty row is no row the screen can work on.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= model_->DataRowCount() && model_->DataRowCount() > 0)
        setCurrentIndex(model_->index(model_->DataRowCount() - 1, current.column()));
}

} // namespace qv
