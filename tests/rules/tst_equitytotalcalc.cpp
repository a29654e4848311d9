// The equity total of the applicant's equity fields.
#include "rules/equitytotalcalc.h"

#include <QTest>

using namespace qv;

// Texts go in as the equity fields hold them, and EquityTotal has to read the number out of each
// before adding.
class TstEquityTotalCalc : public QObject {
    Q_OBJECT
private slots:
    void total_data();
    void total();
};

void TstEquityTotalCalc::total_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<double>("total");
    QTest::newRow("worked example") << QStringList{"1000", "2000", "", "500", "0"} << 3500.0;
    // Dollar signs and thousands commas are skipped: 250,000 + 40,000 + 1,125,500 + 12,500 =
    // 1,428,000.
    QTest::newRow("formatted amounts")
        << QStringList{"$250,000", "$40,000", "$1,125,500", "", "$12,500"} << 1428000.0;
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << 0.0;
    // The minus stands before the dollar sign and must still count: 1,000 - 300 = 700.
    QTest::newRow("a deficit as the field gives it")
        << QStringList{"$1,000", "-$300", "", "", ""} << 700.0;
    QTest::newRow("a negative amount") << QStringList{"1000", "-300", "", "", ""} << 700.0;
    // Reading stops at the first character that is no part of a number, so "1500 est." gives 1500
    // and "abc" gives 0.
    QTest::newRow("text after the number is ignored")
        << QStringList{"1500 est.", "abc", "", "", ""} << 1500.0;
}

void TstEquityTotalCalc::total()
{
    QFETCH(QStringList, texts);
    QFETCH(double, total);
    QCOMPARE(EquityTotal(texts), total);
}

QTEST_MAIN(TstEquityTotalCalc)
#include "tst_equitytotalcalc.moc"
