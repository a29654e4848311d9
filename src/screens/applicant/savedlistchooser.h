#pragma once
// The choose list of a saved list (borrowers or lenders in the global database): a read-only grid
// of the saved entries with "Select This ..." and "Cancel". Choosing, cancelling or closing hands
// the chosen key (or -1) to the list's loader, which asks before copying the entry.
#include "entry/gridmodel.h"
#include "office/savedlists.h"

#include <QDialog>
#include <functional>

class QLineEdit;

namespace qv {

class GridView;

struct SavedListChooserDef {
    QString objectName;     // "frmChooseBorrower"
    QString title;          // window title
    QString gridObjectName; // "ssgrdBorrower"
    QString table;          // table of the global database
    QList<GridColumn> columns;
    QString selectCaption; // "Select This Borrower"
    QString toolTip;       // the Open Existing tool tip while the list is open
    int width = 720;
    int *chosenKey = nullptr;         // where the chosen key goes (-1: none)
    std::function<void()> loadChosen; // copies the chosen entry, asking first
};

class SavedListChooser : public QDialog {
    Q_OBJECT
public:
    SavedListChooser(SavedListChooserDef def, QWidget *parent);
    GridView *Grid() const { return grid_; }
    void SelectCurrent();
    void CancelChoice();
    // Removes the current entry, after asking.
    void DeleteCurrent();
    // Makes the two selected entries one (the current one kept), after asking.
    void MergeSelected();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SavedListChooserDef def_;
    GridView *grid_ = nullptr;
    QLineEdit *find_ = nullptr;
};

// Asks "You Have Selected <name> to Insert Into This Record.  Do You Wish to Continue" and, on Yes,
// copies the chosen entry with copy() and reloads the screen with reload(); on No tells the user
// with noInsertText that nothing is inserted. A failing copy is reported as a save error.
void LoadChosenEntry(int key, const QString &name, const QString &title,
                     const QString &noInsertText, const QString &what,
                     const std::function<bool(int, QString *)> &copy,
                     const std::function<void()> &reload);

// Ends a save of the project's entry to its saved list (kind: "borrower", "lender"): asks about
// each field another seat changed too, writes the ones the officer keeps this seat's value for,
// and reports a failure as a save error.
void FinishListSave(const QString &kind, const ListSave &save);

} // namespace qv
