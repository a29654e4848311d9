#include "store/projectfile.h"

#include "store/catalog.h"
#include "store/cp1252.h"
#include "store/message.h"
#include "store/moddb.h"
#include "store/values.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <limits>

namespace qv {

namespace {
const QString kBreak = QStringLiteral("|CR|");
const QString kCrLf = QStringLiteral("\r\n");
QString Quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
} // namespace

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
        QString t = text;
        v.value = t.replace(kBreak, kCrLf);
        return v;
    }
    if (IsBinaryType(fieldType)) {
        v.value = text;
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
        const auto dt = DateTimeFromText(text);
        if (!dt) {
            v.error = QStringLiteral("\"%1\" is not a date").arg(text);
            return v;
        }
        v.value = StoredDateText(dt->date()); // the time of day is not restored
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
            v.error = QStringLiteral("\"%1\" is not True or False").arg(text);
        return v;
    }
    if (!IsPlainNumber(text)) {
        v.error = QStringLiteral("\"%1\" is not a number").arg(text);
        return v;
    }
    const double d = QLocale::c().toDouble(text.trimmed());
    if (IsWholeNumberType(fieldType)) {
        double lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
        if (fieldType == kByte) { lo = 0; hi = 255; }
        if (fieldType == kInteger) { lo = -32768; hi = 32767; }
        if (fieldType == kLong) { lo = std::numeric_limits<qint32>::min(); hi = std::numeric_limits<qint32>::max(); }
        const double r = std::nearbyint(d);
        if (r < lo || r > hi) {
            v.error = QStringLiteral("%1 is out of range for this column").arg(text);
            return v;
        }
        v.value = static_cast<qlonglong>(r);
        return v;
    }
    v.value = d;
    return v;
}

bool IsKnownField(const QString &table, const QString &column)
{
    for (const auto &[t, c] : RetiredColumns())
        if (t == table && c == column)
            ShowMessage(QStringLiteral("Unused Database Field Found:  \n\nTable - ") + table +
                            QStringLiteral("\nField - ") + column + QStringLiteral("\n\nunused field will be corrected"),
                        QStringLiteral("Unused Field Found"), MsgIcon::Information);
    const TableInfo *info = CatalogOf(WorkingDb()).Table(table);
    return info && info->ColumnIndex(column) >= 0;
}

QString ReadResult::RejectedReport() const
{
    QStringList lines;
    for (const LineProblem &p : rejected)
        lines.append(QStringLiteral("Line %1: %2").arg(p.line).arg(p.reason));
    return lines.join(QLatin1Char('\n'));
}

QString WriteProjectFile(const QString &path)
{
    QSqlDatabase db = WorkingDb();
    QByteArray out;
    out.reserve(1 << 20);
    for (const TableInfo &table : CatalogOf(db).Tables()) {
        const int key = KeyColumnIndex(db, table.name);
        QStringList names;
        for (const ColumnInfo &c : table.columns)
            names.append(Quoted(c.name));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(QLatin1Char(',')), Quoted(table.name))))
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (file.write(out) != out.size() || !file.commit())
        return QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

namespace {

// Applies lines to the working database. The rows that exist are tracked in memory (seeded
// from the database the first time a table is touched), so deciding between INSERT and UPDATE
// costs no query.
class Restorer {
public:
    explicit Restorer(QSqlDatabase db) : db_(std::move(db)) {}

    QString Apply(const QString &line)
    {
        const QString tableName = LineField(line, 1);
        const QString column = LineField(line, 2);
        if (line.count(QLatin1Char('\t')) < 3)
            return QStringLiteral("the line has fewer than four fields");
        const QString rowText = LineField(line, 3);
        const QString valueText = LineField(line, 4);
        if (!IsKnownField(tableName, column)) {
            skipped_ = true;
            return {};
        }
        const TableInfo *table = CatalogOf(db_).Table(tableName);
        const int col = table->ColumnIndex(column);
        if (!IsPlainNumber(rowText))
            return QStringLiteral("the row number \"%1\" is not a number").arg(rowText);
        const double rowNumber = std::nearbyint(LeadingNumber(rowText));
        if (rowNumber < -32768 || rowNumber > 32767)
            return QStringLiteral("the row number %1 is outside the range -32768 to 32767").arg(rowText);
        const qint64 row = static_cast<qint64>(rowNumber);
        const FileValue value = ValueFromFileText(valueText, table->columns[col].type);
        if (!value.error.isEmpty())
            return value.error + QStringLiteral(" (column ") + table->name + QLatin1Char('.') +
                   table->columns[col].name + QLatin1Char(')');
        if (value.skip)
            return {};

        const int key = KeyColumnIndex(db_, table->name);
        Rows &rows = RowsOf(*table, key);
        const QString &colName = table->columns[col].name;
        if (key < 0) {
            if (rows.any)
                return Run(QStringLiteral("UPDATE %1 SET %2 = ?").arg(Quoted(table->name), Quoted(colName)), {value.value});
            const QString e = Run(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(Quoted(table->name), Quoted(colName)),
                                  {value.value});
            rows.any = rows.any || e.isEmpty();
            return e;
        }
        const QString &keyName = table->columns[key].name;
        if (rows.keys.contains(row)) {
            if (col == key)
                return {};
            return Run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(Quoted(table->name), Quoted(colName), Quoted(keyName)),
                       {value.value, row});
        }
        QString e;
        if (col == key)
            e = Run(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(Quoted(table->name), Quoted(keyName)), {row});
        else
            e = Run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(Quoted(table->name), Quoted(colName), Quoted(keyName)),
                    {value.value, row});
        if (e.isEmpty())
            rows.keys.insert(row);
        return e;
    }

    bool TakeSkipped() { return std::exchange(skipped_, false); }

private:
    struct Rows {
        bool any = false;
        QSet<qint64> keys;
    };

    Rows &RowsOf(const TableInfo &table, int key)
    {
        const QString id = table.name.toLower();
        auto it = rows_.find(id);
        if (it != rows_.end())
            return *it;
        Rows rows;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (key < 0) {
            rows.any = q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Quoted(table.name))) && q.next() &&
                       q.value(0).toLongLong() > 0;
        } else if (q.exec(QStringLiteral("SELECT %1 FROM %2").arg(Quoted(table.columns[key].name), Quoted(table.name)))) {
            while (q.next())
                rows.keys.insert(q.value(0).toLongLong());
        }
        return *rows_.insert(id, rows);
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
    QHash<QString, Rows> rows_;
    QHash<QString, QSqlQuery> statements_;
    bool skipped_ = false;
};

} // namespace

ReadResult ReadProjectText(const QString &text, const ReadOptions &options)
{
    ReadResult result;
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
    {
        Restorer restorer(db);
        int lineNumber = 0;
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = text.size();
            QString line = text.mid(start, end - start);
            start = end + 1;
            ++lineNumber;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty())
                continue;
            const QString problem = restorer.Apply(line);
            if (!problem.isEmpty())
                result.rejected.append(LineProblem{lineNumber, problem});
            else if (restorer.TakeSkipped())
                result.skipped.append(LineProblem{lineNumber, QStringLiteral("the working database has no column %1.%2")
                                                                  .arg(LineField(line, 1), LineField(line, 2))});
            else
                ++result.applied;
        }
    }
    if (!transaction.Commit()) {
        result.error = QStringLiteral("Could not store the project: %1").arg(db.lastError().text());
        result.applied = 0;
    }
    return result;
}

ReadResult ReadProjectFile(const QString &path, const ReadOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.error = QStringLiteral("Could not open %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReadResult result;
        result.error = QStringLiteral("Could not read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    return ReadProjectText(DecodeWindows1252(bytes), options);
}

} // namespace qv
