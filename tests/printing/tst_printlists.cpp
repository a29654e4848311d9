// Every list that a form prints in a fixed number of lines, one row past what the form holds:
// the sample project with each such list replaced by marked rows is printed with "--forms all",
// and every value of every row and column is found somewhere in the package (pdftotext), while
// no sheet prints twice.
#include "pdftools.h"
#include "printing/printrun.h"
#include "sampleproject.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Plants marked rows in the lists of the sample project, prints it once through the batch print
// and looks for each mark in the text of the PDF. Lists() describes the tables; PlantAll() numbers
// their columns and has PlantedValue() make a stored value and a search pattern for each cell.
// PlantLists() runs as the change callback of WriteSampleVariant(), between reading the sample and
// writing the project file. PlantAll() is called again after printing, so it must give the same
// marks both times. The test slots then work from the sheets and marks that initTestCase() kept.
QString AppPath()
{
    return qEnvironmentVariable("QV_APP_PATH");
}

// How a column is printed, which decides the marked value it gets and how it reads on paper.
enum class Kind {
    Text,     // a word of its own: "Qbdr7"
    Short,    // a three-letter yes/no text: "ZD7"
    Two,      // a two-letter state: "D7"
    Money,    // $112,070.25
    Date,     // 3/14/2011
    Percent,  // 37% (or 37.0% where a page shows a decimal)
    Percent1, // 37.4%
    Percent2, // 12.07%
    Integer,  // 5127, printed as stored
    Count     // 5,127, printed with a thousands separator
};

// The name becomes a column of the INSERT and the kind picks the mark. A kind that does not match
// the form's format makes the pattern miss a value that did print.
struct Column {
    const char *name;
    Kind kind;
};

// One list to plant: table, key and filter say which rows are replaced, rows and columns say what
// takes their place, and label names the test row.
struct List {
    const char *label;
    const char *table;
    const char *key;
    const char *filter; // "COLUMN=VALUE" or empty
    int rows;           // one more than the form's lines
    // Added to the row number to make the key. Lists that share a table need separate ranges:
    // professional services take SERVICE_KEY 1 to 9, and lender fees, with base 20, take 21 to 25.
    int keyBase;
    QList<Column> columns;
    const char *attachment; // the subtitle of its attachment page
};

// The lists of the forms with a fixed number of lines. Yes/no answers stored as a flag
// (LOAN_AGY_YN) print only "Yes" or "No", which marks no row; the key people's "Life Insur.
// Assigned" comes from the life-insurance rows (the list below them).
const QList<List> &Lists()
{
    // Built once and handed out by reference. A list is known by its position here: PlantLists(),
    // the test data and planted_ use the same index, and the order of the columns sets the serial
    // numbers behind the marks.
    static const QList<List> lists = {
        {"debts (8 lines)",
         "Loan_Debt",
         "LOAN_DEBT_KEY",
         "",
         9,
         0,
         {{"CREDITOR", Kind::Text},
          {"ORI_LOAN_AMT", Kind::Money},
          {"LOAN_BALANCE", Kind::Money},
          {"LOAN_DATE", Kind::Date},
          {"INT_RATE", Kind::Percent2},
          {"MATURE_DATE", Kind::Date},
          {"PAYMENT_AMT", Kind::Money},
          {"PAYMENT_SCH", Kind::Text},
          {"CURRENT_YN", Kind::Short},
          {"SECURITY", Kind::Text},
          {"PAID_WITH_LOAN_YN", Kind::Short}},
         "Attachment - Schedule Of Installment Debts"},
        {"professional services (8 lines)",
         "Service_Fee",
         "SERVICE_KEY",
         "SERVICE_TYPE=B",
         9,
         0,
         {{"SERVICE_DESC", Kind::Text},
          {"SERVICE_NAME", Kind::Text},
          {"SERVICE_COMP", Kind::Money},
          {"SERVICE_SOURCE", Kind::Text},
          {"SERVICE_RATE", Kind::Percent2}},
         "Attachment - Professional Service Fees"},
        {"lender fees (4 lines)",
         "Service_Fee",
         "SERVICE_KEY",
         "SERVICE_TYPE=L",
         5,
         20,
         {{"SERVICE_DESC", Kind::Text}, {"SERVICE_COMP", Kind::Money}},
         "Attachment - Lender Fees"},
        {"key people (6 lines)",
         "Proj_Mgmt",
         "PROJ_MGMT_KEY",
         "MGMT_INSURANCE=Key",
         7,
         0,
         {{"MGMT_NAME", Kind::Text},
          {"MGMT_TITLE", Kind::Text},
          {"MGMT_RACE", Kind::Text},
          {"MGMT_SEX", Kind::Text},
          {"CITIZEN_YN", Kind::Short},
          {"MGMT_COMP", Kind::Money},
          {"MGMT_OWNERSHIP", Kind::Percent1},
          {"MGMT_NET_WORTH", Kind::Money},
          {"MGMT_GUAR_YN", Kind::Short}},
         "Attachment - Key People Information"},
        {"life insurance (4 lines)",
         "Proj_Mgmt",
         "PROJ_MGMT_KEY",
         "MGMT_INSURANCE=Life",
         5,
         20,
         {{"MGMT_NAME", Kind::Text}, {"INSURANCE_AMT", Kind::Money}, {"ASSIGN_YN", Kind::Short}},
         "Attachment - Key Employee Information"},
        {"lender's people (4 lines)",
         "LENDER_PROJ_RELATION",
         "PROJ_REL_KEY",
         "",
         5,
         0,
         {{"RELATION_NAME", Kind::Text},
          {"RELATION_TITLE", Kind::Text},
          {"RELATION_INT", Kind::Text}},
         "Attachment - Officer, Director, Stockholder Information"},
        {"other guaranteed loans (4 lines)",
         "Lender_Prev_Loans",
         "PREV_LOAN_KEY",
         "",
         5,
         0,
         {{"BORR_NAME", Kind::Text},
          {"PROGRAM_TYPE", Kind::Text},
          {"FULL_LOAN_AMT", Kind::Money},
          {"GUAR_LOAN_AMT", Kind::Money},
          {"CLOSING_DATE", Kind::Date}},
         "Attachment - Other Guaranteed Loans Made By Lender"},
        {"collateral (8 lines)",
         "Collateral",
         "COLL_KEY",
         "",
         9,
         0,
         {{"COLLATERAL_TYPE", Kind::Text},
          {"COLL_MARKET_VALUE", Kind::Money},
          {"VALUE_TYPE", Kind::Text},
          {"DISCOUNT_FACTOR", Kind::Percent},
          {"COLL_LIEN", Kind::Money},
          {"PAID_WITH_AGY", Kind::Short},
          {"NET_COLLATERAL_VALUE", Kind::Money}},
         "Attachment - Collateral"},
        {"uses of funds (8 lines)",
         "Loan_Use",
         "Loan_Use_Key",
         "",
         9,
         0,
         {{"LOAN_TYPE", Kind::Text},
          {"APPL_AMT", Kind::Money},
          {"AGY_AMT", Kind::Money},
          {"OTHER_AMT", Kind::Money},
          {"TOTAL_AMT", Kind::Money},
          {"PERCENT_OF_TOTAL", Kind::Percent1}},
         "Attachment - Uses of Funds"},
        {"proposed financing (6 lines)",
         "Loan_Term",
         "LOAN_TERM_KEY",
         "",
         7,
         0,
         {{"LOAN_DESC", Kind::Text},
          {"LOAN_AMOUNT", Kind::Money},
          {"LOAN_INTEREST", Kind::Percent2},
          {"VARIABLE_YN", Kind::Short},
          {"BASE_TIED_TO", Kind::Text},
          {"BASE_RATE", Kind::Percent2},
          {"INTEREST_DAYS", Kind::Integer},
          {"LOAN_TERM", Kind::Integer},
          {"CALCULATIONS_YN", Kind::Short},
          {"LOAN_PAYMENT", Kind::Money},
          {"LENDER_SOURCE", Kind::Text},
          {"LIEN_POSITION", Kind::Text},
          {"AMORT_YEARS", Kind::Integer},
          {"BALLOON_YN", Kind::Short},
          {"FIRST_PAYMENT_DATE", Kind::Date},
          {"MATURITY_DATE", Kind::Date}},
         "Attachment - Proposed Financing"},
        {"products (4 lines)",
         "PRODUCT_OR_OCCUP",
         "PROD_KEY",
         "PROD_TYPE=P",
         5,
         0,
         {{"PROD_NAME", Kind::Text},
          {"SIC_CODE", Kind::Integer},
          {"UNIT_VALUE", Kind::Money},
          {"UNIT", Kind::Text},
          {"ANNUAL_SALE", Kind::Money},
          {"ANNUAL_EMP", Kind::Count},
          {"FULL_SALE", Kind::Money},
          {"FULL_EMP", Kind::Count}},
         "Attachment - Product / Service Information"},
        {"occupations (4 lines)",
         "PRODUCT_OR_OCCUP",
         "PROD_KEY",
         "PROD_TYPE=O",
         5,
         20,
         {{"PROD_NAME", Kind::Text},
          {"ANNUAL_SALE", Kind::Money},
          {"ANNUAL_EMP", Kind::Count},
          {"FULL_SALE", Kind::Money},
          {"FULL_EMP", Kind::Count}},
         "Attachment - Occupation Information"},
        // Five lines, three areas a line: the first product's four areas take two lines, so the
        // five products need six (PROD_KEY is set below).
        {"market areas (5 lines)",
         "PRODUCT_AREA",
         "PRODUCT_AREA_KEY",
         "",
         8,
         0,
         {{"SALES_AREA", Kind::Text}, {"SALES_PERCENT", Kind::Percent}},
         "Attachment - Market Area Information"},
        {"competitors (5 lines)",
         "PRODUCT_COMP",
         "PROD_COMP_KEY",
         "",
         6,
         0,
         {{"COMP_NAME", Kind::Text},
          {"COMP_ADDRESS", Kind::Text},
          {"COMP_CITY", Kind::Text},
          {"COMP_STATE", Kind::Two},
          {"COMP_ZIP", Kind::Text}},
         "Attachment - Competitor Information"},
    };
    return lists;
}

// The two sides of one mark: what the INSERT binds, and the regular expression for its printed
// form. Percentages are stored as fractions, so 0.0503 goes in and 5.03% is looked for.
struct Planted {
    QVariant stored;
    QString printed; // a pattern that finds the value on paper
};

// The value of row r (1-based) in column `serial` (numbering every column of every list).
Planted PlantedValue(Kind kind, int serial, int r)
{
    const QString digit = QString::number(r);
    // Keeps a plain number from being found inside a longer one or an amount: 5127 does not match
    // in 15127, $5127, 5127.50 or 5127%.
    const QString notNumber = QStringLiteral("(?<![\\d,.$])%1(?![\\d,.%])");
    switch (kind) {
    case Kind::Text: {
        // Two letters carry the serial and the digits after "r" the row: serial 28, row 5 gives b
        // (28 / 26 = 1) and c (28 % 26 = 2), so "Qbcr5". The two letters stay within a to z for
        // serials below 676.
        const QString t = QStringLiteral("Q%1%2r%3")
                              .arg(QChar(u'a' + serial / 26))
                              .arg(QChar(u'a' + serial % 26))
                              .arg(r);
        return {t, QStringLiteral("\\b%1\\b").arg(t)};
    }
    case Kind::Short:
    case Kind::Two: {
        // One letter has to carry the serial, so it repeats every 26 columns: serial 55 leaves 3,
        // which is D, and row 7 gives "ZD7". Two columns of the same one of these kinds must not
        // lie a multiple of 26 apart, or one printed mark would satisfy both.
        const QString t = (kind == Kind::Short ? QStringLiteral("Z") : QString()) +
                          QChar(u'A' + serial % 26) + digit;
        return {t, QStringLiteral("\\b%1\\b").arg(t)};
    }
    case Kind::Money: {
        // The serial sets the thousands and the row the tens, so rows up to 99 cannot run into the
        // next column. Serial 2, row 1 gives 102010, stored as 102010.25 and looked for as
        // $102,010.25; the zero padding keeps the "010" whole.
        const int whole = 100000 + serial * 1000 + r * 10;
        return {whole + 0.25, QStringLiteral("\\$%1,%2\\.25")
                                  .arg(whole / 1000)
                                  .arg(whole % 1000, 3, 10, QLatin1Char('0'))};
    }
    case Kind::Date: {
        // Each serial gets a span of ten days, so rows 1 to 9 stay clear of the next column.
        // Serial 4, row 1 is 41 days after the start, 2004-02-11, and is looked for as 2/11/2004;
        // the guards keep it from matching inside 12/11/2004.
        const QDate d = QDate(2004, 1, 1).addDays(serial * 10 + r);
        return {d.toString(Qt::ISODate),
                QStringLiteral("(?<!\\d)%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()) +
                    QStringLiteral("(?!\\d)")};
    }
    case Kind::Percent: {
        // The tens digit runs from 1 to 8 and repeats every eight columns, which keeps the value
        // between 11 and 89 for rows up to 9. Serial 42, row 3 gives 33: stored as 0.33, found as
        // 33% or 33.0%.
        const int v = (serial % 8 + 1) * 10 + r;
        return {v / 100.0, QStringLiteral("(?<![\\d.])%1(\\.0+)?%").arg(v)};
    }
    case Kind::Percent1:
        // The serial is the whole percent and the row its one decimal, so the row must stay below
        // 10: serial 25, row 3 is stored as 0.253 and looked for as 25.3%.
        return {(serial + r / 10.0) / 100.0,
                QStringLiteral("(?<![\\d.])%1\\.%2%").arg(serial).arg(r)};
    case Kind::Percent2:
        // The row goes into the second decimal and the pattern writes the zero before it, so this
        // too needs rows below 10: serial 5, row 3 is stored as 0.0503 and looked for as 5.03%.
        return {(serial + r / 100.0) / 100.0,
                QStringLiteral("(?<![\\d.])%1\\.0%2%").arg(serial).arg(r)};
    case Kind::Integer:
        // The row takes the last digit and the serial the ones before it: serial 58, row 1 gives
        // 5581.
        return {5000 + serial * 10 + r, notNumber.arg(5000 + serial * 10 + r)};
    case Kind::Count: {
        // The same number as for Integer, but looked for with its separator: serial 73, row 2 is
        // stored as 5732 and must print as 5,732.
        const int v = 5000 + serial * 10 + r;
        return {v, notNumber.arg(QStringLiteral("%1,%2").arg(v / 1000).arg(v % 1000, 3, 10,
                                                                           QLatin1Char('0')))};
    }
    }
    // Each Kind returns above. A new one without a case would end here with an empty pattern,
    // which matches any text, so its column would pass unchecked.
    return {};
}

// Every planted value of a list, with the row and column it went into.
struct PlantedCell {
    // Counts from 1, like the r of PlantedValue(), and is not the database key, which also has
    // keyBase in it.
    int row;
    QString column;
    Planted value;
};

// Works out the marks of all lists without touching the database. The outer index is that of
// Lists(); inside a list the cells run column by column, so the cells of one row are not next to
// each other.
QList<QList<PlantedCell>> PlantAll()
{
    QList<QList<PlantedCell>> out;
    // Runs on across the lists instead of starting again for each: the debts use 1 to 11 and the
    // professional services go on at 12. That is how a mark tells its list as well as its column.
    int serial = 1;
    for (const List &l : Lists()) {
        QList<PlantedCell> cells;
        for (const Column &c : l.columns) {
            for (int r = 1; r <= l.rows; ++r)
                cells.append({r, QLatin1String(c.name), PlantedValue(c.kind, serial, r)});
            ++serial;
        }
        out.append(cells);
    }
    return out;
}

// The product each market-area row belongs to: four areas for the first product, one for each
// other one.
int ProductOfArea(int r)
{
    // Rows 1 to 4 give product 1 and rows 5 to 8 give products 2 to 5, which are the PROD_KEY
    // values the products list plants.
    return r <= 4 ? 1 : r - 3;
}

// Each list of the sample replaced by its marked rows.
QString PlantLists()
{
    const QList<QList<PlantedCell>> planted = PlantAll();
    QString e;
    for (qsizetype i = 0; i < Lists().size() && e.isEmpty(); ++i) {
        const List &l = Lists()[i];
        // Splitting an empty filter gives one empty part, not none, so a size of two is the sign
        // that there is a filter.
        const QStringList filter = QString::fromLatin1(l.filter).split(QLatin1Char('='));
        // With a filter only the matching rows go, so a list planted earlier in the same table
        // stays. NOCASE also removes rows whose value is spelled "KEY" where the filter says
        // "Key". Without a filter the whole table is emptied.
        e = filter.size() == 2
                ? qv::RunSql(qv::WorkingDb(),
                             QStringLiteral("DELETE FROM %1 WHERE %2 = ? COLLATE NOCASE")
                                 .arg(l.table, filter[0]),
                             {filter[1]})
                : qv::RunSql(qv::WorkingDb(), QStringLiteral("DELETE FROM %1").arg(l.table));
        for (int r = 1; r <= l.rows && e.isEmpty(); ++r) {
            QStringList columns{QLatin1String(l.key)};
            QVariantList values{l.keyBase + r};
            // The new rows must carry the filter value, as it is what tells the lists of a shared
            // table apart.
            if (filter.size() == 2) {
                columns.append(filter[0]);
                values.append(filter[1]);
            }
            if (QLatin1String(l.table) == QLatin1String("PRODUCT_AREA")) {
                columns.append(QStringLiteral("PROD_KEY"));
                values.append(ProductOfArea(r));
            }
            // Collects the cells of row r from the column-wise list; names and values are appended
            // in pairs because they are matched by position.
            for (const PlantedCell &c : planted[i])
                if (c.row == r) {
                    columns.append(c.column);
                    values.append(c.value.stored);
                }
            e = qv::RunInsert(qv::WorkingDb(), QLatin1String(l.table), columns, values);
        }
    }
    // The first failing statement ends both loops, and its text makes WriteSampleVariant() return
    // without writing a project file.
    return e;
}

} // namespace

// Prints once for all slots; a failed check in initTestCase() makes Qt Test skip them.
class TestPrintLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString project = dir_.filePath(QStringLiteral("lists.qv2"));
        const QString e = printtest::WriteSampleVariant(project, PlantLists);
        QVERIFY2(e.isEmpty(), qPrintable(e));
        const QString pdf = dir_.filePath(QStringLiteral("lists.pdf"));
        QCOMPARE(qv::RunPrintCommand({QStringLiteral("--print"), project, QStringLiteral("--forms"),
                                      QStringLiteral("all"), QStringLiteral("--pdf"), pdf},
                                     AppPath()),
                 0);
        sheets_ = printtest::PdfSheets(pdf);
        QVERIFY(!sheets_.isEmpty());
        // Computed afresh, not handed over from PlantLists(), which can return only an error text
        // to its caller.
        planted_ = PlantAll();
    }

    void everyRowAndColumnPrints_data()
    {
        QTest::addColumn<int>("list");
        for (qsizetype i = 0; i < Lists().size(); ++i)
            QTest::newRow(Lists()[i].label) << int(i);
    }
    void everyRowAndColumnPrints()
    {
        QFETCH(int, list);
        // The whole package is searched, as a row may stand on the form or on its attachment page.
        // The form feed keeps the last word of a sheet apart from the first of the next, which the
        // word boundaries in the patterns rely on.
        const QString all = sheets_.join(QLatin1Char('\f'));
        // Gathered before failing, so one run names all the missing cells of the list.
        QStringList missing;
        for (const PlantedCell &c : planted_[list])
            if (!all.contains(QRegularExpression(c.value.printed)))
                missing.append(
                    QStringLiteral("row %1 %2 (%3)").arg(c.row).arg(c.column, c.value.printed));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("printed nowhere: ") +
                                               missing.join(QStringLiteral("; "))));
        // The form says where the rows went, and the attachment page is in the package once.
        QVERIFY(all.contains(QStringLiteral("SEE ATTACHMENT FOR A COMPLETE LIST")));
        const QString subtitle = QLatin1String(Lists()[list].attachment);
        int sheets = 0;
        // Counts the sheets where the attachment starts; one marked "(continued)" carries on a
        // list and may follow any number of times.
        for (const QString &s : sheets_)
            if (s.contains(subtitle) && !s.contains(QStringLiteral("(continued)")))
                ++sheets;
        QVERIFY2(sheets == 1,
                 qPrintable(QStringLiteral("%1 starts on %2 sheets").arg(subtitle).arg(sheets)));
    }

    void noSheetTwice()
    {
        QHash<QString, int> seen;
        for (qsizetype i = 0; i < sheets_.size(); ++i) {
            // Spacing is evened out first, so two sheets that differ only in blanks or line breaks
            // count as the same. Two sheets without text would also count as a repeat.
            const QString text = sheets_[i].simplified();
            QVERIFY2(!seen.contains(text), qPrintable(QStringLiteral("sheet %1 repeats sheet %2")
                                                          .arg(i + 1)
                                                          .arg(seen.value(text) + 1)));
            seen.insert(text, int(i));
        }
    }

private:
    QTemporaryDir dir_;
    QStringList sheets_;
    // Indexed like Lists(), so the "list" column of the test data picks the marks directly.
    QList<QList<PlantedCell>> planted_;
};

QTEST_MAIN(TestPrintLists)
#include "tst_printlists.moc"
