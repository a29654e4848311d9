/*
 * Writes loan payment schedules into the table TRANS_SCHEDULE. For each loan it adds one row per
 * payment, a row of totals after each loan year and a closing total, with LINE_NO rising through
 * all loans to keep that order. The borrower's name comes from the working database, while the
 * rows go over the print connection. Commit is reached only when every row has gone in.
 */
#include "printing/schedulefill.h"

#include "printing/printqueue.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

// Amounts stay whole cents until this point: 123456 becomes "1,234.56".
QString Amount(qint64 cents)
{
    return FormatNumber(double(cents) / 100, QStringLiteral("#,##0.00"));
}

// A failed query and an empty table both give an empty name, so neither stops the schedules.
QString BorrowerName()
{
    QSqlQuery q(WorkingDb());
    if (q.exec(QStringLiteral("SELECT BORR_NAME FROM Borrower LIMIT 1")) && q.next())
        return q.value(0).toString().trimmed();
    return {};
}

} // namespace

QList<LoanSchedule> PrintedSchedules(QString *error)
{
    QList<LoanSchedule> out;
    for (const LoanSchedule &loan : ProposedLoanSchedules(error))
        if (loan.storedPayment && loan.schedule.Ok())
            out.append(loan);
    return out;
}

QString FillTransSchedule(const QList<LoanSchedule> &loans)
{
    const QSqlDatabase db = PrintConnection();
    // Opened before the delete, so clearing the old rows and adding the new ones belong to one
    // transaction.
    Transaction transaction(db);
    if (QString e = RunSql(db, QStringLiteral("DELETE FROM TRANS_SCHEDULE")); !e.isEmpty())
        return e;
    // Prepared once and run for each row; add binds by position, so its ten values must keep the
    // order of these columns.
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "INSERT INTO TRANS_SCHEDULE (LINE_NO, LOAN_NO, BORROWER, LOAN_HEAD, PAY_NO, "
            "PAY_DATE, PAYMENT, INTEREST, PRINCIPAL, BALANCE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)")))
        return q.lastError().text();
    const QString borrower = BorrowerName();
    int lineNo = 0;
    for (const LoanSchedule &loan : loans) {
        // Tested here too, as the caller may pass a list that PrintedSchedules did not filter.
        if (!loan.schedule.Ok())
            continue;
        // The loan's title, its terms and its notes, one a line.
        const QString head =
            (QStringList{loan.title, TermsLine(loan), FirstDateNote(loan)} + loan.notes)
                .join(QLatin1Char('\n'));
        // The name and the heading go on the loan's first line, where the caption of its group
        // is read: repeated on every line, a long name (or note) would be stored and read back
        // hundreds of times.
        bool firstLine = true;
        // Captures by reference: lineNo counts on from loan to loan, while firstLine starts afresh
        // with each.
        auto add = [&](const QString &number, const QString &date, qint64 payment, qint64 interest,
                       qint64 principal, const QString &balance) {
            q.addBindValue(++lineNo);
            q.addBindValue(loan.number);
            q.addBindValue(firstLine ? QVariant(borrower)
                                     : QVariant(QMetaType::fromType<QString>()));
            q.addBindValue(firstLine ? QVariant(head) : QVariant(QMetaType::fromType<QString>()));
            firstLine = false;
            q.addBindValue(number);
            q.addBindValue(date);
            q.addBindValue(Amount(payment));
            q.addBindValue(Amount(interest));
            q.addBindValue(Amount(principal));
            q.addBindValue(balance);
            return q.exec() ? QString() : q.lastError().text();
        };
        const QList<ScheduleLine> &lines = loan.schedule.lines;
        const QList<LoanYearTotals> years = LoanYears(lines);
        // Runs through the lines once across all years, so both lists must be in rising order.
        qsizetype next = 0;
        for (const LoanYearTotals &year : years) {
            // Years count from the first payment, not by calendar: payment 12 gives 11 / 12 + 1 =
            // 1, payment 13 gives 12 / 12 + 1 = 2.
            for (; next < lines.size() && (lines[next].number - 1) / 12 + 1 == year.year; ++next) {
                const ScheduleLine &l = lines[next];
                if (QString e = add(QString::number(l.number), ShownDateText(l.date), l.payment,
                                    l.interest, l.principal, Amount(l.balance));
                    !e.isEmpty())
                    return e;
            }
            // next now stands just past the year's last payment, so the line before it holds the
            // balance at year end. The first year must have a payment, or there is no such line.
            if (QString e = add(QStringLiteral("Year %1").arg(year.year), QString(),
                                year.totals.payment, year.totals.interest, year.totals.principal,
                                Amount(lines[next - 1].balance));
                !e.isEmpty())
                return e;
        }
        // Summed from the payments, not from the year rows, so nothing counts twice.
        const ScheduleTotals all = TotalsOf(lines);
        if (QString e = add(QStringLiteral("Total"), QString(), all.payment, all.interest,
                            all.principal, QString());
            !e.isEmpty())
            return e;
    }
    return transaction.Commit()
               ? QString()
               : QStringLiteral("The schedules could not be stored: %1").arg(db.lastError().text());
}

QString FillTransSchedules()
{
    QString error;
    const QList<LoanSchedule> loans = PrintedSchedules(&error);
    // Returning here, before the delete, keeps the rows already stored.
    if (!error.isEmpty())
        return error;
    return FillTransSchedule(loans);
}

} // namespace qv
