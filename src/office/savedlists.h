#pragma once
// The saved-borrower and saved-lender lists of the global database, which outlive projects. The
// saved tables repeat the working tables' columns in the same order after their own key, so rows
// are copied by position: saved column i + 1 holds working column i. Keys chosen in the lists are
// 32-bit. No windows here.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace qv {

// The key carried from a chooser to its screen; -1 means none.
extern int ChosenBorrowerKey;
extern int ChosenLenderKey;

struct SavedEntry {
    int key = -1;
    QString name;
};

// True when the saved list (global table "Borrower" or "Lender") has no row.
bool SavedListIsEmpty(const QString &table);
// The name of a saved entry, empty when the key is unknown.
QString SavedBorrowerName(int key);
QString SavedLenderName(int key);

// Refreshes the saved borrower named like the project's borrower (names compare without regard
// to case), or adds one, copying the project's 25 columns. Returns the entry's key, -1 on failure
// (error set). Nothing happens for an empty name (key -1, no error).
int SaveBorrowerToList(QString *error);
// Copies the saved borrower into the project's row (all 25 columns).
bool CopySavedBorrower(int key, QString *error);

// The same for the lender (21 columns); the saved lender's previous loans are replaced by the
// project's.
int SaveLenderToList(QString *error);
// Copies the saved lender into the project's row and replaces the project's previous loans by the
// saved ones, keys numbered 1, 2, 3 … in the saved order. Related persons stay.
bool CopySavedLender(int key, QString *error);

// "OPEN_EXISTING" on the Borrower or Lender screen: with an empty saved list (global table
// savedTable) the notice emptyText and false; when the office server does not answer, that
// message and false; otherwise showChooser(chooserSection) and true.
bool ChooseExistingEntry(const QString &savedTable, const QString &emptyText, int chooserSection,
                         const std::function<void(int)> &showChooser);

} // namespace qv
