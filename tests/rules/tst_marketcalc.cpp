// The product name echoed above the area grid while it is typed.
#include "rules/marketcalc.h"

#include <QTest>

using namespace qv;

// Each row gives the text already shown, one typed character and the text expected next. A
// character is either appended at the end or leaves the text as it was.
class TstMarketCalc : public QObject {
    Q_OBJECT
private slots:
    void echo_data();
    void echo();
};

void TstMarketCalc::echo_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("small letter") << "Stee"
                                  << "l"
                                  << "Steel";
    QTest::newRow("digit") << "Model "
                           << "7"
                           << "Model 7";
    // The capital is dropped, not turned into a small letter.
    QTest::newRow("capital not echoed") << "steel"
                                        << "S"
                                        << "steel";
    QTest::newRow("blank not echoed") << "steel"
                                      << " "
                                      << "steel";
    QTest::newRow("hyphen") << "laser"
                            << "-"
                            << "laser-";
    QTest::newRow("ampersand") << "Parts "
                               << "&"
                               << "Parts &";
    QTest::newRow("backslash") << "a"
                               << "\\"
                               << "a\\";
    QTest::newRow("grave accent") << "a"
                                  << "`"
                                  << "a`";
    QTest::newRow("slash") << "nuts"
                           << "/"
                           << "nuts/";
    // The full stop sits between hyphen and slash in the ASCII order, and both of those are
    // echoed, so one range of codes cannot describe the accepted signs.
    QTest::newRow("full stop not echoed") << "Inc"
                                          << "."
                                          << "Inc";
    QTest::newRow("comma not echoed") << "bolts"
                                      << ","
                                      << "bolts";
    QTest::newRow("apostrophe not echoed") << "O"
                                           << "'"
                                           << "O";
    QTest::newRow("double quote not echoed") << "2"
                                             << "\""
                                             << "2";
    // é is a small letter in Unicode, so a general lower-case test would let it in. The character
    // is built from its code to keep the source plain ASCII here.
    QTest::newRow("accented letter not echoed") << "caf" << QString(QChar(0xE9)) << "caf";
    QTest::newRow("empty cell") << ""
                                << "b"
                                << "b";
}

void TstMarketCalc::echo()
{
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Just the first character of the typed column is used, so a row must not leave that column
    // empty.
    QCOMPARE(EchoedProductName(cell, typed.at(0)), shown);
}

QTEST_APPLESS_MAIN(TstMarketCalc)
#include "tst_marketcalc.moc"
