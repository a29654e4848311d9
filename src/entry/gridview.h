#pragma once
// The view of a GridModel: hidden key column, column widths and alignment, drop-down cells, the
// key filter while typing, the date / percentage handling when a cell is left, the first editable
// column when the grid gets the focus, Tab from editable cell to editable cell and out of the grid
// after the last one, the Delete key on selected rows (Ctrl+Delete on the current row, also in
// the context menu), and every message and question of the grid (the model only reports its
// problems).
#include "entry/gridmodel.h"

#include <functional>

#include <QCache>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QPersistentModelIndex>
#include <QTableView>

class QTimer;

namespace qv {

// Key filter of editable grid cells. Returns the key, or 0 when it is dropped (with its message
// through the message seam). cellText is the text the key would be added to.
struct GridKeyContext {
    int column = 0;    // the current column
    int keyColumn = 0; // typing is refused in column 0 unless the key sits elsewhere
    GridType type = GridType::String;
};
int FilterGridKey(const GridKeyContext &context, const QString &cellText, int key);

// The texts of the key-filter messages.
QString NoCellClickedText();
QString NotANumberText(QChar c);
QString TwoDecimalsText();

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridModel *model, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The current cell carries a frame while its grid has the focus, whatever the style draws.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Drop-down texts of a column, asked each time a cell of it is edited (a screen may rebind
    // a column's list per row); empty: the column's declared choices.
    std::function<QStringList(int row, int column)> choicesFor;

    // The editor open now, if any (so a screen that is left can commit it).
    QWidget *OpenEditor() const { return editor_.data(); }

private:
    // The cell's text laid out once, or null when the style lays it out itself (a text that
    // wraps, has a line break or is wider than its cell, which the style elides).
    const QStaticText *LaidOutText(const QStyleOptionViewItem &option, int room) const;

    GridModel *model_;
    mutable QPointer<QWidget> editor_;
    // Texts painted before: every scroll and every move of the current cell paints the same
    // texts again, and laying them out is most of the cost of painting a grid.
    mutable QCache<QString, QStaticText> laidOut_{2048};
    mutable QFont laidOutFont_;
    bool keyMessageShown_ = false; // a refused key's message is on the screen
};

class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(GridModel *model, QWidget *parent = nullptr);
    GridModel *Model() const { return model_; }
    GridDelegate *Delegate() const { return delegate_; }

    // Commits an open editor and runs the leave handling of the current cell (screen leaving).
    void FinishEditing();
    // Deletes the selected rows (or the current row), as the Delete key does; a grid that confirms
    // deletes asks "Delete the selected row?" once first.
    void DeleteSelectedRows();
    // Reads the rows again from the table (rows put back by Undo): the current cell, the scroll
    // position and the focus stay where they were (the row clamped to the rows there are now).
    void ReloadKeepingCurrent();
    // True while a cell's editor is open.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    using QTableView::edit;
    // Sizes the visible columns to their captions, declared widths and contents; the room left
    // goes to the widest text column (done again when the rows are loaded).
    void FitColumns();

protected:
    // A cell whose editor is open already keeps it: a click on the current cell starts editing
    // only after the double-click time, and by then the keys typed since the click are in the
    // editor, which must not be opened again over them.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // A click on the cell that is current already opens its editor after the double-click time
    // (the view's own delayed editing would drop the keys typed meanwhile: a key opens the editor
    // at once instead, and keeps it).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    // Shown for the first time: a grid without a name of its own is named by the title of the
    // frame it sits in.
    void showEvent(QShowEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // Tab and Shift+Tab go from editable cell to editable cell, row by row; past the last (or
    // before the first) there is none, and the focus leaves the grid.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // An editor closed by Tab after the last editable cell takes the focus out of the grid.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    GridModel *model_;
    GridDelegate *delegate_;
    void ApplyColumnWidths();
    // Runs the base class's focus handling, painting again only what the focus changes.
    void WithFocusRepaint(const std::function<void()> &baseHandling);
    // The lines a caption takes when it wraps in a column of the given width.
    int CaptionLines(const QString &caption, int columnWidth) const;
    // The editable cell after (forward) or before the given one, row by row; invalid when none.
    QModelIndex NextEditableCell(const QModelIndex &from, bool forward) const;
    // Leaving forward from the empty row at the end: the last row becomes the current one.
    void LeaveNewRow();

    bool returning_ = false;
    QList<int> naturalWidths_;   // per column, 0 for a hidden one
    QList<int> narrowestWidths_; // what a column keeps when the grid is too narrow for all
    int stretchColumn_ = -1;
    QTimer *clickEdit_ = nullptr;
    QPersistentModelIndex pressedCurrent_; // the current cell a mouse press landed on
};

} // namespace qv
