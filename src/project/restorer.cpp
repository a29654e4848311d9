#include "project/restorer.h"

#include "db/moddb.h"

#include <QSqlQuery>
#include <sqlite3.h>

namespace qv {

namespace {

// Gathered rows inserted at a time: enough to keep the statements busy, few enough that a file of
// any length holds little in memory.
constexpr qsizetype kBatchRows = 512;

QString UpdateSql(const TableInfo &table, int column, int key)
{
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?")
                      .arg(QuotedName(table.name), QuotedName(table.columns[column].name));
    if (key >= 0)
        sql += QStringLiteral(" WHERE %1 = ?").arg(QuotedName(table.columns[key].name));
    return sql;
}

QString InsertSql(const TableInfo &table, const QList<int> &columns)
{
    QStringList names;
    for (int c : columns)
        names.append(table.columns[c].name);
    return InsertStatement(table.name, names);
}

// Binds a value as the database connection of Qt would: Null, text, whole number or double.
void Bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        // The value outlives the statement's step: the text is bound where it stands.
        const QString &text = *static_cast<const QString *>(value.constData());
        sqlite3_bind_text16(statement, index, text.constData(), int(text.size() * 2),
                            SQLITE_STATIC);
        return;
    }
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

Restorer::Restorer(const QSqlDatabase &db, sqlite3 *handle)
    : db_(db), handle_(handle), catalog_(CatalogOf(db_)), keys_(catalog_.Tables().size())
{}

Restorer::~Restorer()
{
    for (sqlite3_stmt *statement : std::as_const(statements_))
        sqlite3_finalize(statement);
}

QString Restorer::Apply(QStringView line, int lineNumber)
{
    const qsizetype tab1 = line.indexOf(u'\t');
    const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(u'\t', tab1 + 1);
    const qsizetype tab3 = tab2 < 0 ? -1 : line.indexOf(u'\t', tab2 + 1);
    if (tab3 < 0)
        return QStringLiteral("the line has fewer than four fields");
    Target *target =
        Resolve(line.first(tab2), line.first(tab1), line.sliced(tab1 + 1, tab2 - tab1 - 1));
    if (!target) {
        skipped_ = true;
        return {};
    }
    const QStringView rowText = line.sliced(tab2 + 1, tab3 - tab2 - 1);
    const std::optional<int> rowNumber = RowNumberFromText(rowText);
    if (!rowNumber)
        return QStringLiteral("the row number \"%1\" is not a whole number from -32768 to 32767")
            .arg(Abbreviated(rowText));
    const qint64 row = target->key < 0 ? 1 : *rowNumber;
    const TableInfo &table = catalog_.Tables()[target->table];
    const ColumnInfo &column = table.columns[target->column];
    FileValue value = ValueFromFileText(line.sliced(tab3 + 1), column.type);
    if (!value.error.isEmpty())
        return value.error + QStringLiteral(" (column ") + PrintableText(table.name) +
               QLatin1Char('.') + PrintableText(column.name) + QLatin1Char(')');
    if (value.skip)
        return {};
    if (!value.warning.isEmpty())
        warning_ = value.warning + QStringLiteral(" (column ") + PrintableText(table.name) +
                   QLatin1Char('.') + PrintableText(column.name) + QLatin1Char(')');
    // A text longer than its column is stored whole (nothing read is cut) and told: the screen
    // shows it whole, and only an edit of the field is held to the column's size.
    if (IsTextType(column.type) && column.type != kMemo && column.size > 0 &&
        !value.value.isNull() && value.value.toString().size() > column.size)
        warning_ = QStringLiteral("the text has ") +
                   QString::number(value.value.toString().size()) +
                   QStringLiteral(" characters, more than the ") + OverLongTail(*target);

    // Lines of one row mostly follow each other: the row of the line before needs no look-up.
    Pending *pending = nullptr;
    if (last_ >= 0 && pending_[last_].table == target->table && pending_[last_].row == row) {
        pending = &pending_[last_];
    } else {
        Existing &existing = ExistingOf(target->table, target->key);
        if (target->key < 0 ? existing.any : existing.keys.contains(row))
            return UpdateExisting(*target, row, value.value);
        pending = &PendingOf(target->table, row);
    }
    if (target->column != target->key) {
        pending->values[target->column] = std::move(value.value);
        pending->set[target->column] = true;
    }
    pending->lines.append({lineNumber, target->column});
    return {};
}

QList<LineProblem> Restorer::Flush()
{
    InsertPending();
    return std::exchange(refused_, {});
}

// The table and column a line names, remembered by the names as written; null when the working
// database has no such column. Retired columns are noted every time they occur.
Restorer::Target *Restorer::Resolve(QStringView names, QStringView table, QStringView column)
{
    if (IsRetired(table, column))
        retired_ = RetiredLine(table, column);
    const size_t hash = qHash(names);
    for (auto it = namedByHash_.constFind(hash); it != namedByHash_.constEnd() && it.key() == hash;
         ++it)
        if (named_[*it].names == names)
            return named_[*it].target ? &*named_[*it].target : nullptr;
    std::optional<Target> target;
    if (const TableInfo *info = catalog_.Table(table.toString())) {
        const int index = info->ColumnIndex(column.toString());
        if (index >= 0) {
            const int tableIndex = int(info - catalog_.Tables().constData());
            target = Target{tableIndex, index, KeyOf(tableIndex)};
        }
    }
    named_.push_back(Named{names.toString(), target});
    namedByHash_.insert(hash, int(named_.size() - 1));
    return named_.back().target ? &*named_.back().target : nullptr;
}

// The end of the warning about a text longer than the target's column, made once per column.
const QString &Restorer::OverLongTail(Target &target)
{
    if (target.overLongTail.isEmpty()) {
        const TableInfo &table = catalog_.Tables()[target.table];
        const ColumnInfo &column = table.columns[target.column];
        target.overLongTail = QString::number(column.size) + QStringLiteral(" of column ") +
                              PrintableText(table.name) + QLatin1Char('.') +
                              PrintableText(column.name) + QStringLiteral(": it is kept whole");
    }
    return target.overLongTail;
}

int Restorer::KeyOf(int table)
{
    std::optional<int> &key = keys_[table];
    if (!key)
        key = KeyColumnIndex(db_, catalog_.Tables()[table].name);
    return *key;
}

Restorer::Existing &Restorer::ExistingOf(int table, int key)
{
    auto it = existing_.find(table);
    if (it != existing_.end())
        return *it;
    const TableInfo &info = catalog_.Tables()[table];
    Existing rows;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (key < 0) {
        rows.any = q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuotedName(info.name))) &&
                   q.next() && q.value(0).toLongLong() > 0;
    } else if (q.exec(QStringLiteral("SELECT %1 FROM %2")
                          .arg(QuotedName(info.columns[key].name), QuotedName(info.name)))) {
        while (q.next())
            rows.keys.insert(q.value(0).toLongLong());
    }
    return *existing_.insert(table, rows);
}

Restorer::Pending &Restorer::PendingOf(int table, qint64 row)
{
    const quint64 id = (quint64(quint32(table)) << 32) | quint32(qint32(row));
    auto it = pendingIndex_.constFind(id);
    if (it != pendingIndex_.constEnd()) {
        last_ = *it;
        return pending_[last_];
    }
    // A new row: the rows gathered so far are complete as far as this part of the file goes.
    if (gathered_ >= kBatchRows)
        InsertPending();
    // The places of the rows of the batch before are used again.
    if (size_t(gathered_) == pending_.size())
        pending_.emplace_back();
    Pending &p = pending_[gathered_];
    const size_t columns = size_t(catalog_.Tables()[table].columns.size());
    p.table = table;
    p.row = row;
    p.values.assign(columns, QVariant());
    p.set.assign(columns, false);
    p.lines.clear();
    last_ = int(gathered_++);
    pendingIndex_.insert(id, last_);
    return p;
}

void Restorer::InsertPending()
{
    for (qsizetype i = 0; i < gathered_; ++i) {
        const Pending &p = pending_[i];
        if (!Insert(p))
            continue;
        // Later lines of the row update it, as lines of a row that was there before do.
        Existing &existing = ExistingOf(p.table, KeyOf(p.table));
        if (KeyOf(p.table) < 0)
            existing.any = true;
        else
            existing.keys.insert(p.row);
    }
    gathered_ = 0;
    pendingIndex_.clear();
    last_ = -1;
}

bool Restorer::Insert(const Pending &p)
{
    const TableInfo &table = catalog_.Tables()[p.table];
    const int key = KeyOf(p.table);
    // Null values are left out: a row of a table without a key that would hold nothing but Nulls
    // is not created, as the writer could not write it.
    columns_.clear();
    if (key >= 0)
        columns_.push_back(key);
    for (int c = 0; c < int(table.columns.size()); ++c)
        if (p.set[c] && c != key && !p.values[c].isNull())
            columns_.push_back(c);
    if (columns_.empty())
        return false;
    if (sqlite3_stmt *insert = InsertStatement(p.table)) {
        for (int i = 0; i < int(columns_.size()); ++i) {
            if (columns_[i] == key)
                sqlite3_bind_int64(insert, i + 1, p.row);
            else
                Bind(insert, i + 1, p.values[columns_[i]]);
        }
        if (Step(insert).isEmpty())
            return true;
    }
    // Refused as a whole: one line at a time, the first line creating the row.
    bool created = false;
    for (const auto &[lineNumber, column] : p.lines) {
        QString e;
        if (!created) {
            QList<int> first{column};
            std::vector<QVariant> firstValues{column == key ? QVariant(p.row) : p.values[column]};
            if (key >= 0 && column != key) {
                first.append(key);
                firstValues.push_back(p.row);
            }
            e = Run(InsertSql(table, first), firstValues);
            created = e.isEmpty();
        } else if (column != key) {
            e = Run(UpdateSql(table, column, key),
                    key >= 0 ? std::vector<QVariant>{p.values[column], p.row}
                             : std::vector<QVariant>{p.values[column]});
        }
        if (!e.isEmpty())
            refused_.append(LineProblem{lineNumber, e});
    }
    return created;
}

QString Restorer::UpdateExisting(const Target &t, qint64 row, const QVariant &value)
{
    const TableInfo &table = catalog_.Tables()[t.table];
    if (t.key < 0)
        return Run(UpdateSql(table, t.column, -1), {value});
    if (t.column == t.key)
        return {};
    return Run(UpdateSql(table, t.column, t.key), {value, row});
}

// One prepared statement per table and set of columns (columns_); null when it cannot be prepared.
sqlite3_stmt *Restorer::InsertStatement(int table)
{
    columns_.push_back(table); // the table is part of the statement's identity
    const QByteArray id = QByteArray::fromRawData(reinterpret_cast<const char *>(columns_.data()),
                                                  qsizetype(columns_.size() * sizeof(int)));
    auto it = inserts_.constFind(id);
    columns_.pop_back();
    if (it != inserts_.constEnd())
        return *it;
    QList<int> columns(columns_.begin(), columns_.end());
    sqlite3_stmt *statement = Prepare(InsertSql(catalog_.Tables()[table], columns), nullptr);
    if (statement)
        inserts_.insert(QByteArray(id.constData(), id.size()), statement);
    return statement;
}

sqlite3_stmt *Restorer::Prepare(const QString &sql, QString *error)
{
    auto it = statements_.constFind(sql);
    if (it != statements_.constEnd())
        return *it;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &statement, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements_.insert(sql, statement);
    return statement;
}

QString Restorer::Step(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    QString error;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        error = QString::fromUtf8(sqlite3_errmsg(handle_));
    sqlite3_reset(statement);
    return error;
}

QString Restorer::Run(const QString &sql, const std::vector<QVariant> &values)
{
    QString error;
    sqlite3_stmt *statement = Prepare(sql, &error);
    if (!statement)
        return error;
    for (size_t i = 0; i < values.size(); ++i)
        Bind(statement, int(i + 1), values[i]);
    return Step(statement);
}

} // namespace qv
