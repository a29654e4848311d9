/*
 * Checks the working database of a project against a fixed table of rules and returns the problems
 * found, ordered by section. ReviewPackage gives each rule its own ReviewRun; the rule's check
 * reads rows through Select and SingleRow, recomputes or compares figures, and hands each problem
 * to Report, which adds the rule's id and severity. Nothing is corrected in the database. A failed
 * query goes to readErrors and then reads as no rows, so the checks carry on, and an empty problem
 * list means something only when readErrors is empty too.
 */
#include "project/packagereview.h"

#include "project/attachment.h"
#include "db/catalog.h"
#include "rules/collateralcalc.h"
#include "rules/envinfocalc.h"
#include "rules/equitycalc.h"
#include "rules/equitytotalcalc.h"
#include "rules/format.h"
#include "rules/fundingcalc.h"
#include "db/moddb.h"
#include "rules/projsummarycalc.h"
#include "rules/repaymentcalc.h"
#include "project/schedules.h"
#include "project/sectionmarks.h"
#include "rules/sections.h"
#include "rules/values.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qv {

namespace {

const QString kPercent = QStringLiteral("##0.00%");
// Stored and computed figures agree within half of the last digit shown.
constexpr double kMoneyTolerance = 0.005;
// Percentages are stored as fractions and shown with two decimals, so the last digit shown is
// worth 0.0001 and half of it is 0.00005. A stored 0.1234 against a computed 0.12344 passes;
// against 0.1236 it is reported.
constexpr double kFractionTolerance = 0.00005;
// Amounts of the guaranteed loan may differ by rounding up to a dollar.
constexpr double kLoanAmountTolerance = 1.0;
// CheckSheet counts the years from 1 up to and including this number and passes each one to the
// function that names the year's columns.
constexpr int kSheetYears = 6;

// A figure of a message under its format; one the format cannot show (near the largest number a
// value can hold, or beyond it) is still named, never left out of the sentence.
QString Figure(double v, const QString &format)
{
    // An empty result of FormatNumber is taken to mean that the format cannot show the value; only
    // then do the plain wordings below apply.
    const QString shown = FormatNumber(v, format);
    if (!shown.isEmpty())
        return shown;
    // NaN has to be tested before isfinite(), which is false for NaN as well and would describe it
    // as too large.
    if (std::isnan(v))
        return QStringLiteral("no number");
    return std::isfinite(v) ? PlainNumberText(v) : QStringLiteral("a number too large to hold");
}
QString Money(double v)
{
    return Figure(v, kMoneyFormat);
}
QString Percent(double v)
{
    return Figure(v, kPercent);
}
QString Quoted(const QString &text)
{
    // simplified() also turns inner line breaks and runs of blanks into single spaces, so a text
    // typed over several lines stays on one line within the message.
    return QLatin1Char('"') + text.simplified() + QLatin1Char('"');
}
// A list row named by its text ("Term loan" in quotes), or by its key when the text is empty.
QString RowName(const QVariant &text, const QVariant &key)
{
    // A text of blanks only becomes empty here, so such a row is named by its key, as in "row 7",
    // and not by an empty pair of quotes.
    const QString t = text.toString().simplified();
    return t.isEmpty() ? QStringLiteral("row %1").arg(key.toString()) : Quoted(t);
}

// A stored value as a number: Null and blank texts are no number.
std::optional<double> NumberOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        return NumberFromText(t);
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A NaN let through here would make every later comparison false, and the difference or range
    // error would go unreported; it is treated like an empty field instead.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Drops the difference between an empty field and a stored 0. It suits sums and inputs of
// calculations; a check that must tell the two apart calls NumberOf.
double NumberOr0(const QVariant &v)
{
    return NumberOf(v).value_or(0.0);
}

// Keeps only the day of a stored date and time, so two values of the same day compare as equal in
// CheckDates whatever their times are.
std::optional<QDate> DateOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    if (const auto dt = DateTimeFromText(v.toString().trimmed()))
        return dt->date();
    return std::nullopt;
}

// A text is filled when it holds a letter or a digit (a mask's blanks and dashes alone are not).
bool IsFilledText(const QVariant &v)
{
    const QString t = v.toString();
    return std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool Differs(std::optional<double> stored, double computed, double tolerance)
{
    return std::fabs(stored.value_or(0.0) - computed) > tolerance;
}

// Lets one description serve both at the start of a sentence and in the middle of it. The empty
// check is needed because text[0] must not be accessed on an empty string.
QString FirstUpper(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Reading the working database; a failed query is noted and reads as no rows.
QList<QSqlRecord> Select(ReviewRun &run, const QString &sql, const QVariantList &values = {})
{
    QList<QSqlRecord> rows;
    QSqlQuery q(WorkingDb());
    // The rows are read once from first to last, so the driver need not keep earlier ones for
    // going back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        // The statement is added to the driver's message because one list collects the errors of
        // many queries, and the message alone may not tell which one failed.
        run.readErrors.append(q.lastError().text() + QStringLiteral(" in: ") + sql);
        return rows;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        run.readErrors.append(q.lastError().text() + QStringLiteral(" in: ") + sql);
        return rows;
    }
    // The records are copied into the list before returning, so no query is left open while a
    // check loops over them and runs further queries of its own.
    while (q.next())
        rows.append(q.record());
    return rows;
}

// The row of a single-row table; an empty record when there is none.
QSqlRecord SingleRow(ReviewRun &run, const QString &table)
{
    // There is no ORDER BY, so the result is definite only while the table holds at most one row.
    // When it holds none, value() on the empty record gives a Null value, and the callers see an
    // absent row just like a row with empty fields.
    const QList<QSqlRecord> rows =
        Select(run, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(QuotedName(table)));
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

// ---- required -------------------------------------------------------------------------------

void CheckRequired(ReviewRun &run)
{
    struct Required {
        int section;
        const char *table;
        const char *column;
        const char *what;
    };
    // The column name also decides the test used below: PROJ_LOAN_AMT is checked as an amount, and
    // an entry with any other column is checked as a text. A further amount column would need the
    // same treatment as PROJ_LOAN_AMT.
    static const Required kRequired[] = {
        {kSecBorrower, "Borrower", "BORR_NAME", "the borrower's name"},
        {kSecBorrower, "Borrower", "BORR_TAX_ID", "the borrower's tax ID"},
        {kSecLender, "Lender", "LEND_NAME", "the lender's name"},
        {kSecLender, "Lender", "LEND_TAX_ID", "the lender's tax ID"},
        {kSecProject, "Project", "PROJ_PURPOSE", "the purpose of the loan"},
        {kSecProject, "Project", "PROJ_LOAN_AMT", "the projected loan amount"},
    };
    // Keeps each table's row after the first read, so the two columns checked per table cost one
    // query, and a failing read is noted once per table.
    QHash<QString, QSqlRecord> rows;
    for (const Required &r : kRequired) {
        const QString table = QLatin1String(r.table);
        if (!rows.contains(table))
            rows.insert(table, SingleRow(run, table));
        const QVariant v = rows[table].value(QLatin1String(r.column));
        const bool isAmount = QLatin1String(r.column) == QLatin1String("PROJ_LOAN_AMT");
        // An amount of 0 counts as not entered, while a text counts as entered as soon as it has
        // one letter or digit, so "0" in a text column passes.
        const bool filled = isAmount ? NumberOr0(v) != 0 : IsFilledText(v);
        if (!filled)
            run.Report(r.section, table, QLatin1String(r.column),
                       FirstUpper(QLatin1String(r.what)) + QStringLiteral(" is not entered."));
    }
}

// ---- loan-amount ----------------------------------------------------------------------------

// The places of the guaranteed loan amount, in the order the rule compares them.
QList<LoanAmountPlace> GatherLoanAmountPlaces(ReviewRun &run)
{
    // The order of the add() calls below matters: CheckLoanAmount reports a difference at the
    // later place of a pair, so the place added first is never the one marked as wrong.
    QList<LoanAmountPlace> places;
    // A place left empty (or 0) is skipped: it holds no amount to compare.
    auto add = [&](int section, const QString &table, const QString &column, const QVariant &key,
                   const QString &name, std::optional<double> amount) {
        if (amount && *amount != 0)
            places.append({section, table, column, key, name, *amount});
    };
    add(kSecProject, QStringLiteral("Project"), QStringLiteral("PROJ_LOAN_AMT"), {},
        QStringLiteral("the projected loan amount (General Project Info)"),
        NumberOf(SingleRow(run, QStringLiteral("Project")).value(QStringLiteral("PROJ_LOAN_AMT"))));
    add(kSecProposedFunding, QStringLiteral("Totals"), QStringLiteral("FUND_TOTAL_AGCY_FUNDS"), {},
        QStringLiteral("the total of the \"AGCY Guaranteed Loan\" column (Proposed Funding)"),
        NumberOf(SingleRow(run, QStringLiteral("Totals"))
                     .value(QStringLiteral("FUND_TOTAL_AGCY_FUNDS"))));
    {
        // Stays without a value until a guaranteed loan with a readable amount turns up; add()
        // then skips the place when there is none.
        std::optional<double> sum;
        // The sum belongs to no single row, so the problem is attached to the first guaranteed
        // loan, even when that loan's own amount is empty.
        QVariant firstKey;
        for (const QSqlRecord &r :
             Select(run, QStringLiteral("SELECT LOAN_TERM_KEY, LOAN_AMOUNT FROM Loan_Term "
                                        "WHERE LOAN_AGY_YN <> 0 ORDER BY LOAN_TERM_KEY"))) {
            if (firstKey.isNull())
                firstKey = r.value(0);
            // Loans without an amount are passed over and do not spoil the sum: 600,000, empty and
            // 150,000 give 750,000.
            if (const auto a = NumberOf(r.value(1)))
                sum = sum.value_or(0.0) + *a;
        }
        add(kSecFinancing, QStringLiteral("Loan_Term"), QStringLiteral("LOAN_AMOUNT"), firstKey,
            QStringLiteral("the total of the guaranteed loans of Proposed Financing"), sum);
    }
    add(kSecProjectSummary, QStringLiteral("AGCY_PROJ_SUMMARY"),
        QStringLiteral("Total_Loan_Amount"), {},
        QStringLiteral("the total loan amount (Project Summary Basic Information)"),
        NumberOf(SingleRow(run, QStringLiteral("AGCY_PROJ_SUMMARY"))
                     .value(QStringLiteral("Total_Loan_Amount"))));
    return places;
}

void CheckLoanAmount(ReviewRun &run)
{
    const QList<LoanAmountPlace> places = GatherLoanAmountPlaces(run);
    // One problem per pair that differs, shown at the later place of the pair.
    for (int i = 0; i < places.size(); ++i)
        for (int j = i + 1; j < places.size(); ++j) {
            const LoanAmountPlace &a = places[i];
            const LoanAmountPlace &b = places[j];
            if (std::fabs(a.amount - b.amount) <= kLoanAmountTolerance)
                continue;
            run.Report(b.section, b.table, b.column,
                       QStringLiteral("The guaranteed loan amount differs: %1 is %2, %3 is %4.")
                           .arg(a.name, Money(a.amount), b.name, Money(b.amount)),
                       b.rowKey);
        }
}

// ---- stale-total ----------------------------------------------------------------------------

// Reports a stored result that differs from what its inputs compute. A result that was never
// stored counts as 0.
void CompareStored(ReviewRun &run, int section, const QString &table, const QString &column,
                   const QVariant &key, const QString &what, const QVariant &stored,
                   double computed, bool fraction)
{
    // The optional is kept, and not replaced by 0, because the message distinguishes a field that
    // is empty from one that is stored as 0.
    const std::optional<double> s = NumberOf(stored);
    if (!Differs(s, computed, fraction ? kFractionTolerance : kMoneyTolerance))
        return;
    // Both figures of the message use the same format, chosen by the flag that also chose the
    // tolerance, so a reported difference is normally visible in the digits shown.
    auto shown = [fraction](double v) { return fraction ? Percent(v) : Money(v); };
    run.Report(section, table, column,
               QStringLiteral("%1 is %2 but its inputs give %3.")
                   .arg(FirstUpper(what),
                        s ? QStringLiteral("stored as ") + shown(*s) : QStringLiteral("empty"),
                        shown(computed)),
               key);
}

// Every stored figure is compared with what the screens compute from the amounts typed (the row
// totals from the three amounts, the column totals from those row totals, the shares from those
// column totals), so one stale figure is reported once and not again in everything after it.
void CheckFundingTotals(ReviewRun &run)
{
    // Works in three steps that depend on each other: the row totals, then the column totals and
    // shares made from them, then each row's share of the grand total. The query's column order
    // matters because the values are read by position: 2 to 4 are the typed amounts, 5 the stored
    // row total and 6 the stored share.
    const QString table = QStringLiteral("Loan_Use");
    const QList<QSqlRecord> rows = Select(
        run, QStringLiteral("SELECT Loan_Use_Key, LOAN_TYPE, APPL_AMT, AGY_AMT, OTHER_AMT, "
                            "TOTAL_AMT, PERCENT_OF_TOTAL FROM Loan_Use ORDER BY Loan_Use_Key"));
    QList<FundingAmounts> amounts;
    for (const QSqlRecord &r : rows) {
        FundingAmounts a{NumberOr0(r.value(2)), NumberOr0(r.value(3)), NumberOr0(r.value(4)), 0};
        // The computed total goes into the list, never the stored one from position 5. If a row
        // stores 900 but its amounts give 1,000, the column totals below are still checked against
        // 1,000.
        a.total = FundingRowTotal(a.borrower, a.agency, a.other);
        amounts.append(a);
        CompareStored(
            run, kSecProposedFunding, table, QStringLiteral("TOTAL_AMT"), r.value(0),
            QStringLiteral("the TOTAL of funding row %1").arg(RowName(r.value(1), r.value(0))),
            r.value(5), a.total, false);
    }
    const FundingAmounts t = FundingColumnTotals(amounts);
    const FundingShares s = FundingColumnShares(t);
    const QSqlRecord totals = SingleRow(run, QStringLiteral("Totals"));
    // The last member tells CompareStored whether the figure is a fraction. A share marked as
    // money would be compared with a tolerance of half a percentage point, and most stale shares
    // would pass.
    const struct {
        const char *column;
        const char *what;
        double computed;
        bool fraction;
    } figures[] = {
        {"FUND_TOTAL_BORR_CONT", "the total of the \"Borrower Contribution\" column", t.borrower,
         false},
        {"FUND_TOTAL_AGCY_FUNDS", "the total of the \"AGCY Guaranteed Loan\" column", t.agency,
         false},
        {"FUND_TOTAL_OTHER_FUNDS", "the total of the \"Other Funds\" column", t.other, false},
        {"FUND_TOTAL_TOTAL", "the total of the \"TOTAL\" column", t.total, false},
        {"FUND_PER_BORR_CONT", "the share of the \"Borrower Contribution\" column", s.borrower,
         true},
        {"FUND_PER_AGCY_FUNDS", "the share of the \"AGCY Guaranteed Loan\" column", s.agency, true},
        {"FUND_PER_OTHER_FUNDS", "the share of the \"Other Funds\" column", s.other, true}};
    for (const auto &f : figures)
        CompareStored(run, kSecProposedFunding, QStringLiteral("Totals"), QLatin1String(f.column),
                      {}, QLatin1String(f.what), totals.value(QLatin1String(f.column)), f.computed,
                      f.fraction);
    // A second pass is needed because a row's share depends on t.total, which is known only after
    // all rows have been added up. rows and amounts were filled in the same loop, so index i means
    // the same funding row in both.
    for (int i = 0; i < rows.size(); ++i)
        CompareStored(run, kSecProposedFunding, table, QStringLiteral("PERCENT_OF_TOTAL"),
                      rows[i].value(0),
                      QStringLiteral("the percent of total of funding row %1")
                          .arg(RowName(rows[i].value(1), rows[i].value(0))),
                      rows[i].value(6), FundingShare(amounts[i].total, t.total), true);
}

// Recomputes each row's net value from its market value, discount factor, lien and paid-off mark,
// then the three column totals from the recomputed rows. Fields left empty enter the calculation
// as 0.
void CheckCollateralTotals(ReviewRun &run)
{
    const QString table = QStringLiteral("Collateral");
    QList<CollateralAmounts> amounts;
    for (const QSqlRecord &r : Select(
             run, QStringLiteral("SELECT COLL_KEY, COLLATERAL_TYPE, COLL_MARKET_VALUE, "
                                 "DISCOUNT_FACTOR, COLL_LIEN, PAID_WITH_AGY, NET_COLLATERAL_VALUE "
                                 "FROM Collateral ORDER BY COLL_KEY"))) {
        const double value = NumberOr0(r.value(2));
        const double lien = NumberOr0(r.value(4));
        // Only the text "Yes" in exactly this spelling, blanks around it aside, counts as paid
        // off; an empty field or "yes" does not.
        const bool paidOff = r.value(5).toString().trimmed() == QLatin1String("Yes");
        const double net = NetCollateralValue(value, NumberOr0(r.value(3)), lien, paidOff);
        CompareStored(
            run, kSecEquityCollateral, table, QStringLiteral("NET_COLLATERAL_VALUE"), r.value(0),
            QStringLiteral("the net value of collateral %1").arg(RowName(r.value(1), r.value(0))),
            r.value(6), net, false);
        // The recomputed net value is added, so a row whose stored net is stale is reported at
        // that row and does not show up again as a wrong total.
        amounts.append({value, lien, net});
    }
    const CollateralAmounts sum = CollateralTotals(amounts);
    const QSqlRecord totals = SingleRow(run, QStringLiteral("Totals"));
    const struct {
        const char *column;
        const char *what;
        double computed;
    } columnTotals[] = {{"COLL_VALUE", "the total market value of the collateral", sum.value},
                        {"COLL_PRIOR_LIENS", "the total of the collateral's prior liens", sum.lien},
                        {"COLL_NET_VALUE", "the total net value of the collateral", sum.net}};
    for (const auto &c : columnTotals)
        CompareStored(run, kSecEquityCollateral, QStringLiteral("Totals"), QLatin1String(c.column),
                      {}, QLatin1String(c.what), totals.value(QLatin1String(c.column)), c.computed,
                      false);
}

// Compares the stored equity total with the sum of its five parts in the Project row.
void CheckEquityTotal(ReviewRun &run)
{
    const QSqlRecord p = SingleRow(run, QStringLiteral("Project"));
    // EquityTotal takes its parts as texts, so each stored value is first read as a number and
    // then written out plainly. An empty or unreadable part is passed as zero.
    QStringList texts;
    for (const char *column : {"EQUITY_COMMON_STOCK", "EQUITY_PREF_STOCK", "EQUITY_RET_EARNINGS",
                               "EQUITY_CPTL_SURPLUS", "EQUITY_OTHER"})
        texts.append(PlainNumberText(NumberOr0(p.value(QLatin1String(column)))));
    CompareStored(run, kSecEquityCollateral, QStringLiteral("Project"),
                  QStringLiteral("EQUITY_TOTAL"), {}, QStringLiteral("the equity \"TOTAL\""),
                  p.value(QStringLiteral("EQUITY_TOTAL")), EquityTotal(texts), false);
}

// Checks two figures that build on each other: the guaranteed portion, from the loan amount and
// the recommended guarantee, and the fee, from that portion and the fee rate.
void CheckGuarantee(ReviewRun &run)
{
    const QString table = QStringLiteral("AGCY_PROJ_SUMMARY");
    const QSqlRecord s = SingleRow(run, table);
    // The fee below is computed from this value and not from the stored Guaranteed_Amount, so a
    // stale portion does not by itself make a correct fee look wrong.
    const double portion =
        GuaranteedPortion(NumberOr0(s.value(QStringLiteral("Total_Loan_Amount"))),
                          NumberOr0(s.value(QStringLiteral("GUARANTEE_RECOM"))));
    CompareStored(run, kSecProjectSummary, table, QStringLiteral("Guaranteed_Amount"), {},
                  QStringLiteral("the guaranteed portion"),
                  s.value(QStringLiteral("Guaranteed_Amount")), portion, false);
    CompareStored(run, kSecProjectSummary, table, QStringLiteral("GUARANTEE_FEE"), {},
                  QStringLiteral("the guarantee fee"), s.value(QStringLiteral("GUARANTEE_FEE")),
                  GuaranteeFee(portion, NumberOr0(s.value(QStringLiteral("FEE_RATE")))), false);
}

// The proposed loans whose amount and term are given: one that gets no amortization schedule
// (its payment cannot pay it, its figures are beyond what a schedule takes) is an error; one whose
// stored payment leaves a last payment well above the others (a balloon nobody asked for) a
// warning. Both say what the schedule window and the printed schedule say.
void CheckSchedules(ReviewRun &run, bool refusals)
{
    // Serves two rules with different severities, so refusals selects one kind of finding per
    // call: true looks at the loans that get no schedule, false at the large last payments. One
    // call never reports both.
    QString error;
    const QList<LoanSchedule> loans = ProposedLoanSchedules(&error);
    if (!error.isEmpty()) {
        run.readErrors.append(error);
        return;
    }
    for (const LoanSchedule &loan : loans) {
        // A loan still without an amount or a number of payments is left out, so an entry that is
        // only half filled in is not reported as having no schedule.
        if (loan.terms.amountCents <= 0 || loan.terms.payments <= 0)
            continue;
        // In both cases an empty text means that there is nothing to report about this loan.
        const QString what = refusals ? loan.schedule.error : LargeLastPaymentNote(loan);
        if (what.isEmpty())
            continue;
        // Both kinds point at the payment field of the loan, and loan.key leads to its row.
        run.Report(kSecFinancing, QStringLiteral("Loan_Term"), QStringLiteral("LOAN_PAYMENT"),
                   loan.title +
                       (refusals ? QStringLiteral(" has no amortization schedule: ")
                                 : QStringLiteral(": ")) +
                       what,
                   loan.key);
    }
}

// One analysis sheet: every year's results against what its inputs compute. The sheets keep
// figures in thousands and ratios as fractions; both are shown plainly.
void CheckSheet(ReviewRun &run, int section, const QString &table, const QString &sheetName,
                const std::function<SheetResults(const SheetNumber &, int)> &results)
{
    const QSqlRecord row = SingleRow(run, table);
    // A record without fields means that no row was read. Returning here keeps a project without
    // this sheet from being reported for every computed figure that is not 0.
    if (row.isEmpty())
        return;
    // Holds row by reference, so it may be used only while this function runs; results must not
    // keep it.
    const SheetNumber number = [&row](const QString &column) {
        return NumberOr0(row.value(column));
    };
    // The results function returns pairs of column name and computed value for one year, so the
    // columns to check come from the calculation itself and no second list of names has to be kept
    // in step here.
    for (int year = 1; year <= kSheetYears; ++year)
        for (const auto &[column, computed] : results(number, year)) {
            const std::optional<double> stored = NumberOf(row.value(column));
            // The column name alone decides how a figure is treated: names containing "_Ratio_"
            // are fractions, compared with the finer tolerance and shown as percentages. A new
            // ratio column must follow this pattern or it is checked as money.
            const bool ratio = column.contains(QLatin1String("_Ratio_"));
            if (!Differs(stored, computed, ratio ? kFractionTolerance : kMoneyTolerance))
                continue;
            auto shown = [ratio](double v) {
                return ratio ? Percent(v) : PlainNumberText(ComputedNumber(v));
            };
            run.Report(section, table, column,
                       QStringLiteral("%1: %2 (year %3) is %4 but its inputs give %5.")
                           .arg(sheetName, column, QString::number(year),
                                stored ? QStringLiteral("stored as ") + shown(*stored)
                                       : QStringLiteral("empty"),
                                shown(computed)));
        }
}

// Runs all comparisons of stored with computed results under a single rule. The order of the calls
// sets the order of the problems within a section, since the later sort by section keeps it:
// collateral figures come before the equity total.
void CheckStaleTotals(ReviewRun &run)
{
    CheckFundingTotals(run);
    CheckCollateralTotals(run);
    CheckEquityTotal(run);
    CheckGuarantee(run);
    // The function passed in chains three steps for one year: pick the year's inputs through n,
    // analyse them, and turn the results into pairs of column and value. The repayment sheet below
    // does the same with its own functions.
    CheckSheet(run, kSecEquityAnalysis, QStringLiteral("AGCY_Equity"),
               QStringLiteral("Equity analysis"), [](const SheetNumber &n, int y) {
                   return BalanceSheetResults(AnalyseBalanceSheet(BalanceSheetYearOf(n, y)), y);
               });
    CheckSheet(run, kSecRepayment, QStringLiteral("AGCY_Feasibility"),
               QStringLiteral("Repayment analysis"), [](const SheetNumber &n, int y) {
                   return RepaymentResults(AnalyseRepayment(IncomeStatementYearOf(n, y)), y);
               });
}

// ---- ownership ------------------------------------------------------------------------------

// Shares add up to at most 100 %; a sum within rounding of 100 % is 100 %.
bool AboveWhole(double sum)
{
    // Fractions such as 0.1 have no exact binary form, so shares meant to make 1 can add up to
    // slightly more. The margin of 1e-9 absorbs that and is far below the 0.0001 of the last digit
    // shown, so 1.0001 is still reported as 100.01%.
    return sum > 1.0 + 1e-9;
}

// Checks two kinds of shares stored as fractions: the ownership of the key people over the whole
// project, and the sales percentages of each product by itself. Only sums above the whole are
// problems; shares of 0.6 and 0.5 give 1.1 and are reported, while 0.6 and 0.3 pass.
void CheckOwnership(ReviewRun &run)
{
    double sum = 0;
    QVariant firstKey;
    for (const QSqlRecord &r :
         Select(run, QStringLiteral("SELECT PROJ_MGMT_KEY, MGMT_OWNERSHIP FROM Proj_Mgmt "
                                    "WHERE MGMT_INSURANCE = 'KEY' ORDER BY PROJ_MGMT_KEY"))) {
        // The first person counted stands for the whole group when the problem is shown, because
        // the sum has no row of its own.
        if (firstKey.isNull())
            firstKey = r.value(0);
        // A person without a percentage adds 0, so missing shares are not reported here.
        sum += NumberOr0(r.value(1));
    }
    if (AboveWhole(sum))
        run.Report(
            kSecServices, QStringLiteral("Proj_Mgmt"), QStringLiteral("MGMT_OWNERSHIP"),
            QStringLiteral("The key people's \"% of Ownership\" adds up to %1, more than 100%.")
                .arg(Percent(sum)),
            firstKey);

    // The LEFT JOIN keeps areas whose product row does not exist; their name is Null and RowName
    // falls back to the key. MIN() only picks the one name of the group, as the query groups by
    // key and not by name.
    for (const QSqlRecord &r : Select(
             run, QStringLiteral(
                      "SELECT a.PROD_KEY, SUM(a.SALES_PERCENT), MIN(p.PROD_NAME) "
                      "FROM PRODUCT_AREA a LEFT JOIN PRODUCT_OR_OCCUP p ON p.PROD_KEY = a.PROD_KEY "
                      "GROUP BY a.PROD_KEY ORDER BY a.PROD_KEY"))) {
        const double share = NumberOr0(r.value(1));
        if (AboveWhole(share))
            run.Report(
                kSecProducts, QStringLiteral("PRODUCT_OR_OCCUP"), QStringLiteral("PROD_NAME"),
                QStringLiteral("The sales percentages of product %1 add up to %2, more than 100%.")
                    .arg(RowName(r.value(2), r.value(0)), Percent(share)),
                r.value(0));
    }
}

// ---- percent-range --------------------------------------------------------------------------

void CheckPercentRange(ReviewRun &run)
{
    // Shared by all percentages below. An empty field passes, and both limits are allowed. Rates
    // are stored as fractions, so 0.075 is 7.5%, while a stored 7.5 means 750% and is reported.
    auto check = [&run](int section, const QString &table, const QString &column,
                        const QVariant &key, const QString &what, const QVariant &stored) {
        const std::optional<double> v = NumberOf(stored);
        if (v && (*v < 0 || *v > 1))
            run.Report(section, table, column,
                       QStringLiteral("%1 is %2; it must lie between 0% and 100%.")
                           .arg(FirstUpper(what), Percent(*v)),
                       key);
    };
    const QSqlRecord loan = SingleRow(run, QStringLiteral("Loan"));
    check(kSecLoanInfo, QStringLiteral("Loan"), QStringLiteral("GUARANTEE_REQ_7"), {},
          QStringLiteral("the guarantee requested"), loan.value(QStringLiteral("GUARANTEE_REQ_7")));
    const QString summary = QStringLiteral("AGCY_PROJ_SUMMARY");
    const QSqlRecord s = SingleRow(run, summary);
    // These rates all sit in the one summary row, so the problems carry no row key. The lists that
    // follow pass the key of the row concerned.
    const struct {
        const char *column;
        const char *what;
    } summaryRates[] = {{"GUARANTEE_RECOM", "the guarantee recommended"},
                        {"FEE_RATE", "the guarantee fee rate"},
                        {"NOTE_IR_GUARANTEED", "the interest rate of the guaranteed portion"},
                        {"NOTE_IR_NOT_GUAR", "the interest rate of the portion not guaranteed"},
                        {"EFFECTIVE_IR", "the effective interest rate"}};
    for (const auto &r : summaryRates)
        check(kSecProjectSummary, summary, QLatin1String(r.column), {}, QLatin1String(r.what),
              s.value(QLatin1String(r.column)));
    for (const QSqlRecord &r :
         Select(run, QStringLiteral(
                         "SELECT LOAN_TERM_KEY, LOAN_DESC, LOAN_INTEREST, BASE_RATE FROM Loan_Term "
                         "ORDER BY LOAN_TERM_KEY"))) {
        // Made once per loan and used in the messages of both rates, which are checked separately,
        // so one loan can give two problems.
        const QString name = RowName(r.value(1), r.value(0));
        check(kSecFinancing, QStringLiteral("Loan_Term"), QStringLiteral("LOAN_INTEREST"),
              r.value(0), QStringLiteral("the interest rate of financing %1").arg(name),
              r.value(2));
        check(kSecFinancing, QStringLiteral("Loan_Term"), QStringLiteral("BASE_RATE"), r.value(0),
              QStringLiteral("the base rate of financing %1").arg(name), r.value(3));
    }
    for (const QSqlRecord &r : Select(
             run,
             QStringLiteral(
                 "SELECT LOAN_DEBT_KEY, CREDITOR, INT_RATE FROM Loan_Debt ORDER BY LOAN_DEBT_KEY")))
        check(kSecDebts, QStringLiteral("Loan_Debt"), QStringLiteral("INT_RATE"), r.value(0),
              QStringLiteral("the interest rate of the debt to %1")
                  .arg(RowName(r.value(1), r.value(0))),
              r.value(2));
    for (const QSqlRecord &r :
         Select(run, QStringLiteral("SELECT COLL_KEY, COLLATERAL_TYPE, DISCOUNT_FACTOR FROM "
                                    "Collateral ORDER BY COLL_KEY")))
        check(kSecEquityCollateral, QStringLiteral("Collateral"), QStringLiteral("DISCOUNT_FACTOR"),
              r.value(0),
              QStringLiteral("the discount factor of collateral %1")
                  .arg(RowName(r.value(1), r.value(0))),
              r.value(2));
}

// ---- dates ----------------------------------------------------------------------------------

void CheckDates(ReviewRun &run)
{
    const QString summary = QStringLiteral("AGCY_PROJ_SUMMARY");
    const QSqlRecord s = SingleRow(run, summary);
    // The array order is the order in which the steps should happen, and the loop relies on it: a
    // new step must be inserted at its place in time.
    const struct {
        const char *column;
        const char *what;
    } steps[] = {{"Date_Preapp_Received", "the preapplication received date"},
                 {"Date_Appl_Received", "the application received date"},
                 {"APROVAL_DATE", "the approval date"},
                 {"CLOSING_DATE", "the closing date"}};
    // Each entered date against the entered date of the step before it (empty steps are skipped).
    std::optional<QDate> previous;
    QString previousWhat;
    for (const auto &step : steps) {
        const std::optional<QDate> d = DateOf(s.value(QLatin1String(step.column)));
        if (!d)
            continue;
        // Two steps on the same day are accepted; only an earlier day is a problem. The problem is
        // attached to the later step, the one whose date breaks the order.
        if (previous && *d < *previous)
            run.Report(kSecProjectSummary, summary, QLatin1String(step.column),
                       QStringLiteral("%1 %2 is before %3 %4.")
                           .arg(FirstUpper(QLatin1String(step.what)), ShownDateText(*d),
                                previousWhat, ShownDateText(*previous)));
        // Moves on even after a problem, so each date is compared with the nearest entered step
        // before it. With 10 March, 5 March and 7 March only the second is reported, since the
        // third is compared with 5 March.
        previous = d;
        previousWhat = QLatin1String(step.what);
    }
    for (const QSqlRecord &r :
         Select(run, QStringLiteral(
                         "SELECT LOAN_DEBT_KEY, CREDITOR, LOAN_DATE, MATURE_DATE FROM Loan_Debt "
                         "ORDER BY LOAN_DEBT_KEY"))) {
        const std::optional<QDate> loanDate = DateOf(r.value(2));
        const std::optional<QDate> maturity = DateOf(r.value(3));
        // Stricter than the steps above: a debt maturing on its own loan date is reported as well.
        // If either date is empty or unreadable there is nothing to compare.
        if (loanDate && maturity && !(*loanDate < *maturity))
            run.Report(kSecDebts, QStringLiteral("Loan_Debt"), QStringLiteral("MATURE_DATE"),
                       QStringLiteral("The debt to %1 matures on %2, not after its loan date %3.")
                           .arg(RowName(r.value(1), r.value(0)), ShownDateText(*maturity),
                                ShownDateText(*loanDate)),
                       r.value(0));
    }
}

// ---- attachment-lost ------------------------------------------------------------------------

// The section whose screen shows a registered attachment field.
int SectionOfAttachmentField(const QString &table)
{
    // Every table other than Loan leads to the company section. A field registered for a table
    // shown on another screen needs its own case here, or its problem appears in the wrong
    // section.
    return table.compare(QLatin1String("Loan"), Qt::CaseInsensitive) == 0 ? int(kSecLoanInfo)
                                                                          : int(kSecCompanyInfo);
}

// Looks for fields that hold the marker word although no attachment is stored for them. A field
// that holds ordinary text is of no interest here, whatever the state of its attachment.
void CheckAttachments(ReviewRun &run)
{
    const Catalog &catalog = CatalogOf(WorkingDb());
    for (const RegisteredField &f : RegisteredAttachmentFields()) {
        // The names come from the code database: used only when the working catalogue knows them.
        const TableInfo *table = catalog.Table(f.table);
        // Null when either the table or the column is unknown, so the single test below covers
        // both, and after it table can be used too.
        const ColumnInfo *column = table ? table->Column(f.field) : nullptr;
        if (!column)
            continue;
        const QSqlRecord row = SingleRow(run, table->name);
        // The whole field must be the marker, apart from trailing breaks and surrounding blanks. A
        // longer text that merely contains the word is ordinary text and is skipped.
        if (StripTrailingBreaks(row.value(column->name).toString()).trimmed() != kAttachmentMarker)
            continue;
        if (AttachmentState(f.formId, f.table, f.field) == kAttached)
            continue;
        run.Report(SectionOfAttachmentField(table->name), table->name, column->name,
                   QStringLiteral("%1 reads \"ATTACHMENT\" but its attachment is missing: the text "
                                  "is lost and the form "
                                  "prints the word.")
                       .arg(Quoted(f.description.isEmpty() ? column->name : f.description)));
    }
}

// ---- market ---------------------------------------------------------------------------------

void CheckMarket(ReviewRun &run)
{
    // The four checks below apply only to projects that need the market sections; for others an
    // empty market section is correct and the rule reports nothing.
    if (!ProjectNeedsMarketSections())
        return;
    const QString because = QStringLiteral(
        "The project needs the market sections (a loan above $1,000,000 and 50 or more "
        "employees), but ");
    // A failed query gives 0 here, the same as no entries, so its "no ... is entered" message then
    // stands beside the entry in readErrors.
    auto count = [&run](const QString &sql) {
        const QList<QSqlRecord> rows = Select(run, sql);
        return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    };
    // Rows whose name is Null or blank do not count, so an added but unnamed row does not satisfy
    // the rule. Products and occupations share the table and are told apart by PROD_TYPE.
    if (count(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_OR_OCCUP WHERE PROD_TYPE = 'P' AND "
                             "TRIM(COALESCE(PROD_NAME, '')) <> ''")) == 0)
        run.Report(kSecProducts, QStringLiteral("PRODUCT_OR_OCCUP"), QStringLiteral("PROD_NAME"),
                   because + QStringLiteral("no product or service is entered."));
    if (count(QStringLiteral("SELECT COUNT(*) FROM PRODUCT_OR_OCCUP WHERE PROD_TYPE = 'O' AND "
                             "TRIM(COALESCE(PROD_NAME, '')) <> ''")) == 0)
        run.Report(kSecOccupations, QStringLiteral("PRODUCT_OR_OCCUP"), QStringLiteral("PROD_NAME"),
                   because + QStringLiteral("no occupation is entered."));
    // Counts named competitors over the whole project, not per product: a single one is enough.
    // The problem is shown in the section of the occupations.
    if (count(QStringLiteral(
            "SELECT COUNT(*) FROM PRODUCT_COMP WHERE TRIM(COALESCE(COMP_NAME, '')) <> ''")) == 0)
        run.Report(kSecOccupations, QStringLiteral("PRODUCT_COMP"), QStringLiteral("COMP_NAME"),
                   because + QStringLiteral("no competitor is entered."));
    if (!IsFilledText(
            SingleRow(run, QStringLiteral("Project")).value(QStringLiteral("COMP_ITEM11_CHECK"))))
        run.Report(kSecCompanyInfo, QStringLiteral("Project"), QStringLiteral("COMP_ITEM11_CHECK"),
                   because + QStringLiteral("no option of Other Company Info is chosen."));
}

// ---- environment ----------------------------------------------------------------------------

void CheckEnvironment(ReviewRun &run)
{
    // constLast() needs a list that is not empty, so EnvDelayReminderTexts must return at least
    // one text. Its last one ends every message of this rule.
    const QString reminder = EnvDelayReminderTexts().constLast();
    for (const QSqlRecord &r :
         Select(run, QStringLiteral(
                         "SELECT ENV_INFO_KEY, ENV_KEY, YES_BOX, NO_BOX, UNKNOWN_BOX FROM ENV_INFO "
                         "ORDER BY ENV_INFO_KEY"))) {
        if (!IsEnvDelayItem(r.value(1).toString()))
            continue;
        // The flags are passed in the order yes, no, unknown, and any value other than 0 counts as
        // set, so both 1 and -1 mean a ticked box.
        const QString answer = EnvAnswerOfFlags(
            {NumberOr0(r.value(2)) != 0, NumberOr0(r.value(3)) != 0, NumberOr0(r.value(4)) != 0});
        // An item answered "No" or not answered at all raises no reminder. The remaining two
        // answers decide below which box the problem points to.
        if (answer != QLatin1String("Yes") && answer != QLatin1String("Unknown"))
            continue;
        run.Report(kSecEnvironment, QStringLiteral("ENV_INFO"),
                   answer == QLatin1String("Yes") ? QStringLiteral("YES_BOX")
                                                  : QStringLiteral("UNKNOWN_BOX"),
                   QStringLiteral("Item %1 is answered \"%2\". %3")
                       .arg(r.value(1).toString().trimmed(), answer, reminder),
                   r.value(0));
    }
}

} // namespace

// These words become the first part of each ReviewLine, so changing them changes that output too.
QString SeverityName(ReviewSeverity severity)
{
    switch (severity) {
    case ReviewSeverity::Error:
        return QStringLiteral("error");
    case ReviewSeverity::Warning:
        return QStringLiteral("warning");
    case ReviewSeverity::Notice:
        return QStringLiteral("notice");
    }
    // Reached only by a value outside the three cases. Without a default case a compiler can point
    // out an enumerator added later and not handled here.
    return {};
}

QString ReviewProblem::FieldName() const
{
    // The key appears only for problems tied to a row: funding row 3 gives
    // "Loan_Use[3].TOTAL_AMT", while a table with a single row gives "Project.PROJ_PURPOSE".
    const QString key = rowKey.isNull() ? QString() : QStringLiteral("[%1]").arg(rowKey.toString());
    return table + key + QLatin1Char('.') + column;
}

void ReviewRun::Report(int section, const QString &table, const QString &column,
                       const QString &message, const QVariant &rowKey)
{
    // Id and severity come from the rule and not from the check, so the severity of a rule is
    // changed in ReviewRules alone. The values are listed in the order of ReviewProblem's members
    // and must follow it.
    problems_.append({rule_.id, rule_.severity, section, table, column, rowKey, message});
}

const QList<ReviewRule> &ReviewRules()
{
    using S = ReviewSeverity;
    // Built once, on the first call. The order of the entries is the order in which the rules run,
    // and so also the order of problems from different rules within one section. Two entries share
    // CheckSchedules and differ in the argument their lambda passes.
    static const QList<ReviewRule> rules{
        {QStringLiteral("required"), S::Error, CheckRequired},
        {QStringLiteral("loan-amount"), S::Error, CheckLoanAmount},
        {QStringLiteral("schedule"), S::Error, [](ReviewRun &run) { CheckSchedules(run, true); }},
        {QStringLiteral("last-payment"), S::Warning,
         [](ReviewRun &run) { CheckSchedules(run, false); }},
        {QStringLiteral("stale-total"), S::Warning, CheckStaleTotals},
        {QStringLiteral("ownership"), S::Error, CheckOwnership},
        {QStringLiteral("percent-range"), S::Error, CheckPercentRange},
        {QStringLiteral("dates"), S::Warning, CheckDates},
        {QStringLiteral("attachment-lost"), S::Error, CheckAttachments},
        {QStringLiteral("market"), S::Warning, CheckMarket},
        {QStringLiteral("environment"), S::Notice, CheckEnvironment},
    };
    return rules;
}

int PackageReview::Count(ReviewSeverity severity) const
{
    return int(
        std::count_if(problems.cbegin(), problems.cend(),
                      [severity](const ReviewProblem &p) { return p.severity == severity; }));
}

bool PackageReview::NeedsAttention() const
{
    // Notices are left out on purpose of the test: a review that found only environment reminders
    // returns false.
    return Count(ReviewSeverity::Error) > 0 || Count(ReviewSeverity::Warning) > 0;
}

PackageReview ReviewPackage()
{
    PackageReview review;
    for (const ReviewRule &rule : ReviewRules()) {
        // A fresh run per rule ties every problem to the rule being checked. A rule that fails to
        // read does not stop the ones after it, because its errors are only collected.
        ReviewRun run(rule);
        rule.check(run);
        review.problems += run.Problems();
        review.readErrors += run.readErrors;
    }
    // The sort has to be stable: it compares sections only, and within a section the problems must
    // stay in the order of the rules and of the rows each rule read.
    std::stable_sort(
        review.problems.begin(), review.problems.end(),
        [](const ReviewProblem &a, const ReviewProblem &b) { return a.section < b.section; });
    return review;
}

QList<LoanAmountPlace> LoanAmountPlaces()
{
    // A run cannot be made without a rule. GatherLoanAmountPlaces never calls Report, so an empty
    // rule will do, and being static it outlives the run.
    static const ReviewRule kNoRule;
    ReviewRun run(kNoRule); // a failed read reads as no amount
    return GatherLoanAmountPlaces(run);
}

QString ReviewLine(const ReviewProblem &p)
{
    QString message = p.message;
    // Tabs separate the four parts of the line and a line break would end it, so each such
    // character in the message becomes one blank. The message kept in the problem itself is not
    // changed, as this works on a copy.
    for (QChar &c : message)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return SeverityName(p.severity) + QLatin1Char('\t') + SectionTitle(p.section) +
           QLatin1Char('\t') + p.FieldName() + QLatin1Char('\t') + message;
}

} // namespace qv
