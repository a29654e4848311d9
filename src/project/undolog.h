#pragma once
// The change log behind Undo and Redo. Temporary triggers on every table of the working database
// (on this connection only, never stored in the file) write, for each row a statement inserts,
// changes or deletes, the statement that puts the row back as it was. An undoable action is a
// range of that log; applying a range runs its statements newest first, and the triggers log the
// statements that apply it again — the range of the opposite step.
// Everything the action wrote comes back together: the typed value, the rows its recomputations
// changed (computed fields, totals), the dependent rows a delete took with it; keys stay the same.
#include <QString>
#include <QStringList>

namespace qv {

struct UndoRange {
    qint64 after = 0; // entries after this one ...
    qint64 last = 0;  // ... up to and including this one
    bool IsEmpty() const { return last <= after; }
};

class UndoLog {
public:
    // Creates the log and the triggers on the working database's connection (again after the
    // connection was opened anew). Returns an error text, empty on success.
    static QString Install();
    static bool Installed();
    // The newest entry (0 when the log is empty).
    static qint64 Newest();
    // The tables the range's statements write, by name, each once (the screens showing them are
    // refreshed after the range is applied).
    static QStringList TablesOf(const UndoRange &range);
    // Runs the range's statements, newest first, in one transaction, and drops them from the log.
    // The statements the triggers logged meanwhile are returned: the range that takes the step
    // back. Empty with an error when the database refused (nothing changed then).
    static UndoRange Apply(const UndoRange &range, QString *error = nullptr);
    // Empties the log (a project opened, made, saved or closed).
    static void Clear();
};

// Stops the logging for its lifetime (emptying the working database, reading a project file).
class UndoLogPause {
public:
    UndoLogPause();
    ~UndoLogPause();
    UndoLogPause(const UndoLogPause &) = delete;
    UndoLogPause &operator=(const UndoLogPause &) = delete;

private:
    bool wasOn_ = false;
};

} // namespace qv
