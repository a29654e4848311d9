#include "store/projectfile.h"

#include "store/catalog.h"
#include "store/cp1252.h"
#include "store/message.h"
#include "store/moddb.h"
#include "store/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <cmath>
#include <utility>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qv {

namespace {
const QString kBreak = QStringLiteral("|CR|");
const QString kCrLf = QStringLiteral("\r\n");
const QString kNoLineEnd = QStringLiteral("the last line has no line end: the file may be cut short");

// A long value in a message: its start and its length.
QString Abbreviated(const QString &text)
{
    if (text.size() <= 40)
        return PrintableText(text);
    return PrintableText(text.left(30)) + QStringLiteral("... (%1 characters)").arg(text.size());
}
} // namespace

QString PrintableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString PrintableFileName(const QString &path) { return PrintableText(QDir::toNativeSeparators(path)); }

std::optional<int> RowNumberFromText(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    if (i == text.size())
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > 32768)
            value = 32769; // stays out of range however many digits follow
    }
    if (negative)
        value = -value;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

QList<QPair<QString, QString>> &RetiredColumns()
{
    static QList<QPair<QString, QString>> list;
    return list;
}

void InitUnusedFieldList()
{
    RetiredColumns() = {{QStringLiteral("PROJECT"), QStringLiteral("CHK_ALL")},
                        {QStringLiteral("PROJECT"), QStringLiteral("CHK_LOAN_INFO_0")}};
}

QString LineField(const QString &line, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            break;
        start = tab + 1;
    }
    if (n >= 4)
        return line.mid(start);
    const qsizetype end = line.indexOf(QLatin1Char('\t'), start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

QString ReplaceText(const QString &find, const QString &replacement, QString text)
{
    if (find.isEmpty() || replacement.contains(find))
        return text.replace(find, replacement); // a repeated search would never end
    qsizetype at;
    while ((at = text.indexOf(find)) >= 0)
        text.replace(at, find.size(), replacement);
    return text;
}

QString FileTextOfValue(const QString &valueText, int fieldType)
{
    if (!IsTextType(fieldType))
        return valueText;
    // A lone CR or LF would end the value line early; every kind of line break becomes "|CR|".
    QString t = valueText;
    t.replace(kCrLf, kBreak);
    t.replace(QLatin1Char('\n'), kBreak);
    t.replace(QLatin1Char('\r'), kBreak);
    return t;
}

QString FileTextOfStored(const QVariant &stored, int fieldType)
{
    if (stored.isNull())
        return {};
    if (IsTextType(fieldType))
        return FileTextOfValue(stored.toString(), fieldType);
    if (fieldType == kDate) {
        if (const auto dt = DateTimeFromText(stored.toString()))
            return FileDateText(*dt);
        return stored.toString();
    }
    if (fieldType == kBoolean)
        return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (IsBinaryType(fieldType))
        return stored.toString();
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(stored.toLongLong());
    case QMetaType::Double: return PlainNumberText(stored.toDouble());
    default: return stored.toString();
    }
}

FileValue ValueFromFileText(const QString &text, int fieldType)
{
    FileValue v;
    if (IsTextType(fieldType)) {
        // An empty text is stored as Null: the writer leaves both out, so both read back alike.
        if (text.isEmpty()) {
            v.value = QVariant(QMetaType::fromType<QString>());
            return v;
        }
        // A lone carriage return is a line break, as the writer treats it.
        QString t = text;
        t.replace(kBreak, QStringLiteral("\n"));
        t.replace(kCrLf, QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // "|CR" right before a line break cannot be written back: the writer's "|CR|" for the
        // break would make "|CR|CR|", which reads as a break followed by "CR|".
        if (t.contains(QStringLiteral("|CR\n"))) {
            v.error = QStringLiteral("\"%1\" holds \"|CR\" right before a line break, which a project file cannot hold")
                          .arg(PrintableText(text));
            return v;
        }
        v.value = t.replace(QLatin1Char('\n'), kCrLf);
        return v;
    }
    if (IsBinaryType(fieldType)) {
        v.value = text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
        return v;
    }
    if (fieldType == kDateOnly || fieldType == kTimeOnly) {
        ShowMessage(QStringLiteral("Unknown Datatype - Could not save value!"), QStringLiteral("DB Save Error"),
                    MsgIcon::Error);
        v.skip = true;
        return v;
    }
    if (fieldType == kDate) {
        if (text.trimmed().isEmpty()) {
            v.skip = true;
            return v;
        }
        const auto d = DateOfText(text);
        if (!d) {
            v.error = QStringLiteral("\"%1\" is not a date").arg(PrintableText(text));
            return v;
        }
        v.value = StoredDateText(*d); // the time of day is not restored
        return v;
    }
    if (fieldType == kBoolean) {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            v.value = 1;
        else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            v.value = 0;
        else if (IsPlainNumber(t))
            v.value = LeadingNumber(t) != 0.0 ? 1 : 0;
        else
            v.error = QStringLiteral("\"%1\" is not True or False").arg(PrintableText(text));
        return v;
    }
    if (!IsPlainNumber(text)) {
        v.error = QStringLiteral("\"%1\" is not a number").arg(PrintableText(text));
        return v;
    }
    const std::optional<double> number = FiniteNumberValue(text);
    if (!number) {
        v.error = QStringLiteral("%1 is beyond the range of numbers that can be stored").arg(Abbreviated(text));
        return v;
    }
    const double d = *number;
    if (IsWholeNumberType(fieldType)) {
        double lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
        if (fieldType == kByte) { lo = 0; hi = 255; }
        if (fieldType == kInteger) { lo = -32768; hi = 32767; }
        if (fieldType == kLong) { lo = std::numeric_limits<qint32>::min(); hi = std::numeric_limits<qint32>::max(); }
        const double r = std::nearbyint(d);
        if (r < lo || r > hi) {
            v.error = QStringLiteral("%1 is out of range for this column").arg(Abbreviated(text));
            return v;
        }
        v.value = static_cast<qlonglong>(r);
        return v;
    }
    v.value = d;
    return v;
}

namespace {

bool IsRetired(const QString &table, const QString &column)
{
    for (const auto &[t, c] : RetiredColumns())
        if (t == table && c == column)
            return true;
    return false;
}

// The "Unused Field Found" message, and the same words as one line of a report.
QString RetiredMessage(const QString &table, const QString &column)
{
    return QStringLiteral("Unused Database Field Found:  \n\nTable - ") + table + QStringLiteral("\nField - ") + column +
           QStringLiteral("\n\nunused field will be corrected");
}

QString RetiredLine(const QString &table, const QString &column)
{
    return QStringLiteral("Unused Database Field Found: Table - %1, Field - %2: unused field will be corrected")
        .arg(PrintableText(table), PrintableText(column));
}

} // namespace

bool IsKnownField(const QString &table, const QString &column)
{
    if (IsRetired(table, column))
        ShowMessage(RetiredMessage(table, column),
                    QStringLiteral("Unused Field Found"), MsgIcon::Information);
    const TableInfo *info = CatalogOf(WorkingDb()).Table(table);
    return info && info->ColumnIndex(column) >= 0;
}

QString ReadResult::RejectedReport() const
{
    QStringList lines;
    for (const LineProblem &p : rejected)
        lines.append(QStringLiteral("Line %1: %2").arg(p.line).arg(p.reason));
    for (const LineProblem &p : warnings)
        lines.append(QStringLiteral("Line %1: %2").arg(p.line).arg(p.reason));
    return lines.join(QLatin1Char('\n'));
}

QStringList ReadReportLines(const ReadResult &r, const QString &linePrefix)
{
    struct Entry {
        int line;
        int order;
        QString text;
    };
    QList<Entry> entries;
    auto add = [&](const QList<LineProblem> &list, const QString &kind) {
        for (const LineProblem &p : list)
            entries.append({p.line, int(entries.size()), kind + p.reason});
    };
    add(r.rejected, QStringLiteral("rejected: "));
    add(r.skipped, QStringLiteral("skipped: "));
    add(r.warnings, QString());
    add(r.notices, QString());
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.line != b.line ? a.line < b.line : a.order < b.order; });
    QStringList lines;
    for (const Entry &e : entries)
        lines.append(linePrefix + QString::number(e.line) + QStringLiteral(": ") + e.text);
    return lines;
}

QString ReadSummary(const ReadResult &r)
{
    return QStringLiteral("%1 lines read, %2 rejected, %3 skipped").arg(r.applied).arg(r.rejected.size()).arg(r.skipped.size());
}

QString ProjectFileBytes(QByteArray *bytes)
{
    QSqlDatabase db = WorkingDb();
    QByteArray &out = *bytes;
    out.clear();
    out.reserve(1 << 16);
    for (const TableInfo &table : CatalogOf(db).Tables()) {
        const int key = KeyColumnIndex(db, table.name);
        QStringList names;
        for (const ColumnInfo &c : table.columns)
            names.append(QuotedName(c.name));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(QLatin1Char(',')), QuotedName(table.name))))
            return QStringLiteral("Could not read the table %1: %2").arg(table.name, q.lastError().text());
        const QByteArray tablePrefix = EncodeWindows1252(table.name) + '\t';
        while (q.next()) {
            qint64 row = 1;
            if (key >= 0) {
                row = q.value(key).toLongLong();
                if (row < -32768 || row > 32767)
                    return QStringLiteral("The row key %1 of the table %2 is outside the range a project file can hold")
                        .arg(row).arg(table.name);
            }
            const QByteArray rowText = '\t' + QByteArray::number(row) + '\t';
            for (int i = 0; i < table.columns.size(); ++i) {
                const QString text = FileTextOfStored(q.value(i), table.columns[i].type);
                if (text.isEmpty())
                    continue;
                out += tablePrefix;
                out += EncodeWindows1252(table.columns[i].name);
                out += rowText;
                out += EncodeWindows1252(text);
                out += "\r\n";
            }
        }
    }
    return {};
}

namespace {

long PlainWrite(int fd, const void *data, unsigned long size) { return long(::write(fd, data, size)); }

FileWriteCall &WriteCall()
{
    static FileWriteCall call = PlainWrite;
    return call;
}

// Why a write failed, as the user can act on it: a full disk is named as such.
QString WriteFailure(const QString &path, int error)
{
    QString why = QString::fromLocal8Bit(strerror(error));
    if (error == ENOSPC || error == EDQUOT)
        why = QStringLiteral("the disk is full (%1)").arg(why);
    return QStringLiteral("Could not write %1: %2; the previous file was kept").arg(PrintableFileName(path), why);
}

} // namespace

FileWriteCall SetProjectFileWriteCall(FileWriteCall call) { return std::exchange(WriteCall(), call ? call : PlainWrite); }

QString WriteProjectFile(const QString &path)
{
    QByteArray out;
    if (QString e = ProjectFileBytes(&out); !e.isEmpty())
        return e;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Could not write %1: %2").arg(PrintableFileName(path), file.errorString());
    // Written through the descriptor, so the reason of a failure (errno) is the system's own.
    const char *data = out.constData();
    qint64 left = out.size();
    while (left > 0) {
        const long n = WriteCall()(file.handle(), data, (unsigned long)left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            file.cancelWriting();
            return WriteFailure(path, error);
        }
        data += n;
        left -= n;
    }
    // The data must be on the disk before the new file replaces the old one; QSaveFile ignores a
    // failing flush to disk, so it is done here first. A file system that cannot flush (EINVAL)
    // is no failure.
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL) {
        const int error = errno;
        file.cancelWriting();
        return WriteFailure(path, error);
    }
    if (!file.commit())
        return QStringLiteral("Could not write %1: %2").arg(PrintableFileName(path), file.errorString());
    return {};
}

namespace {

// Applies lines to the working database. A row that the file creates is gathered in memory and
// inserted once, with every value its lines gave, in the order the rows first appear: the same
// rows as inserting it with its first line and updating it with every later one, at a fraction
// of the statements. Rows that were in the database before are updated line by line. Should the
// database refuse a gathered row, its lines are applied one by one so each refusal is reported
// against its own line.
class Restorer {
public:
    explicit Restorer(QSqlDatabase db) : db_(std::move(db)), catalog_(CatalogOf(db_)) {}

    // Returns the reason a line is rejected, empty when it was taken (or skipped: see TakeSkipped).
    QString Apply(const QString &line, int lineNumber)
    {
        const qsizetype tab1 = line.indexOf(QLatin1Char('\t'));
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), tab1 + 1);
        const qsizetype tab3 = tab2 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), tab2 + 1);
        if (tab3 < 0)
            return QStringLiteral("the line has fewer than four fields");
        const Target *target = Resolve(line.left(tab2), line.left(tab1), line.mid(tab1 + 1, tab2 - tab1 - 1));
        if (!target) {
            skipped_ = true;
            return {};
        }
        const QString rowText = line.mid(tab2 + 1, tab3 - tab2 - 1);
        const std::optional<int> rowNumber = RowNumberFromText(rowText);
        if (!rowNumber)
            return QStringLiteral("the row number \"%1\" is not a whole number from -32768 to 32767")
                .arg(Abbreviated(rowText));
        const qint64 row = target->key < 0 ? 1 : *rowNumber;
        const TableInfo &table = catalog_.Tables()[target->table];
        FileValue value = ValueFromFileText(line.mid(tab3 + 1), table.columns[target->column].type);
        const ColumnInfo &column = table.columns[target->column];
        if (!value.error.isEmpty())
            return value.error + QStringLiteral(" (column ") + PrintableText(table.name) + QLatin1Char('.') +
                   PrintableText(column.name) + QLatin1Char(')');
        if (value.skip)
            return {};
        // A text longer than its column is stored whole (nothing read is cut) and told: the
        // screen shows it whole, and only an edit of the field is held to the column's size.
        if (IsTextType(column.type) && column.type != kMemo && column.size > 0 && !value.value.isNull() &&
            value.value.toString().size() > column.size)
            warning_ = QStringLiteral("the text has %1 characters, more than the %2 of column %3.%4: it is kept whole")
                           .arg(value.value.toString().size())
                           .arg(column.size)
                           .arg(PrintableText(table.name), PrintableText(column.name));

        Existing &existing = ExistingOf(target->table, target->key);
        if (target->key < 0 ? existing.any : existing.keys.contains(row))
            return UpdateExisting(*target, row, value.value);
        Pending &pending = PendingOf(target->table, row);
        if (target->column != target->key) {
            pending.values[target->column] = std::move(value.value);
            pending.set[target->column] = true;
        }
        pending.lines.append({lineNumber, target->column});
        return {};
    }

    bool TakeSkipped() { return std::exchange(skipped_, false); }
    // The warning about the line just applied (a text longer than its column), if any.
    QString TakeWarning() { return std::exchange(warning_, QString()); }
    // The "Unused Field Found" text when the line just applied named a retired column.
    QString TakeRetired() { return std::exchange(retired_, QString()); }

    // Inserts the gathered rows; returns the lines the database refused, with their reasons.
    QList<LineProblem> Flush()
    {
        QList<LineProblem> refused;
        for (const Pending &p : pending_) {
            const TableInfo &table = catalog_.Tables()[p.table];
            const int key = KeyOf(p.table);
            QList<int> columns;
            QVariantList values;
            if (key >= 0) {
                columns.append(key);
                values.append(p.row);
            }
            // Null values are left out: a row of a table without a key that would hold nothing
            // but Nulls is not created, as the writer could not write it.
            for (int c = 0; c < table.columns.size(); ++c)
                if (p.set[c] && c != key && !p.values[c].isNull()) {
                    columns.append(c);
                    values.append(p.values[c]);
                }
            if (columns.isEmpty())
                continue;
            if (RunInsert(p.table, columns, values).isEmpty())
                continue;
            // Refused as a whole: one line at a time, the first line creating the row.
            bool created = false;
            for (const auto &[lineNumber, column] : p.lines) {
                QString e;
                if (!created) {
                    QList<int> first{column};
                    QVariantList firstValues{column == key ? QVariant(p.row) : p.values[column]};
                    if (key >= 0 && column != key) {
                        first.append(key);
                        firstValues.append(p.row);
                    }
                    e = Run(InsertSql(table, first), firstValues);
                    created = e.isEmpty();
                } else if (column != key) {
                    e = Run(UpdateSql(table, column, key), key >= 0 ? QVariantList{p.values[column], p.row}
                                                                   : QVariantList{p.values[column]});
                }
                if (!e.isEmpty())
                    refused.append(LineProblem{lineNumber, e});
            }
        }
        pending_.clear();
        pendingIndex_.clear();
        return refused;
    }

private:
    struct Target {
        int table = -1;
        int column = -1;
        int key = -1;
    };
    struct Existing {
        bool any = false;
        QSet<qint64> keys;
    };
    struct Pending {
        int table = -1;
        qint64 row = 0;
        QVariantList values;
        QList<bool> set;
        QList<QPair<int, int>> lines; // line number, column
    };

    // The table and column a line names, remembered by the names as written; null when the
    // working database has no such column. Retired columns are noted every time they occur.
    const Target *Resolve(const QString &names, const QString &table, const QString &column)
    {
        if (IsRetired(table, column))
            retired_ = RetiredLine(table, column);
        auto it = targets_.constFind(names);
        if (it == targets_.constEnd()) {
            std::optional<Target> target;
            if (const TableInfo *info = catalog_.Table(table); info && info->ColumnIndex(column) >= 0) {
                const int index = int(info - catalog_.Tables().constData());
                target = Target{index, info->ColumnIndex(column), KeyOf(index)};
            }
            it = targets_.insert(names, target);
        }
        return it->has_value() ? &**it : nullptr;
    }

    int KeyOf(int table) { return KeyColumnIndex(db_, catalog_.Tables()[table].name); }

    Existing &ExistingOf(int table, int key)
    {
        auto it = existing_.find(table);
        if (it != existing_.end())
            return *it;
        const TableInfo &info = catalog_.Tables()[table];
        Existing rows;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (key < 0) {
            rows.any = q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuotedName(info.name))) && q.next() &&
                       q.value(0).toLongLong() > 0;
        } else if (q.exec(QStringLiteral("SELECT %1 FROM %2").arg(QuotedName(info.columns[key].name), QuotedName(info.name)))) {
            while (q.next())
                rows.keys.insert(q.value(0).toLongLong());
        }
        return *existing_.insert(table, rows);
    }

    Pending &PendingOf(int table, qint64 row)
    {
        const quint64 id = (quint64(quint32(table)) << 32) | quint32(qint32(row));
        auto it = pendingIndex_.constFind(id);
        if (it != pendingIndex_.constEnd())
            return pending_[*it];
        const qsizetype columns = catalog_.Tables()[table].columns.size();
        pending_.push_back(Pending{table, row, QVariantList(columns), QList<bool>(columns, false), {}});
        pendingIndex_.insert(id, int(pending_.size() - 1));
        return pending_.back();
    }

    QString UpdateExisting(const Target &t, qint64 row, const QVariant &value)
    {
        const TableInfo &table = catalog_.Tables()[t.table];
        if (t.key < 0)
            return Run(UpdateSql(table, t.column, -1), {value});
        if (t.column == t.key)
            return {};
        return Run(UpdateSql(table, t.column, t.key), {value, row});
    }

    // Inserts with one prepared statement per table and set of columns.
    QString RunInsert(int table, const QList<int> &columns, const QVariantList &values)
    {
        QByteArray id = QByteArray::number(table) + ':';
        for (int c : columns)
            id += QByteArray::number(c) + ',';
        auto it = inserts_.constFind(id);
        if (it == inserts_.constEnd())
            it = inserts_.insert(id, InsertSql(catalog_.Tables()[table], columns));
        return Run(*it, values);
    }

    static QString InsertSql(const TableInfo &table, const QList<int> &columns)
    {
        QStringList names;
        for (int c : columns)
            names.append(table.columns[c].name);
        return InsertStatement(table.name, names);
    }

    static QString UpdateSql(const TableInfo &table, int column, int key)
    {
        QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(QuotedName(table.name), QuotedName(table.columns[column].name));
        if (key >= 0)
            sql += QStringLiteral(" WHERE %1 = ?").arg(QuotedName(table.columns[key].name));
        return sql;
    }

    QString Run(const QString &sql, const QVariantList &values)
    {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            QSqlQuery q(db_);
            if (!q.prepare(sql))
                return q.lastError().text();
            it = statements_.insert(sql, q);
        }
        for (int i = 0; i < values.size(); ++i)
            it->bindValue(i, values[i]);
        if (!it->exec())
            return it->lastError().text();
        return {};
    }

    QSqlDatabase db_;
    const Catalog &catalog_;
    QHash<QString, std::optional<Target>> targets_;
    QHash<int, Existing> existing_;
    std::vector<Pending> pending_;
    QHash<quint64, int> pendingIndex_;
    QHash<QString, QSqlQuery> statements_;
    QHash<QByteArray, QString> inserts_;
    bool skipped_ = false;
    QString warning_;
    QString retired_;
};

} // namespace

namespace {

// Reads the lines of a decoded file; seed carries what was found before the lines (a byte-order
// mark). charsetChecked: the text was decoded from another character set, so a line may hold
// characters a project file cannot hold.
ReadResult ReadLines(const QString &text, const ReadOptions &options, ReadResult result, bool charsetChecked)
{
    QSqlDatabase db = WorkingDb();
    if (!db.isOpen()) {
        result.error = QStringLiteral("The working database is not open");
        return result;
    }
    Transaction transaction(db);
    if (!transaction.Begun()) {
        result.error = QStringLiteral("Could not start reading: %1").arg(db.lastError().text());
        return result;
    }
    if (options.clearFirst)
        if (QString e = ClearWorkingDatabase(options.status); !e.isEmpty()) {
            result.error = e;
            return result;
        }
    // Line ends are CR LF (or LF alone); a file whose line ends are all carriage returns alone
    // (no line feed anywhere) is read line by line too, never as one value: the writer turns every
    // break inside a value into "|CR|", so a bare carriage return can only end a line.
    QChar lineEnd = QLatin1Char('\n');
    if (!text.contains(QLatin1Char('\n')) && text.contains(QLatin1Char('\r'))) {
        lineEnd = QLatin1Char('\r');
        result.notices.append(
            LineProblem{1, QStringLiteral("the line ends are carriage returns alone: the file was read line by line")});
    }
    Restorer restorer(db);
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(lineEnd, start);
        if (end < 0) {
            end = text.size();
            // Every line the writer writes ends with its line end: without one the file may
            // have been cut short in the middle of a value.
            if (end > start)
                result.warnings.append(LineProblem{lineNumber + 1, kNoLineEnd});
        }
        const qsizetype length = end - start - (end > start && text[end - 1] == QLatin1Char('\r') ? 1 : 0);
        const QString line = text.mid(start, length);
        start = end + 1;
        ++lineNumber;
        if (line.isEmpty())
            continue;
        if (charsetChecked && !IsWindows1252Text(line)) {
            result.rejected.append(LineProblem{
                lineNumber, QStringLiteral("the line holds characters outside Windows-1252, which a project file cannot hold")});
            continue;
        }
        const QString problem = restorer.Apply(line, lineNumber);
        const QString retired = restorer.TakeRetired();
        const QString warning = restorer.TakeWarning();
        if (!problem.isEmpty()) {
            result.rejected.append(LineProblem{lineNumber, problem});
        } else if (restorer.TakeSkipped()) {
            result.skipped.append(LineProblem{
                lineNumber, !retired.isEmpty() ? retired
                                               : QStringLiteral("the working database has no column %1.%2")
                                                     .arg(Abbreviated(LineField(line, 1)), Abbreviated(LineField(line, 2)))});
        } else {
            ++result.applied;
            if (!retired.isEmpty())
                result.notices.append(LineProblem{lineNumber, retired});
            if (!warning.isEmpty())
                result.warnings.append(LineProblem{lineNumber, warning});
        }
    }
    const QList<LineProblem> refused = restorer.Flush();
    if (!refused.isEmpty()) {
        result.applied -= int(refused.size());
        result.rejected.append(refused);
        std::sort(result.rejected.begin(), result.rejected.end(),
                  [](const LineProblem &a, const LineProblem &b) { return a.line < b.line; });
        // A line the database refused is no longer one to warn about.
        QSet<int> refusedLines;
        for (const LineProblem &p : refused)
            refusedLines.insert(p.line);
        result.warnings.removeIf([&](const LineProblem &p) { return refusedLines.contains(p.line); });
    }
    std::sort(result.warnings.begin(), result.warnings.end(),
              [](const LineProblem &a, const LineProblem &b) { return a.line < b.line; });
    if (!transaction.Commit()) {
        result.error = QStringLiteral("Could not store the project: %1").arg(db.lastError().text());
        result.applied = 0;
    }
    return result;
}

} // namespace

ReadResult ReadProjectText(const QString &text, const ReadOptions &options)
{
    return ReadLines(text, options, ReadResult{}, false);
}

ReadResult ReadProjectFile(const QString &path, const ReadOptions &options)
{
    ReadResult result;
    const QString name = PrintableFileName(path);
    // Only a regular file is read: a device or a pipe would never end (and a pipe would block
    // the open itself).
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.error = QStringLiteral("Could not open %1: it is not a regular file").arg(name);
        return result;
    }
    if (info.size() > kMaxProjectFileBytes) {
        result.error = QStringLiteral("Could not read %1: the file is %2 MB; a project file may hold at most %3 MB")
                           .arg(name).arg(info.size() >> 20).arg(kMaxProjectFileBytes >> 20);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Could not open %1: %2").arg(name, file.errorString());
        return result;
    }
    // Read at most one byte past the size the file had: a file that grows while it is read
    // never makes the reading grow with it.
    const qint64 expected = std::min(info.size(), kMaxProjectFileBytes);
    const QByteArray bytes = file.read(expected + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Could not read %1: %2").arg(name, file.errorString());
        return result;
    }
    if (bytes.size() > expected) {
        result.error = QStringLiteral("Could not read %1: the file changed while it was read").arg(name);
        return result;
    }
    // A UTF-8 byte-order mark (put there by an editor) is no part of the first line: it is skipped
    // and told, and the file is read as UTF-8 when it is that.
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom)) {
        const QByteArray rest = bytes.mid(bom.size());
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(rest);
        ReadResult seed;
        if (!utf8.hasError()) {
            seed.notices.append(LineProblem{1, QStringLiteral("a UTF-8 byte-order mark before the first line was skipped; "
                                                               "the file was read as UTF-8")});
            return ReadLines(text, options, seed, true);
        }
        seed.notices.append(LineProblem{1, QStringLiteral("a UTF-8 byte-order mark before the first line was skipped")});
        return ReadLines(DecodeWindows1252(rest), options, seed, false);
    }
    return ReadProjectText(DecodeWindows1252(bytes), options);
}

} // namespace qv
