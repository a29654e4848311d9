/*
 * Copies lists and single records of the working database into one-row transfer tables, where each
 * source row becomes a slot, a run of adjacent columns. Most fills only describe their list in a
 * ListFill; RunListFill then reads it with ReadSource and writes it with WriteTransferRow. A list
 * longer than its slots is not cut short: the row carries a notice instead and an attachment
 * report is queued. Product areas, environment answers and the certificate have layouts of their
 * own. Each fill stops at the first error it detects and returns its text, empty on success.
 */
#include "printing/transfer.h"

#include "printing/printqueue.h"
#include "db/catalog.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace qv {

namespace {

// How a date column enters the transfer row: the stored value untouched, or the date as shown
// text, where a date that is empty or cannot be read becomes Null or a single blank.
enum class DateRule { AsStored, ShownOrNull, ShownOrBlank };

const QString kBlank = QStringLiteral(" ");

// The rows a source query returns, each as the values of the named columns.
struct SourceRows {
    QList<QVariantList> rows;
    // Tested before the rows are looked at, since an empty list of rows is also a valid result.
    QString error;
};

// Columns of a working table in the table's order (from the catalogue), or empty.
QStringList WorkingColumns(const QString &table)
{
    // An unknown table gives an empty list rather than an error; ReadSource looks the table up
    // again and reports it by name.
    QStringList out;
    if (const TableInfo *t = CatalogOf(WorkingDb()).Table(table))
        for (const ColumnInfo &c : t->columns)
            out.append(c.name);
    return out;
}

// Reads the named columns of a working table, optionally only rows whose filter column equals
// the value (compared without regard to case, as the forms' type letters always were), in the
// order the rows were added.
SourceRows ReadSource(const QString &table, const QStringList &columns,
                      const QString &filterColumn = {}, const QVariant &filterValue = {})
{
    SourceRows out;
    const TableInfo *t = CatalogOf(WorkingDb()).Table(table);
    if (!t) {
        out.error = QStringLiteral("Unknown table %1").arg(table);
        return out;
    }
    // The statement is built from the catalogue's own spelling of table and column names, so a
    // name the catalogue lacks ends here with an error and never reaches the SQL. The filter value
    // is bound, not written into the text.
    QStringList cols;
    for (const QString &c : columns) {
        const ColumnInfo *ci = t->Column(c);
        if (!ci) {
            out.error = QStringLiteral("Unknown column %1.%2").arg(table, c);
            return out;
        }
        cols.append(ci->name);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), t->name);
    if (!filterColumn.isEmpty()) {
        const ColumnInfo *fc = t->Column(filterColumn);
        if (!fc) {
            out.error = QStringLiteral("Unknown column %1.%2").arg(table, filterColumn);
            return out;
        }
        sql += QStringLiteral(" WHERE %1 = ? COLLATE NOCASE").arg(fc->name);
    }
    // This order decides which row lands in which slot, and which one counts as the first or last.
    sql += QStringLiteral(" ORDER BY rowid");
    QSqlQuery q(WorkingDb());
    // Has to be set before the query runs. The rows are walked once, from first to last, so no
    // earlier row needs to be kept by the query.
    q.setForwardOnly(true);
    q.prepare(sql);
    if (!filterColumn.isEmpty())
        q.addBindValue(filterValue);
    if (!q.exec()) {
        out.error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < cols.size(); ++i)
            row.append(q.value(i));
        out.rows.append(row);
    }
    return out;
}

// Replaces the single row of a transfer table by one holding these values (by column index of
// the table; missing values are Null).
QString WriteTransferRow(const QString &table, const QHash<int, QVariant> &values)
{
    // The table's layout comes from the code database's catalogue, while the delete and the insert
    // both go through the print connection. An unknown table is reported before the old row is
    // deleted.
    const TableInfo *t = CatalogOf(CodeDb()).Table(table);
    if (!t)
        return QStringLiteral("Unknown transfer table %1").arg(table);
    const QSqlDatabase db = PrintConnection();
    if (QString e = RunSql(db, QStringLiteral("DELETE FROM %1").arg(t->name)); !e.isEmpty())
        return e;
    QStringList names;
    QVariantList bound;
    for (int i = 0; i < t->columns.size(); ++i) {
        names.append(t->columns[i].name);
        // An index without an entry gives an invalid QVariant, which is bound as Null. Every
        // column is named in the insert, so nothing of the former row survives; entries beyond the
        // last column are never read.
        bound.append(values.value(i));
    }
    return RunInsert(db, t->name, names, bound);
}

// Only the first ten characters of the trimmed text are parsed, so a time that follows a
// ten-character date is dropped. Text that does not parse is treated like an empty date, not
// reported as an error.
QVariant DateValue(const QVariant &stored, DateRule rule)
{
    if (rule == DateRule::AsStored)
        return stored;
    const QString text = stored.isNull() ? QString() : stored.toString().trimmed();
    const auto date = DateFromText(text.left(10));
    if (text.isEmpty() || !date)
        return rule == DateRule::ShownOrBlank ? QVariant(kBlank) : QVariant();
    return ShownDateText(*date);
}

// Describes one list for RunListFill. The fills set these fields by position in a braced list, so
// a field inserted or moved here silently shifts the values of every fill; new ones belong at the
// end, with a default.
struct ListFill {
    QString transfer;
    QString source;
    QStringList columns; // source columns of a slot, in slot order
    // Together with the number of columns this fixes the width used in the transfer row: 4 slots
    // of 5 columns take its first 20 columns.
    int slotCount = 0;
    QStringList dateColumns;
    DateRule dateRule = DateRule::AsStored;
    int noticeColumn = 1; // value column (from 1) that carries the overflow notice
    QString report;       // attachment page of a list longer than the slots
    QString description;
    QString filterColumn;
    QString filterValue;
    bool repeatLast = false; // a shorter list repeats its last row in the slots after it
};

// Reads the whole list before anything is written, so a failed read leaves the transfer row as it
// was. A list that fits goes into the slots in source order, and the slots left over stay Null
// unless repeatLast is set; a list that does not fit puts no row at all into the slots.
QString RunListFill(const ListFill &f)
{
    const SourceRows src = ReadSource(f.source, f.columns, f.filterColumn, f.filterValue);
    if (!src.error.isEmpty())
        return src.error;
    const int m = f.columns.size();
    const qsizetype n = src.rows.size();
    QHash<int, QVariant> values;
    auto writeSlot = [&](int slot, const QVariantList &row) {
        for (int j = 0; j < m; ++j) {
            QVariant v = row[j];
            if (f.dateColumns.contains(f.columns[j], Qt::CaseInsensitive))
                v = DateValue(v, f.dateRule);
            // Slots count from 1, columns from 0. With 5 columns per slot, the fifth column of
            // slot 2 gets index (2 - 1) * 5 + 4 = 9. The transfer table must therefore keep its
            // columns in slot order, starting with its first column.
            values.insert((slot - 1) * m + j, v);
        }
    };
    if (n <= f.slotCount) {
        // With 3 rows, 8 slots and repeatLast, slots 4 to 8 hold row 3 again, because std::min(k,
        // n) stops at 3. An empty list has no last row to repeat, so every slot stays Null.
        const qsizetype filled = f.repeatLast && n > 0 ? f.slotCount : n;
        for (int k = 1; k <= filled; ++k)
            writeSlot(k, src.rows[std::min<qsizetype>(k, n) - 1]);
    } else {
        // The notice is the only value of the row: a noticeColumn of 2 puts it at index 1, the
        // second column of the first slot.
        values.insert(f.noticeColumn - 1, QString::fromLatin1(kSeeAttachment));
    }
    if (QString e = WriteTransferRow(f.transfer, values); !e.isEmpty())
        return e;
    // Queued only once the row with the notice is written, so a failed write queues no attachment.
    if (n > f.slotCount)
        return QueueReport(f.report, f.description, kFormApplication);
    return {};
}

// The columns of a working table from position `first` (0-based) on, `count` of them (-1: all).
QStringList ColumnsFrom(const QString &table, int first, int count = -1)
{
    // The choice rests on the order of the table's columns: one added before or within the range
    // changes what fills the slots. A range past the end gives fewer names, not an error, and so
    // narrower slots.
    const QStringList all = WorkingColumns(table);
    return all.mid(first, count);
}

// The first column of the first row. A failed query and an empty result both give an invalid
// QVariant, whose text is empty, so a caller cannot tell them apart.
QVariant FirstValue(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql) && q.next())
        return q.value(0);
    return {};
}

} // namespace

// Four slots of 5 values. A fifth loan moves the whole list to the attachment, and a closing date
// that cannot be read is left Null.
QString FillTransLenderPrevLoans()
{
    return RunListFill({QStringLiteral("TRANS_LENDER_PREV_LOANS"),
                        QStringLiteral("LENDER_PREV_LOANS"),
                        {QStringLiteral("BORR_NAME"), QStringLiteral("PROGRAM_TYPE"),
                         QStringLiteral("FULL_LOAN_AMT"), QStringLiteral("GUAR_LOAN_AMT"),
                         QStringLiteral("CLOSING_DATE")},
                        4,
                        {QStringLiteral("CLOSING_DATE")},
                        DateRule::ShownOrNull,
                        1,
                        QStringLiteral("allloans.rpt"),
                        QStringLiteral("Attachment - Other Guaranteed Loans Made By Lender"),
                        {},
                        {}});
}

// Eight slots of 11 values, with both dates turned into shown text or a blank. MATURE_DATE is the
// sixth column, so for the third debt it lands at index (3 - 1) * 11 + 5 = 27.
QString FillTransLoanDebt()
{
    return RunListFill(
        {QStringLiteral("TRANS_LOAN_DEBT"),
         QStringLiteral("LOAN_DEBT"),
         {QStringLiteral("CREDITOR"), QStringLiteral("ORI_LOAN_AMT"),
          QStringLiteral("LOAN_BALANCE"), QStringLiteral("LOAN_DATE"), QStringLiteral("INT_RATE"),
          QStringLiteral("MATURE_DATE"), QStringLiteral("PAYMENT_AMT"),
          QStringLiteral("PAYMENT_SCH"), QStringLiteral("CURRENT_YN"), QStringLiteral("SECURITY"),
          QStringLiteral("PAID_WITH_LOAN_YN")},
         8,
         {QStringLiteral("LOAN_DATE"), QStringLiteral("MATURE_DATE")},
         DateRule::ShownOrBlank,
         1,
         QStringLiteral("loandebt.rpt"),
         QStringLiteral("Attachment - Schedule Of Installment Debts"),
         {},
         {}});
}

// Takes 17 columns from position 1 on, leaving out the table's first one. Six slots of 17 make 102
// values, so the transfer table has to follow the column order of LOAN_TERM.
QString FillTransLoanTerm()
{
    return RunListFill({QStringLiteral("TRANS_LOAN_TERM"),
                        QStringLiteral("LOAN_TERM"),
                        ColumnsFrom(QStringLiteral("LOAN_TERM"), 1, 17),
                        6,
                        {},
                        DateRule::AsStored,
                        1,
                        QStringLiteral("loanterm.rpt"),
                        QStringLiteral("Attachment - Proposed Financing"),
                        {},
                        {}});
}

// A sixth competitor sends the whole list to the attachment: the notice then stands where the
// first COMP_NAME would, and the other 24 slot values are Null.
QString FillTransProductComp()
{
    return RunListFill(
        {QStringLiteral("TRANS_PRODUCT_COMP"),
         QStringLiteral("PRODUCT_COMP"),
         {QStringLiteral("COMP_NAME"), QStringLiteral("COMP_ADDRESS"), QStringLiteral("COMP_CITY"),
          QStringLiteral("COMP_STATE"), QStringLiteral("COMP_ZIP")},
         5,
         {},
         DateRule::AsStored,
         1,
         QStringLiteral("comp.rpt"),
         QStringLiteral("Attachment - Competitor Information"),
         {},
         {}});
}

// Four relations fill 12 values in the order of the columns named here; a fifth leaves only the
// notice in the first RELATION_NAME.
QString FillTransProjRelation()
{
    return RunListFill({QStringLiteral("TRANS_PROJ_RELATION"),
                        QStringLiteral("LENDER_PROJ_RELATION"),
                        {QStringLiteral("RELATION_NAME"), QStringLiteral("RELATION_TITLE"),
                         QStringLiteral("RELATION_INT")},
                        4,
                        {},
                        DateRule::AsStored,
                        1,
                        QStringLiteral("mgmt7-9.rpt"),
                        QStringLiteral("Attachment - Officer, Director, Stockholder Information"),
                        {},
                        {}});
}

// The type both filters the rows and picks the attachment; anything but "P", in either case, gets
// the occupation report. All types share TRANS_PRODUCT, so a call replaces what the call before it
// wrote, and the table holds one type at a time.
QString FillTransProduct(const QString &type)
{
    const bool products = type.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
    ListFill f{QStringLiteral("TRANS_PRODUCT"),
               QStringLiteral("PRODUCT_OR_OCCUP"),
               ColumnsFrom(QStringLiteral("PRODUCT_OR_OCCUP"), 2, 8),
               4,
               {},
               DateRule::AsStored,
               1,
               products ? QStringLiteral("product1.rpt") : QStringLiteral("product2.rpt"),
               products ? QStringLiteral("Attachment - Product / Service Information")
                        : QStringLiteral("Attachment - Occupation Information"),
               {},
               {}};
    f.filterColumn = QStringLiteral("PROD_TYPE");
    f.filterValue = type;
    return RunListFill(f);
}

// The kind sets the number of slots as well as the filter: "Key" has 6 slots of 12 values, any
// other kind 4. Five people thus fit under "Key" but go to the attachment otherwise. The notice
// goes into the second column, and both kinds share one transfer row, the later call replacing the
// earlier.
QString FillTransProjMgmt(const QString &kind)
{
    const bool key = kind.compare(QLatin1String("Key"), Qt::CaseInsensitive) == 0;
    ListFill f{QStringLiteral("TRANS_PROJ_MGMT"),
               QStringLiteral("PROJ_MGMT"),
               ColumnsFrom(QStringLiteral("PROJ_MGMT"), 1, 12),
               key ? 6 : 4,
               {},
               DateRule::AsStored,
               2,
               key ? QStringLiteral("mgmt1.rpt") : QStringLiteral("mgmt7-13.rpt"),
               key ? QStringLiteral("Attachment - Key People Information")
                   : QStringLiteral("Attachment - Key Employee Information"),
               {},
               {}};
    f.filterColumn = QStringLiteral("MGMT_INSURANCE");
    f.filterValue = kind;
    return RunListFill(f);
}

// Type "B" has 8 slots of 6 values, any other type 4, in the same transfer table, so the later
// call's row replaces the earlier one. The notice stands in the second column.
QString FillTransServiceFee(const QString &type)
{
    const bool borrower = type.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
    ListFill f{QStringLiteral("TRANS_SERVICE_FEE"),
               QStringLiteral("SERVICE_FEE"),
               ColumnsFrom(QStringLiteral("SERVICE_FEE"), 1, 6),
               borrower ? 8 : 4,
               {},
               DateRule::AsStored,
               2,
               borrower ? QStringLiteral("service1.rpt") : QStringLiteral("service7.rpt"),
               borrower ? QStringLiteral("Attachment - Professional Service Fees")
                        : QStringLiteral("Attachment - Lender Fees"),
               {},
               {}};
    f.filterColumn = QStringLiteral("SERVICE_TYPE");
    f.filterValue = type;
    return RunListFill(f);
}

// The last argument turns on repeatLast: with 5 items, slots 6 to 8 hold the fifth again, amounts
// included. The slots therefore cannot be added up as if each were an item of its own.
QString FillTransCollateral()
{
    return RunListFill({QStringLiteral("TRANS_COLLATERAL"),
                        QStringLiteral("COLLATERAL"),
                        {QStringLiteral("COLLATERAL_TYPE"), QStringLiteral("COLL_MARKET_VALUE"),
                         QStringLiteral("VALUE_TYPE"), QStringLiteral("DISCOUNT_FACTOR"),
                         QStringLiteral("COLL_LIEN"), QStringLiteral("PAID_WITH_AGY"),
                         QStringLiteral("NET_COLLATERAL_VALUE")},
                        8,
                        {},
                        DateRule::AsStored,
                        1,
                        QStringLiteral("collat.rpt"),
                        QStringLiteral("Attachment - Collateral"),
                        {},
                        {},
                        true});
}

// Takes 6 columns from position 2 on, for 8 slots and 48 values. As with the collateral, a shorter
// list repeats its last row up to slot 8.
QString FillTransLoanUse()
{
    return RunListFill({QStringLiteral("TRANS_LOAN_USE"),
                        QStringLiteral("LOAN_USE"),
                        ColumnsFrom(QStringLiteral("LOAN_USE"), 2, 6),
                        8,
                        {},
                        DateRule::AsStored,
                        1,
                        QStringLiteral("loanuse.rpt"),
                        QStringLiteral("Attachment - Uses of Funds"),
                        {},
                        {},
                        true});
}

// Only the first note marked "Yes" is used; further ones are neither printed here nor sent to an
// attachment. Without such a note the row is still written, with Null in every column, so no
// earlier note stays behind.
QString FillTransAgcyNotes()
{
    const SourceRows src =
        ReadSource(QStringLiteral("AGCY_NOTES"), ColumnsFrom(QStringLiteral("AGCY_NOTES"), 1, 6),
                   QStringLiteral("ATTACHED_INSTRUMENT"), QStringLiteral("Yes"));
    if (!src.error.isEmpty())
        return src.error;
    QHash<int, QVariant> values;
    if (!src.rows.isEmpty())
        for (int j = 0; j < src.rows.first().size(); ++j)
            values.insert(j, src.rows.first()[j]);
    return WriteTransferRow(QStringLiteral("TRANS_AGCY_NOTES"), values);
}

// Lays out products with their sales areas on at most 5 lines of 7 columns: the product's name,
// then three pairs of area and percent. A product with more than three areas runs on to further
// lines. The lines are counted before any is filled, since the form shows either all products or
// only the notice.
QString FillTransProductArea()
{
    const SourceRows products =
        ReadSource(QStringLiteral("PRODUCT_OR_OCCUP"),
                   {QStringLiteral("PROD_KEY"), QStringLiteral("PROD_NAME")},
                   QStringLiteral("PROD_TYPE"), QStringLiteral("P"));
    if (!products.error.isEmpty())
        return products.error;
    // The areas of every product, read once.
    QList<QList<QVariantList>> areas;
    // The 5 lines of the form, less each line a product needs beyond its first. What remains is
    // the number of products that fit.
    int budget = 5;
    for (const QVariantList &p : products.rows) {
        QList<QVariantList> rows;
        // A product without a key has no areas to look up, but it still takes a line.
        if (!p[0].isNull()) {
            const SourceRows a =
                ReadSource(QStringLiteral("PRODUCT_AREA"),
                           {QStringLiteral("SALES_AREA"), QStringLiteral("SALES_PERCENT")},
                           QStringLiteral("PROD_KEY"), p[0]);
            if (!a.error.isEmpty())
                return a.error;
            rows = a.rows;
            const qsizetype n = rows.size();
            // Up to 3 areas cost nothing extra, 4 to 6 cost one line. With 4 areas for the first
            // of four products the budget is 4, and the four products just fit: 2 + 1 + 1 + 1 = 5
            // lines. More than 15 areas use up the whole budget and force the attachment.
            budget -= n <= 3 ? 0 : n <= 6 ? 1 : n <= 9 ? 2 : n <= 12 ? 3 : n <= 15 ? 4 : 5;
        }
        areas.append(rows);
    }
    constexpr int kLineColumns = 7;
    QHash<int, QVariant> values;
    auto blankPair = [&](int line, int pair) {
        values.insert((line - 1) * kLineColumns + 1 + pair * 2, kBlank);
        values.insert((line - 1) * kLineColumns + 2 + pair * 2, 0);
    };
    if (budget <= 0 || products.rows.size() > budget) {
        values.insert(0, QString::fromLatin1(kSeeAttachment));
        if (QString e = WriteTransferRow(QStringLiteral("TRANS_PRODUCT_AREA"), values);
            !e.isEmpty())
            return e;
        return QueueReport(QStringLiteral("area.rpt"),
                           QStringLiteral("Attachment - Market Area Information"),
                           kFormApplication);
    }
    if (products.rows.isEmpty()) {
        values.insert(0, kBlank);
        for (int pair = 0; pair < 3; ++pair)
            blankPair(1, pair);
    }
    int line = 0;
    for (qsizetype i = 0; i < products.rows.size(); ++i) {
        const QString name =
            products.rows[i][1].isNull() ? QString() : products.rows[i][1].toString();
        const QList<QVariantList> &a = areas[i];
        qsizetype next = 0;
        // Runs at least once, so a product without areas still prints its name beside three blank
        // pairs. The name is repeated on each further line: 4 areas give two lines, the second
        // with one area and two blank pairs.
        do {
            ++line;
            values.insert((line - 1) * kLineColumns, name);
            for (int pair = 0; pair < 3; ++pair, ++next) {
                if (next < a.size()) {
                    values.insert((line - 1) * kLineColumns + 1 + pair * 2, a[next][0]);
                    values.insert((line - 1) * kLineColumns + 2 + pair * 2, a[next][1]);
                } else {
                    blankPair(line, pair);
                }
            }
        } while (next < a.size());
    }
    return WriteTransferRow(QStringLiteral("TRANS_PRODUCT_AREA"), values);
}

// Collects the values by column name first and writes them in one UPDATE, so columns it does not
// name keep their content. Unlike the other fills it does not go through WriteTransferRow, which
// would empty the row.
QString FillTransEnvInfo()
{
    const SourceRows src =
        ReadSource(QStringLiteral("ENV_INFO"),
                   {QStringLiteral("ENV_KEY"), QStringLiteral("YES_BOX"), QStringLiteral("NO_BOX"),
                    QStringLiteral("UNKNOWN_BOX"), QStringLiteral("SHPO_DATE")});
    if (!src.error.isEmpty())
        return src.error;
    const TableInfo *t = CatalogOf(CodeDb()).Table(QStringLiteral("TRANS_ENV_INFO"));
    if (!t)
        return QStringLiteral("Unknown transfer table TRANS_ENV_INFO");
    // Where a key occurs more than once, the row added first counts.
    QHash<QString, QVariantList> byKey;
    for (const QVariantList &r : src.rows)
        if (!byKey.contains(r[0].toString().trimmed()))
            byKey.insert(r[0].toString().trimmed(), r);
    // Null and text that is not a number convert to 0 and so leave the box blank.
    auto mark = [](const QVariant &v) {
        return QVariant(v.toInt() != 0 ? QStringLiteral("X") : kBlank);
    };
    // The row is overwritten, never emptied: earlier values of other columns stay.
    QHash<QString, QVariant> named;
    // Items 1 to 32 take three columns each, from index 6 on: the No box of item 2 is at 6 + 3 * 1
    // + 1 = 10, and the last box of item 32 at 101. An item without a row gets three blanks, which
    // clears the marks of an earlier print.
    for (int i = 1; i <= 32; ++i) {
        const auto it = byKey.constFind(QString::number(i));
        for (int b = 0; b < 3; ++b)
            named.insert(t->columns.value(6 + 3 * (i - 1) + b).name,
                         it == byKey.constEnd() ? QVariant(kBlank) : mark((*it)[1 + b]));
    }
    // Fills boxes in the order Yes, No, Unknown and stops when the names run out, so two names
    // leave the Unknown answer unused. The row found is returned so that the caller can take other
    // values from it.
    auto namedBoxes = [&](const QString &key, const QStringList &cols) {
        const auto it = byKey.constFind(key);
        for (int b = 0; b < cols.size(); ++b)
            named.insert(cols[b], it == byKey.constEnd() ? QVariant(kBlank) : mark((*it)[1 + b]));
        return it;
    };
    namedBoxes(QStringLiteral("Item 1a"),
               {QStringLiteral("41Y"), QStringLiteral("41N"), QStringLiteral("41Copy")});
    const auto item2 =
        namedBoxes(QStringLiteral("Item 2"), {QStringLiteral("42Y"), QStringLiteral("42N")});
    // The date comes from the row of "Item 2" alone, as stored; without that row it is set to
    // Null, so an earlier date does not stay.
    named.insert(QStringLiteral("SHPO_DATE"), item2 == byKey.constEnd() ? QVariant() : (*item2)[4]);
    namedBoxes(QStringLiteral("Item 4"), {QStringLiteral("44Y"), QStringLiteral("44N")});
    if (src.rows.isEmpty())
        named.insert(QStringLiteral("SHPO_DATE"), QVariant());

    const QSqlDatabase db = PrintConnection();
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM TRANS_ENV_INFO")) || !count.next())
        return count.lastError().text();
    // The UPDATE below needs a row to work on, so an empty table first gets one.
    if (count.value(0).toInt() == 0)
        if (QString e = RunSql(
                db, QStringLiteral("INSERT INTO TRANS_ENV_INFO (ENV_RESERVED_1) VALUES (NULL)"));
            !e.isEmpty())
            return e;
    count.finish();
    QStringList sets;
    QVariantList bound;
    // The hash has no fixed order, but name and value are appended in the same turn, so each
    // placeholder meets its own value. The names are quoted because some, such as 41Y, begin with
    // a digit.
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (!t->Column(it.key()))
            return QStringLiteral("Unknown column TRANS_ENV_INFO.%1").arg(it.key());
        sets.append(QStringLiteral("\"%1\" = ?").arg(t->Column(it.key())->name));
        bound.append(it.value());
    }
    return RunSql(
        db,
        QStringLiteral(
            "UPDATE TRANS_ENV_INFO SET %1 WHERE rowid = (SELECT MIN(rowid) FROM TRANS_ENV_INFO)")
            .arg(sets.join(QStringLiteral(", "))),
        bound);
}

// Fills the certificate for up to three agreements, each with its own group of columns, and queues
// it once however many are asked for. With none asked for, it neither touches the row nor queues a
// report.
QString FillTransCoi(bool forLoanNoteGuarantee, bool forLendersAgreement, bool forAssignment)
{
    if (!forLoanNoteGuarantee && !forLendersAgreement && !forAssignment)
        return {};
    const QSqlDatabase work = WorkingDb();
    // The added blank keeps this text from ever being empty: a missing lender gives a single
    // blank. The borrower's name and the case number end in one too.
    const QString lender =
        FirstValue(work, QStringLiteral("SELECT LEND_NAME FROM LENDER")).toString() + kBlank;
    const QString borrower =
        FirstValue(work, QStringLiteral("SELECT BORR_NAME FROM BORROWER")).toString() + kBlank;
    // State, county and tax number, each trimmed and joined without a separator: "12", "034" and
    // "567" give "12034567".
    QString caseNumber;
    {
        QSqlQuery q(work);
        if (q.exec(QStringLiteral("SELECT STATE_CODE, COUNTY_CODE, BORR_TAX_ID FROM BORROWER")) &&
            q.next())
            for (int i = 0; i < 3; ++i)
                caseNumber += q.value(i).toString().trimmed();
    }
    caseNumber += kBlank;

    const TableInfo *t = CatalogOf(CodeDb()).Table(QStringLiteral("TRANS_COI"));
    if (!t)
        return QStringLiteral("Unknown transfer table TRANS_COI");
    QHash<int, QVariant> values;
    // The office defaults; when the global database holds no row they stay empty.
    const QStringList office = {
        QStringLiteral("AGCY_OFFICER_1"), QStringLiteral("AGCY_OFFICER_TITLE_1"),
        QStringLiteral("AGCY_OFFICER_2"), QStringLiteral("AGCY_OFFICER_TITLE_2"),
        QStringLiteral("AGCY_AREA_OF_RESPON")};
    {
        QSqlQuery q(GlobalDb());
        if (q.exec(QStringLiteral("SELECT \"AGCY_OFFICER_1\", \"AGCY_OFFICER_TITLE_1\", "
                                  "\"AGCY_OFFICER_2\", \"AGCY_OFFICER_TITLE_2\", "
                                  "\"AGCY_AREA_OF_RESPON\" FROM \"AGCY_GLOBAL\"")) &&
            q.next())
            for (int i = 0; i < office.size(); ++i)
                values.insert(t->ColumnIndex(office[i]), q.value(i).toString());
    }
    QSqlQuery dates(work);
    // Three empty entries from the start, so the loop below can read each date by index even when
    // PROJECT has no row.
    QVariantList dateValues(3);
    if (dates.exec(QStringLiteral(
            "SELECT DATE_LOAN_NOTE_GUAR, DATE_LENDER_AGREE, DATE_ASSIGN_AGREE FROM PROJECT")) &&
        dates.next())
        for (int i = 0; i < 3; ++i)
            dateValues[i] = dates.value(i);
    const bool flags[3] = {forLoanNoteGuarantee, forLendersAgreement, forAssignment};
    const char *prefixes[3] = {"LNG", "LA", "AGA"};
    // Flags, prefixes and the date columns of the SELECT share one order, so index 1 is the
    // lender's agreement in all three. The columns of a group not asked for get no entry and are
    // written as Null.
    for (int i = 0; i < 3; ++i) {
        if (!flags[i])
            continue;
        const QString p = QLatin1String(prefixes[i]);
        // A date that is missing or cannot be read prints as empty text; the rest of the group is
        // filled all the same.
        const auto date = DateFromText(dateValues[i].toString().left(10));
        values.insert(t->ColumnIndex(p + QStringLiteral("_Date")),
                      date ? FormatDate(*date, QStringLiteral("mm/dd/yyyy")) : QString());
        values.insert(t->ColumnIndex(p + QStringLiteral("_BorrowerName")), borrower);
        values.insert(t->ColumnIndex(p + QStringLiteral("_CaseNumber")), caseNumber);
        values.insert(t->ColumnIndex(p + QStringLiteral("_LenderName")), lender);
    }
    // The row is written before the report is queued, so a failed write queues no certificate.
    if (QString e = WriteTransferRow(QStringLiteral("TRANS_COI"), values); !e.isEmpty())
        return e;
    return QueueReport(QStringLiteral("6150-7.rpt"), QStringLiteral("Certificate of Incumbency"),
                       kFormCertificate);
}

} // namespace qv
