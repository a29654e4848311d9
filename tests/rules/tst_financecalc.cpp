// The monthly payment of a proposed loan: 32-bit monthly rate on 360 / 365 days, the number of
// payments rounded half to even, the factor cut to five decimals and raised by 0.00001.
#include "rules/financecalc.h"

#include <QTest>

using namespace qv;

// The first test checks the finished payment text, the other three the steps it is made of:
// monthly rate, number of payments and factor. When a payment row fails, the step tests help to
// show where the figures part.
class TstFinanceCalc : public QObject {
    Q_OBJECT
private slots:
    void monthlyPayment_data();
    void monthlyPayment();
    void monthlyRateIsSinglePrecision();
    void paymentCount_data();
    void paymentCount();
    void paymentFactor_data();
    void paymentFactor();
};

void TstFinanceCalc::monthlyPayment_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("years");
    QTest::addColumn<QString>("payment");
    // The exact factor is about 0.0123986; cut to 0.01239 and raised it is 0.01240, times 100,000
    // gives 1240.
    QTest::newRow("8.5 % on 360 days, 10 years") << 100000.0 << 0.085 << 360.0 << 10.0 << "1240";
    QTest::newRow("8.5 % on 365 days, 10 years") << 100000.0 << 0.085 << 365.0 << 10.0 << "1234";
    // A rate above 1 is divided by 100, so 8.5 and 0.085 must give the same payment.
    QTest::newRow("rate typed as a percentage") << 100000.0 << 8.5 << 360.0 << 10.0 << "1240";
    QTest::newRow("7.25 % on 360 days, 20 years")
        << 250000.0 << 0.0725 << 360.0 << 20.0 << "1977.5";
    QTest::newRow("7.25 % on 365 days, 20 years")
        << 250000.0 << 0.0725 << 365.0 << 20.0 << "1962.5";
    QTest::newRow("6 % over 5 years, cents kept") << 48500.0 << 0.06 << 360.0 << 5.0 << "937.99";
    // The term may be fractional: 2.5 × 12 = 30 payments, and 0.03782 × 12,000 = 453.84.
    QTest::newRow("term of two and a half years") << 12000.0 << 0.1 << 360.0 << 2.5 << "453.84";
    // Factor 0.01240 × 37.50 = 0.465 (0.46499999… in binary): the decimal result rounds up.
    QTest::newRow("half a cent: $37.50 at 8.5 %") << 37.5 << 0.085 << 360.0 << 10.0 << ".47";
    QTest::newRow("half a cent: $12.50 at 8.5 %, 365 days")
        << 12.5 << 0.085 << 365.0 << 10.0 << ".15"; // 0.01234 × 12.50 = 0.15425
    QTest::newRow("sample loan 1: $1,850,000 at 7.75 %, 365 days")
        << 1850000.0 << 0.0775 << 365.0 << 20.0 << "15077.5";
    // The cut and raised factor is 0.00723 where the exact one is about 0.007228, which on 720,000
    // makes the payment $1.39 higher.
    QTest::newRow("$720,000 at 7.25 % over 25 years (a calculator: 5,204.21)")
        << 720000.0 << 0.0725 << 360.0 << 25.0 << "5205.6";
    QTest::newRow("zero rate: no payment") << 100000.0 << 0.0 << 360.0 << 10.0 << "";
    // A day basis other than 360 or 365 yields a monthly rate of 0, and without a rate there is no
    // factor, so the text stays empty.
    QTest::newRow("another day basis: no payment") << 100000.0 << 0.085 << 0.0 << 10.0 << "";
    QTest::newRow("day basis 364: no payment") << 100000.0 << 0.085 << 364.0 << 10.0 << "";
    QTest::newRow("no term: no payment") << 100000.0 << 0.085 << 360.0 << 0.0 << "";
    // 3000 × 12 = 36,000 payments, more than the 32,767 a signed 16-bit number holds.
    QTest::newRow("term beyond 16-bit payments: no payment")
        << 100000.0 << 0.085 << 360.0 << 3000.0 << "";
}

void TstFinanceCalc::monthlyPayment()
{
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(double, days);
    QFETCH(double, years);
    QFETCH(QString, payment);
    QCOMPARE(MonthlyPaymentText(amount, rate, days, years), payment);
}

void TstFinanceCalc::monthlyRateIsSinglePrecision()
{
    QCOMPARE(MonthlyRate(0.085, 360), 0.085f / 12.0f);
    // On 365 days a month counts as 30 days, which gives a slightly lower rate than a twelfth of
    // the year: about 0.006986 against 0.007083.
    QCOMPARE(MonthlyRate(0.085, 365), 0.085f / 365.0f * 30.0f);
    QCOMPARE(MonthlyRate(8.5, 360), 8.5f / 100.0f / 12.0f);
    QCOMPARE(MonthlyRate(1.0, 360), 1.0f / 12.0f); // exactly 1 is a fraction already
    QCOMPARE(MonthlyRate(0.085, 0), 0.0f);
}

// Years times 12 is rounded to a whole count, with exact halves going to the even neighbour.
void TstFinanceCalc::paymentCount_data()
{
    QTest::addColumn<double>("years");
    QTest::addColumn<int>("count"); // -1: none
    QTest::newRow("ten years") << 10.0 << 120;
    QTest::newRow("half a payment rounds to even, up") << 0.125 << 2;      // 1.5
    // Rounding halves up would give 3 here; the row above gives 2 under both rules.
    QTest::newRow("half a payment rounds to even, down") << 2.5 / 12 << 2; // 2.5
    QTest::newRow("largest 16-bit count") << 32767.0 / 12 << 32767;
    // 2731 × 12 = 32,772 is just past the limit, while 2730 years would still fit.
    QTest::newRow("too many payments") << 2731.0 << -1;
}

void TstFinanceCalc::paymentCount()
{
    QFETCH(double, years);
    QFETCH(int, count);
    // The missing count is turned into -1, which no real count can be, so one int column serves
    // both cases.
    const std::optional<int> n = PaymentCount(years);
    QCOMPARE(n.has_value() ? *n : -1, count);
}

void TstFinanceCalc::paymentFactor_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<int>("payments");
    QTest::addColumn<double>("factor"); // -1: none
    QTest::newRow("worked example, 360 days") << 0.085f / 12.0f << 120 << 0.0124;
    QTest::newRow("worked example, 365 days") << 0.085f / 365.0f * 30.0f << 120 << 0.01234;
    // 0.01f lies slightly below 0.01, so the factor 1 + rate falls just short of 1.01: it is cut
    // to 1.00999 and raised to 1.01. Cutting an exact 1.01 would have ended at 1.01001.
    QTest::newRow("one payment: the factor is cut, then raised") << 0.01f << 1 << 1.01;
    QTest::newRow("half a percent a month, one year") << 0.005f << 12 << 0.08607;
    // Without a positive rate or a payment to spread the loan over, the function returns no value,
    // shown as -1 in the table.
    QTest::newRow("no rate") << 0.0f << 120 << -1.0;
    QTest::newRow("negative rate") << -0.01f << 120 << -1.0;
    QTest::newRow("no payments") << 0.01f << 0 << -1.0;
}

void TstFinanceCalc::paymentFactor()
{
    QFETCH(float, rate);
    QFETCH(int, payments);
    QFETCH(double, factor);
    const std::optional<double> f = PaymentFactor(rate, payments);
    QCOMPARE(f.has_value() ? *f : -1.0, factor);
}

QTEST_MAIN(TstFinanceCalc)
#include "tst_financecalc.moc"
