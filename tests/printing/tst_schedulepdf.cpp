// The printed amortization schedules: "--forms schedule" of the sample project into a PDF, read
// back with pdftotext: one schedule per proposed loan with a monthly payment of its own, each
// starting a sheet headed by the borrower and the loan, paged, with loan-year subtotals and totals.
#include "printing/printrun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString AppPath()
{
    return qEnvironmentVariable("QV_APP_PATH");
}
QString Sample()
{
    return qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
}

QStringList PdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A line of the text with its runs of blanks made one blank.
bool HasLine(const QString &page, const QString &line)
{
    for (QString l : page.split(QLatin1Char('\n')))
        if (l.simplified() == line)
            return true;
    return false;
}

} // namespace

class TestSchedulePdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString pdf = dir_.filePath(QStringLiteral("schedule.pdf"));
        QCOMPARE(
            qv::RunPrintCommand({QStringLiteral("--print"), Sample(), QStringLiteral("--forms"),
                                 QStringLiteral("schedule"), QStringLiteral("--pdf"), pdf},
                                AppPath()),
            0);
        pages_ = PdfPages(pdf);
    }

    // Loan 1: 240 payments and 20 subtotals; loan 2: 120 and 10; loan 3 has no payment of its own
    // and is not printed. Each loan starts a sheet.
    void pagesPerLoan()
    {
        int loan1 = 0, loan2 = 0;
        for (const QString &page : pages_) {
            QVERIFY(page.contains(QStringLiteral("Hollis Creek Fabrication, Inc.")));
            QVERIFY(!page.contains(QStringLiteral("Loan 3")));
            const bool one = page.contains(
                QStringLiteral("Loan 1 - Guaranteed term loan - Cedar Valley Community Bank"));
            const bool two =
                page.contains(QStringLiteral("Loan 2 - State economic development fund loan"));
            QVERIFY2(one != two, qPrintable(page.left(400)));
            loan1 += one;
            loan2 += two;
        }
        QVERIFY(loan1 >= 5);
        QVERIFY(loan2 >= 3);
        QCOMPARE(pages_.size(), loan1 + loan2);
        QVERIFY(pages_[loan1].contains(
                    QStringLiteral("Loan 2 - State economic development fund loan\n")) ||
                pages_[loan1].contains(
                    QStringLiteral("Loan 2 - State economic development fund loan")));
        QVERIFY(!pages_[loan1].contains(QStringLiteral("(continued)")));
        QVERIFY(pages_[loan1 + 1].contains(QStringLiteral("(continued)")));
    }

    void lines_data()
    {
        QTest::addColumn<QString>("line");
        // Loan 1 has no balloon: its payment, the program's for 7.75 % on 365 days, pays it off
        // at the term, the month's interest being rate / 365 × 30 as the payment assumes; the
        // terms name the smaller last payment.
        QTest::newRow("loan 1, terms")
            << "$1,850,000.00 at 7.7500% (365-day basis), 239 monthly payments of $15,077.50 and a "
               "last payment of $8,936.44";
        QTest::newRow("loan 1, first payment")
            << "1 10/1/2002 15,077.50 11,784.25 3,293.25 1,846,706.75";
        QTest::newRow("loan 1, second payment")
            << "2 11/1/2002 15,077.50 11,763.27 3,314.23 1,843,392.52";
        QTest::newRow("loan 1, year 1") << "Year 1 180,930.00 139,996.62 40,933.38 1,809,066.62";
        QTest::newRow("loan 1, last payment") << "240 9/1/2022 8,936.44 56.56 8,879.88 0.00";
        QTest::newRow("loan 1, totals") << "Total 3,612,458.94 1,762,458.94 1,850,000.00";
        QTest::newRow("loan 2, first payment") << "1 10/1/2002 1,519.50 500.00 1,019.50 148,980.50";
        QTest::newRow("loan 2, year 1") << "Year 1 18,234.00 5,773.18 12,460.82 137,539.18";
        QTest::newRow("loan 2, totals") << "Total 182,218.84 32,218.84 150,000.00";
    }
    void lines()
    {
        QFETCH(QString, line);
        bool found = false;
        for (const QString &page : pages_)
            found = found || HasLine(page, line);
        QVERIFY2(found, qPrintable(line));
    }

private:
    QTemporaryDir dir_;
    QStringList pages_;
};

QTEST_MAIN(TestSchedulePdf)
#include "tst_schedulepdf.moc"
