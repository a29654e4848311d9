// The balance-sheet analysis of one year and the text computed figures are stored as.
#include "rules/equitycalc.h"

#include <QTest>

using namespace qv;

using Figures = QList<double>;

// Both tests are table-driven. The analysis test leans on ComputedNumberText, the function that
// storedText checks by itself, so a fault in the number text can make both fail.
class TstEquityCalc : public QObject {
    Q_OBJECT
private slots:
    void analysis_data();
    void analysis();
    void storedText_data();
    void storedText();
};

// Input: current assets, non-current assets, intangibles, current liabilities, non-current
// liabilities. Expected: total assets, total liabilities, tangible equity, then the seven ratios
// (current assets, non-current assets, total assets, current liabilities, non-current
// liabilities, total liabilities, equity).
void TstEquityCalc::analysis_data()
{
    QTest::addColumn<Figures>("in");
    QTest::addColumn<Figures>("out");
    // Intangibles come off the total, 450 + 650 - 100 = 1000, but not off the two asset parts, so
    // 0.45 and 0.65 add up to 1.1 while the total asset ratio is 1.
    QTest::newRow("worked example") << Figures{450, 650, 100, 300, 200}
                                    << Figures{1000, 500, 500, 0.45, 0.65, 1, 0.3, 0.2, 0.5, 0.5};
    QTest::newRow("a year without figures")
        << Figures{0, 0, 0, 0, 0} << Figures{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Total assets of 0 cannot be a divisor: all seven ratios become 0, while the sums 150 and
    // -150 are still reported.
    QTest::newRow("liabilities without assets")
        << Figures{0, 0, 0, 120, 30} << Figures{0, 150, -150, 0, 0, 0, 0, 0, 0, 0};
    // A total below zero counts like a zero one: 100 + 200 - 400 = -100, and the ratios stay 0
    // instead of changing sign.
    QTest::newRow("intangibles above the assets")
        << Figures{100, 200, 400, 50, 50} << Figures{-100, 100, -200, 0, 0, 0, 0, 0, 0, 0};
    // Negative equity with positive assets is divided as usual: -250 / 500 = -0.5.
    QTest::newRow("liabilities above the assets")
        << Figures{200, 300, 0, 400, 350}
        << Figures{500, 750, -250, 0.4, 0.6, 1, 0.8, 0.7, 1.5, -0.5};
    QTest::newRow("thirds stop at 15 digits") << Figures{1, 2, 0, 1, 0}
                                              << Figures{3,
                                                         1,
                                                         2,
                                                         0.333333333333333,
                                                         0.666666666666667,
                                                         1,
                                                         0.333333333333333,
                                                         0,
                                                         0.333333333333333,
                                                         0.666666666666667};
    // Fifteen digits means significant digits, not decimals: 0.1 / 1.5 has sixteen decimals here
    // because the zero after the point does not count.
    QTest::newRow("fractions of thousands")
        << Figures{0.5, 1.25, 0.25, 0.1, 0.2} << Figures{1.5,
                                                         0.3,
                                                         1.2,
                                                         0.333333333333333,
                                                         0.833333333333333,
                                                         1,
                                                         0.0666666666666667,
                                                         0.133333333333333,
                                                         0.2,
                                                         0.8};
}

void TstEquityCalc::analysis()
{
    QFETCH(Figures, in);
    QFETCH(Figures, out);
    const BalanceSheetAnalysis a = AnalyseBalanceSheet({in[0], in[1], in[2], in[3], in[4]});
    // The order must match the "out" column of the table, since the figures are compared by
    // position.
    const Figures got{a.totalAssets,           a.totalLiabilities,
                      a.tangibleEquity,        a.currentAssetRatio,
                      a.nonCurrentAssetRatio,  a.totalAssetRatio,
                      a.currentLiabilityRatio, a.nonCurrentLiabilityRatio,
                      a.totalLiabilityRatio,   a.equityRatio};
    // Expected and computed figures both pass through the stored text, so the exact 1/3 and the
    // table's 0.333333333333333 meet as the same fifteen digits. A failed comparison leaves the
    // slot, so the first differing figure is the one reported.
    for (int i = 0; i < out.size(); ++i)
        QCOMPARE(ComputedNumberText(got[i]), ComputedNumberText(out[i]));
    QCOMPARE(got, out);
}

// The text has up to 15 significant digits, no trailing zeros and no exponent.
void TstEquityCalc::storedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1000.0 << "1000";
    QTest::newRow("negative") << -150.0 << "-150";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("ratio") << 216.0 / 1000.0 << "0.216";
    QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("two thirds rounds up") << 2.0 / 3.0 << "0.666666666666667";
    // The usual general number format would switch to 1.234e-05 at this size.
    QTest::newRow("small, no exponent") << 0.00001234 << "0.00001234";
    // 216 / 80 is 2.7, and the digits past the fifteenth must not show up as a tail of nines or
    // zeros.
    QTest::newRow("coverage") << 216.0 / 80.0 << "2.7";
}

void TstEquityCalc::storedText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ComputedNumberText(value), text);
}

QTEST_APPLESS_MAIN(TstEquityCalc)
#include "tst_equitycalc.moc"
