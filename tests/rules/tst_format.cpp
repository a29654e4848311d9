// The display formats of the screens and printed pages, one table of cases per kind.
#include "rules/format.h"

#include <QDate>
#include <QTest>

#include <limits>

// Three tables and one plain test: roundedScaled checks the rounding to whole units of the last
// decimal, numbers the text of a double under a format, values the same for a QVariant that may
// hold nothing, text, a number or a date, and kinds the sorting of formats into percent and date.
class TstFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void values_data();
    void values();
    void kinds();
    void roundedScaled_data();
    void roundedScaled();
};

void TstFormat::roundedScaled_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("scaled"); // -1: none
    // The product is 0.46499999… in binary. Taken to 15 significant digits first it is 0.465
    // again, and the half cent then rounds up to 47; rounding the raw double would give 46.
    QTest::newRow("0.465 → 47 cents") << 0.0124 * 37.5 << 2 << qint64(47);
    // Halves move away from zero, so the negative amount mirrors the positive one.
    QTest::newRow("-0.465 → -47 cents") << -(0.0124 * 37.5) << 2 << qint64(-47);
    QTest::newRow("1240 = 0.0124 × 100000") << 0.0124 * 100000 << 0 << qint64(1240);
    QTest::newRow("1234 = 0.01234 × 100000 in cents") << 0.01234 * 100000 << 2 << qint64(123400);
    QTest::newRow("15,077.50") << 0.00815 * 1850000 << 2 << qint64(1507750);
    QTest::newRow("half a cent up") << 0.005 << 2 << qint64(1);
    QTest::newRow("just under half a cent") << 0.00499 << 2 << qint64(0);
    QTest::newRow("999,999,999,999.99") << 999999999999.99 << 2 << qint64(99999999999999);
    // 1e19 with two more digits would be 1e21, far above the 9.2e18 or so that a qint64 holds, so
    // no value comes back.
    QTest::newRow("beyond 18 digits") << 1e19 << 2 << qint64(-1);
    QTest::newRow("no number") << std::numeric_limits<double>::infinity() << 2 << qint64(-1);
}

void TstFormat::roundedScaled()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(qint64, scaled);
    const std::optional<qint64> got = qv::RoundedScaled(value, decimals);
    // A genuine result of -1 would look the same as no result, so rows for such an amount cannot
    // be told from a refusal.
    QCOMPARE(got.value_or(-1), scaled);
}

void TstFormat::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    // The part after the semicolon is for negative amounts and brings its own parentheses, so no
    // minus sign is added.
    const QString money = QStringLiteral("$#,##0.00;($#,##0.00)");
    QTest::newRow("money") << 1234.5 << money << "$1,234.50";
    QTest::newRow("money negative") << -1234.5 << money << "($1,234.50)";
    QTest::newRow("money zero") << 0.0 << money << "$0.00";
    QTest::newRow("money million") << 1000000.01 << money << "$1,000,000.01";
    // The double nearest to 2.675 lies just below it, yet the cent must round up as the written
    // decimal does.
    QTest::newRow("money rounds half up") << 2.675 << money << "$2.68";
    // The sign is decided after rounding: -0.001 becomes zero cents and takes the positive part,
    // not "($0.00)".
    QTest::newRow("money tiny negative is zero") << -0.001 << money << "$0.00";
    QTest::newRow("whole money") << 1234.5 << "$#,##0;($#,##0)"
                                 << "$1,235";
    QTest::newRow("whole money negative") << -99.4 << "$#,##0;($#,##0)"
                                          << "($99)";
    // CURRENCY is a named format with the same result as the two-part money format, parentheses
    // included.
    QTest::newRow("currency") << 950.0 << "CURRENCY"
                              << "$950.00";
    QTest::newRow("currency negative") << -5.0 << "CURRENCY"
                                       << "($5.00)";
    QTest::newRow("grouped") << 45000.0 << "#,##0"
                             << "45,000";
    QTest::newRow("grouped small") << 7.0 << "#,##0"
                                   << "7";
    QTest::newRow("grouped zero") << 0.0 << "#,##0"
                                  << "0";
    // A format with a single part shows a negative number with a plain minus in front.
    QTest::newRow("grouped negative") << -1234.0 << "#,##0"
                                      << "-1,234";
    // A percent sign multiplies by 100 before rounding: 0.085 becomes 8.5, shown with two
    // decimals.
    QTest::newRow("#0.00%") << 0.085 << "#0.00%"
                            << "8.50%";
    QTest::newRow("##0.00% over 100") << 1.5 << "##0.00%"
                                      << "150.00%";
    // With # right before the point a zero whole part is left out; the 0 in "#0.00%" would force
    // "0.50%".
    QTest::newRow("#.00% below one percent") << 0.005 << "#.00%"
                                             << ".50%";
    QTest::newRow("#.00%") << 0.25 << "#.00%"
                           << "25.00%";
    QTest::newRow("##0%") << 0.25 << "##0%"
                          << "25%";
    QTest::newRow("0%") << 0.8 << "0%"
                        << "80%";
    QTest::newRow("0% zero") << 0.0 << "0%"
                             << "0%";
    QTest::newRow("0.0%") << 0.125 << "0.0%"
                          << "12.5%";
    QTest::newRow("0.0000% rate") << 0.085 << "0.0000%"
                                  << "8.5000%";
    QTest::newRow("##0.00") << 12.5 << "##0.00"
                            << "12.50";
    QTest::newRow("#0.00 small") << 0.5 << "#0.00"
                                 << "0.50";
    // Decimals marked # appear if needed, and the point goes with them when none is left.
    QTest::newRow("###.## whole") << 12.0 << "###.##"
                                  << "12";
    QTest::newRow("###.## fraction") << 12.5 << "###.##"
                                     << "12.5";
    QTest::newRow("###.## rounds") << 3.14159 << "###.##"
                                   << "3.14";
    // Zero still shows one digit under "###.##", although an amount of 0.465 starts with the point
    // in the payment cell case further down.
    QTest::newRow("###.## zero") << 0.0 << "###.##"
                                 << "0";
    QTest::newRow("no format") << 0.25 << ""
                               << "0.25";
    // The decimal value is rounded, with no binary nudge, however large.
    QTest::newRow("largest amount") << 999999999999.99 << money << "$999,999,999,999.99";
    QTest::newRow("1e11 less a cent") << 99999999999.99 << money << "$99,999,999,999.99";
    QTest::newRow("60e9") << 60000000000.0 << money << "$60,000,000,000.00";
    QTest::newRow("1e11") << 1e11 << money << "$100,000,000,000.00";
    QTest::newRow("1e12") << 1e12 << money << "$1,000,000,000,000.00";
    // Thirteen whole digits and two cents make exactly 15 significant digits, the most that pass
    // the first rounding unchanged.
    QTest::newRow("1e13 less a cent") << 9999999999999.99 << money << "$9,999,999,999,999.99";
    QTest::newRow("1e14") << 1e14 << money << "$100,000,000,000,000.00";
    QTest::newRow("1e15") << 1e15 << money << "$1,000,000,000,000,000.00";
    // 1,000,000,000,000,000.5 has 17 significant digits: taken to 15 first, no half is left.
    QTest::newRow("1e15 and a half") << 1e15 + 0.5 << "$#,##0;($#,##0)"
                                     << "$1,000,000,000,000,000";
    // One digit fewer than in the case above: the half is the fifteenth digit, survives, and
    // rounds the dollar up.
    QTest::newRow("15 digits and a half") << 10000000000000.5 << "$#,##0;($#,##0)"
                                          << "$10,000,000,000,001";
    // In cents this is 1e22, beyond any 64-bit integer, and the grouped text must still have all
    // its digits.
    QTest::newRow("1e20") << 1e20 << money << "$100,000,000,000,000,000,000.00";
    QTest::newRow("half cent 1.005") << 1.005 << money << "$1.01";
    // 0.125 is exact in binary, so this is a true half: rounding to even would give 0.12.
    QTest::newRow("half cent 0.125") << 0.125 << "#0.00"
                                     << "0.13";
    QTest::newRow("half cent negative") << -0.125 << money << "($0.13)";
    QTest::newRow("half dollar") << 2.5 << "$#,##0;($#,##0)"
                                 << "$3";
    // Away from zero means -3; rounding to even would stop at -2.
    QTest::newRow("half dollar negative") << -2.5 << "#,##0"
                                          << "-3";
    QTest::newRow("half below a cent") << 0.005 << money << "$0.01";
    QTest::newRow("just below a half") << 0.0049 << money << "$0.00";
    QTest::newRow("half of a large amount") << 123456789.125 << money << "$123,456,789.13";
    QTest::newRow("rate 7.25") << 0.0725 << "0.0000%"
                               << "7.2500%";
    // The multiplication by 100 lengthens the whole part to 16 digits, which must come out in full
    // and without an exponent.
    QTest::newRow("large rate") << 99999999999999.0 << "0.0000%"
                                << "9999999999999900.0000%";
    QTest::newRow("half percent") << 0.125 << "##0%"
                                  << "13%";
    // The carry runs through all the nines and adds a digit, so the thousands comma has to be set
    // after rounding.
    QTest::newRow("carry to a new digit") << 999.995 << money << "$1,000.00";
    // Computed money rounds its decimal result: 15 significant digits, then half away from zero.
    QTest::newRow("factor 0.0124 × $37.50 = 0.465") << 0.0124 * 37.5 << money << "$0.47";
    // The same half cent as in the money format, but "###.##" drops the zero before the point.
    QTest::newRow("0.465 in the payment cell") << 0.0124 * 37.5 << "###.##"
                                               << ".47";
    QTest::newRow("0.1 + 0.2 at 16 decimals") << 0.1 + 0.2 << "0.0000000000000000"
                                              << "0.3000000000000000";
    QTest::newRow("1.15 × 100 = 114.99999999999999") << 1.15 * 100 << "$#,##0;($#,##0)"
                                                     << "$115";
    QTest::newRow("negative computed half cent") << -(0.0124 * 37.5) << money << "($0.47)";
    QTest::newRow("8.675 × 1 (binary 8.67499…)") << 8.675 << money << "$8.68";
    // The 15-digit step removes binary noise and nothing more: these nine digits are kept, so the
    // value stays under the half and goes down to 1.00.
    QTest::newRow("1.00499999 stays below") << 1.00499999 << money << "$1.00";
}

void TstFormat::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(qv::FormatNumber(value, format), shown);
}

void TstFormat::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    // Nothing stored shows as an empty cell, not as "$0.00"; the empty text in the next row is
    // treated alike.
    QTest::newRow("null") << QVariant() << "CURRENCY"
                          << "";
    QTest::newRow("empty text") << QVariant(QString()) << "#,##0"
                                << "";
    // Text that reads as a number is formatted like one.
    QTest::newRow("stored number text") << QVariant(QStringLiteral("1234.5")) << "CURRENCY"
                                        << "$1,234.50";
    QTest::newRow("integer") << QVariant(60000) << "#,##0"
                             << "60,000";
    // Text that is no number is passed through unchanged, so a remark in a number column stays
    // readable.
    QTest::newRow("text kept") << QVariant(QStringLiteral("n/a")) << "#,##0"
                               << "n/a";
    QTest::newRow("stored date") << QVariant(QStringLiteral("2002-06-05")) << "m/d/yyyy"
                                 << "6/5/2002";
    // A date format drops the time of day.
    QTest::newRow("stored date and time")
        << QVariant(QStringLiteral("2002-06-05 14:30:00")) << "m/d/yyyy"
        << "6/5/2002";
    // The two-digit year 02 is read as 2002, and single m and d drop the padding zeros.
    QTest::newRow("typed short date") << QVariant(QStringLiteral("06/05/02")) << "m/d/yyyy"
                                      << "6/5/2002";
    QTest::newRow("date value") << QVariant(QDate(2026, 12, 15)) << "m/d/yyyy"
                                << "12/15/2026";
    // Doubled letters pad to two digits, and yy keeps the last two digits of the year.
    QTest::newRow("padded date") << QVariant(QDate(2002, 6, 5)) << "mm/dd/yy"
                                 << "06/05/02";
    QTest::newRow("long date") << QVariant(QDate(2002, 6, 5)) << "mmmm d, yyyy"
                               << "June 5, 2002";
    // February 30 does not exist, so the text is shown as typed rather than moved to a valid day.
    QTest::newRow("not a date") << QVariant(QStringLiteral("02/30/02")) << "m/d/yyyy"
                                << "02/30/02";
    QTest::newRow("text without format") << QVariant(QStringLiteral("O'Neil")) << ""
                                         << "O'Neil";
}

void TstFormat::values()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(qv::FormatValue(value, format), shown);
}

void TstFormat::kinds()
{
    QVERIFY(qv::IsPercentFormat(QStringLiteral("0.0000%")));
    QVERIFY(qv::IsPercentFormat(QStringLiteral("##0%")));
    QVERIFY(!qv::IsPercentFormat(QStringLiteral("CURRENCY")));
    QVERIFY(qv::IsDateFormat(QStringLiteral("m/d/yyyy")));
    QVERIFY(!qv::IsDateFormat(QStringLiteral("#,##0")));
    // CURRENCY contains a Y, so a search for date letters that ignores case would wrongly take it
    // for a date format.
    QVERIFY(!qv::IsDateFormat(QStringLiteral("CURRENCY")));
}

QTEST_GUILESS_MAIN(TstFormat)
#include "tst_format.moc"
