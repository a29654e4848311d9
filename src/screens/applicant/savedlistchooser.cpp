/*
 * Shows a saved list from the global database in a modal dialog where an entry can be found,
 * chosen, deleted or merged with another. The constructor builds everything from the
 * SavedListChooserDef. Choosing or cancelling writes the key through def_.chosenKey and then calls
 * def_.loadChosen, so the caller learns the result through that shared integer and not from the
 * dialog's return code. LoadChosenEntry is the asking and copying step such a loader can use, and
 * FinishListSave handles the opposite direction, from a project's entry back to its saved list.
 */
#include "screens/applicant/savedlistchooser.h"

#include "entry/shellaccess.h"
#include "entry/fielddifferences.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "screens/registration.h"
#include "office/savedlists.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "office/sharedlists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

SavedListChooser::SavedListChooser(SavedListChooserDef def, QWidget *parent)
    : QDialog(parent), def_(std::move(def))
{
    setObjectName(def_.objectName);
    setWindowTitle(def_.title);
    setModal(true);
    GridDef d;
    d.objectName = def_.gridObjectName;
    d.table = def_.table;
    d.database = QLatin1String(kGlobalDb);
    d.readOnly = true;
    // The model is asked for the whole table here, without the filter on a key.
    d.keyFilter = false;
    d.columns = def_.columns;
    auto *model = new GridModel(d, this);
    // Loaded before the view is built on it, so showEvent already finds rows to select.
    model->Reload();
    grid_ = new GridView(model, this);
    // A click on a column's caption orders the list by it; the find box keeps the entries that
    // hold its text in any column.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    // Switching sorting on sorts at once by the column the indicator names. With the indicator set
    // to -1 beforehand, the list opens in the order the model loaded it.
    grid_->setSortingEnabled(true);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("txtFind"));
    find_->setPlaceholderText(QStringLiteral("Find: any part of a name, address, city or contact"));
    find_->setClearButtonEnabled(true);
    connect(find_, &QLineEdit::textChanged, this, [this](const QString &text) {
        grid_->Model()->ShowMatching(text);
        // The first match becomes current after each keystroke, so typing part of a name and
        // pressing Enter can choose it. With no match there is no row 0 to select.
        if (grid_->Model()->DataRowCount() > 0)
            grid_->selectRow(0);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(find_);
    layout->addWidget(grid_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *select = new QPushButton(def_.selectCaption, this);
    select->setObjectName(QStringLiteral("cmdSelect"));
    // As the default button it also answers Enter pressed in the find box.
    select->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *remove = new QPushButton(QStringLiteral("Delete Entry"), this);
    remove->setObjectName(QStringLiteral("cmdDelete"));
    auto *merge = new QPushButton(QStringLiteral("Merge Selected"), this);
    merge->setObjectName(QStringLiteral("cmdMerge"));
    // Deleting and merging change the list for every seat, so both buttons stay disabled while the
    // shared lists are read-only. Choosing and cancelling remain possible.
    remove->setEnabled(!SharedListsReadOnly());
    merge->setEnabled(!SharedListsReadOnly());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection is there for MergeSelected, which needs two rows. Choosing and deleting
    // look at the current row and ignore how many are selected.
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Positions 0 and 1 put these two to the left of the stretch added earlier, apart from Select
    // and Cancel on the right.
    buttons->insertWidget(0, remove);
    buttons->insertWidget(1, merge);
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, &SavedListChooser::DeleteCurrent);
    connect(merge, &QPushButton::clicked, this, &SavedListChooser::MergeSelected);
    connect(select, &QPushButton::clicked, this, &SavedListChooser::SelectCurrent);
    connect(cancel, &QPushButton::clicked, this, &SavedListChooser::CancelChoice);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &SavedListChooser::SelectCurrent);
    resize(def_.width, 360);
    SetOpenExistingToolTip(def_.toolTip);
}

void SavedListChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A row that is already current is kept when the dialog is shown again. Otherwise the first
    // one is selected, so that Select and Delete have a row to act on.
    if (grid_->Model()->DataRowCount() > 0 && !grid_->currentIndex().isValid())
        grid_->selectRow(0);
}

void SavedListChooser::closeEvent(QCloseEvent *event)
{
    SetOpenExistingToolTip(QString());
    QDialog::closeEvent(event);
}

// Column 0 holds the key. With no current row, or with an empty key text, the result is -1, which
// LoadChosenEntry takes as nothing chosen. The key is stored before loadChosen runs, because the
// loader gets no argument and has to read it from there.
void SavedListChooser::SelectCurrent()
{
    const QModelIndex current = grid_->currentIndex();
    const QString key = current.isValid() ? grid_->Model()->Text(current.row(), 0) : QString();
    *def_.chosenKey = key.isEmpty() ? -1 : key.toInt();
    // The list is hidden first, so that whatever the loader asks does not appear on top of it.
    // This object must still exist afterwards, since def_ is a member.
    accept();
    def_.loadChosen();
}

// Works on the current row: column 0 gives the key to delete and column 1 the name shown in the
// question. The grid is reloaded whatever the outcome, so it shows what the table really holds.
void SavedListChooser::DeleteCurrent()
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    GridModel *model = grid_->Model();
    const QString name = model->Text(current.row(), 1);
    if (ShowMessage(QStringLiteral("Delete the saved entry \"%1\"?\n\nIt is removed for every "
                                   "seat; projects keep their own entries.")
                        .arg(name),
                    QStringLiteral("Delete Saved Entry"), MsgIcon::Question,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    ReportSaveError(def_.table,
                    DeleteSavedEntry(def_.table, model->Text(current.row(), 0).toInt()));
    model->Reload();
}

void SavedListChooser::MergeSelected()
{
    GridModel *model = grid_->Model();
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    const QModelIndex current = grid_->currentIndex();
    // The current row decides which entry is kept, so two selected rows are not enough without it.
    if (rows.size() != 2 || !current.isValid()) {
        ShowMessage(QStringLiteral("Select the two entries to merge (Ctrl+click the second); "
                                   "the one clicked last is kept."),
                    QStringLiteral("Merge Saved Entries"), MsgIcon::Information);
        return;
    }
    const int keepRow = current.row();
    // The selection does not promise an order for its rows. With row 5 current and rows 2 and 5
    // selected, 2 is the other one whether the list reads 2, 5 or 5, 2.
    const int otherRow = rows[0].row() == keepRow ? rows[1].row() : rows[0].row();
    // Both names are read before the question, where %1 is the entry that goes and %2 the one that
    // stays.
    const QString keep = model->Text(keepRow, 1), other = model->Text(otherRow, 1);
    if (ShowMessage(QStringLiteral("Merge \"%1\" into \"%2\"?\n\n\"%2\" keeps its fields and "
                                   "takes the empty ones from \"%1\"; \"%1\" is removed for "
                                   "every seat.")
                        .arg(other, keep),
                    QStringLiteral("Merge Saved Entries"), MsgIcon::Question,
                    MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    ReportSaveError(def_.table, MergeSavedEntries(def_.table, model->Text(keepRow, 0).toInt(),
                                                  model->Text(otherRow, 0).toInt()));
    model->Reload();
}

// Mirrors SelectCurrent with -1. The loader is called here too, so it runs after a cancel as well
// and must accept a negative key.
void SavedListChooser::CancelChoice()
{
    *def_.chosenKey = -1;
    reject();
    def_.loadChosen();
}

void LoadChosenEntry(int key, const QString &name, const QString &title,
                     const QString &noInsertText, const QString &what,
                     const std::function<bool(int, QString *)> &copy,
                     const std::function<void()> &reload)
{
    // A negative key means that nothing was chosen, and it ends here without any message.
    if (key < 0)
        return;
    if (ShowMessage(QStringLiteral("You Have Selected ") + name +
                        QStringLiteral(" to Insert Into This Record.  Do You Wish to Continue"),
                    title, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
        ShowMessage(noInsertText, QString(), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    QString error;
    // A failed copy skips the reload, so the screen keeps showing what it had.
    if (!copy(key, &error)) {
        ReportSaveError(what, error);
        return;
    }
    reload();
}

void FinishListSave(const QString &kind, const ListSave &save)
{
    // The officer is asked about differences only when the save itself brought no error; an
    // earlier error goes straight to the report. The result of KeepMine then takes its place. For
    // the kind "lender" the report speaks of "the saved lender list".
    QString error = save.error;
    if (error.isEmpty() && !save.differences.isEmpty())
        error = KeepMine(save,
                         ChooseOwnValues(QStringLiteral("the saved %1 \"%2\"").arg(kind, save.name),
                                         save.edit.table, save.differences));
    ReportSaveError(QStringLiteral("the saved %1 list").arg(kind), error);
}

} // namespace qv
