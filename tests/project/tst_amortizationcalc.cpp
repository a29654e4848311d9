// Amortization schedules against published figures and an independent computation (decimal
// arithmetic, the payment factor on the 32-bit monthly rate, rounding half away from zero per
// line): the program's payment, interest per line on 360 and 365 days, the last payment settling
// the balance, balloons, one payment, a zero rate, refused terms, and the loans and debts of the
// sample project.
#include "rules/amortizationcalc.h"
#include "db/moddb.h"
#include "project/projectfile.h"
#include "project/schedules.h"
#include "rules/values.h"
#include "support/testsupport.h"

#include <QTest>

#include <limits>

using namespace qv;

namespace {

// The path depends on QV_SOURCE_DIR being set in the environment of the test run. Unset,
// qEnvironmentVariable gives an empty string and the result is /samples/expansion.qv2, looked up
// from the root of the file system instead of the source tree.
QString Sample()
{
    return qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
}

// The invariants of every schedule: the principal adds up to the amount, the balance runs down
// line by line to exactly 0.00, every line's payment is its interest plus its principal.
void CheckInvariants(const ScheduleTerms &terms, const Schedule &s)
{
    // This check comes first because last() below needs a line to return. QVERIFY and QCOMPARE
    // return from the function they stand in, so a failure ends this helper and is recorded
    // against the running test, while the calling test carries on with its next statement.
    QVERIFY(!s.lines.isEmpty());
    // The balance is worked out again from the amount and the principal of each line, not read
    // from the line before. A line with a wrong balance therefore fails at that line and cannot
    // serve as the starting point for the next one.
    qint64 balance = terms.amountCents;
    for (const ScheduleLine &l : s.lines) {
        QCOMPARE(l.payment, l.interest + l.principal);
        balance -= l.principal;
        QCOMPARE(l.balance, balance);
    }
    // The loop has already proved the principal through the balances. Summing it once more with
    // TotalsOf tests that function too, which the interest totals in the other tests rely on.
    QCOMPARE(TotalsOf(s.lines).principal, terms.amountCents);
    QCOMPARE(s.lines.last().balance, 0);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row. Renaming one of a pair
// without the other cuts the test off from its rows.
class TstAmortizationCalc : public QObject {
    Q_OBJECT
private slots:
    void schedules_data();
    void schedules();
    void roundingPerLine_data();
    void roundingPerLine();
    void dates();
    void loanYears();
    void errors_data();
    void errors();
    void sampleLoans();
    void sampleDebts();
    void rowRules_data();
    void rowRules();
    void csv();
};

// The money columns of a row hang together: (count - 1) × payment + last payment - amount = total
// interest. In the first row 359 × 1,611.00 + 1,165.96 - 300,000.00 = 279,514.96. A new or changed
// row should pass this sum before it is trusted as an expectation.
void TstAmortizationCalc::schedules_data()
{
    // Values are streamed into a row in the order of these columns and must have exactly the
    // column's type. That is why whole cents are written as qint64(...): a bare 0 is an int and
    // does not fit a qint64 column.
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
    // The program's payment: factor 0.00537 (0.0053682… cut and raised), 1,611.00 a month.
    QTest::newRow("$300,000 at 5 %, 360 days, 360 months")
        << qint64(30000000) << 0.05 << 360 << 360 << 0 << qint64(0) << QDate(2003, 1, 1)
        << qint64(161100) << 360 << qint64(116596) << qint64(27951496) << qint64(1933200)
        << QDate(2032, 12, 1);
    // 5.0 and 0.05 must give the same schedule to the cent, so the rate has to be brought to one
    // form before the payment factor and the interest are worked out.
    QTest::newRow("rate typed as a percentage")
        << qint64(30000000) << 5.0 << 360 << 360 << 0 << qint64(0) << QDate(2003, 1, 1)
        << qint64(161100) << 360 << qint64(116596) << qint64(27951496) << qint64(1933200)
        << QDate(2032, 12, 1);
    // The published 30-year figures of a calculator's level payment, as a stored payment:
    // 1,610.46 a month, 1,614.55 at the end, 279,769.69 of interest.
    QTest::newRow("stored level payment $1,610.46")
        << qint64(30000000) << 0.05 << 360 << 360 << 0 << qint64(161046) << QDate(2003, 1, 1)
        << qint64(161046) << 360 << qint64(161455) << qint64(27976969) << qint64(1932552)
        << QDate(2032, 12, 1);
    // Sample loan 1: its stored payment is the program's payment on 365 days; the interest of
    // every month is rate / 365 × 30, so it pays the loan off with a smaller last payment.
    QTest::newRow("sample loan 1, 365 days, own payment")
        << qint64(185000000) << 0.0775 << 365 << 240 << 0 << qint64(1507750) << QDate(2002, 10, 1)
        << qint64(1507750) << 240 << qint64(893644) << qint64(176245894) << qint64(18093000)
        << QDate(2022, 9, 1);
    // 1,850,000.00 × 0.00815 = 15,077.50, the figure the row above passes in as its own payment.
    // The expected columns are the same in both rows; only computedPayment, checked in
    // schedules(), tells them apart.
    QTest::newRow("sample loan 1 without its payment: the same payment")
        << qint64(185000000) << 0.0775 << 365 << 240 << 0 << qint64(0) << QDate(2002, 10, 1)
        << qint64(1507750) << 240 << qint64(893644) << qint64(176245894) << qint64(18093000)
        << QDate(2022, 9, 1);
    // Sample loan 2: its own payment is above the level payment, so the last one is smaller.
    QTest::newRow("sample loan 2, 360 days, own payment")
        << qint64(15000000) << 0.04 << 360 << 120 << 0 << qint64(151950) << QDate(2002, 10, 1)
        << qint64(151950) << 120 << qint64(139834) << qint64(3221884) << qint64(1823400)
        << QDate(2012, 9, 1);
    // The payment comes from the 240 amortization months, the number of lines from the 60
    // payments: 100,000.00 × 0.00717 = 717.00. The last line is the 60th month's interest plus the
    // whole balance still open, 85,576.93.
    QTest::newRow("balloon: 20-year amortization due at 5 years")
        << qint64(10000000) << 0.06 << 360 << 60 << 240 << qint64(0) << QDate(2003, 1, 15)
        << qint64(71700) << 60 << qint64(8557693) << qint64(2787993) << qint64(860400)
        << QDate(2007, 12, 15);
    // The only line is also the last, so the settling amount replaces the regular payment.
    // Interest is 5,000.00 × 0.08 × 30 / 365 = 32.88 and the line pays 5,032.88, although the
    // raised factor 1.00658 gives a payment of 5,032.90.
    QTest::newRow("one payment, 365 days")
        << qint64(500000) << 0.08 << 365 << 1 << 0 << qint64(0) << QDate(2003, 3, 1)
        << qint64(503290) << 1 << qint64(503288) << qint64(3288) << qint64(503288)
        << QDate(2003, 3, 1);
    // Without interest the payment is the amount divided by the term and rounded to the cent:
    // 10,000.00 / 36 = 277.78. A factor raised to five places, 0.02778, would give 277.80 instead.
    // After 35 payments, 9,722.30, the last one takes the remaining 277.70.
    QTest::newRow("zero rate: the last payment takes the cents")
        << qint64(1000000) << 0.0 << 360 << 36 << 0 << qint64(0) << QDate(2003, 1, 31)
        << qint64(27778) << 36 << qint64(27770) << qint64(0) << qint64(333336)
        << QDate(2005, 12, 31);
    // All twelve payments, the smaller last one included, fall in the first year, so firstYear is
    // the amount plus the whole interest: 250,000.00 + 11,154.41 = 261,154.41. February has no
    // 30th, yet the last date is again a 30th.
    QTest::newRow("12 months on 365 days from the 30th")
        << qint64(25000000) << 0.0825 << 365 << 12 << 0 << qint64(0) << QDate(2002, 9, 30)
        << qint64(2176500) << 12 << qint64(2173941) << qint64(1115441) << qint64(26115441)
        << QDate(2003, 8, 30);
    // 5,205.60 a month, where a calculator's level payment is 5,204.21.
    QTest::newRow("$720,000 at 7.25 %, 25 years")
        << qint64(72000000) << 0.0725 << 360 << 300 << 0 << qint64(0) << QDate(2003, 1, 1)
        << qint64(520560) << 300 << qint64(403353) << qint64(84050793) << qint64(6246720)
        << QDate(2027, 12, 1);
    // Factor 0.01240 × 37.50 = 0.465: the decimal result rounds up to 0.47.
    QTest::newRow("$37.50 at 8.5 %, 10 years: a half cent")
        << qint64(3750) << 0.085 << 360 << 120 << 0 << qint64(0) << QDate(2003, 1, 1) << qint64(47)
        << 119 << qint64(2) << qint64(1798) << qint64(564) << QDate(2012, 11, 1);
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
    // A 0 in the table means that the loan brings no payment, so paymentCents is left untouched.
    // Assigning the 0 would be something else: ComputeSchedule refuses a stored payment of 0, as
    // the "payment of 0" row of errors_data() shows.
    if (ownPayment)
        t.paymentCents = ownPayment;
    t.firstDate = first;
    const Schedule s = ComputeSchedule(t);
    // A refused schedule has no lines, so this has to hold before last() is called further down.
    // The schedule's own error text becomes the failure message.
    QVERIFY2(s.Ok(), qPrintable(s.error));
    QTEST(s.payment, "payment");
    QCOMPARE(s.computedPayment, ownPayment == 0);
    // The cast is needed because QTEST compares with the column's declared type, int, while size()
    // returns a wider one. The count may be below the term: in the $37.50 row, 118 payments of
    // 0.47 leave so little that the 119th, of 0.02, settles the loan a month early.
    QTEST(int(s.lines.size()), "count");
    QTEST(s.lines.last().payment, "lastPayment");
    QTEST(TotalsOf(s.lines).interest, "totalInterest");
    // The first year is the first twelve payments, not the calendar year of the first date. Sample
    // loan 1 starts in October 2002 and still expects 12 × 15,077.50 = 180,930.00, where the
    // calendar year holds only three payments.
    QTEST(FirstYearPayments(s.lines), "firstYear");
    QTEST(s.lines.last().date, "lastDate");
    CheckInvariants(t, s);
}

void TstAmortizationCalc::roundingPerLine_data()
{
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("basis");
    QTest::addColumn<qint64>("interest");
    QTest::newRow("300,000 at 5 % / 12") << qint64(30000000) << 0.05 << 360 << qint64(125000);
    // 3.00 × 2 % / 12 is exactly half a cent, the case that separates rounding half up from
    // rounding half to even, which would give 0. The next row, one cent lower in balance, pins the
    // other side of the boundary.
    QTest::newRow("half a cent goes up") << qint64(300) << 0.02 << 360 << qint64(1); // 0.5 cent
    QTest::newRow("just under half goes down")
        << qint64(299) << 0.02 << 360 << qint64(0); // 0.498 cent
    QTest::newRow("365 days: rate / 365 × 30 in every month")
        << qint64(185000000) << 0.0775 << 365 << qint64(1178425); // 11,784.2466
    // 18.25 × 1 % × 30 / 365 is exactly 1.5 cents. Rounding rate / 365 or the monthly rate before
    // multiplying could push it below the half and give 1, so the division has to come late enough
    // to keep the half exact.
    QTest::newRow("365 days, a cent and a half")
        << qint64(1825) << 0.01 << 365 << qint64(2); // 1.5 cents
    QTest::newRow("365 days, just under a cent and a half")
        << qint64(1824) << 0.01 << 365 << qint64(1); // 1.4992 cents
    QTest::newRow("rate in 10^-10: no float error")
        << qint64(1200000) << 0.0725 << 360 << qint64(7250);
}

void TstAmortizationCalc::roundingPerLine()
{
    QFETCH(qint64, balance);
    QFETCH(double, rate);
    QFETCH(int, basis);
    // The same two calls, ScaledRate and then PeriodInterestCents, are used in dates() to predict
    // a schedule line. This table tests the rounding of one month alone, without a payment or a
    // running balance that could hide a cent.
    QTEST(PeriodInterestCents(balance, ScaledRate(rate), basis), "interest");
}

void TstAmortizationCalc::dates()
{
    ScheduleTerms t;
    t.amountCents = 1200000;
    t.annualRate = 0.0365;
    t.dayBasis = 365;
    t.payments = 4;
    // Starting on the 31st shows whether dates are counted from the first date or from the
    // previous one. Stepping month by month from February 29 would give March 29 and April 29;
    // counting from January 31 gives March 31 and April 30.
    t.firstDate = QDate(2004, 1, 31);
    const Schedule s = ComputeSchedule(t);
    QVERIFY(s.Ok());
    // Month ends stay month ends without drifting; the 365-day interest is the same share of the
    // year in a month of 29 days as in one of 31.
    const QList<QDate> expected{QDate(2004, 1, 31), QDate(2004, 2, 29), QDate(2004, 3, 31),
                                QDate(2004, 4, 30)};
    QList<QDate> got;
    for (const ScheduleLine &l : s.lines)
        got.append(l.date);
    QCOMPARE(got, expected);
    // 12,000.00 × 3.65 % × 30 / 365 = 36.00; then the same rate on the balance after payment 1.
    QCOMPARE(s.lines[0].interest, 3600);
    // Payment 2 follows a month of 29 days, but its interest must equal what PeriodInterestCents
    // gives for the balance after payment 1. Taking the actual days between two dates would break
    // this.
    QCOMPARE(s.lines[1].interest, PeriodInterestCents(s.lines[0].balance, ScaledRate(0.0365), 365));
}

void TstAmortizationCalc::loanYears()
{
    ScheduleTerms t;
    t.amountCents = 30000000;
    t.annualRate = 0.05;
    // 30 payments make two full loan years and a part year of six, so LoanYears must also return a
    // last group that is not full. Amortizing over 360 months keeps the payment at 1,611.00 and
    // leaves a large balance for the 30th.
    t.payments = 30;
    t.amortPayments = 360;
    t.firstDate = QDate(2003, 1, 1);
    const Schedule s = ComputeSchedule(t);
    const QList<LoanYearTotals> years = LoanYears(s.lines);
    QCOMPARE(years.size(), 3);
    QCOMPARE(years[2].year, 3);
    // Adding the years up and comparing with TotalsOf shows that no line is dropped or counted
    // twice where one year ends and the next begins.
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
    QCOMPARE(years[0].totals.payment, 12 * 161100);
    QCOMPARE(FirstYearPayments(s.lines), years[0].totals.payment);
    // Year 3 holds six payments, the last the balloon.
    QCOMPARE(s.lines.last().number, 30);
}

void TstAmortizationCalc::errors_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("payments");
    // Here -1 stands for no payment, unlike the 0 in schedules_data(), because a payment of 0 is
    // itself one of the refused inputs.
    QTest::addColumn<qint64>("ownPayment"); // -1: none
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("error");
    const QDate first(2003, 1, 1);
    QTest::newRow("no amount") << qint64(0) << 0.05 << 12 << qint64(-1) << first
                               << "The loan has no amount.";
    QTest::newRow("no term") << qint64(100000) << 0.05 << 0 << qint64(-1) << first
                             << "The loan has no term.";
    QTest::newRow("no first payment date") << qint64(100000) << 0.05 << 12 << qint64(-1) << QDate()
                                           << "The loan has no first payment date.";
    QTest::newRow("payment of 0") << qint64(100000) << 0.05 << 12 << qint64(0) << first
                                  << "The payment is not above 0.";
    QTest::newRow("payment below the interest")
        << qint64(100000) << 0.12 << 12 << qint64(500) << first
        << "The payment of $5.00 does not cover the first month's interest of $10.00: the loan "
           "would never be paid off.";
    // With 1,000.00 at 12 % the first month's interest is 10.00. A payment of exactly 10.00 leaves
    // no principal, so the balance would never move: the payment has to be above the interest, not
    // merely equal to it.
    QTest::newRow("payment equal to the interest")
        << qint64(100000) << 0.12 << 12 << qint64(1000) << first
        << "The payment of $10.00 does not cover the first month's interest of $10.00: the loan "
           "would never be paid off.";
    QTest::newRow("$1.85M at 99 % paid $1 a month")
        << qint64(185000000) << 99.0 << 240 << qint64(100) << first
        << "The payment of $1.00 does not cover the first month's interest of $152,625.00: the "
           "loan would never be paid off.";
    QTest::newRow("999,999,999,999.99 at 99 % paid $1 a month")
        << qint64(99999999999999) << 99.0 << 240 << qint64(100) << first
        << "The payment of $1.00 does not cover the first month's interest of "
           "$82,500,000,000.00: the loan would never be paid off.";
    // CentsOf has to turn 1e300, far beyond the range of qint64, into a value that is still above
    // the limit. If it wrapped round to a small or negative number, the row would get another
    // message or even a schedule.
    QTest::newRow("an amount beyond 999,999,999,999.99")
        << CentsOf(1e300) << 0.05 << 240 << qint64(-1) << first
        << "The loan amount is above $999,999,999,999.99.";
    QTest::newRow("a payment beyond 999,999,999,999.99")
        << qint64(100000) << 0.05 << 240 << CentsOf(1e15) << first
        << "The payment is above $999,999,999,999.99.";
    QTest::newRow("a rate of 1e300") << qint64(100000) << 1e300 << 240 << qint64(-1) << first
                                     << "The interest rate is above 100% a year.";
    QTest::newRow("a rate below 0")
        << qint64(100000) << -0.05 << 240 << qint64(-1) << first << "The interest rate is below 0.";
    // Every ordered comparison with NaN is false, so a plain test for rate < 0 would let it
    // through. The row requires the rate check to be phrased so that NaN is refused together with
    // the negative rates.
    QTest::newRow("no number as rate")
        << qint64(100000) << std::numeric_limits<double>::quiet_NaN() << 240 << qint64(-1) << first
        << "The interest rate is below 0.";
    QTest::newRow("more payments than a term holds")
        << qint64(100000) << 0.05 << 40000 << qint64(-1) << first
        << "The loan has more than 32,767 monthly payments.";
    // The largest amount at 99 %: its own payment pays it off, in figures that stay exact.
    QTest::newRow("999,999,999,999.99 at 99 %, the program's payment")
        << qint64(99999999999999) << 99.0 << 240 << qint64(-1) << first << "";
    // The payment of 5.00 is below the interest of 10.00, yet the schedule is accepted: with a
    // single payment the only line is the settling one and pays 1,010.00. The refusal therefore
    // applies only when a further payment follows.
    QTest::newRow("one payment below the interest settles the loan at once")
        << qint64(100000) << 0.12 << 1 << qint64(500) << first << "";
}

void TstAmortizationCalc::errors()
{
    QFETCH(qint64, amount);
    QFETCH(double, rate);
    QFETCH(int, payments);
    QFETCH(qint64, ownPayment);
    QFETCH(QDate, first);
    QFETCH(QString, error);
    ScheduleTerms t;
    t.amountCents = amount;
    t.annualRate = rate;
    t.payments = payments;
    if (ownPayment >= 0)
        t.paymentCents = ownPayment;
    t.firstDate = first;
    const Schedule s = ComputeSchedule(t);
    QCOMPARE(s.error, error);
    // An error and lines exclude each other. Rows with an empty message expect a full schedule and
    // go on to the invariants.
    if (!error.isEmpty()) {
        QVERIFY(s.lines.isEmpty());
        return;
    }
    CheckInvariants(t, s);
    // No payment above the balance and the month's interest, none below 0.
    for (const ScheduleLine &l : s.lines)
        QVERIFY(l.payment > 0 && l.principal > 0 && l.payment <= amount + l.interest);
}

void TstAmortizationCalc::sampleLoans()
{
    qvtest::TempAppPath app;
    QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
    // The order matters: the field list is set up before the project is read, and
    // ProposedLoanSchedules takes no project as an argument, so it works on what ReadProjectFile
    // has loaded.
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
    QCOMPARE(loans[0].schedule.lines.last().payment, 893644);
    QCOMPARE(TotalsOf(loans[0].schedule.lines).interest, 176245894);
    // The line counts 239 regular payments and names the 240th apart, because the last amount
    // differs from the rest.
    QCOMPARE(TermsLine(loans[0]),
             QStringLiteral("$1,850,000.00 at 7.7500% (365-day basis), 239 monthly payments of "
                            "$15,077.50 and a last payment of $8,936.44"));
    // The last payment of 8,936.44 is below the regular 15,077.50, so there is nothing large to
    // point out and the note stays empty.
    QVERIFY(LargeLastPaymentNote(loans[0]).isEmpty());
    // Loan 2: 360 days.
    QCOMPARE(loans[1].terms.dayBasis, 360);
    QCOMPARE(loans[1].schedule.lines.size(), 120);
    QCOMPARE(loans[1].schedule.lines.last().payment, 139834);
    QCOMPARE(TotalsOf(loans[1].schedule.lines).interest, 3221884);
    // Loan 3: a line of credit without a payment or a first payment date: the program's payment,
    // first due one month after the Project Summary's closing date (8/30/2002).
    QVERIFY(!loans[2].storedPayment);
    QCOMPARE(loans[2].firstDateSource, FirstDateSource::Closing);
    QCOMPARE(loans[2].terms.firstDate, QDate(2002, 9, 30));
    // These are the figures of the "12 months on 365 days from the 30th" row in schedules_data(),
    // reached this time from the project's data. If only this test fails, look at how the terms
    // are read from the row, not at the arithmetic.
    QCOMPARE(loans[2].schedule.payment, 2176500);
    QCOMPARE(TotalsOf(loans[2].schedule.lines).interest, 1115441);
    QCOMPARE(
        FirstDateNote(loans[2]),
        QStringLiteral(
            "First payment 9/30/2002, one month after the closing date of the Project Summary."));
    QCOMPARE(TermsLine(loans[1]),
             QStringLiteral(
                 "$150,000.00 at 4.0000% (360-day basis), 119 monthly payments of $1,519.50 and "
                 "a last payment of $1,398.34"));
    for (const LoanSchedule &l : loans)
        CheckInvariants(l.terms, l.schedule);
}

void TstAmortizationCalc::sampleDebts()
{
    qvtest::TempAppPath app;
    InitUnusedFieldList();
    QVERIFY(ReadProjectFile(Sample()).Ok());
    const QList<LoanSchedule> debts = DebtSchedules();
    QVERIFY(debts.size() >= 5);
    // Debt 1: the balance of 310,000.00 at 8.25 % with its payment, first due 9/30/2002, until
    // the maturity 5/16/2009.
    const LoanSchedule &d1 = debts[0];
    QVERIFY2(d1.schedule.Ok(), qPrintable(d1.schedule.error));
    QCOMPARE(d1.terms.amountCents, 31000000);
    QCOMPARE(d1.schedule.payment, 504612);
    QCOMPARE(d1.schedule.lines.first().date, QDate(2002, 9, 30));
    // Payments fall on the 30th or the month's end, and the next one, 5/30/2009, would come after
    // the maturity of 5/16/2009. The term is thus cut to the 80 payments due from 9/30/2002 to
    // 4/30/2009.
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
    // The payment is 100,000.00 × 0.01934 = 1,934.00 for 5 × 12 = 60 months. Most rows below add
    // pairs to this base, so changing it changes their expected figures too.
    const QStringList base{"LOAN_AMOUNT=100000", "LOAN_INTEREST=0.06", "INTEREST_DAYS=360",
                           "LOAN_TERM=5"};
    QTest::newRow("no payment: the program's payment over the term")
        << base << qint64(193400) << 60 << false << "2/15/2003";
    QTest::newRow("stored payment") << (base + QStringList{"LOAN_PAYMENT=1940"}) << qint64(194000)
                                    << 60 << false << "2/15/2003";
    QTest::newRow("balloon: the program's payment over 20 years")
        << (base + QStringList{"BALLOON_YN=Yes", "AMORT_YEARS=20"}) << qint64(71700) << 60 << true
        << "2/15/2003";
    // The stored payment wins over the calculated 717.00. 1,940.00 is enough to pay the loan off
    // within the 60 months, yet balloon stays true: the flag follows the row's settings, not the
    // size of the last payment.
    QTest::newRow("balloon with calculation and a stored payment: the stored payment")
        << (base + QStringList{"BALLOON_YN=Yes", "AMORT_YEARS=20", "CALCULATIONS_YN=Yes",
                               "LOAN_PAYMENT=1940"})
        << qint64(194000) << 60 << true << "2/15/2003";
    // The flag alone does not make a balloon. Without amortization years the loan is spread over
    // its own term, with the same 1,934.00 as the plain row, and balloon is false.
    QTest::newRow("balloon without amortization years")
        << (base + QStringList{"BALLOON_YN=Yes"}) << qint64(193400) << 60 << false << "2/15/2003";
    QTest::newRow("own first payment date") << (base + QStringList{"FIRST_PAYMENT_DATE=2003-04-01"})
                                            << qint64(193400) << 60 << false << "4/1/2003";
    // The same rule for an ordinary row and a balloon row: 1,611.00 (not 1,610.46) and 1,200.00.
    QTest::newRow("calculated, no payment: $300,000 at 5 % over 30 years")
        << QStringList{"LOAN_AMOUNT=300000", "LOAN_INTEREST=0.05", "INTEREST_DAYS=360",
                       "LOAN_TERM=30", "CALCULATIONS_YN=Yes"}
        << qint64(161100) << 360 << false << "2/15/2003";
    const QStringList balloon{"LOAN_AMOUNT=200000", "LOAN_INTEREST=0.06", "INTEREST_DAYS=360",
                              "LOAN_TERM=5",        "BALLOON_YN=Yes",     "AMORT_YEARS=30",
                              "CALCULATIONS_YN=Yes"};
    QTest::newRow("calculated balloon, no payment: $200,000 at 6 % over 30 years")
        << balloon << qint64(120000) << 60 << true << "2/15/2003";
    QTest::newRow("calculated balloon with a stored payment of 3,868")
        << (balloon + QStringList{"LOAN_PAYMENT=3868"}) << qint64(386800) << 60 << true
        << "2/15/2003";
}

void TstAmortizationCalc::rowRules()
{
    QFETCH(QStringList, row);
    RowTexts texts;
    // The name is the part before the first equals sign and the text is everything after it, so a
    // text may contain equals signs itself.
    for (const QString &pair : row)
        texts.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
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
    // December 15 plus one month also has to carry into the next year. This check does not depend
    // on the row and looks only at the date and its source.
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
    // The fields are loan number, payment number, date, payment, interest, principal and balance.
    // The factor for two months at 1 % is raised to 0.50752, so the payment is 507.52; interest on
    // 502.48 is 5.02, and the last payment is 502.48 + 5.02 = 507.50.
    QCOMPARE(ScheduleCsvLines(loan), (QStringList{"2,1,1/5/2003,507.52,10.00,497.52,502.48",
                                                  "2,2,2/5/2003,507.50,5.02,502.48,0.00"}));
    // In C++ -1205 % 100 is -5, so the sign has to be split off before the cents are written with
    // two digits. The 5 below checks the leading zeros, and CentsMoney shows a negative amount in
    // parentheses instead of with a minus sign.
    QCOMPARE(CentsText(-1205), QStringLiteral("-12.05"));
    QCOMPARE(CentsText(5), QStringLiteral("0.05"));
    QCOMPARE(CentsMoney(-123456), QStringLiteral("($1,234.56)"));
}

// This main creates a QCoreApplication, so the tests run without a display. The .moc include below
// is needed because a class with Q_OBJECT is defined in a .cpp file, and it has to come after the
// class.
QTEST_GUILESS_MAIN(TstAmortizationCalc)
#include "tst_amortizationcalc.moc"
