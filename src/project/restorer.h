#pragma once
// The part of the project-file reader that stores lines: it applies "table, column, row, value"
// lines to the working database through prepared statements of the SQLite library itself (the
// connection's own handle, inside the reader's transaction).
#include "db/catalog.h"
#include "project/projectfile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// Applies lines to the working database. A row that the file creates is gathered in memory and
// inserted once, with every value its lines gave, in the order the rows first appear: the same
// rows as inserting it with its first line and updating it with every later one, at a fraction
// of the statements. Gathered rows are inserted a batch at a time, so memory stays bounded however
// long the file; a later line of a row already inserted updates it. Rows that were in the database
// before are updated line by line. Should the database refuse a gathered row, its lines are
// applied one by one so each refusal is reported against its own line.
class Restorer {
public:
    // handle: the SQLite connection of db (null when db is no SQLite database).
    Restorer(const QSqlDatabase &db, sqlite3 *handle);
    ~Restorer();
    Restorer(const Restorer &) = delete;
    Restorer &operator=(const Restorer &) = delete;

    // Returns the reason a line is rejected, empty when it was taken (or skipped: see TakeSkipped).
    QString Apply(QStringView line, int lineNumber);

    bool TakeSkipped() { return std::exchange(skipped_, false); }
    // The warning about the line just applied (a text longer than its column), if any.
    QString TakeWarning() { return std::exchange(warning_, QString()); }
    // The "Unused Field Found" text when the line just applied named a retired column.
    QString TakeRetired() { return std::exchange(retired_, QString()); }

    // Inserts the rows still gathered; returns every line the database refused, with its reason.
    QList<LineProblem> Flush();

private:
    struct Target {
        int table = -1;
        int column = -1;
        int key = -1;
        QString overLongTail; // see OverLongTail
    };
    struct Existing {
        bool any = false;
        QSet<qint64> keys;
    };
    struct Pending {
        int table = -1;
        qint64 row = 0;
        std::vector<QVariant> values;
        std::vector<bool> set;
        QList<QPair<int, int>> lines; // line number, column
    };
    struct Named {
        QString names; // "table<TAB>column" as written in the file
        std::optional<Target> target;
    };

    Target *Resolve(QStringView names, QStringView table, QStringView column);
    const QString &OverLongTail(Target &target);
    int KeyOf(int table);
    Existing &ExistingOf(int table, int key);
    Pending &PendingOf(int table, qint64 row);
    // Inserts the gathered rows, noting the lines the database refused.
    void InsertPending();
    // Inserts a gathered row; true when the row now exists.
    bool Insert(const Pending &p);
    QString UpdateExisting(const Target &t, qint64 row, const QVariant &value);
    sqlite3_stmt *InsertStatement(int table);
    sqlite3_stmt *Prepare(const QString &sql, QString *error);
    // Runs a prepared statement whose values are bound; returns the database's error text.
    QString Step(sqlite3_stmt *statement);
    QString Run(const QString &sql, const std::vector<QVariant> &values);

    QSqlDatabase db_;
    sqlite3 *handle_;
    const Catalog &catalog_;
    std::vector<Named> named_;
    QMultiHash<size_t, int> namedByHash_;
    std::vector<std::optional<int>> keys_; // by table index
    QHash<int, Existing> existing_;
    std::vector<Pending> pending_; // the first gathered_ are rows of the batch
    qsizetype gathered_ = 0;
    QHash<quint64, int> pendingIndex_;
    int last_ = -1;              // the gathered row of the line before
    std::vector<int> columns_;   // the columns of the row being inserted
    QList<LineProblem> refused_; // by the batches inserted so far
    QHash<QString, sqlite3_stmt *> statements_;
    QHash<QByteArray, sqlite3_stmt *> inserts_; // by table and columns
    bool skipped_ = false;
    QString warning_;
    QString retired_;
};

} // namespace qv
