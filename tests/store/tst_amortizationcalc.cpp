// Amortization schedules against published figures and an independent computation (decimal
// arithmetic, rounding half away from zero per line): the level payment, interest per line on
// 360 and 365 days, the last payment settling the balance, balloons, one payment, a zero rate,
// and the loans and debts of the sample project.
#include "store/amortizationcalc.h"
#include "store/moddb.h"
#include "store/projectfile.h"
#include "store/schedules.h"
#include "store/values.h"
#include "support/testsupport.h"

#include <QTest>

using namespace qv;

namespace {

QString Sample()
{
    return qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
}

// The invariants of every schedule: the principal adds up to the amount, the balance runs down
// line by line to exactly 0.00, every line's payment is its interest plus its principal.
void CheckInvariants(const ScheduleTerms &terms, const Schedule &s)
{
    // An empty schedule would make last() below fail, so it is ruled out first. The balance is
    // then run down from the amount in whole cents and compared line by line, so no tolerance is
    // needed.
    QVERIFY(!s.lines.isEmpty());
    qint64 balance = terms.amountCents;
    for (const ScheduleLine &l : s.lines) {
        QCOMPARE(l.payment, l.interest + l.principal);
        balance -= l.principal;
        QCOMPARE(l.balance, balance);
    }
    QCOMPARE(TotalsOf(s.lines).principal, terms.amountCents);
    QCOMPARE(s.lines.last().balance, 0);
}

} // namespace

class TstAmortizationCalc : public QObject {
    Q_OBJECT
private slots:
    void schedules_data();
    void schedules();
    void roundingPerLine_data();
    void roundingPerLine();
    void dates();
    void loanYears();
    void errors();
    void sampleLoans();
    void sampleDebts();
    void rowRules_data();
    void rowRules();
    void csv();
};

// Amounts are whole cents. QTest checks the type of a value against its column, which is why the
// amounts are cast to qint64. An amortPayments of 0 means that the loan is paid off over its own
// number of payments, without a balloon.
void TstAmortizationCalc::schedules_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("payments");
    QTest::addColumn<int>("amortPayments");
    QTest::addColumn<qint64>("ownPayment"); // 0: none
    QTest::addColumn<QDate>("first");
    QTest::addColumn<qint64>("payment");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("lastPayment");
    QTest::addColumn<qint64>("totalInterest");
    QTest::addColumn<qint64>("firstYear");
    QTest::addColumn<QDate>("lastDate");
    // The published 30-year figures: 1,610.46 a month, 1,614.55 at the end, 279,769.69 of interest.
    QTest::newRow("$300,000 at 5 %, 360 days, 360 months")
        << qint64(30000000) << 0.05 << 360 << 360 << 0 << qint64(0) << QDate(2003, 1, 1)
        << qint64(161046) << 360 << qint64(161455) << qint64(27976969) << qint64(1932552)
        << QDate(2032, 12, 1);
    // 5.0 has to give the same schedule as 0.05 above, so the rate may come as a percentage or as
    // a fraction.
    QTest::newRow("rate typed as a percentage")
        << qint64(30000000) << 5.0 << 360 << 360 << 0 << qint64(0) << QDate(2003, 1, 1)
        << qint64(161046) << 360 << qint64(161455) << qint64(27976969) << qint64(1932552)
        << QDate(2032, 12, 1);
    // Sample loan 1: its own payment on 365 actual days leaves a larger last payment.
    QTest::newRow("sample loan 1, 365 days, own payment")
        << qint64(185000000) << 0.0775 << 365 << 240 << 0 << qint64(1507750) << QDate(2002, 10, 1)
        << qint64(1507750) << 240 << qint64(8081743) << qint64(183433993) << qint64(18093000)
        << QDate(2022, 9, 1);
    // Sample loan 2: its own payment is above the level payment, so the last one is smaller.
    QTest::newRow("sample loan 2, 360 days, own payment")
        << qint64(15000000) << 0.04 << 360 << 120 << 0 << qint64(151950) << QDate(2002, 10, 1)
        << qint64(151950) << 120 << qint64(139834) << qint64(3221884) << qint64(1823400)
        << QDate(2012, 9, 1);
    // The payment of 716.43 is worked out over 240 months but only 60 are paid, so the last one
    // carries the whole remaining balance, 85,616.09 with its interest. The first year is 12 x
    // 716.43 = 8,597.16.
    QTest::newRow("balloon: 20-year amortization due at 5 years")
        << qint64(10000000) << 0.06 << 360 << 60 << 240 << qint64(0) << QDate(2003, 1, 15)
        << qint64(71643) << 60 << qint64(8561609) << qint64(2788546) << qint64(859716)
        << QDate(2007, 12, 15);
    // The level payment takes a month as a twelfth of a year: 5,000 x (1 + 0.08 / 12) = 5,033.33.
    // The interest counts the 28 days from 2/1 to 3/1: 5,000 x 0.08 x 28 / 365 = 30.68. The single
    // payment settles the loan and so is 5,030.68, not the level payment.
    QTest::newRow("one payment, 365 days")
        << qint64(500000) << 0.08 << 365 << 1 << 0 << qint64(0) << QDate(2003, 3, 1)
        << qint64(503333) << 1 << qint64(503068) << qint64(3068) << qint64(503068)
        << QDate(2003, 3, 1);
    // 10,000 / 36 rounds to 277.78; 35 of these are 9,722.30, which leaves 277.70 for the last
    // payment.
    QTest::newRow("zero rate: the last payment takes the cents")
        << qint64(1000000) << 0.0 << 360 << 36 << 0 << qint64(0) << QDate(2003, 1, 31)
        << qint64(27778) << 36 << qint64(27770) << qint64(0) << qint64(333336)
        << QDate(2005, 12, 31);
    QTest::newRow("12 months on 365 days from the 30th")
        << qint64(25000000) << 0.0825 << 365 << 12 << 0 << qint64(0) << QDate(2002, 9, 30)
        << qint64(2177602) << 12 << qint64(2177393) << qint64(1131015) << qint64(26131015)
        << QDate(2003, 8, 30);
}

void TstAmortizationCalc::schedules()
{
    QFETCH(qint64, amount);
    QFETCH(double, rate);
    QFETCH(int, basis);
    QFETCH(int, payments);
    QFETCH(int, amortPayments);
    QFETCH(qint64, ownPayment);
    QFETCH(QDate, first);
    ScheduleTerms t;
    t.amountCents = amount;
    t.annualRate = rate;
    t.dayBasis = basis;
    t.payments = payments;
    t.amortPayments = amortPayments;
    if (ownPayment)
        t.paymentCents = ownPayment;
    t.firstDate = first;
    const Schedule s = ComputeSchedule(t);
    QVERIFY2(s.Ok(), qPrintable(s.error));
    QTEST(s.payment, "payment");
    QCOMPARE(s.levelPayment, ownPayment == 0);
    // QTEST compares with the column of that name and needs the same type, hence the cast of
    // size() to int.
    QTEST(int(s.lines.size()), "count");
    QTEST(s.lines.last().payment, "lastPayment");
    QTEST(TotalsOf(s.lines).interest, "totalInterest");
    QTEST(FirstYearPayments(s.lines), "firstYear");
    QTEST(s.lines.last().date, "lastDate");
    CheckInvariants(t, s);
    // Even the own payment of sample loan 1, which leaves a far larger last payment, has to cover
    // the interest of each line, so that the balance does not grow.
    QVERIFY(!s.negativeAmortization);
}

void TstAmortizationCalc::roundingPerLine_data()
{
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("days");
    QTest::addColumn<qint64>("interest");
    QTest::newRow("300,000 at 5 % / 12") << qint64(30000000) << 0.05 << 360 << 30 << qint64(125000);
    QTest::newRow("half a cent goes up")
        << qint64(300) << 0.02 << 360 << 30 << qint64(1); // 0.5 cent
    QTest::newRow("just under half goes down")
        << qint64(299) << 0.02 << 360 << 30 << qint64(0); // 0.498 cent
    QTest::newRow("365 days, 31-day month")
        << qint64(185000000) << 0.0775 << 365 << 31 << qint64(1217705); // 12,177.05479
    QTest::newRow("365 days, 28-day month")
        << qint64(185000000) << 0.0775 << 365 << 28 << qint64(1099863); // 10,998.63
    QTest::newRow("365 days, half a cent")
        << qint64(3650) << 0.05 << 365 << 1 << qint64(1); // 0.5 cent
    // The exact result is 1,200,000 x 0.0725 / 12 = 7,250 cents, but 0.0725 has no exact binary
    // form. The rate therefore passes through ScaledRate before the interest is computed.
    QTest::newRow("rate in 10^-10: no float error")
        << qint64(1200000) << 0.0725 << 360 << 30 << qint64(7250);
}

void TstAmortizationCalc::roundingPerLine()
{
    QFETCH(qint64, balance);
    QFETCH(double, rate);
    QFETCH(int, basis);
    QFETCH(int, days);
    QTEST(PeriodInterestCents(balance, ScaledRate(rate), basis, days), "interest");
}

void TstAmortizationCalc::dates()
{
    ScheduleTerms t;
    t.amountCents = 1200000;
    t.annualRate = 0.0365;
    t.dayBasis = 365;
    t.payments = 4;
    // 2004 is a leap year, so the second payment falls on 2/29. The third must return to 3/31;
    // adding a month to the previous date would give 3/29, so the dates have to be counted from
    // the first one.
    t.firstDate = QDate(2004, 1, 31);
    const Schedule s = ComputeSchedule(t);
    QVERIFY(s.Ok());
    // Month ends stay month ends without drifting, and the 365-day interest counts the days.
    const QList<QDate> expected{QDate(2004, 1, 31), QDate(2004, 2, 29), QDate(2004, 3, 31),
                                QDate(2004, 4, 30)};
    QList<QDate> got;
    for (const ScheduleLine &l : s.lines)
        got.append(l.date);
    QCOMPARE(got, expected);
    // 12,000.00 × 3.65 % × 31 / 365 = 37.20; then 29 days on the balance after payment 1.
    QCOMPARE(s.lines[0].interest, 3720);
    QCOMPARE(s.lines[1].interest,
             PeriodInterestCents(s.lines[0].balance, ScaledRate(0.0365), 365, 29));
}

void TstAmortizationCalc::loanYears()
{
    ScheduleTerms t;
    t.amountCents = 30000000;
    t.annualRate = 0.05;
    t.payments = 30;
    // Thirty payments of a 360-month amortization: the payment is 1,610.46, and the thirtieth
    // settles the rest. They fall into loan years of 12, 12 and 6 payments, which gives the three
    // years expected below.
    t.amortPayments = 360;
    t.firstDate = QDate(2003, 1, 1);
    const Schedule s = ComputeSchedule(t);
    const QList<LoanYearTotals> years = LoanYears(s.lines);
    QCOMPARE(years.size(), 3);
    QCOMPARE(years[2].year, 3);
    ScheduleTotals sum;
    for (const LoanYearTotals &y : years) {
        sum.payment += y.totals.payment;
        sum.interest += y.totals.interest;
        sum.principal += y.totals.principal;
    }
    const ScheduleTotals all = TotalsOf(s.lines);
    QCOMPARE(sum.payment, all.payment);
    QCOMPARE(sum.interest, all.interest);
    QCOMPARE(sum.principal, all.principal);
    QCOMPARE(years[0].totals.payment, 12 * 161046);
    QCOMPARE(FirstYearPayments(s.lines), years[0].totals.payment);
    // Year 3 holds six payments, the last the balloon.
    QCOMPARE(s.lines.last().number, 30);
}

void TstAmortizationCalc::errors()
{
    ScheduleTerms t;
    t.amountCents = 100000;
    t.payments = 12;
    t.firstDate = QDate(2003, 1, 1);
    auto error = [](ScheduleTerms terms) { return ComputeSchedule(terms).error; };
    // The unchanged terms must pass first, so that each error below is due to the one value that
    // its copy changes.
    QVERIFY(error(t).isEmpty());
    ScheduleTerms noAmount = t;
    noAmount.amountCents = 0;
    QCOMPARE(error(noAmount), QStringLiteral("The loan has no amount."));
    ScheduleTerms noTerm = t;
    noTerm.payments = 0;
    QCOMPARE(error(noTerm), QStringLiteral("The loan has no term."));
    ScheduleTerms noDate = t;
    noDate.firstDate = QDate();
    QCOMPARE(error(noDate), QStringLiteral("The loan has no first payment date."));
    // A payment below the interest grows the balance; the last payment still settles it.
    ScheduleTerms tooSmall = t;
    tooSmall.annualRate = 0.12;
    // 1,000.00 at 12% bears 10.00 of interest in the first month and 5.00 is paid, so the balance
    // rises to 1,005.00. The principal of such a line is negative, and the invariants hold all the
    // same because they only add and subtract.
    tooSmall.paymentCents = 500;
    const Schedule s = ComputeSchedule(tooSmall);
    QVERIFY(s.negativeAmortization);
    CheckInvariants(tooSmall, s);
    QVERIFY(s.lines[0].balance > t.amountCents);
}

void TstAmortizationCalc::sampleLoans()
{
    qvtest::TempAppPath app;
    QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
    InitUnusedFieldList();
    QVERIFY(ReadProjectFile(Sample()).Ok());
    QString error;
    const QList<LoanSchedule> loans = ProposedLoanSchedules(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(loans.size(), 3);
    QCOMPARE(loans[0].title,
             QStringLiteral("Loan 1 - Guaranteed term loan - Cedar Valley Community Bank"));
    // Loan 1: 365 days, its stored payment, its own first payment date.
    QCOMPARE(loans[0].terms.dayBasis, 365);
    QCOMPARE(loans[0].schedule.payment, 1507750);
    QVERIFY(loans[0].storedPayment);
    QCOMPARE(loans[0].firstDateSource, FirstDateSource::Row);
    // These are the figures of the row "sample loan 1" in schedules_data, reached here from the
    // project file. A difference in this test alone points to the reading of the loan rather than
    // to the computation.
    QCOMPARE(loans[0].schedule.lines.last().payment, 8081743);
    QCOMPARE(TotalsOf(loans[0].schedule.lines).interest, 183433993);
    // Loan 2: 360 days.
    QCOMPARE(loans[1].terms.dayBasis, 360);
    QCOMPARE(loans[1].schedule.lines.size(), 120);
    QCOMPARE(loans[1].schedule.lines.last().payment, 139834);
    QCOMPARE(TotalsOf(loans[1].schedule.lines).interest, 3221884);
    // Loan 3: a line of credit without a payment or a first payment date: the level payment,
    // first due one month after the Project Summary's closing date (8/30/2002).
    QVERIFY(!loans[2].storedPayment);
    QCOMPARE(loans[2].firstDateSource, FirstDateSource::Closing);
    QCOMPARE(loans[2].terms.firstDate, QDate(2002, 9, 30));
    // The same figures as in the row "12 months on 365 days from the 30th" of schedules_data, so
    // the two must be changed together.
    QCOMPARE(loans[2].schedule.payment, 2177602);
    QCOMPARE(TotalsOf(loans[2].schedule.lines).interest, 1131015);
    QCOMPARE(
        FirstDateNote(loans[2]),
        QStringLiteral(
            "First payment 9/30/2002, one month after the closing date of the Project Summary."));
    QCOMPARE(TermsLine(loans[1]),
             QStringLiteral(
                 "$150,000.00 at 4.0000% (360-day basis), 120 monthly payments of $1,519.50"));
    for (const LoanSchedule &l : loans)
        CheckInvariants(l.terms, l.schedule);
}

void TstAmortizationCalc::sampleDebts()
{
    qvtest::TempAppPath app;
    InitUnusedFieldList();
    QVERIFY(ReadProjectFile(Sample()).Ok());
    // A debt that cannot be scheduled stays in the list with an error text, as debts[1] does
    // below. Look at schedule.error or Ok() before using the lines.
    const QList<LoanSchedule> debts = DebtSchedules();
    QVERIFY(debts.size() >= 5);
    // Debt 1: the balance of 310,000.00 at 8.25 % with its payment, first due 9/30/2002, until
    // the maturity 5/16/2009.
    const LoanSchedule &d1 = debts[0];
    QVERIFY2(d1.schedule.Ok(), qPrintable(d1.schedule.error));
    QCOMPARE(d1.terms.amountCents, 31000000);
    QCOMPARE(d1.schedule.payment, 504612);
    QCOMPARE(d1.schedule.lines.first().date, QDate(2002, 9, 30));
    // Payments fall on the 30th, and 5/30/2009 would come after the maturity of 5/16, so the last
    // is 4/30/2009. What is still owed is settled then, as CheckInvariants confirms.
    QCOMPARE(d1.schedule.lines.last().date, QDate(2009, 4, 30));
    QCOMPARE(d1.schedule.lines.first().interest, 213125); // 310,000 × 8.25 % / 12
    CheckInvariants(d1.terms, d1.schedule);
    // Debt 2 is interest only and matured before the first payment date.
    QCOMPARE(debts[1].schedule.error,
             QStringLiteral(
                 "The maturity date 6/30/2002 comes before the first payment date 9/30/2002."));
}

void TstAmortizationCalc::rowRules_data()
{
    QTest::addColumn<QStringList>("row"); // COLUMN=text pairs
    QTest::addColumn<qint64>("payment");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("balloon");
    QTest::addColumn<QString>("firstDate");
    // Amounts are texts in dollars and the term is in years, while the expected payment is in
    // cents. 100,000 at 6% over 60 months gives 1,933.28.
    const QStringList base{"LOAN_AMOUNT=100000", "LOAN_INTEREST=0.06", "INTEREST_DAYS=360",
                           "LOAN_TERM=5"};
    QTest::newRow("no payment: level payment over the term")
        << base << qint64(193328) << 60 << false << "2/15/2003";
    QTest::newRow("stored payment") << (base + QStringList{"LOAN_PAYMENT=1940"}) << qint64(194000)
                                    << 60 << false << "2/15/2003";
    // The payment of 716.43 is spread over 20 x 12 = 240 months, but LOAN_TERM still ends the loan
    // after 60.
    QTest::newRow("balloon without calculation: annuity over 20 years")
        << (base + QStringList{"BALLOON_YN=Yes", "AMORT_YEARS=20"}) << qint64(71643) << 60 << true
        << "2/15/2003";
    // With calculation on, the stored 1940 is passed over and the payment is 717.00, that is
    // 0.00717 of the amount, and not the exact 716.43 of the row above.
    QTest::newRow("balloon with calculation: the factor rule over 20 years")
        << (base + QStringList{"BALLOON_YN=Yes", "AMORT_YEARS=20", "CALCULATIONS_YN=Yes",
                               "LOAN_PAYMENT=1940"})
        << qint64(71700) << 60 << true << "2/15/2003";
    // Without amortization years there is nothing to spread the payment over but the term, so the
    // row is treated as a loan without a balloon and the flag comes back false.
    QTest::newRow("balloon without amortization years")
        << (base + QStringList{"BALLOON_YN=Yes"}) << qint64(193328) << 60 << false << "2/15/2003";
    QTest::newRow("own first payment date") << (base + QStringList{"FIRST_PAYMENT_DATE=2003-04-01"})
                                            << qint64(193328) << 60 << false << "4/1/2003";
}

void TstAmortizationCalc::rowRules()
{
    QFETCH(QStringList, row);
    RowTexts texts;
    // Splits at the first equals sign only: section 0 is the column name, and everything from
    // section 1 on is the value.
    for (const QString &pair : row)
        texts.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    // The braces hold the closing date and today's date. A valid closing date wins: 1/15/2003
    // gives a first payment on 2/15/2003, unless the row has a date of its own.
    const LoanSchedule loan =
        ProposedLoanSchedule(texts, 1, {QDate(2003, 1, 15), QDate(2026, 1, 1)});
    QVERIFY2(loan.schedule.Ok(), qPrintable(loan.schedule.error));
    QTEST(loan.schedule.payment, "payment");
    QTEST(int(loan.schedule.lines.size()), "count");
    QTEST(loan.balloon, "balloon");
    QTEST(ShownDateText(loan.terms.firstDate), "firstDate");
    // Without a closing date the first payment is one month after today.
    const LoanSchedule noClosing = ProposedLoanSchedule(
        RowTexts{{"LOAN_AMOUNT", "1000"}, {"LOAN_TERM", "1"}}, 1, {QDate(), QDate(2026, 12, 15)});
    // Today is handed in, so the result does not depend on the clock. A month after 12/15/2026
    // runs into the next year.
    QCOMPARE(noClosing.terms.firstDate, QDate(2027, 1, 15));
    QCOMPARE(noClosing.firstDateSource, FirstDateSource::Today);
}

void TstAmortizationCalc::csv()
{
    LoanSchedule loan;
    loan.number = 2;
    loan.terms.amountCents = 100000;
    loan.terms.annualRate = 0.12;
    loan.terms.payments = 2;
    loan.terms.firstDate = QDate(2003, 1, 5);
    loan.schedule = ComputeSchedule(loan.terms);
    QCOMPARE(ScheduleCsvLines(loan), (QStringList{"2,1,1/5/2003,507.51,10.00,497.51,502.49",
                                                  "2,2,2/5/2003,507.51,5.02,502.49,0.00"}));
    QCOMPARE(CentsText(-1205), QStringLiteral("-12.05"));
    QCOMPARE(CentsText(5), QStringLiteral("0.05"));
    QCOMPARE(CentsMoney(-123456), QStringLiteral("($1,234.56)"));
}

// Starts without a GUI application, so these tests must not create widgets.
QTEST_GUILESS_MAIN(TstAmortizationCalc)
#include "tst_amortizationcalc.moc"
