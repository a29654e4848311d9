// Number and date reading, plain number writing, and the Windows-1252 character set.
#include "store/cp1252.h"
#include "store/values.h"

#include <QTest>

class TestValues : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        // Each text is read by two functions: leading is the result expected of LeadingNumber,
        // fromText that of NumberFromText.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("leading");
        QTest::addColumn<double>("fromText");
        // LeadingNumber stops at the dollar sign before any digit and gives 0, while
        // NumberFromText passes over the sign and the comma to reach 1234.5.
        QTest::newRow("money") << "$1,234.50" << 0.0 << 1234.5;
        QTest::newRow("letters") << "abc" << 0.0 << 0.0;
        QTest::newRow("trailing letters") << "12.5abc" << 12.5 << 12.5;
        QTest::newRow("blanks inside") << " 1 2 . 5 " << 12.5 << 12.5;
        QTest::newRow("percent") << "25%" << 25.0 << 25.0;
        QTest::newRow("negative") << "-3" << -3.0 << -3.0;
        // A second decimal point ends the number, so 1.2.3 reads as 1.2 and not as an error.
        QTest::newRow("second point") << "1.2.3" << 1.2 << 1.2;
        QTest::newRow("lone sign") << "-" << 0.0 << 0.0;
        // The comma ends the number for LeadingNumber, giving 1, but is a thousands separator for
        // NumberFromText, giving 1250.
        QTest::newRow("thousands") << "1,250" << 1.0 << 1250.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, leading);
        QFETCH(double, fromText);
        QCOMPARE(qv::LeadingNumber(text), leading);
        QCOMPARE(qv::NumberFromText(text), fromText);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: does not read
        QTest::newRow("two-digit year") << "06/05/02" << QDate(2002, 6, 5);
        QTest::newRow("four-digit year") << "6/5/2002" << QDate(2002, 6, 5);
        // This row and the next pin the edge of the two-digit year window: 29 is the last year
        // read as 20xx, 30 the first read as 19xx.
        QTest::newRow("window low") << "1/1/29" << QDate(2029, 1, 1);
        QTest::newRow("window high") << "1/1/30" << QDate(1930, 1, 1);
        QTest::newRow("impossible month") << "13/45/02" << QDate();
        QTest::newRow("impossible day") << "02/30/02" << QDate();
        // 2000 is a leap year because it divides by 400, so 29 February must be accepted.
        QTest::newRow("leap day") << "2/29/2000" << QDate(2000, 2, 29);
        QTest::newRow("iso") << "2002-06-05" << QDate(2002, 6, 5);
        QTest::newRow("words") << "June 5" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto d = qv::DateFromText(text);
        // An invalid QDate in the table stands for "no value", so presence is compared first and
        // the date itself only when there is one.
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(*d, expected);
    }

    void dateTimes()
    {
        QCOMPARE(*qv::DateTimeFromText(QStringLiteral("6/5/2002 2:30:00 PM")), QDateTime(QDate(2002, 6, 5), QTime(14, 30)));
        QCOMPARE(*qv::DateTimeFromText(QStringLiteral("2002-06-05 14:30:00")), QDateTime(QDate(2002, 6, 5), QTime(14, 30)));
        // A time of midnight is left out of the text, here and in the stored form below; any other
        // time, as in the next line, is written on the 12-hour clock with seconds.
        QCOMPARE(qv::FileDateText(QDateTime(QDate(2002, 6, 5), QTime(0, 0))), QStringLiteral("6/5/2002"));
        QCOMPARE(qv::FileDateText(QDateTime(QDate(2002, 6, 5), QTime(12, 5, 9))), QStringLiteral("6/5/2002 12:05:09 PM"));
        QCOMPARE(qv::StoredDateText(QDateTime(QDate(2002, 6, 5), QTime(0, 0))), QStringLiteral("2002-06-05"));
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
        // Hour 25 spoils the whole text: the valid date in front of it must not be returned alone.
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

    void plainNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole") << 950.0 << "950";
        QTest::newRow("fraction") << 0.25 << "0.25";
        // Qt's default number format, with six significant digits, would turn this into 1e+06; the
        // expected text has no exponent.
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
        // Mixes ASCII with characters beyond it: the euro sign, curly quotes and an accented
        // letter. The euro sign stands at index 7, which the byte check below relies on.
        const QString text = QStringLiteral("O'Neil \u20AC5 \u201Cquoted\u201D caf\u00E9");
        QVERIFY(qv::IsWindows1252Text(text));
        const QByteArray bytes = qv::EncodeWindows1252(text);
        // One byte per character; UTF-8 would need three for the euro sign alone.
        QCOMPARE(bytes.size(), text.size());
        // The cast matters where char is signed: the byte 0x80 would otherwise compare as -128.
        QCOMPARE(static_cast<unsigned char>(bytes[7]), 0x80);
        QCOMPARE(qv::DecodeWindows1252(bytes), text);
        QVERIFY(!qv::IsWindows1252Char(QChar(0x0416))); // Cyrillic
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
