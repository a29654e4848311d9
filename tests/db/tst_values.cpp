// Number and date reading, plain number writing, and the Windows-1252 character set.
#include "db/catalog.h"
#include "rules/cp1252.h"
#include "db/moddb.h"
#include "rules/values.h"

#include <QTest>
#include <cmath>

// Runs tables of texts and values through the qv conversion functions and compares the results
// with the expected ones. A test with a _data partner runs once per row, and QFETCH finds the
// columns by name and type, so the two halves must change together. The number tests set two
// lenient readers against the strict TypedNumber, then check that the field check and the store
// give the same verdict. Date tests use an empty optional for a text that does not read. No test
// keeps state for the next one, so their order does not matter.
class TestValues : public QObject {
    Q_OBJECT
private slots:
    // The two readers part at characters that do not belong to a plain number: LeadingNumber stops
    // at the first one, NumberFromText passes over "$" and separators. So "$1,234.50" gives 0 and
    // 1234.5.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("leading");
        QTest::addColumn<double>("fromText");
        QTest::newRow("money") << "$1,234.50" << 0.0 << 1234.5;
        // Neither reader reports a failure. An unreadable text gives 0, the same as a typed zero.
        QTest::newRow("letters") << "abc" << 0.0 << 0.0;
        QTest::newRow("trailing letters") << "12.5abc" << 12.5 << 12.5;
        // Blanks are dropped even between digits and around the point, so the number does not end
        // at the first blank.
        QTest::newRow("blanks inside") << " 1 2 . 5 " << 12.5 << 12.5;
        QTest::newRow("percent") << "25%" << 25.0 << 25.0;
        QTest::newRow("negative") << "-3" << -3.0 << -3.0;
        QTest::newRow("second point") << "1.2.3" << 1.2 << 1.2;
        QTest::newRow("lone sign") << "-" << 0.0 << 0.0;
        // The comma ends the leading number after the 1, while NumberFromText takes it as a
        // separator and reads 1250.
        QTest::newRow("thousands") << "1,250" << 1.0 << 1250.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, leading);
        QFETCH(double, fromText);
        // QCOMPARE allows doubles a small relative difference, but none at zero, so the rows that
        // expect 0 need exactly 0.
        QCOMPARE(qv::LeadingNumber(text), leading);
        QCOMPARE(qv::NumberFromText(text), fromText);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: does not read
        // Slashed dates read as month, day, year; the year 02 becomes 2002.
        QTest::newRow("two-digit year") << "06/05/02" << QDate(2002, 6, 5);
        QTest::newRow("four-digit year") << "6/5/2002" << QDate(2002, 6, 5);
        // This row and the next pin the turning point of two-digit years: 29 is still 2029, 30 is
        // already 1930.
        QTest::newRow("window low") << "1/1/29" << QDate(2029, 1, 1);
        QTest::newRow("window high") << "1/1/30" << QDate(1930, 1, 1);
        QTest::newRow("impossible month") << "13/45/02" << QDate();
        // A day past the end of its month is refused, not carried over into March.
        QTest::newRow("impossible day") << "02/30/02" << QDate();
        QTest::newRow("leap day") << "2/29/2000" << QDate(2000, 2, 29);
        QTest::newRow("iso") << "2002-06-05" << QDate(2002, 6, 5);
        QTest::newRow("words") << "June 5" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto d = qv::DateFromText(text);
        // An invalid expected date demands an empty optional. The value is looked at only after
        // this check, so an empty result is not dereferenced.
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(*d, expected);
    }

    void dateTimes()
    {
        QCOMPARE(*qv::DateTimeFromText(QStringLiteral("6/5/2002 2:30:00 PM")),
                 QDateTime(QDate(2002, 6, 5), QTime(14, 30)));
        QCOMPARE(*qv::DateTimeFromText(QStringLiteral("2002-06-05 14:30:00")),
                 QDateTime(QDate(2002, 6, 5), QTime(14, 30)));
        // Midnight counts as no time of day, so the text ends after the date.
        QCOMPARE(qv::FileDateText(QDateTime(QDate(2002, 6, 5), QTime(0, 0))),
                 QStringLiteral("6/5/2002"));
        // The hour after noon is written as 12 PM, not 0 PM, and minutes and seconds keep two
        // digits.
        QCOMPARE(qv::FileDateText(QDateTime(QDate(2002, 6, 5), QTime(12, 5, 9))),
                 QStringLiteral("6/5/2002 12:05:09 PM"));
        // The stored form puts the year first and pads month and day, but leaves out midnight just
        // as the file form does.
        QCOMPARE(qv::StoredDateText(QDateTime(QDate(2002, 6, 5), QTime(0, 0))),
                 QStringLiteral("2002-06-05"));
    }

    // The date of a text with or without a time of day; an impossible time makes it no date.
    void dateOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: does not read
        QTest::newRow("date only") << "6/5/2002" << QDate(2002, 6, 5);
        QTest::newRow("stored form") << "2002-06-05" << QDate(2002, 6, 5);
        QTest::newRow("with time") << "2002-06-05 14:30:00" << QDate(2002, 6, 5);
        QTest::newRow("with am/pm") << "6/5/2002 2:30:00 PM" << QDate(2002, 6, 5);
        // The date part alone would read, but hour 25 spoils the whole text.
        QTest::newRow("impossible time") << "6/5/2002 25:30" << QDate();
        QTest::newRow("impossible day with time") << "2/30/2002 2:30 PM" << QDate();
        QTest::newRow("words") << "June 5" << QDate();
    }
    void dateOfText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto d = qv::DateOfText(text);
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(*d, expected);
        const auto dt = qv::DateTimeFromText(text);
        QCOMPARE(dt.has_value(), d.has_value()); // the same texts read as with DateTimeFromText
    }

    // Plain text means no separators, no padding zeros and no exponent: a million is "1000000" and
    // 0.0001 stays a decimal.
    void plainNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole") << 950.0 << "950";
        QTest::newRow("fraction") << 0.25 << "0.25";
        QTest::newRow("million") << 1000000.0 << "1000000";
        QTest::newRow("cents") << 1250.75 << "1250.75";
        QTest::newRow("tiny") << 0.0001 << "0.0001";
        QTest::newRow("negative") << -3.5 << "-3.5";
    }
    void plainNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(qv::PlainNumberText(value), text);
    }

    void windows1252()
    {
        // The text mixes ASCII with characters above it: the euro sign, curly quotes and an
        // accented letter. "O'Neil " fills positions 0 to 6, which puts the euro sign at 7.
        const QString text = QStringLiteral("O'Neil \u20AC5 \u201Cquoted\u201D caf\u00E9");
        QVERIFY(qv::IsWindows1252Text(text));
        const QByteArray bytes = qv::EncodeWindows1252(text);
        // One byte per character; an encoding with longer sequences, such as UTF-8, would give
        // more bytes than characters here.
        QCOMPARE(bytes.size(), text.size());
        // The euro sign is byte 0x80 in Windows-1252. Plain char may be signed, and the byte would
        // then compare as -128, hence the cast.
        QCOMPARE(static_cast<unsigned char>(bytes[7]), 0x80);
        QCOMPARE(qv::DecodeWindows1252(bytes), text);
        QVERIFY(!qv::IsWindows1252Char(QChar(0x0416))); // Cyrillic
    }

    // The one rule for a number in a field or a cell: the whole text, in the forms the formats
    // write ("$", separators, "%", brackets), or no number at all.
    void typedNumbers_data()
    {
        // The value column counts only where isNumber is true; the 0.0 in the refused rows is
        // filler.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "125" << true << 125.0;
        QTest::newRow("money") << "$1,234.50" << true << 1234.5;
        // Brackets around the amount mean a negative number, with the dollar sign inside them.
        QTest::newRow("bracketed money") << "($250)" << true << -250.0;
        QTest::newRow("bracketed cents") << "($1,250.75)" << true << -1250.75;
        QTest::newRow("minus before dollar") << "-$250" << true << -250.0;
        QTest::newRow("dollar before minus") << "$-250" << true << -250.0;
        // The percent sign is dropped without dividing: the result is 8.5, not 0.085.
        QTest::newRow("percent") << "8.5000%" << true << 8.5;
        QTest::newRow("blanks") << " 1 250 " << true << 1250.0;
        QTest::newRow("trailing point") << "12." << true << 12.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("minus zero") << "-0" << true << 0.0;
        QTest::newRow("kept amount") << "-1234.56" << true << -1234.56;
        QTest::newRow("lone point") << "." << false << 0.0;
        QTest::newRow("minus point") << "-." << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("letters after") << "12abc" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("lone sign") << "-" << false << 0.0;
        // A separator may stand between digits before the point, but not after the point and not
        // at the start.
        QTest::newRow("separator after point") << "1.2,5" << false << 0.0;
        QTest::newRow("separator first") << ",5" << false << 0.0;
        QTest::newRow("two signs") << "--5" << false << 0.0;
        QTest::newRow("half a bracket") << "(250" << false << 0.0;
        // 400 nines are well formed but lie beyond the largest double, about 1.8e308, so the
        // reader must refuse them instead of returning infinity.
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> v = qv::TypedNumber(text);
        QCOMPARE(v.has_value(), isNumber);
        if (isNumber) {
            QCOMPARE(*v, value);
            QCOMPARE(qv::NumberFromText(text), value); // computations read the same texts alike
        }
    }

    // What a number column takes, and the message for what it does not.
    void numberRefusals_data()
    {
        // The column is declared int and QTest checks the type of streamed data at run time, so
        // the type constants are cast with int().
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: taken
        // An expected refusal is the text as typed, then the reason, then one of these endings.
        // The wording is compared exactly, line break included.
        const QString notNumber = "\nPlease enter only Numbers";
        const QString integerRange =
            "\nPlease enter a whole number from -32,768 to 32,767 for this field";
        const QString longRange =
            "\nPlease enter a whole number from -2,147,483,648 to 2,147,483,647 for this field";
        const QString amount =
            "\nPlease enter a number from -999,999,999,999.99 to 999,999,999,999.99 for this field";
        QTest::newRow("integer") << int(qv::kInteger) << "30"
                                 << "";
        QTest::newRow("integer top") << int(qv::kInteger) << "32767"
                                     << "";
        QTest::newRow("integer bottom") << int(qv::kInteger) << "-32768"
                                        << "";
        // One past the top of a 16-bit integer. The rows above hold the two limits themselves,
        // which are taken.
        QTest::newRow("integer over") << int(qv::kInteger) << "32768"
                                      << "32768 is out of range." + integerRange;
        QTest::newRow("integer 14 digits") << int(qv::kInteger) << "12345678901234"
                                           << "12345678901234 is out of range." + integerRange;
        // Twenty nines do not fit a 64-bit integer either, so the range check must hold for texts
        // that no integer conversion can represent.
        QTest::newRow("integer 20 nines")
            << int(qv::kInteger) << QString(20, QLatin1Char('9'))
            << QString(20, QLatin1Char('9')) + " is out of range." + integerRange;
        QTest::newRow("integer decimals") << int(qv::kInteger) << "1.5"
                                          << "1.5 is not a whole number." + integerRange;
        // Wholeness is judged by the value, not by the presence of a point: "2.0" passes where
        // "1.5" is refused.
        QTest::newRow("integer .0 is whole") << int(qv::kInteger) << "2.0"
                                             << "";
        QTest::newRow("long top") << int(qv::kLong) << "2,147,483,647"
                                  << "";
        QTest::newRow("long over") << int(qv::kLong) << "2147483648"
                                   << "2147483648 is out of range." + longRange;
        QTest::newRow("long under") << int(qv::kLong) << "-2147483649"
                                    << "-2147483649 is out of range." + longRange;
        QTest::newRow("money largest") << int(qv::kCurrency) << "$999,999,999,999.99"
                                       << "";
        QTest::newRow("money negative largest") << int(qv::kCurrency) << "($999,999,999,999.99)"
                                                << "";
        // One cent above the largest amount taken two rows earlier.
        QTest::newRow("money over") << int(qv::kCurrency) << "1000000000000"
                                    << "1000000000000 is too large." + amount;
        QTest::newRow("money 400 digits")
            << int(qv::kCurrency) << QString(400, QLatin1Char('4'))
            << QString(400, QLatin1Char('4')) + " is too large." + amount;
        // The kSingle type has the same bounds as money, so fourteen nines are too large here as
        // well.
        QTest::newRow("rate over") << int(qv::kSingle) << "99999999999999"
                                   << "99999999999999 is too large." + amount;
        QTest::newRow("exponent") << int(qv::kDouble) << "1e5"
                                  << "1e5 is not a number." + notNumber;
        QTest::newRow("letters") << int(qv::kCurrency) << "12abc"
                                 << "12abc is not a number." + notNumber;
        // A blank text is taken, not refused as "not a number", so a number field can be emptied.
        QTest::newRow("empty") << int(qv::kCurrency) << " "
                               << "";
        // Text columns skip the number check altogether; the same "1e5" is refused for kDouble.
        QTest::newRow("text column") << int(qv::kText) << "1e5"
                                     << "";
    }
    void numberRefusals()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QCOMPARE(qv::NumberRefusal(type, text), refusal);
        QString error;
        // The error text is the store's verdict. Both functions must word it alike, or a field
        // could accept what the store then turns down.
        const QVariant stored = qv::SqlValueOfText(type, text, &error);
        QCOMPARE(error, refusal); // the store refuses what the fields refuse
        // A refused text must yield a null value, so that no partly read number can reach the
        // database.
        if (!refusal.isEmpty())
            QVERIFY(stored.isNull());
    }
    void storedNumbers()
    {
        QCOMPARE(qv::SqlValueOfText(qv::kInteger, "2.0").toLongLong(), 2);
        QCOMPARE(qv::SqlValueOfText(qv::kCurrency, "($250)").toDouble(), -250.0);
        const QVariant zero = qv::SqlValueOfText(qv::kCurrency, "-0");
        QCOMPARE(zero.toDouble(), 0.0);
        // 0.0 and -0.0 compare equal, so only the sign bit shows that "-0" was stored as a plain
        // zero.
        QVERIFY(!std::signbit(zero.toDouble()));
    }

    // The text put into a field for editing: the shortest decimal of the value moved by whole
    // places, never a binary neighbour.
    void shiftedNumbers_data()
    {
        // The shift counts decimal places: 2 turns the rate 0.0725 into "7.25", and -2 turns it
        // back.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate to percent") << 0.0725 << 2 << "7.25";
        QTest::newRow("percent to rate") << 7.25 << -2 << "0.0725";
        QTest::newRow("8.1 to rate") << 8.1 << -2 << "0.081";
        // Multiplying in binary gives 7.000000000000001 for 0.07 times 100, so the places must be
        // moved in the decimal text.
        QTest::newRow("0.07 to percent") << 0.07 << 2 << "7";
        QTest::newRow("0.285 to percent") << 0.285 << 2 << "28.5";
        QTest::newRow("small rate") << 0.00005 << 2 << "0.005";
        QTest::newRow("negative") << -0.125 << 2 << "-12.5";
        // 1.5e15 moved by two places is 1.5e17, written out in full with its zeros instead of an
        // exponent.
        QTest::newRow("large") << 1.5e15 << 2 << "150000000000000000";
        QTest::newRow("zero") << 0.0 << 2 << "0";
    }
    void shiftedNumbers()
    {
        QFETCH(double, value);
        QFETCH(int, shift);
        QFETCH(QString, text);
        QCOMPARE(qv::ShiftedNumberText(value, shift), text);
    }
};

// This main creates a QCoreApplication only, so a test that needs a widget cannot be added here.
QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
