#pragma once
// The saved-borrower and saved-lender lists of the global database, which outlive projects. The
// saved tables repeat the working tables' columns in the same order after their own key, so rows
// are copied by position: saved column i + 1 holds working column i. Keys chosen in the lists are
// 32-bit. No windows here.
#include "office/fieldmerge.h"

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

// What a save of the project's borrower or lender to its saved list did.
struct ListSave {
    int key = -1;                       // the saved entry; -1 when nothing was saved
    QString name;                       // its name
    QString error;                      // why not, empty when nothing needed saving
    RowEdit edit;                       // the entry as this seat has it
    QList<FieldDifference> differences; // fields another seat changed too, left as it saved them
};

// Adds a saved borrower named like the project's borrower (names compare without regard to case)
// from the project's 25 columns, or writes into the saved one the fields this seat changed since
// it read or saved it (see MergeRow). Nothing happens for an empty name, while the server does not
// answer, or on a seat that may only read the lists (key -1, no error).
ListSave SaveBorrowerToList();
// Writes this seat's values of the given fields over another seat's (the officer chose them).
QString KeepMine(const ListSave &save, const QStringList &columns);
// Copies the saved borrower into the project's row (all 25 columns).
bool CopySavedBorrower(int key, QString *error);

// The same for the lender (21 columns); the saved lender's previous loans are replaced by the
// project's.
ListSave SaveLenderToList();
// Copies the saved lender into the project's row and replaces the project's previous loans by the
// saved ones, keys numbered 1, 2, 3 … in the saved order. Related persons stay.
bool CopySavedLender(int key, QString *error);

// Removes a saved entry for every seat (a lender with its previous loans). Returns an error text.
QString DeleteSavedEntry(const QString &savedTable, int key);
// Makes two saved entries one: the kept entry's empty fields take the other's values, a lender's
// previous loans move to the kept one, and the other entry is removed. Returns an error text.
QString MergeSavedEntries(const QString &savedTable, int keep, int remove);

// "OPEN_EXISTING" on the Borrower or Lender screen: with an empty saved list (global table
// savedTable) the notice emptyText and false; when the office server does not answer, that
// message and false; otherwise showChooser(chooserSection) and true.
bool ChooseExistingEntry(const QString &savedTable, const QString &emptyText, int chooserSection,
                         const std::function<void(int)> &showChooser);

} // namespace qv
