/*
 * Keeps a table's rows in memory as lists of texts, one per column of the grid definition, and
 * writes edits straight back to the database. Reload fills rows_; data turns the held texts into
 * shown or edited ones. An edit goes from setData, which translates and checks it, through
 * CommitRow, which opens the transaction, to WriteRow, which saves the whole row. The key cell
 * ties a row to its record: while it is empty, the row counts as not yet in the table. Failures
 * reach the user through Report.
 */
#include "entry/gridmodel.h"
#include "entry/undoaction.h"

#include <QMetaMethod>

#include <algorithm>
#include <functional>

#include "entry/fields.h"
#include "entry/plaintext.h"
#include "db/catalog.h"
#include "db/codelists.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

// A stored value as the grid holds it.
QString CellTextOf(const QVariant &v, GridType type)
{
    // Null and an empty text are the same to the grid from here on.
    if (v.isNull())
        return {};
    if (type == GridType::Date) {
        if (const auto d = DateOfText(v.toString()))
            return ShownDateText(*d);
        // A text that cannot be read as a date stays as it is, so the user can see and mend it.
        return v.toString();
    }
    if (type == GridType::String)
        return v.toString();
    // The two codes are those YesNoColumn maps to Yes and No; a stored -1 becomes "1" as well.
    if (type == GridType::Boolean)
        return v.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Cells are compared as text later, so a number needs the one spelling that setData also gives
    // it through PlainNumberText.
    return ok ? PlainNumberText(d) : v.toString();
}

bool IsNumberType(GridType t)
{
    // Boolean is left out because its cells hold a code picked from a list, not a typed number.
    return t != GridType::String && t != GridType::Boolean && t != GridType::Date;
}

} // namespace

GridColumn CodeListColumn(const QString &caption, const QString &name, int codeList,
                          CodeStores stores, Qt::Alignment align, int width, bool orderByNumber)
{
    QStringList texts;
    QList<QPair<QString, QString>> map;
    for (const CodeEntry &e : CodeList(codeList, orderByNumber)) {
        texts.append(e.text);
        // The code is spelled as CellTextOf spells the stored number, since ShownText finds it by
        // comparing texts.
        if (stores == CodeStores::Number && !e.number.isNull())
            map.append({e.text, PlainNumberText(e.number.toDouble())});
    }
    if (!texts.contains(QString()))
        texts.append(QString()); // the choice can always be cleared
    GridColumn c = DropDownColumn(caption, name, texts, align, width);
    if (stores == CodeStores::Number) {
        // The cell now holds the number and not the text, so it has to be loaded as one;
        // shownStored translates in both directions.
        c.type = GridType::Long;
        c.shownStored = map;
    }
    return c;
}

GridColumn YesNoColumn(const QString &caption, const QString &name, Qt::Alignment align, int width)
{
    GridColumn c =
        DropDownColumn(caption, name, {QStringLiteral("Yes"), QStringLiteral("No")}, align, width);
    // Makes CellTextOf load the cell as "1" or "0", the codes of the map below.
    c.type = GridType::Boolean;
    c.shownStored = {{QStringLiteral("Yes"), QStringLiteral("1")},
                     {QStringLiteral("No"), QStringLiteral("0")}};
    return c;
}

GridColumn KeyColumn(const QString &name)
{
    GridColumn c;
    c.caption = name;
    c.name = name;
    c.type = GridType::Long;
    // A hidden column is still loaded and held in the row, where saving and deleting need it;
    // flags keeps it from being edited.
    c.hidden = true;
    return c;
}

GridColumn HiddenColumn(const QString &name, GridType type)
{
    GridColumn c = KeyColumn(name);
    c.type = type;
    return c;
}

GridColumn TextColumn(const QString &caption, const QString &name, Qt::Alignment align, int width)
{
    GridColumn c;
    c.caption = caption;
    c.name = name;
    c.align = align;
    c.width = width;
    return c;
}

GridColumn MoneyColumn(const QString &caption, const QString &name, Qt::Alignment align, int width)
{
    return NumberColumn(caption, name, GridType::Currency, QStringLiteral("CURRENCY"), align,
                        width);
}

GridColumn DateColumn(const QString &caption, const QString &name, Qt::Alignment align, int width)
{
    GridColumn c = TextColumn(caption, name, align, width);
    c.type = GridType::Date;
    c.format = kDateFormat;
    return c;
}

GridColumn PercentColumn(const QString &caption, const QString &name, const QString &format,
                         Qt::Alignment align, int width)
{
    // What makes the column a percentage is its format, which IsPercentColumn looks at; the type
    // only says that it is a number.
    return NumberColumn(caption, name, GridType::Single, format, align, width);
}

GridColumn NumberColumn(const QString &caption, const QString &name, GridType type,
                        const QString &format, Qt::Alignment align, int width)
{
    GridColumn c = TextColumn(caption, name, align, width);
    c.type = type;
    c.format = format;
    return c;
}

GridColumn DropDownColumn(const QString &caption, const QString &name, const QStringList &choices,
                          Qt::Alignment align, int width)
{
    GridColumn c = TextColumn(caption, name, align, width);
    c.choices = choices;
    return c;
}

GridModel::GridModel(GridDef def, QObject *parent)
    : QAbstractTableModel(parent), def_(std::move(def))
{}

int GridModel::ColumnIndex(const QString &name) const
{
    // Screens name a column as it is declared; any other case is looked for after that.
    for (int i = 0; i < def_.columns.size(); ++i)
        if (def_.columns[i].name == name)
            return i;
    // A second pass, so that an exact match further right wins over an earlier one that differs in
    // letter case.
    for (int i = 0; i < def_.columns.size(); ++i)
        if (def_.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool GridModel::IsPercentColumn(const GridColumn &c)
{
    return IsPercentFormat(c.format);
}

void GridModel::Reload()
{
    // The reset makes attached views drop their indexes and selection, as row numbers may mean
    // other rows afterwards.
    beginResetModel();
    rows_.clear();
    // The false keeps Qt from opening the connection here if it is closed.
    QSqlDatabase db = QSqlDatabase::database(def_.database, false);
    const TableInfo *info = CatalogOf(db).Table(def_.table);
    if (info) {
        QStringList names;
        // A column that is not stored, or that the table lacks, is read as NULL to keep its place:
        // key, name and a computed total give SELECT key,name,NULL, and value i still belongs to
        // column i.
        for (const GridColumn &c : def_.columns)
            names.append(c.stored && info->Column(c.name) ? QuotedName(info->Column(c.name)->name)
                                                          : QStringLiteral("NULL"));
        QStringList where;
        QVariantList values;
        // The fixed values narrow the grid to its own rows. A name the table lacks adds no
        // condition; the values are bound, never put into the SQL text.
        for (auto it = def_.fixedValues.cbegin(); it != def_.fixedValues.cend(); ++it)
            if (info->Column(it.key())) {
                where.append(QuotedName(info->Column(it.key())->name) + QStringLiteral(" = ?"));
                values.append(it.value());
            }
        QSqlQuery q(db);
        // One arg call fills the three places together, so a percent sign and digit within a name
        // is not taken for another place.
        q.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid")
                      .arg(names.join(QLatin1Char(',')), QuotedName(info->name),
                           where.isEmpty()
                               ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (q.exec()) {
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < def_.columns.size(); ++i)
                    row.append(CellTextOf(q.value(i), def_.columns[i].type));
                rows_.append(row);
            }
        } else {
            lastError_ = q.lastError().text();
            // An empty grid over rows that could not be read would look like a project without
            // them.
            Report(QStringLiteral("The rows of ") + def_.table +
                       QStringLiteral(" could not be read:\n") + lastError_,
                   QStringLiteral("Grid Error"), MsgIcon::Error);
        }
    }
    // Has to come before the reset ends: it replaces rows_ with the matching rows in their order,
    // and the views must find those.
    if (def_.readOnly)
        KeepLoadedRows();
    endResetModel();
    // The hook runs after the reset because it may change cells, and the change signals are valid
    // only once the views know the rows.
    if (rowLoaded)
        for (int r = 0; r < rows_.size(); ++r)
            rowLoaded(*this, r);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The extra row is the empty one for new entries. With 5 rows held the count is 6 and index 5
    // is not in rows_, so a row number from a view needs a check before rows_ is indexed.
    return int(rows_.size()) + (def_.allowAdd && !def_.readOnly ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(def_.columns.size());
}

QString GridModel::Text(int row, int column) const
{
    // Outside the held rows the answer is empty, which also covers the empty new row.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= def_.columns.size())
        return {};
    return rows_[row][column];
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= def_.columns.size())
        return {};
    const GridColumn &c = def_.columns[index.column()];
    // A column with a code map gives its shown text in the display as well as in the editor; the
    // code stays inside the model.
    const QString text = c.shownStored.isEmpty() ? Text(index.row(), index.column())
                                                 : ShownText(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (!c.shownStored.isEmpty())
            return text;
        if (c.format.isEmpty() || text.isEmpty())
            return text;
        if (IsDateFormat(c.format))
            return FormatValue(text, c.format);
        // A cell that kept a refused or unreadable text is shown as it stands instead of as a
        // formatted zero.
        return IsPlainNumber(text) ? FormatNumber(text.toDouble(), c.format) : text;
    case Qt::EditRole:
        // A percentage is edited as its percent number, at full precision (0.0075 as 0.75).
        if (c.shownStored.isEmpty() && IsPercentColumn(c) && IsNumberType(c.type) &&
            IsPlainNumber(text))
            return ShiftedNumberText(PlainNumberValue(text), 2);
        return text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.align | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // Short texts get no tool tip; from 31 characters on the whole text is offered.
        return c.type == GridType::String && text.size() > 30 ? QVariant(PlainToolTip(text))
                                                              : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < def_.columns.size()
                   ? QVariant(def_.columns[section].caption)
                   : QVariant();
    if (IsNewRowPlaceholder(section))
        return QStringLiteral("*");
    // An empty text, since an invalid value would not say that the row has a blank header on
    // purpose.
    return QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &c = def_.columns[index.column()];
    // Applies to the new row too, which is how typing into it starts a row. The key is excluded
    // even if it is a visible column.
    if (!def_.readOnly && !c.displayOnly && !c.hidden && index.column() != def_.keyColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::SetDisplayText(int row, int column, const QString &text)
{
    // An unchanged text sends no signal, so a hook may set the same result again without causing
    // repaints. Nothing is written to the database here.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= def_.columns.size() ||
        rows_[row][column] == text)
        return;
    rows_[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

QString GridModel::ShownText(int row, int column) const
{
    const QString stored = Text(row, column);
    if (column < 0 || column >= def_.columns.size() || def_.columns[column].shownStored.isEmpty() ||
        stored.isEmpty())
        return stored;
    for (const auto &[shown, code] : def_.columns[column].shownStored)
        if (code == stored)
            return shown;
    return {}; // a stored code outside the list shows empty
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int column = index.column();
    QString text = value.toString();
    // For a mapped column the editor delivers the shown text: "Yes" becomes "1" before anything is
    // checked or stored.
    if (const auto &map = def_.columns[column].shownStored; !map.isEmpty()) {
        QString stored;
        for (const auto &[shown, code] : map)
            if (shown == text)
                stored = code;
        // The cell shows empty, perhaps because its code is not in the list. A text without a code
        // then leaves the cell alone, so such a code is not lost.
        if (stored.isEmpty() && !text.isEmpty() && row < rows_.size() &&
            ShownText(row, column).isEmpty())
            return false; // nothing of the list was chosen
        text = stored;
    }
    // Checked before the new row is created, so a refused entry does not leave an empty row
    // behind.
    if (const QString refused = Refusal(column, text); !refused.isEmpty()) {
        Report(refused, NumberRefusalTitle(), MsgIcon::Error);
        return false;
    }
    if (row == rows_.size()) {
        if (text.isEmpty() || SavingRow)
            return false; // nothing typed into the new row, or a row is being written just now
        // The new row becomes a row of the grid; a fresh empty row follows it.
        beginInsertRows({}, row + 1, row + 1);
        QStringList fresh;
        // The new row starts with the grid's fixed values and is otherwise empty.
        for (const GridColumn &c : def_.columns)
            fresh.append(def_.fixedValues.value(c.name));
        rows_.append(fresh);
        endInsertRows();
        // The star moves from this row to the one below.
        emit headerDataChanged(Qt::Vertical, row, row + 1);
    }
    if (IsNumberType(def_.columns[column].type) && def_.columns[column].shownStored.isEmpty() &&
        !text.trimmed().isEmpty()) {
        // The dereference relies on Refusal having turned away what TypedNumber cannot read.
        // Adding 0.0 turns a negative zero into a plain one.
        text = PlainNumberText(*TypedNumber(text) + 0.0); // "637,500.00" is the amount 637500
        // A typed percentage becomes its fraction once, as it is typed: above 1 it is a percent
        // number (8.5 is 0.085), 1 and below a fraction already.
        if (IsPercentColumn(def_.columns[column]))
            text = PercentCellText(text);
    }
    // Compared after the conversion: typing "637,500.00" over 637500 is no change and causes no
    // write.
    if (rows_[row][column] == text)
        return true;
    rows_[row][column] = text;
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    // True below means the cell took the text, not that the row was saved; a failed save is told
    // through Report.
    CommitRow(row, column);
    return true;
}

void GridModel::CommitRow(int row, int column)
{
    // The row and whatever the screen writes after it (computed cells, totals, dependent rows)
    // reach the disk in one commit. A row the table refuses is not written at all: nothing of it
    // is stored, no hook runs, it is no undo step, and the cell keeps what was typed.
    QSqlDatabase db = QSqlDatabase::database(def_.database, false);
    // A hook may set another cell and come back here. The count is then 2, and only the outermost
    // call, back at 0, reports the finished action, so one edit is one step.
    ++committing_;
    bool written = false;
    {
        Transaction transaction(db);
        if (WriteRow(row, column)) {
            if (afterUpdate)
                afterUpdate(*this, row, column);
            // If no transaction was begun here, there is nothing to commit at this level and the
            // row counts as written.
            written = !transaction.Begun() || transaction.Commit();
            if (!written)
                Report(QStringLiteral("The row could not be saved to ") + def_.table +
                           QStringLiteral(":\n") + db.lastError().text(),
                       QStringLiteral("Grid Error"), MsgIcon::Error);
        }
    }
    // Outside the block, so the transaction object is gone before the action is announced. The
    // column's caption names the step.
    if (--committing_ == 0 && written)
        ActionDone(headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}

double GridModel::Number(int row, int column) const
{
    return NumberFromText(Text(row, column));
}

bool GridModel::WriteComputedCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= def_.columns.size())
        return false;
    // Kept to put the cell back if the table does not take the new text.
    const QString before = rows_[row][column];
    SetDisplayText(row, column, text);
    const GridColumn &c = def_.columns[column];
    const QString key = rows_[row][def_.keyColumn].trimmed();
    // Without a key there is no record to update, so the text stays in the grid alone and goes to
    // the table when the row itself is saved.
    if (def_.readOnly || !c.stored || key.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(def_.database, false);
    Transaction transaction(db);
    // Updates this one cell without WriteRow, so no hook runs and no undo step is made;
    // afterUpdate can call it without starting another round.
    const SqlAssign assign = SqlAssignOfCell(def_.table, c.name, text);
    lastError_ = !assign.error.isEmpty()
                     ? assign.error
                     : RunUpdate(db, def_.table, {assign}, def_.columns[def_.keyColumn].name,
                                 static_cast<qlonglong>(NumberFromText(key)));
    // Commits only what was begun here.
    if (lastError_.isEmpty() && transaction.Begun() && !transaction.Commit())
        lastError_ = db.lastError().text();
    if (lastError_.isEmpty())
        return true;
    SetDisplayText(row, column, before); // the grid shows what the table holds
    Report(QStringLiteral("The row could not be saved to ") + def_.table + QStringLiteral(":\n") +
               lastError_,
           QStringLiteral("Grid Error"), MsgIcon::Error);
    return false;
}

QString GridModel::Refusal(int column, const QString &text) const
{
    if (column < 0 || column >= def_.columns.size())
        return {};
    const GridColumn &c = def_.columns[column];
    // A mapped column holds codes from its own list, which need no number check.
    if (!IsNumberType(c.type) || !c.shownStored.isEmpty())
        return {};
    // The grid's own type is the fallback, with Long for what is not listed.
    int type = c.type == GridType::Currency  ? kCurrency
               : c.type == GridType::Single  ? kSingle
               : c.type == GridType::Integer ? kInteger
                                             : kLong;
    // The table's column decides if the catalogue knows it: a Long grid column over an Integer
    // field is held to the Integer range.
    if (c.stored)
        if (const TableInfo *t =
                CatalogOf(QSqlDatabase::database(def_.database, false)).Table(def_.table))
            if (const ColumnInfo *info = t->Column(c.name))
                type = info->type;
    return NumberRefusal(type, text);
}

bool GridModel::WriteRow(int row, int column)
{
    lastError_.clear();
    // Counts as success, so that a caller goes on as after a save.
    if (def_.readOnly)
        return true;
    // Fixed values belong to every row of this grid.
    for (auto it = def_.fixedValues.cbegin(); it != def_.fixedValues.cend(); ++it) {
        const int c = ColumnIndex(it.key());
        // Fills only an empty cell; a value already there is kept.
        if (c >= 0 && rows_[row][c].isEmpty())
            rows_[row][c] = it.value();
    }
    // Called before the texts are copied below, so what the hook puts into the row is saved with
    // it.
    if (beforeWrite)
        beforeWrite(*this, row);
    GridRow gr;
    // SaveGridRow takes the key in column 0.
    QList<int> order{def_.keyColumn};
    // With the key in column 2 of four stored columns the order is 2, 0, 1, 3. Columns that are
    // not stored are left out.
    for (int i = 0; i < def_.columns.size(); ++i)
        if (i != def_.keyColumn && def_.columns[i].stored)
            order.append(i);
    for (int i : order) {
        gr.columns.append(def_.columns[i].name);
        gr.texts.append(rows_[row][i]);
        if (i == column)
            gr.currentColumn = int(gr.columns.size()) - 1;
    }
    // Saving may put a key into the first text, as for a new row; the comparison below finds out.
    const QString before = rows_[row][def_.keyColumn];
    lastError_ = SaveGridRow(def_.table, gr);
    if (!lastError_.isEmpty()) {
        Report(QStringLiteral("The row could not be saved to ") + def_.table +
                   QStringLiteral(":\n") + lastError_,
               QStringLiteral("Grid Error"), MsgIcon::Error);
        return false;
    }
    if (gr.texts[0] != before) {
        // From here on the row can be updated and deleted by its key; left empty, it would still
        // count as never written.
        rows_[row][def_.keyColumn] = gr.texts[0];
        emit dataChanged(index(row, def_.keyColumn), index(row, def_.keyColumn));
    }
    return true;
}

bool GridModel::LeaveCell(int row, int column)
{
    // Leaving the empty new row is always allowed, as it holds nothing to check.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= def_.columns.size())
        return true;
    const GridColumn &c = def_.columns[column];
    // A copy, because the cell is cleared before the message quotes what was typed.
    const QString text = rows_[row][column];
    if (c.type == GridType::Date && !text.trimmed().isEmpty() && !DateFromText(text)) {
        rows_[row][column].clear();
        emit dataChanged(index(row, column), index(row, column));
        Report(DateCellMessage(text), QStringLiteral("Date Entry Mistake"), MsgIcon::None);
        // The emptied date is complete now: the row is written without it.
        WriteRow(row, column);
        // False tells the caller that the entry was refused; cellLeft is not called for it.
        return false;
    }
    if (c.type == GridType::Date && !text.trimmed().isEmpty()) {
        const QString shown = ShownDateText(*DateFromText(text));
        // Brings the date to the grid's usual form in memory; the signal goes out only if the text
        // differs.
        if (shown != text) {
            rows_[row][column] = shown;
            emit dataChanged(index(row, column), index(row, column));
        }
    }
    if (cellLeft)
        cellLeft(*this, row, column);
    return true;
}

QString GridModel::DeleteFromTable(int row) const
{
    // The caller holds the transaction: this method may fail after some dependent rows are gone,
    // and gives back the error text, empty for success.
    const QString key = rows_[row][def_.keyColumn].trimmed();
    if (key.isEmpty())
        return {}; // a row never written has nothing in the table
    QSqlDatabase db = QSqlDatabase::database(def_.database, false);
    const TableInfo *info = CatalogOf(db).Table(def_.table);
    const ColumnInfo *keyInfo = info ? info->Column(def_.columns[def_.keyColumn].name) : nullptr;
    if (!keyInfo)
        return QStringLiteral("Unknown table or key %1.%2")
            .arg(def_.table, def_.columns[def_.keyColumn].name);
    const QVariant keyValue = static_cast<qlonglong>(NumberFromText(key));
    // Dependent rows go first, so that none refers to a record already deleted. An unknown table
    // or column stops the deletion instead of leaving rows behind unnoticed.
    for (const auto &[table, column] : def_.cascadeDeletes) {
        const TableInfo *dependent = CatalogOf(db).Table(table);
        const ColumnInfo *link = dependent ? dependent->Column(column) : nullptr;
        const QString error =
            link ? RunSql(db,
                          QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                              .arg(QuotedName(dependent->name), QuotedName(link->name)),
                          {keyValue})
                 : QStringLiteral("Unknown table or column %1.%2").arg(table, column);
        if (!error.isEmpty())
            return error;
    }
    return RunSql(db,
                  QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(QuotedName(info->name), QuotedName(keyInfo->name)),
                  {keyValue});
}

bool GridModel::DeleteRow(int row)
{
    return DeleteRows({row});
}

bool GridModel::DeleteRows(QList<int> rows)
{
    // From the highest number down and without repeats: {2, 5, 2} becomes {5, 2}. Removing row 5
    // leaves row 2 in its place; the other way round, the later numbers would be off by one.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // In this order the last number is the smallest and the first the largest, so two tests cover
    // the list. The empty new row has the number rows_.size() and is turned away.
    if (rows.isEmpty() || !def_.allowDelete || rows.last() < 0 || rows.first() >= rows_.size())
        return false;
    lastError_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(def_.database, false);
        Transaction transaction(db);
        // One failure ends the loop without a commit, so the rows are deleted together or not at
        // all.
        for (int row : rows)
            if (lastError_ = DeleteFromTable(row); !lastError_.isEmpty())
                break;
        if (lastError_.isEmpty() && transaction.Begun() && !transaction.Commit())
            lastError_ = QStringLiteral("The deletion could not be committed");
    }
    if (!lastError_.isEmpty()) {
        // Every row stays, in the table as in the grid.
        Report(QStringLiteral("The row could not be deleted from ") + def_.table +
                   QStringLiteral(":\n") + lastError_,
               QStringLiteral("Grid Error"), MsgIcon::Error);
        return false;
    }
    // The grid is changed only now that the table has let the rows go.
    for (int row : rows) {
        // A read-only grid keeps every row read for its find box: the deleted one goes there too.
        for (qsizetype i = 0; def_.readOnly && i < loaded_.size(); ++i)
            if (loaded_[i] == rows_[row]) {
                loaded_.removeAt(i);
                // Both lists share one index, which ShownRows relies on: removing from one alone
                // would match the find text against the wrong rows.
                haystacks_.removeAt(i);
                break;
            }
        beginRemoveRows({}, row, row);
        rows_.removeAt(row);
        endRemoveRows();
    }
    // Announced once for the whole deletion, which makes it a single step however many rows went.
    ActionDone(rows.size() == 1 ? QStringLiteral("Delete Row") : QStringLiteral("Delete Rows"));
    return true;
}

void GridModel::Report(const QString &text, const QString &title, MsgIcon icon)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    // With no one listening the message is kept, not lost: Reload may fail before a view or screen
    // has connected to the signal.
    if (isSignalConnected(QMetaMethod::fromSignal(&GridModel::problem)))
        emit problem(m);
    else
        unheard_.append(m);
}

} // namespace qv
