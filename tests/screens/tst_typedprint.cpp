// From typing to paper: the sample project is read, values are typed on the environmental,
// product, occupation, company and key-people screens, the project is saved and printed with the
// batch print, and the PDF read back with pdftotext shows the typed values on their forms, the
// overflow notices and the attachment pages.
#include "entry/gridview.h"
#include "entry/modalwindow.h"
#include "entry/textfilter.h"
#include "screens/applicant/frmcompinfo.h"
#include "screens/applicant/frmenvinfo.h"
#include "screens/applicant/frmocccomp.h"
#include "screens/applicant/frmprodserv.h"
#include "screens/applicant/frmservices.h"
#include "screentest.h"
#include "store/projectfile.h"

#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qv;
using namespace screentest;

namespace {


int NewRow(GridView *grid) { return grid->Model()->DataRowCount(); }

// pdftotext -layout, with runs of blanks made one blank so table cells read as words.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    text.replace(blanks, QStringLiteral(" "));
    return text;
}

// The sheet (form-feed separated) holding the text, or an empty text.
QString SheetWith(const QStringList &sheets, const QString &text)
{
    for (const QString &s : sheets)
        if (s.contains(text))
            return s;
    return {};
}

} // namespace

class TstTypedPrint : public QObject {
    Q_OBJECT
private slots:
    void typedValuesPrint();
};

void TstTypedPrint::typedValuesPrint()
{
    const QString sample = qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
    const QString program = qEnvironmentVariable("QV_APP_PATH") + QStringLiteral("/QV2000");
    if (!QFile::exists(program))
        QSKIP("the program is not built");
    QTemporaryDir out;
    const QString typed = out.filePath(QStringLiteral("typed.qv2"));
    {
        qvtest::TempAppPath app;
        QVERIFY(ReadProjectFile(sample).Ok());
        qvtest::ScriptedMessages messages(MsgAnswer::Yes);
        const ModalRunner previous = SetModalRunner([](QDialog &window) { window.accept(); });
        {
            frmServices screen;
            QVERIFY(ShowActive(&screen));
            GridView *fees = screen.Services();
            const int row = NewRow(fees);
            TypeCell(fees, row, 2, "Quarry Acoustics LLC");
            TypeCell(fees, row, 3, "Noise study for the addition");
            TypeCell(fees, row, 4, "1875");
            TypeCell(fees, row, 5, "Loan proceeds");
            GridView *people = screen.KeyPeople();
            const int person = NewRow(people);
            TypeCell(people, person, 1, "Odile Marchetti");
            TypeCell(people, person, 2, "Sales Director");
            TypeCell(people, person, 7, "2");
            screen.close();
        }
        {
            frmEnvInfo screen;
            QVERIFY(ShowActive(&screen));
            Enter(screen.Checklist());
            screen.Checklist()->setCurrentIndex(screen.Checklist()->model()->index(33, 3));
            TypeInto(screen.ShpoDate(), "5/3/2002");
            LeaveTo(screen.Checklist());
            screen.close();
        }
        {
            frmProdServ screen;
            QVERIFY(ShowActive(&screen));
            GridView *products = screen.Products();
            const int row = NewRow(products);
            TypeCell(products, row, 2, "Grain dryer frames");
            TypeCell(products, row, 3, "3523");
            TypeCell(screen.Areas(), 0, 2, "SD");
            TypeCell(screen.Areas(), 0, 3, "100");
            screen.close();
        }
        {
            frmOccComp screen;
            QVERIFY(ShowActive(&screen));
            GridView *occupations = screen.Occupations();
            const int row = NewRow(occupations);
            TypeCell(occupations, row, 2, "Industrial painter");
            TypeCell(occupations, row, 3, "5");
            TypeCell(occupations, row, 4, "29900");
            GridView *competitors = screen.Competitors();
            const int comp = NewRow(competitors);
            TypeCell(competitors, comp, 1, "Dakota Fabricators");
            TypeCell(competitors, comp, 3, "Sioux Falls");
            screen.close();
        }
        {
            frmCompInfo screen;
            QVERIFY(ShowActive(&screen));
            MemoEdit *operations = screen.Answer(2);
            Enter(operations);
            operations->selectAll();
            QTest::keyClick(operations, Qt::Key_Delete);
            const QStringList lines{"Cutting and forming", "Robotic welding", "Powder coating", "Final assembly",
                                    "Shipping by rail and truck", "Warranty repair of farm equipment parts"};
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(operations, Qt::Key_Return);
                QTest::keyClicks(operations, lines[i]);
            }
            LeaveTo(screen.Answer(0));
            QCOMPARE(operations->StoredText(), QStringLiteral("ATTACHMENT"));
            screen.close();
        }
        SetModalRunner(previous);
        QCOMPARE(WriteProjectFile(typed), QString());
    }

    const QString pdf = out.filePath(QStringLiteral("typed.pdf"));
    QProcess print;
    print.start(program, {QStringLiteral("--print"), typed, QStringLiteral("--forms"), QStringLiteral("all"),
                          QStringLiteral("--pdf"), pdf});
    QVERIFY(print.waitForFinished(240000));
    QCOMPARE(print.exitCode(), 0);
    const QString text = PdfText(pdf);
    QVERIFY(!text.isEmpty());
    const QStringList sheets = text.split(QLatin1Char('\f'));

    // Ten professional services and eight key people overflow page 1 and page 2 of 6150-1.
    const QString services = SheetWith(sheets, QStringLiteral("III. PROFESSIONAL SERVICES"));
    QVERIFY(services.contains(QStringLiteral("SEE ATTACHMENT")));
    QVERIFY(!services.contains(QStringLiteral("Quarry Acoustics LLC")));
    const QString feeList = SheetWith(sheets, QStringLiteral("Attachment - Professional Service Fees"));
    QVERIFY2(feeList.contains(QStringLiteral("Quarry Acoustics LLC")), qPrintable(feeList));
    QVERIFY(feeList.contains(QStringLiteral("$1,875.00")));
    QVERIFY(feeList.contains(QStringLiteral("Greenfield Business Consultants")));
    QVERIFY(!feeList.contains(QStringLiteral("Loan origination fee"))); // the lender's fees print elsewhere
    const QString management = SheetWith(sheets, QStringLiteral("IV. MANAGEMENT AND OWNERSHIP"));
    QVERIFY(management.contains(QStringLiteral("SEE ATTACHMENT")));
    const QString peopleList = SheetWith(sheets, QStringLiteral("Attachment - Key People Information"));
    QVERIFY2(peopleList.contains(QStringLiteral("Odile Marchetti")), qPrintable(peopleList));
    QVERIFY(peopleList.contains(QStringLiteral("Jae-won Park")));
    // An ownership typed as 2 prints as the screen shows it, with the decimals entered.
    QVERIFY(peopleList.contains(QRegularExpression(QStringLiteral("(?<![\\d.])2%"))));

    // The SHPO date, typed on the checklist, on the environmental form.
    QVERIFY(text.contains(QStringLiteral("5/3/2002")));
    QVERIFY(!text.contains(QStringLiteral("4/22/2002")));

    // Products, areas, occupations and competitors on form 6150-2.
    QVERIFY(SheetWith(sheets, QStringLiteral("1. PRODUCTS AND SERVICES")).contains(QStringLiteral("Grain dryer frames")));
    const QString market = SheetWith(sheets, QStringLiteral("2. MARKET AREAS OF THE PRODUCTS"));
    QVERIFY2(market.contains(QStringLiteral("Grain dryer frames SD 100%")), qPrintable(market));
    QVERIFY(market.contains(QStringLiteral("Industrial painter $29,900.00 5")));
    QVERIFY(market.contains(QStringLiteral("Dakota Fabricators")));
    QVERIFY(market.contains(QStringLiteral("Sioux Falls")));

    // The long answer prints as ATTACHMENT in its box and in full on the attachment page of form 6150-2.
    const QString location = SheetWith(sheets, QStringLiteral("Which carries on the following operations:"));
    QVERIFY(location.contains(QStringLiteral("ATTACHMENT")));
    QVERIFY(text.contains(QStringLiteral("Warranty repair of farm equipment parts")));
    QVERIFY(SheetWith(sheets, QStringLiteral("Warranty repair of farm equipment parts")).contains(QStringLiteral("Robotic welding")));
}

QTEST_MAIN(TstTypedPrint)
#include "tst_typedprint.moc"
