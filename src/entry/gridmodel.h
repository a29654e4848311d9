#pragma once
// The grid of a list table: a table model whose columns are columns of one table, column 0 (or
// the declared key column) the hidden row key. A screen declares its grid (GridDef) and the model
// does the rest: it fills itself from the table, writes every changed cell's row back at once
// (a new row gets the next key), deletes rows by key, checks dates and turns typed percentages
// into fractions when a cell is left, and filters keys. No widgets here; GridView shows it.
#include "rules/format.h"
#include "rules/message.h"

#include <utility>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

enum class GridType { Long, String, Currency, Single, Integer, Date, Boolean };

struct GridColumn {
    QString caption;
    QString name; // the table column
    GridType type = GridType::String;
    QString format; // "CURRENCY", "m/d/yyyy", "0.0000%" …
    Qt::Alignment align = Qt::AlignLeft;
    bool hidden = false;
    bool displayOnly = false;
    QStringList choices; // drop-down texts (code texts), empty: a plain cell
    int width = 0;       // preferred width in pixels, 0: from the caption
    // Shown texts for stored values (a code list column storing code numbers, a "Yes"/"No"
    // column over a Boolean): the cell holds the stored value, shows and takes the text.
    QList<QPair<QString, QString>> shownStored; // (shown, stored)
    // False: a column of the grid only (an answer shown from other columns), never read from or
    // written to the table.
    bool stored = true;
};

// Column declarations as the screens write them.
GridColumn KeyColumn(const QString &name); // hidden Long key
GridColumn HiddenColumn(const QString &name, GridType type = GridType::String);
GridColumn TextColumn(const QString &caption, const QString &name,
                      Qt::Alignment align = Qt::AlignLeft, int width = 0);
GridColumn MoneyColumn(const QString &caption, const QString &name,
                       Qt::Alignment align = Qt::AlignRight, int width = 0);
GridColumn DateColumn(const QString &caption, const QString &name,
                      Qt::Alignment align = Qt::AlignCenter, int width = 0);
GridColumn PercentColumn(const QString &caption, const QString &name,
                         const QString &format = kRateFormat, Qt::Alignment align = Qt::AlignRight,
                         int width = 0);
GridColumn NumberColumn(const QString &caption, const QString &name, GridType type,
                        const QString &format = {}, Qt::Alignment align = Qt::AlignRight,
                        int width = 0);
GridColumn DropDownColumn(const QString &caption, const QString &name, const QStringList &choices,
                          Qt::Alignment align = Qt::AlignCenter, int width = 0);
// A drop-down of a code list. Storing the code number, the cell shows the code text; storing the
// text, it is a plain drop-down of the texts. A stored code outside the list shows empty.
enum class CodeStores { Number, Text };
GridColumn CodeListColumn(const QString &caption, const QString &name, int codeList,
                          CodeStores stores, Qt::Alignment align = Qt::AlignCenter, int width = 0,
                          bool orderByNumber = false);
// A "Yes"/"No" drop-down over a Boolean column (shows "Yes" for true, "No" for false).
GridColumn YesNoColumn(const QString &caption, const QString &name,
                       Qt::Alignment align = Qt::AlignCenter, int width = 0);

struct GridDef {
    QString objectName; // "ssgrdPrevLoans"
    QString table;
    QString database = QStringLiteral("WorkingDb");
    QList<GridColumn> columns;
    int keyColumn = 0;
    // Fixed values: the grid shows only rows holding them and gives them to new rows
    // (MGMT_INSURANCE = "LIFE").
    QHash<QString, QString> fixedValues;
    bool keyFilter = true;       // FilterGridKey on key presses
    int firstEditableColumn = 1; // where the current cell goes when the grid gets the focus
    bool allowAdd = true;        // an empty row at the end takes new rows
    bool allowDelete = true;     // false: the rows are the grid's own (seeded), none is deleted
    bool readOnly = false;       // choose lists: nothing typed, rows can only be deleted
    bool confirmDelete = false;  // the view asks before deleting (bound grids)
    // Dependent rows deleted with a row, in the same transaction: (table, column holding the
    // row's key). When any statement fails, nothing is deleted.
    QList<QPair<QString, QString>> cascadeDeletes;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(GridDef def, QObject *parent = nullptr);

    const GridDef &Def() const { return def_; }
    int ColumnIndex(const QString &name) const;

    // Fills the grid with the table's rows (in table order) holding the fixed values.
    void Reload();
    // Replaces the fixed values (a grid that follows the current row of another grid); Reload
    // shows the rows holding the new ones.
    void SetFixedValues(const QHash<QString, QString> &values) { def_.fixedValues = values; }
    // Read-only grids: shows only the rows that hold text in any column (letter case aside), in
    // the order sort() chose; every row read stays loaded, so this asks the database nothing.
    void ShowMatching(const QString &text);
    // Read-only grids: orders the rows shown by a column (numbers by value, texts letter case
    // aside); column -1 is the table's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The raw text of a cell (key as digits, money and rates as plain numbers, dates m/d/yyyy).
    QString Text(int row, int column) const;
    QString Text(int row, const QString &column) const { return Text(row, ColumnIndex(column)); }
    // The number a cell holds (NumberFromText of its text: 0 when it is empty or holds none).
    double Number(int row, int column) const;
    double Number(int row, const QString &column) const { return Number(row, ColumnIndex(column)); }
    // Sets a display-only cell without writing anything (row-loaded and recomputed cells).
    void SetDisplayText(int row, int column, const QString &text);
    // Sets a cell that follows from others (a net value, a row total, a share) and writes it to
    // its row by the row's key: from afterUpdate, inside the transaction of the row just written.
    // A row without a key takes the cell with its first write. A failure is reported as a problem,
    // the cell goes back to what it held, and false is returned.
    bool WriteComputedCell(int row, int column, const QString &text);
    int DataRowCount() const { return int(rows_.size()); }
    bool IsNewRowPlaceholder(int row) const
    {
        return def_.allowAdd && !def_.readOnly && row == rows_.size();
    }

    // A cell is being left: a date column that holds no date is emptied (a problem is reported,
    // returns false so the view goes back to the column). A percentage became its fraction when
    // it was typed (setData: above 1 it is a percent number, 80 becomes 0.8 and 1 stays 1); it is
    // edited as its percent number and never converted again.
    bool LeaveCell(int row, int column);
    // Deletes a row, without asking: from the table by its key (when it has one), then from the
    // grid. Returns false when the statement failed (the row stays, a problem is reported).
    bool DeleteRow(int row);
    // Deletes several rows as one action (one undo step): all of them, with their dependent rows,
    // in one transaction, or none when a statement fails (reported, every row stays).
    bool DeleteRows(QList<int> rows);
    // The last error of a grid statement (empty when it succeeded).
    QString LastError() const { return lastError_; }
    // The problems reported while nothing listened to problem() (rows that could not be read
    // before the view was made); the view shows them when it takes the model.
    QList<Message> TakeUnheardProblems() { return std::exchange(unheard_, {}); }

    // Hooks: a row was loaded (fill display-only columns); a cell was changed and written
    // (recompute derived cells and totals).
    std::function<void(GridModel &, int row)> rowLoaded;
    std::function<void(GridModel &, int row, int column)> afterUpdate;
    // The current cell moved: the cell (row, column) was left (after the date and percentage
    // rules, and only when they kept the cell).
    std::function<void(GridModel &, int row, int column)> cellLeft;
    // A row is about to be written (inserted or updated): the screen may set cells that follow
    // from others (SetDisplayText) so they are written with it.
    std::function<void(GridModel &, int row)> beforeWrite;

    // Why a text cannot be stored in a column (NumberRefusal of its column's type), empty when it
    // can. setData refuses such a text with this message.
    QString Refusal(int column, const QString &text) const;

    // The stored value of a cell as shown (code text of a code number, "Yes"/"No").
    QString ShownText(int row, int column) const;
    // Sets a cell as if typed (written to the table, hooks run).
    bool SetCellText(int row, int column, const QString &text)
    {
        return setData(index(row, column), text);
    }

signals:
    // Something the user must be told: rows that could not be read, written or deleted, a date
    // that is no date. The model shows no window; its view shows the message.
    void problem(const qv::Message &message);

private:
    bool WriteRow(int row, int column);
    // The statements deleting a row and its dependent rows by its key; the error, empty on
    // success. Inside the caller's transaction.
    QString DeleteFromTable(int row) const;
    // Writes the row, runs afterUpdate, both in one transaction, then tells the undo steps (once
    // for the outermost write: a hook's own writes belong to the user's action).
    void CommitRow(int row, int column);
    void Report(const QString &text, const QString &title, MsgIcon icon);
    static bool IsPercentColumn(const GridColumn &c);

    // The rows of a read-only grid to show, from loaded_, after ShowMatching and sort.
    QList<QStringList> ShownRows() const;
    void KeepLoadedRows();

    GridDef def_;
    QList<QStringList> rows_;
    QList<QStringList> loaded_; // read-only grids: every row read, in table order
    QStringList haystacks_;     // of each loaded row: its texts joined, in lower case
    QString match_;
    int orderColumn_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    QString lastError_;
    QList<Message> unheard_;
    int committing_ = 0; // rows being written just now (a hook writing again nests)
};

} // namespace qv
