#pragma once
// The amortization schedules of the project's loans: a row of Proposed Financing (LOAN_TERM) or
// of Debts and Receivables (Loan_Debt) turned into schedule terms and computed
// (store/amortizationcalc). Rows are given as column → text, so the screens can pass what their
// grids hold and the batch command and the print run what the working database holds.
#include "rules/amortizationcalc.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace qv {

// Where the first payment date came from.
enum class FirstDateSource { Row, LoanDate, Closing, Today };

struct LoanSchedule {
    int number = 0; // the row's place in its grid, from 1
    QVariant key;   // the row's key (LOAN_TERM_KEY, LOAN_DEBT_KEY as stored)
    QString title;  // "Loan 1 - Guaranteed term loan …" / "Debt 2 - Creditor"
    ScheduleTerms terms;
    FirstDateSource firstDateSource = FirstDateSource::Row;
    bool balloon = false;       // amortized over more payments than the term has
    bool storedPayment = false; // the row's own payment (false: the program's payment)
    bool guaranteed = false;    // a proposed loan marked "AGCY Guarantee" Yes
    QStringList notes; // how the terms were read, one sentence each, shown with the schedule
    Schedule schedule; // schedule.error says why there is none
};

// A row: upper-case column name → its text as stored or shown (numbers, m/d/yyyy or ISO dates).
using RowTexts = QHash<QString, QString>;

// The first payment date when the row gives none: one month after the Project Summary's closing
// date when there is one, else one month after today.
struct ScheduleDates {
    QDate closing;
    QDate today;
};

LoanSchedule ProposedLoanSchedule(const RowTexts &row, int number, const ScheduleDates &dates);
LoanSchedule DebtSchedule(const RowTexts &row, int number, const ScheduleDates &dates);

// The stored row of LOAN_TERM / Loan_Debt whose key column holds key (empty when there is none).
RowTexts StoredRow(const QString &table, const QString &keyColumn, const QVariant &key);

// The closing date of AGCY_PROJ_SUMMARY and today's date.
ScheduleDates ProjectScheduleDates();
// Every row of LOAN_TERM / Loan_Debt in key order, read from the working database. *error is set
// when the table cannot be read.
QList<LoanSchedule> ProposedLoanSchedules(QString *error = nullptr);
QList<LoanSchedule> DebtSchedules(QString *error = nullptr);

// The guaranteed proposed loans' payments of loan years 1 … years (index 0 = year 1), summed over
// those loans and given in whole thousands of dollars (half away from zero), as the repayment
// analysis takes them ("in $1,000's"). *count is the number of loans summed.
QList<qint64> GuaranteedDebtService(const QList<LoanSchedule> &loans, int years,
                                    int *count = nullptr);

// The schedule's sentence about its first payment date.
QString FirstDateNote(const LoanSchedule &loan);
// The terms in one line: "$300,000.00 at 5.0000% (360-day basis), 359 monthly payments of
// $1,611.00 and a last payment of $1,318.73" (the last payment named when it differs).
QString TermsLine(const LoanSchedule &loan);

// A loan without a balloon whose stored payment leaves a last payment more than 10 % above the
// others (a balloon nobody asked for): the sentence that says so and names the program's payment
// for the terms. Empty otherwise.
QString LargeLastPaymentNote(const LoanSchedule &loan);

// The schedule as CSV lines "loan,number,date,payment,interest,principal,balance" (no header),
// dates m/d/yyyy, amounts with two decimals and no separators.
QStringList ScheduleCsvLines(const LoanSchedule &loan);
inline constexpr const char *kScheduleCsvHeader =
    "loan,number,date,payment,interest,principal,balance";

} // namespace qv
