/*
 * Turns the rows of LOAN_TERM and Loan_Debt into payment schedules and derives from them notes,
 * one-line descriptions, CSV lines and yearly sums. A row is read as texts under upper-case column
 * names, its values fill the terms of a LoanSchedule, and ComputeSchedule then works from those
 * terms alone, so amount, payment counts and first date have to be settled before that call. The
 * texts and sums read the finished schedule. A debt that cannot be scheduled still comes back with
 * its title and terms, the reason standing in schedule.error. The working database is only read
 * here.
 */
#include "project/schedules.h"

#include "rules/financecalc.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

// The column name has to be given in upper case, as ReadRows stores it. A column the row lacks is
// read as an empty text, not reported.
double Number(const RowTexts &row, const char *column)
{
    return NumberFromText(row.value(QLatin1String(column)));
}

// An invalid QDate stands for a missing or unreadable date, so callers test isValid() before using
// it.
QDate Date(const RowTexts &row, const char *column)
{
    return DateOfText(row.value(QLatin1String(column)).trimmed()).value_or(QDate());
}

// Takes only Yes and Y, in either case and with blanks around them. Number forms such as 1 or -1
// are not a yes here; the guarantee flag adds them itself.
bool IsYes(const QString &text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// The first payment date: the row's own, else one month after the closing date, else one month
// after today.
void SetFirstDate(LoanSchedule &loan, const QDate &own, FirstDateSource ownSource,
                  const ScheduleDates &dates)
{
    // ownSource is recorded only when the row's own date is used; otherwise the source names the
    // fallback, which FirstDateNote later puts into words.
    if (own.isValid()) {
        loan.terms.firstDate = own;
        loan.firstDateSource = ownSource;
    } else if (dates.closing.isValid()) {
        // addMonths keeps to the end of a shorter month: a closing on January 31 gives a first
        // payment on the last day of February.
        loan.terms.firstDate = dates.closing.addMonths(1);
        loan.firstDateSource = FirstDateSource::Closing;
    } else {
        loan.terms.firstDate = dates.today.addMonths(1);
        loan.firstDateSource = FirstDateSource::Today;
    }
}

// The rows of a table in the order they were added (as the grids show them), or the row whose key
// column holds key.
QList<RowTexts> ReadRows(const QString &table, QString *error, const QString &keyColumn = {},
                         const QVariant &key = {})
{
    // A failed query gives an empty list, the same as an empty table. Only the error text tells
    // them apart, and it is written on failure but not cleared on success, so the caller has to
    // pass it in empty.
    QList<RowTexts> rows;
    QSqlQuery q(WorkingDb());
    q.setForwardOnly(true);
    const QString sql =
        keyColumn.isEmpty()
            ? QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuotedName(table))
            : QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                  .arg(QuotedName(table), QuotedName(keyColumn));
    q.prepare(sql);
    // The key is bound only when the statement has a placeholder for it; a value too many would
    // make the query fail.
    if (!keyColumn.isEmpty())
        q.addBindValue(key);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return rows;
    }
    while (q.next()) {
        const QSqlRecord r = q.record();
        RowTexts row;
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            // Names are put in upper case so that a look-up does not depend on how the table
            // spells its columns.
            row.insert(r.fieldName(i).toUpper(), v.typeId() == QMetaType::Double
                                                     ? PlainNumberText(v.toDouble())
                                                     : v.toString());
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

// Fills the terms from one LOAN_TERM row, computes the schedule, and collects a note for each
// assumption made where the row is incomplete.
LoanSchedule ProposedLoanSchedule(const RowTexts &row, int number, const ScheduleDates &dates)
{
    LoanSchedule loan;
    loan.number = number;
    loan.key = row.value(QStringLiteral("LOAN_TERM_KEY"));
    const QString desc = row.value(QStringLiteral("LOAN_DESC")).trimmed();
    loan.title = QStringLiteral("Loan %1").arg(number) +
                 (desc.isEmpty() ? QString() : QStringLiteral(" - ") + desc);
    const double amount = Number(row, "LOAN_AMOUNT");
    const double rate = Number(row, "LOAN_INTEREST");
    const double basis = Number(row, "INTEREST_DAYS");
    const double years = Number(row, "LOAN_TERM");
    const double amortYears = Number(row, "AMORT_YEARS");
    ScheduleTerms &t = loan.terms;
    t.amountCents = CentsOf(amount);
    t.annualRate = rate;
    // Only exactly 365 selects the 365-day basis; a missing value or any other number falls to
    // 360, and the note below tells so.
    t.dayBasis = basis == 365 ? 365 : 360;
    if (basis != 360 && basis != 365)
        loan.notes << QStringLiteral("No day basis of 360 or 365: interest on the 360-day basis.");
    // A term PaymentCount cannot turn into a count goes on as 0 payments. The loan is amortized
    // over its own term unless the balloon case below replaces that count.
    t.payments = PaymentCount(years).value_or(0);
    t.amortPayments = t.payments;
    // With a term of 5 years and 20 amortization years, payments keeps the count for 5 and
    // amortPayments takes the count for 20. Amortization years equal to the term, or below it,
    // make no balloon: the flag stays unset and only a note is left.
    if (IsYes(row.value(QStringLiteral("BALLOON_YN")))) {
        if (amortYears > years) {
            t.amortPayments = PaymentCount(amortYears).value_or(0);
            loan.balloon = true;
            loan.notes << QStringLiteral("Balloon: amortized over %1 years, the balance due at the "
                                         "term is the last payment.")
                              .arg(PlainNumberText(amortYears));
        } else {
            loan.notes << QStringLiteral(
                "Balloon without amortization years beyond the term: amortized over the term.");
        }
    }
    // The guarantee flag is accepted as Yes, Y, 1, -1 or True. It decides whether
    // GuaranteedDebtService counts the loan.
    const QString flag = row.value(QStringLiteral("LOAN_AGY_YN")).trimmed();
    loan.guaranteed = IsYes(flag) || flag == QLatin1String("1") || flag == QLatin1String("-1") ||
                      flag.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // One rule for every row: a stored payment is the payment; without one, the program's payment
    // over the payments the loan is amortized over.
    if (const double stored = Number(row, "LOAN_PAYMENT"); stored > 0) {
        t.paymentCents = CentsOf(stored);
        loan.storedPayment = true;
    } else {
        // The note quotes amortPayments, so the balloon case has to be decided before this point.
        loan.notes << QStringLiteral("No monthly payment stored: the program's monthly payment "
                                     "over %1 payments.")
                          .arg(t.amortPayments);
    }
    SetFirstDate(loan, Date(row, "FIRST_PAYMENT_DATE"), FirstDateSource::Row, dates);
    loan.schedule = ComputeSchedule(t);
    // This compares the computed lines with each other, so it can only follow ComputeSchedule.
    if (const QString note = LargeLastPaymentNote(loan); !note.isEmpty())
        loan.notes << note;
    return loan;
}

// Fills the terms from one Loan_Debt row. Unlike a proposed loan, the number of payments is not
// stored but counted from the first payment date to the maturity date, so the first date has to be
// set before the count.
LoanSchedule DebtSchedule(const RowTexts &row, int number, const ScheduleDates &dates)
{
    LoanSchedule loan;
    loan.number = number;
    const QString creditor = row.value(QStringLiteral("CREDITOR")).trimmed();
    loan.title = QStringLiteral("Debt %1").arg(number) +
                 (creditor.isEmpty() ? QString() : QStringLiteral(" - ") + creditor);
    ScheduleTerms &t = loan.terms;
    t.annualRate = Number(row, "INT_RATE");
    t.dayBasis = 360;
    const double balance = Number(row, "LOAN_BALANCE");
    // What is still owed is scheduled from now on: the invalid date passed as the row's own makes
    // SetFirstDate go to the closing date or today. Without a balance the loan is scheduled from
    // its beginning, one month after LOAN_DATE, with the same fallbacks when that date is missing.
    if (balance > 0) {
        t.amountCents = CentsOf(balance);
        SetFirstDate(loan, QDate(), FirstDateSource::Row, dates);
        loan.notes << QStringLiteral("The loan balance, from the first payment date on.");
    } else {
        t.amountCents = CentsOf(Number(row, "ORI_LOAN_AMT"));
        const QDate loanDate = Date(row, "LOAN_DATE");
        SetFirstDate(loan, loanDate.isValid() ? loanDate.addMonths(1) : QDate(),
                     FirstDateSource::LoanDate, dates);
        loan.notes << QStringLiteral("No loan balance: the original loan amount.");
    }
    const QString frequency = row.value(QStringLiteral("PAYMENT_SCH")).trimmed();
    t.interestOnly = frequency.compare(QLatin1String("Interest Only"), Qt::CaseInsensitive) == 0;
    // A payment falling on the maturity date counts: from January 15 to April 15 there are 4
    // payments, to April 14 only 3. Each date is stepped from the first one, not from the one
    // before, so a loan starting on the 31st returns to the 31st after a short month.
    const QDate maturity = Date(row, "MATURE_DATE");
    // One payment a month from the first payment date up to the maturity date.
    if (maturity.isValid() && t.firstDate.isValid())
        while (t.firstDate.addMonths(t.payments) <= maturity)
            ++t.payments;
    t.amortPayments = t.payments;
    // A payment amount on an interest-only debt is left unused.
    if (const double payment = Number(row, "PAYMENT_AMT"); payment > 0 && !t.interestOnly) {
        t.paymentCents = CentsOf(payment);
        loan.storedPayment = true;
    } else if (!t.interestOnly) {
        loan.notes << QStringLiteral("No payment amount: the program's monthly payment.");
    }
    // An empty frequency is taken as monthly. This test comes first, so a debt that is not monthly
    // reports that even when its maturity date is missing too.
    if (!frequency.isEmpty() && !t.interestOnly &&
        frequency.compare(QLatin1String("Monthly"), Qt::CaseInsensitive) != 0) {
        loan.schedule.error =
            QStringLiteral("Only monthly payments are scheduled; this debt is paid \"%1\".")
                .arg(frequency);
        return loan;
    }
    if (!maturity.isValid()) {
        loan.schedule.error = QStringLiteral("The debt has no maturity date.");
        return loan;
    }
    // The count stays at zero only when the very first payment date is already past the maturity
    // date.
    if (t.payments == 0) {
        loan.schedule.error =
            QStringLiteral("The maturity date %1 comes before the first payment date %2.")
                .arg(ShownDateText(maturity), ShownDateText(t.firstDate));
        return loan;
    }
    loan.schedule = ComputeSchedule(t);
    if (const QString note = LargeLastPaymentNote(loan); !note.isEmpty())
        loan.notes << note;
    return loan;
}

// Gives an empty row both when no row has the key and when the query fails; the error text is
// dropped.
RowTexts StoredRow(const QString &table, const QString &keyColumn, const QVariant &key)
{
    return ReadRows(table, nullptr, keyColumn, key).value(0);
}

// A missing table row, a failed query or an unreadable date leaves closing invalid, which
// SetFirstDate answers with today's date.
ScheduleDates ProjectScheduleDates()
{
    ScheduleDates dates;
    dates.today = QDate::currentDate();
    QSqlQuery q(WorkingDb());
    if (q.exec(QStringLiteral("SELECT CLOSING_DATE FROM AGCY_PROJ_SUMMARY LIMIT 1")) && q.next())
        dates.closing = DateOfText(q.value(0).toString().trimmed()).value_or(QDate());
    return dates;
}

QList<LoanSchedule> ProposedLoanSchedules(QString *error)
{
    // Read once for the whole list, so all its loans share the same closing date and the same
    // today.
    const ScheduleDates dates = ProjectScheduleDates();
    QList<LoanSchedule> out;
    int number = 0;
    for (const RowTexts &row : ReadRows(QStringLiteral("LOAN_TERM"), error))
        out.append(ProposedLoanSchedule(row, ++number, dates));
    return out;
}

// Debts are numbered from 1 in row order, including those whose schedule holds an error, so a
// number keeps matching its place in the table.
QList<LoanSchedule> DebtSchedules(QString *error)
{
    const ScheduleDates dates = ProjectScheduleDates();
    QList<LoanSchedule> out;
    int number = 0;
    for (const RowTexts &row : ReadRows(QStringLiteral("Loan_Debt"), error))
        out.append(DebtSchedule(row, ++number, dates));
    return out;
}

// Returns one sum per loan year, the first year at index 0. Payments of years past the range are
// dropped, and years without payments stay 0.
QList<qint64> GuaranteedDebtService(const QList<LoanSchedule> &loans, int years, int *count)
{
    QList<qint64> cents(years, 0);
    int summed = 0;
    for (const LoanSchedule &loan : loans) {
        // A loan whose schedule failed is left out of the sums and of the count alike.
        if (!loan.guaranteed || !loan.schedule.Ok())
            continue;
        ++summed;
        for (const LoanYearTotals &y : LoanYears(loan.schedule.lines))
            if (y.year <= years)
                cents[y.year - 1] += y.totals.payment;
    }
    if (count)
        *count = summed;
    // The cents of all loans are added first and divided once per year, so rounding does not add
    // up from loan to loan: 12,300,000 cents become 123 thousand.
    QList<qint64> thousands;
    for (qint64 c : cents)
        thousands.append(RoundedQuotient(c, 100000));
    return thousands;
}

QString FirstDateNote(const LoanSchedule &loan)
{
    const QString date = ShownDateText(loan.terms.firstDate);
    switch (loan.firstDateSource) {
    case FirstDateSource::Row:
        return QStringLiteral("First payment %1, the loan's first payment date.").arg(date);
    case FirstDateSource::LoanDate:
        return QStringLiteral("First payment %1, one month after the date of the loan.").arg(date);
    case FirstDateSource::Closing:
        return QStringLiteral(
                   "First payment %1, one month after the closing date of the Project Summary.")
            .arg(date);
    case FirstDateSource::Today:
        return QStringLiteral("First payment %1, one month after today (no first payment date and "
                              "no closing date).")
            .arg(date);
    }
    return {};
}

// Describes the computed schedule rather than the wanted terms: the number of payments is the
// number of lines. With 60 lines and a differing last one it reads 59 monthly payments and a last
// payment.
QString TermsLine(const LoanSchedule &loan)
{
    const ScheduleTerms &t = loan.terms;
    const double rate = ScaledRate(t.annualRate) / 1e10;
    const QString terms = QStringLiteral("%1 at %2 (%3-day basis), ")
                              .arg(CentsMoney(t.amountCents), FormatNumber(rate, kRateFormat))
                              .arg(t.dayBasis);
    const QList<ScheduleLine> &lines = loan.schedule.lines;
    if (t.interestOnly)
        return terms + QStringLiteral("%1 monthly payments, interest only").arg(lines.size());
    // The last payment settles the balance: it is named whenever it differs from the others.
    if (lines.size() > 1 && lines.last().payment != loan.schedule.payment)
        return terms +
               QStringLiteral("%1 monthly payments of %2 and a last payment of %3")
                   .arg(lines.size() - 1)
                   .arg(CentsMoney(loan.schedule.payment), CentsMoney(lines.last().payment));
    // Here all payments are equal or there is just one, whose own amount is shown since it may
    // differ from the regular payment. Without lines the regular payment stands in, as last()
    // needs a non-empty list.
    return terms +
           QStringLiteral("%1 monthly payments of %2")
               .arg(lines.size())
               .arg(CentsMoney(lines.isEmpty() ? loan.schedule.payment : lines.last().payment));
}

QString LargeLastPaymentNote(const LoanSchedule &loan)
{
    const QList<ScheduleLine> &lines = loan.schedule.lines;
    // A large last payment is expected of a balloon or interest-only loan, and only a stored
    // payment can be at odds with the terms. With fewer than two lines there is no regular payment
    // to compare with.
    if (!loan.storedPayment || loan.balloon || loan.terms.interestOnly || lines.size() < 2)
        return {};
    const qint64 regular = loan.schedule.payment;
    // Compares in whole cents whether the last payment exceeds the regular one by more than a
    // tenth: beside 100,000 cents, 110,000 gives no note and 110,001 does.
    if (lines.last().payment * 10 <= regular * 11)
        return {};
    const std::optional<qint64> own = RulePaymentCents(
        loan.terms.amountCents, loan.terms.annualRate, loan.terms.dayBasis, loan.terms.payments);
    QString note = QStringLiteral("The payment of %1 leaves a last payment of %2")
                       .arg(CentsMoney(regular), CentsMoney(lines.last().payment));
    // The remedy is named only when the program's payment is known and differs. With 900.00 stored
    // and 1,000.00 computed, the note says 100.00 more a month.
    if (own && *own != regular)
        note += QStringLiteral("; the program's payment of %1 (%2 %3 a month) pays the loan off "
                               "at the term")
                    .arg(CentsMoney(*own), CentsMoney(std::abs(*own - regular)),
                         *own > regular ? QStringLiteral("more") : QStringLiteral("less"));
    return note + QLatin1Char('.');
}

// Gives one line per payment without a heading line: loan number, payment number, date, payment,
// interest, principal, balance. The loan number leads each line, so the lines of several loans can
// be put together. A schedule without lines gives an empty list.
QStringList ScheduleCsvLines(const LoanSchedule &loan)
{
    QStringList out;
    out.reserve(loan.schedule.lines.size());
    for (const ScheduleLine &l : loan.schedule.lines)
        out.append(QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                       .arg(loan.number)
                       .arg(l.number)
                       .arg(ShownDateText(l.date), CentsText(l.payment), CentsText(l.interest),
                            CentsText(l.principal), CentsText(l.balance)));
    return out;
}

} // namespace qv
