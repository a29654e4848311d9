#pragma once
// Project files (".qv2"): one line per stored value, "table<TAB>column<TAB>row<TAB>value", in
// Windows-1252 with CR LF line ends; line breaks inside texts are written as "|CR|".
#include "rules/printabletext.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qv {

// Retired columns: a line that names one (table and column compared case-sensitively) is
// reported with the "Unused Field Found" text. IsKnownField shows it as a message; the reader
// gathers every such line into the one report of the file. InitUnusedFieldList fills the list.
void InitUnusedFieldList();
QList<QPair<QString, QString>> &RetiredColumns();

// The n-th field (1-4) of a line; the fourth runs to the end of the line, tabs included.
QString LineField(const QString &line, int n);
// Replaces every occurrence of find, repeatedly from the start, until none is left.
QString ReplaceText(const QString &find, const QString &replacement, QString text);
// The file text of a value of a column type: line breaks of texts become "|CR|".
QString FileTextOfValue(const QString &valueText, int fieldType);
// The text a stored value is written as (dates m/d/yyyy, True/False, plain numbers).
QString FileTextOfStored(const QVariant &stored, int fieldType);

// A value read from a file, checked against its column type: the value to store, or the reason
// it cannot be stored. skip is set for a value that is not applied without being an error;
// warning says how a value was changed to be stored (a fraction in a whole-number column).
struct FileValue {
    QVariant value;
    QString error;
    QString warning;
    bool skip = false;
};
FileValue ValueFromFileText(QStringView text, int fieldType);

// The row number of a line: an optional sign and decimal digits, nothing else, within
// -32768 to 32767. The one rule by which a row number is both checked and read.
std::optional<int> RowNumberFromText(QStringView text);

// True when the table and column (compared case-sensitively) are a retired column.
bool IsRetired(QStringView table, QStringView column);
// The "Unused Field Found" words as one line of a report.
QString RetiredLine(QStringView table, QStringView column);

// The largest project file read: a larger one is refused with a message.
inline constexpr qint64 kMaxProjectFileBytes = qint64(256) << 20;

// True when the working database's table has that column; retired columns are reported first.
bool IsKnownField(const QString &table, const QString &column);

struct LineProblem {
    int line = 0; // 1-based line number in the file
    QString reason;
};

struct ReadResult {
    QString error;               // the file could not be read: nothing was changed
    int applied = 0;             // lines applied
    QList<LineProblem> rejected; // lines whose value the database could not take
    QList<LineProblem> skipped;  // lines naming a table or column the database does not have
    QList<LineProblem> warnings; // read, but suspect: a last line without its line end, a text
                                 // longer than its column (kept whole)
    QList<LineProblem> notices;  // read as meant, told all the same: a byte-order mark, line
                                 // ends of carriage returns alone, a retired column still in use
    bool Ok() const { return error.isEmpty(); }
    // Read without a problem: the batch commands exit 0 (notices may still be reported).
    bool Clean() const
    {
        return Ok() && rejected.isEmpty() && skipped.isEmpty() && warnings.isEmpty();
    }
    // Something to tell the user: a problem or a notice.
    bool HasReport() const { return !Clean() || !notices.isEmpty(); }
    // "Line 12: ..." for every rejected line and every warning, one per line of text.
    QString RejectedReport() const;
};

// The one report of a read, shared by the batch commands and the program's window: every
// reported line of the file in line order, "12: rejected: reason", "3: skipped: reason" or
// "1: reason" (warnings and notices), each prefixed with linePrefix ("in.qv2:" or "Line ").
QStringList ReadReportLines(const ReadResult &r, const QString &linePrefix);
// "N lines read, R rejected, S skipped".
QString ReadSummary(const ReadResult &r);

struct ReadOptions {
    bool clearFirst = true; // empty the working database inside the same transaction
    std::function<void(const QString &)> status; // "Initalizing database table : ..." texts
};

// Writes the working database to the file, replacing it atomically. Returns an error text,
// empty on success; on failure the previous file is left whole. A full disk says so.
QString WriteProjectFile(const QString &path);
// The bytes WriteProjectFile writes. Returns an error text, empty on success.
QString ProjectFileBytes(QByteArray *bytes);
// Reads the file into the working database in one transaction. A file that cannot be read
// changes nothing.
ReadResult ReadProjectFile(const QString &path, const ReadOptions &options = {});
ReadResult ReadProjectText(const QString &text, const ReadOptions &options = {});

} // namespace qv
