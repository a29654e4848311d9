// The report engine: reading definitions (and refusing bad ones with file and line), values and
// their formats, check marks, key lookups, list tables, and pages that continue on a new sheet.
#include "printfixture.h"
#include "printing/pdfpackage.h"
#include "printing/reportengine.h"
#include "printing/reportvalues.h"
#include "db/catalog.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <QTest>

using namespace printtest;

namespace {

// Every text drawn on the laid-out sheets, one string per sheet.
QStringList SheetTexts(const qv::LaidOutReport &r)
{
    // One entry per page, empty when a page has no text, its texts joined by "|" in drawing order.
    // Tests rely on both uses: splitting at "|" compares whole texts, and a search such as
    // "|Creditor 7|$700.00|" also proves that two texts are neighbours. A report without pages
    // gives an empty list, so callers check r.error before they take first().
    QStringList out;
    for (const qv::LaidOutPage &p : r.pages) {
        QStringList texts;
        for (const qv::DrawOp &op : p.ops)
            if (op.kind == qv::DrawOp::Text)
                texts.append(op.text);
        out.append(texts.join(QLatin1Char('|')));
    }
    return out;
}

} // namespace

// Each test writes rows to the working database, lays out a small definition given as text, and
// inspects the drawing operations of the resulting pages instead of rendered output. Only
// shrunkTextIsPaintedSmaller paints, and only wordsAreNotCut and the percent tests call the
// fitting and formatting functions directly. Slots ending in _data supply the rows for the slot of
// the same name.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so a test may
    // delete or overwrite the rows below without affecting the next one.
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        // A failure here ends init, and Qt Test then skips the test function instead of running it
        // without its rows.
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        // Columns and values are paired by position. The apostrophe in the name has to survive
        // both storing and printing, and the lower-case "m" is there to be compared with an
        // upper-case "M" in the mark tests.
        Insert("Borrower", {"BORR_NAME", "MARITAL_STATUS", "BORR_DATE_ORGANIZED"},
               {QStringLiteral("O'Neil Farms"), QStringLiteral("m"), QStringLiteral("1987-03-01")});
        // Num_Employees is a stored 0, not a missing value; several tests depend on that
        // difference. The half dollar in the loan amount shows that two decimals are printed.
        Insert("Project", {"PROJ_LOAN_AMT", "AVG_WAGE", "EXPAND_YN", "Num_Employees"},
               {1850000.5, 38500, 1, 0});
        // Rates are stored as fractions: 0.8 prints as 80%.
        Insert("Loan", {"GUARANTEE_REQ_7", "LIMIT_YN_6"}, {0.8, QStringLiteral("N")});
        Insert("AGCY_PROJ_SUMMARY", {"NOTE_IR_GUARANTEED", "OUTSTANDING_PRIN"}, {0.0775, -1250.5});
        // The lookup tests find this row by the key "Item 2"; the keys "Item 9" and "1"
        // deliberately have no row.
        Insert("ENV_INFO", {"ENV_INFO_KEY", "ENV_KEY", "ENV_TEXT"},
               {1, QStringLiteral("Item 2"), QStringLiteral("Sent to SHPO")});
    }
    // Released here and not left to the next init, because make_unique would build the new object
    // before the assignment destroyed the old one, and two would exist at the same time.
    void cleanup() { app_.reset(); }

    // Each row is the content of one "text" line and the exact text it must print. An empty
    // "shown" means that the whole line disappears; those rows carry a literal "<" or "Officer",
    // which is what values() looks for to prove that nothing was printed.
    void values_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text with apostrophe") << "{Borrower.BORR_NAME}"
                                              << "O'Neil Farms";
        // No format is given, so the type of the column decides: 1850000.5 gets the dollar sign,
        // the grouping and two decimals.
        QTest::newRow("money by column type") << "{Project.PROJ_LOAN_AMT}"
                                              << "$1,850,000.50";
        QTest::newRow("negative money") << "{AGCY_PROJ_SUMMARY.OUTSTANDING_PRIN}"
                                        << "($1,250.50)";
        QTest::newRow("picture") << "{Project.AVG_WAGE:$#,##0}"
                                 << "$38,500";
        QTest::newRow("percent") << "{Loan.GUARANTEE_REQ_7:percent}"
                                 << "80%";
        // 0.0775 is 7.75 percent, padded to four decimals.
        QTest::newRow("percent4") << "{AGCY_PROJ_SUMMARY.NOTE_IR_GUARANTEED:percent4}"
                                  << "7.7500%";
        QTest::newRow("date by column type") << "{Borrower.BORR_DATE_ORGANIZED}"
                                             << "3/1/1987";
        QTest::newRow("yes/no") << "{Loan.LIMIT_YN_6:yesno}"
                                << "No";
        QTest::newRow("mark, any case") << "[{Borrower.MARITAL_STATUS=M}]"
                                        << "[X]";
        // A mark whose condition does not hold leaves nothing between the brackets, while the
        // literal text and the name on the same line still print.
        QTest::newRow("mark not set") << "[{Borrower.MARITAL_STATUS=S}] {Borrower.BORR_NAME}"
                                      << "[] O'Neil Farms";
        // Both officers are empty, so the comma and the angle brackets around them must go too;
        // otherwise the sheet would show a stray "<, >".
        QTest::newRow("separators of empty values")
            << "<{AGCY_GLOBAL.AGCY_OFFICER_1}, {AGCY_GLOBAL.AGCY_OFFICER_2}>"
            << "";
        // The stored 0 equals the 0 in the condition and sets the mark. Were 0 treated like a
        // missing value, this would print "[]".
        QTest::newRow("number mark") << "[{Project.Num_Employees=0}]"
                                     << "[X]";
        QTest::newRow("key lookup") << "{ENV_INFO[ENV_KEY=Item 2].ENV_TEXT}"
                                    << "Sent to SHPO";
        QTest::newRow("key lookup without row") << "<{ENV_INFO[ENV_KEY=Item 9].ENV_TEXT}>"
                                                << "";
        QTest::newRow("empty office defaults") << "Officer: {AGCY_GLOBAL.AGCY_OFFICER_1}"
                                               << "";
        QTest::newRow("code list text") << "{code 4 12}"
                                        << "Natural landmarks or scenic areas";
        // The code may be written as a bare number, as in the row above, or as "Item 4"; both find
        // an entry of the list.
        QTest::newRow("code list text of a named code")
            << "{code 4 Item 4}"
            << "The project changes the use of land it occupies or of adjoining land";
        QTest::newRow("unknown code") << "<{code 4 99}>"
                                      << "";
        QTest::newRow("stored value before the alternative")
            << "{ENV_INFO[ENV_KEY=Item 2].ENV_TEXT ?? code 4 Item 2}"
            << "Sent to SHPO";
        // No ENV_INFO row has the key "1", so the left side is empty and the text of code 1 prints
        // instead.
        QTest::newRow("alternative when nothing is stored")
            << "{ENV_INFO[ENV_KEY=1].ENV_TEXT ?? code 4 1}"
            << "Industrial land or facilities";
        // The format belongs to the value before "when"; the field after it only decides whether
        // the value prints. Here the name is filled in, so 38500 appears as whole dollars.
        QTest::newRow("value when the other is set")
            << "{Project.AVG_WAGE:money0 when Borrower.BORR_NAME}"
            << "$38,500";
        // On its own the stored 0 would print as "0". The officer is empty, so the condition fails
        // and the line vanishes together with its brackets.
        QTest::newRow("a stored 0 when the other is empty")
            << "<{Project.Num_Employees:number when AGCY_GLOBAL.AGCY_OFFICER_1}>"
            << "";
        QTest::newRow("every alternative empty")
            << "<{ENV_INFO[ENV_KEY=1].ENV_TEXT ?? AGCY_GLOBAL.AGCY_OFFICER_1}>"
            << "";
    }
    void values()
    {
        QFETCH(QString, field);
        QFETCH(QString, shown);
        const qv::LaidOutReport r = qv::LayoutReportText(QStringLiteral("title T\ntext | ") + field,
                                                         QStringLiteral("t.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Split so that the expected text must be one complete drawn text. A search in the joined
        // string would also accept "80%" inside "180%".
        const QStringList texts = SheetTexts(r).first().split(QLatin1Char('|'));
        if (shown.isEmpty()) // nothing of the line prints, not even its literal text
            QVERIFY2(!SheetTexts(r).first().contains(QLatin1Char('<')) &&
                         !SheetTexts(r).first().contains(QStringLiteral("Officer")),
                     qPrintable(SheetTexts(r).first()));
        else
            QVERIFY2(texts.contains(shown), qPrintable(SheetTexts(r).first()));
    }

    // A value never entered prints empty, a 0 that was typed prints as an amount: Null and 0 are
    // told apart in boxes, table cells and every amount format.
    void blankAmountsPrintEmpty_data()
    {
        // Three states of an amount are compared: a column that was never written, one emptied to
        // '', and one holding 0. The first two must print nothing, the last an amount. The test
        // body puts "<" and ">" around each field, so "shown" leaves them out.
        QTest::addColumn<QString>("block"); // "box" or "cell" (a column of a list table)
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("never entered, by column type") << "box"
                                                       << "{Project.EQUITY_PREF_STOCK}"
                                                       << "";
        QTest::newRow("never entered, money") << "box"
                                              << "{Project.EQUITY_PREF_STOCK:money}"
                                              << "";
        QTest::newRow("never entered, money0") << "box"
                                               << "{Project.EQUITY_OTHER:money0}"
                                               << "";
        QTest::newRow("emptied text, money") << "box"
                                             << "{Project.EQUITY_RET_EARNINGS:money}"
                                             << "";
        QTest::newRow("typed 0, by column type") << "box"
                                                 << "{Project.EQUITY_COMMON_STOCK}"
                                                 << "$0.00";
        QTest::newRow("typed 0, money") << "box"
                                        << "{Project.EQUITY_COMMON_STOCK:money}"
                                        << "$0.00";
        QTest::newRow("typed 0, money0") << "box"
                                         << "{Project.EQUITY_COMMON_STOCK:money0}"
                                         << "$0";
        QTest::newRow("typed 0, number") << "box"
                                         << "{Project.Num_Employees:number}"
                                         << "0";
        // The Loan_Debt row that the test inserts names neither ORI_LOAN_AMT nor PAYMENT_AMT, so
        // both stay unset, while its LOAN_BALANCE is 0.
        QTest::newRow("cell never entered") << "cell"
                                            << "{ORI_LOAN_AMT}"
                                            << "";
        QTest::newRow("cell never entered, money") << "cell"
                                                   << "{PAYMENT_AMT:money}"
                                                   << "";
        QTest::newRow("cell typed 0") << "cell"
                                      << "{LOAN_BALANCE}"
                                      << "$0.00";
    }
    void blankAmountsPrintEmpty()
    {
        QFETCH(QString, block);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        // Sets up the typed 0 and the emptied text on the Project row from init; EQUITY_PREF_STOCK
        // and EQUITY_OTHER are left as they are, never written. An empty result from RunSql counts
        // as success.
        QVERIFY(qv::RunSql(qv::WorkingDb(),
                           QStringLiteral("UPDATE Project SET EQUITY_COMMON_STOCK = 0, "
                                          "EQUITY_RET_EARNINGS = ''"))
                    .isEmpty());
        Insert("Loan_Debt", {"LOAN_DEBT_KEY", "CREDITOR", "LOAN_BALANCE"},
               {1, QStringLiteral("Bank"), 0});
        // The same field is put either in a box or in the second column of a list table, so both
        // ways of printing a value are held to the same rule.
        const QString definition =
            block == QLatin1String("box")
                ? QStringLiteral("row\nbox | Amount | <%1>").arg(field)
                : QStringLiteral(
                      "table | Debts\nfrom Loan_Debt\ncolumn 50 | Creditor | {CREDITOR}\n"
                      "column | Amount | <%1>\nend")
                      .arg(field);
        const qv::LaidOutReport r = qv::LayoutReportText(definition, QStringLiteral("m.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // When a value is expected, the whole text must match, for example "<$0.00>"; when none
        // is, no "<" may appear anywhere on the sheet.
        const QString sheet = SheetTexts(r).first();
        if (shown.isEmpty()) // not even the brackets around the value print
            QVERIFY2(!sheet.contains(QLatin1Char('<')), qPrintable(sheet));
        else
            QVERIFY2(
                sheet.split(QLatin1Char('|')).contains(QLatin1Char('<') + shown + QLatin1Char('>')),
                qPrintable(sheet));
    }

    // Column headings wrap at spaces only; a word wider than its column prints the heading in a
    // smaller type instead of being cut. The heading band, the rules and the "None" line end where
    // the table's columns end, and a cell's text keeps its distance from the rules.
    void tableHeadingsAndRules()
    {
        // The second column is only 4% wide, too narrow for the longest words of this heading at
        // full size. The first table has no rows and prints "None"; the second asks for 70% + 60%,
        // more than the page has.
        const QString heading = QStringLiteral("Annual Compensation of the Ownership");
        const qv::LaidOutReport r = qv::LayoutReportText(
            QStringLiteral(
                "table | T\nfrom PRODUCT_COMP\ncolumn 20 | Name | {COMP_NAME}\ncolumn 4 right | %1 "
                "| {COMP_NAME}\n"
                "end\ntable | U\nslots 1\ncolumn 70 | A | x\ncolumn 60 right | B | 12\nend")
                .arg(heading),
            QStringLiteral("h.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const QStringList words = heading.split(QLatin1Char(' '));
        QList<qv::DrawOp> fills, rects, texts;
        // The conditional yields a reference to one of the three lists, as they have the same
        // type, so append changes the list itself and not a copy. Whatever is neither a fill nor a
        // rectangle ends up in texts.
        for (const qv::DrawOp &op : r.pages.first().ops)
            (op.kind == qv::DrawOp::Fill   ? fills
             : op.kind == qv::DrawOp::Rect ? rects
                                           : texts)
                .append(op);
        QStringList headLines;
        // Keeps just the lines of the long heading: "Name" is excluded by its text, and the
        // one-letter headings "A" and "B" by their length.
        for (const qv::DrawOp &op : texts)
            if (op.font == qv::FontRole::TableHead && op.text != QLatin1String("Name") &&
                op.text.size() > 1) {
                headLines.append(op.text);
                for (const QString &w : op.text.split(QLatin1Char(' ')))
                    QVERIFY2(words.contains(w),
                             qPrintable(QStringLiteral("a word cut: ") + op.text));
                QVERIFY(op.scale < 1 && op.scale >= qv::kMinHeadingScale);
            }
        // Joining the lines with single spaces must give back the heading, which proves that no
        // word was lost, repeated or moved.
        QCOMPARE(headLines.join(QLatin1Char(' ')), heading);
        // In layout units: a sheet 6120 wide with a margin of 360 on each side leaves 5400. The
        // first heading band is therefore 1296 wide, and the second, which would need 130%, is
        // held to 5400.
        const double left = 360, width = 6120 - 720;
        QCOMPARE(fills.size(), 2);
        QCOMPARE(fills[0].rect.left(), left);
        QCOMPARE(fills[0].rect.width(), width * 0.24); // 20% + 4%
        QCOMPARE(fills[1].rect.width(), width);        // 70% + 60%: narrowed to the page
        for (const qv::DrawOp &op : rects)
            QVERIFY2(op.rect.right() <= left + width + 0.01,
                     qPrintable(QString::number(op.rect.right())));
        for (const qv::DrawOp &op : texts)
            if (op.text == QLatin1String("None") || op.text == QLatin1String("x") ||
                op.text == QLatin1String("12")) {
                // The text is not linked to its cell in the operations, so it is enough that some
                // rectangle encloses it with the padding kept at the left, right and top. The 0.01
                // absorbs floating-point rounding.
                const bool inside =
                    std::any_of(rects.begin(), rects.end(), [&](const qv::DrawOp &cell) {
                        return op.rect.left() >= cell.rect.left() + qv::kCellPadX - 0.01 &&
                               op.rect.right() <= cell.rect.right() - qv::kCellPadX + 0.01 &&
                               op.rect.top() >= cell.rect.top() + qv::kCellPadY - 0.01;
                    });
                QVERIFY2(inside, qPrintable(op.text));
            }
    }

    // A text laid out in a smaller type (an amount or a heading shrunk to fit) is painted smaller.
    void shrunkTextIsPaintedSmaller()
    {
        // Paints one line of digits at the given scale and returns how far the ink reaches to the
        // right, so the result depends on what was really painted and not on the scale noted in
        // the operation.
        auto inkWidth = [](double scale) {
            QImage image(816, 1056, QImage::Format_RGB32); // Letter at 96 dpi
            // QImage takes its resolution in dots per metre: 3780 × 0.0254 is about 96 per inch.
            // Setting it keeps the painted size independent of the screen the test runs on.
            image.setDotsPerMeterX(3780);
            image.setDotsPerMeterY(3780);
            image.fill(Qt::white);
            qv::LaidOutPage page;
            qv::DrawOp op;
            op.rect = QRectF(360, 360, 5000, 200);
            op.text = QStringLiteral("8888888888");
            op.font = qv::FontRole::Value;
            op.align = Qt::AlignLeft | Qt::AlignVCenter;
            op.scale = scale;
            page.ops.append(op);
            QPainter painter(&image);
            qv::PaintReportPage(painter, page);
            painter.end();
            int right = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        right = std::max(right, x);
            return right - 36; // the text starts at 36 px (360 layout units)
        };
        const int full = inkWidth(1), half = inkWidth(0.5);
        // If nothing is painted, right stays 0 and inkWidth returns -36. Without this check, a
        // blank page could not be told apart from a failing ratio below.
        QVERIFY2(full > 40, qPrintable(QString::number(full)));
        // Half the scale should give about half the width; the wide band of 35% to 65% leaves room
        // for hinting and whole pixels.
        QVERIFY2(half < full * 0.65 && half > full * 0.35,
                 qPrintable(QStringLiteral("%1 of %2").arg(half).arg(full)));
    }

    // The messages are compared in full, so their wording, the quotation marks and the line number
    // are all part of what is tested. A changed message in the engine needs a change here.
    void refusals_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown table") << "title T\n\nbox | A | {Nowhere.X}"
                                       << "p.rpt: line 3: unknown table \"Nowhere\"";
        QTest::newRow("unknown column") << "box | A | {Borrower.NOPE}"
                                        << "p.rpt: line 1: unknown column \"Borrower.NOPE\"";
        QTest::newRow("unknown keyword") << "title T\nfooter | x"
                                         << "p.rpt: line 2: unknown keyword \"footer\"";
        // The fault shows only at the end of the text, so the message points to the line on which
        // the table began.
        QTest::newRow("table without end") << "table | T\nslots 2\ncolumn | A | {#}"
                                           << "p.rpt: the table of line 1 has no \"end\"";
        QTest::newRow("unclosed brace")
            << "text | {Borrower.BORR_NAME"
            << "p.rpt: line 1: \"{\" without \"}\" in \"{Borrower.BORR_NAME\"";
        QTest::newRow("filter on unknown column")
            << "table | T\nfrom Proj_Mgmt where NOPE = KEY\ncolumn | A | {MGMT_NAME}\nend"
            << "p.rpt: line 1: unknown column \"Proj_Mgmt.NOPE\"";
    }
    void refusals()
    {
        QFETCH(QString, definition);
        QFETCH(QString, error);
        const qv::LaidOutReport r = qv::LayoutReportText(definition, QStringLiteral("p.rpt"));
        QCOMPARE(r.error, error);
        // A refused definition gives no pages at all, not even for the lines before the fault.
        QVERIFY(r.pages.isEmpty());
    }

    void missingFileNamesIt()
    {
        // Nothing creates this file in the temporary folder. The message must begin with the bare
        // file name, without the "reports/" in front of it.
        const qv::LaidOutReport r = qv::LayoutReportFile(app_->File("reports/none.rpt"));
        QVERIFY(r.error.startsWith(QStringLiteral("none.rpt: cannot read the page definition")));
    }

    // A list longer than a sheet continues on the next sheet with the header repeated.
    void longListContinues()
    {
        // The amount is 100 times the number, so each line can be recognised: row 7 prints $700.00
        // and row 120 prints $12,000.00.
        for (int i = 1; i <= 120; ++i)
            Insert("Loan_Debt", {"LOAN_DEBT_KEY", "CREDITOR", "ORI_LOAN_AMT"},
                   {i, QStringLiteral("Creditor %1").arg(i), i * 100});
        // Two tables read the same list. The first keeps one row by a filter whose value contains
        // a blank and is written without quotes; the second prints all 120 rows in key order, with
        // {#} as the running number.
        const qv::LaidOutReport r = qv::LayoutReportText(
            "form 6150-1\ntitle Debts\npage Attachment\ntable | All debts\nfrom Loan_Debt where "
            "CREDITOR = Creditor 7\n"
            "column 50 | Creditor | {CREDITOR}\ncolumn right | Amount | {ORI_LOAN_AMT}\nend\n"
            "table | All debts\nfrom Loan_Debt order LOAN_DEBT_KEY\ncolumn 10 | No. | {#}\ncolumn "
            "50 | Creditor | {CREDITOR}\n"
            "column right | Amount | {ORI_LOAN_AMT}\nend",
            QStringLiteral("d.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY(r.pages.size() >= 3);
        const QStringList sheets = SheetTexts(r);
        QVERIFY(sheets[0].contains(QStringLiteral("|Creditor 7|$700.00|")));
        QVERIFY(sheets[1].contains(QStringLiteral("Attachment (continued)")));
        QVERIFY(sheets[1].contains(QStringLiteral("All debts (continued)")));
        // The last row must be on the last sheet with its number, name and amount side by side, so
        // no row is dropped at the end of the list. There is no closing "|" in the search, as the
        // amount may be the last text drawn.
        QVERIFY2(sheets.last().contains(QStringLiteral("|120|Creditor 120|$12,000.00")),
                 qPrintable(sheets.last()));
    }

    void emptyListSaysNone()
    {
        // init puts nothing into PRODUCT_COMP, so the table has no rows to print. "None" has to
        // appear as a text of its own.
        const qv::LaidOutReport r = qv::LayoutReportText(
            "table | T\nfrom PRODUCT_COMP\ncolumn | Competitor | {COMP_NAME}\nend",
            QStringLiteral("c.rpt"));
        QVERIFY(r.error.isEmpty());
        QVERIFY2(SheetTexts(r).first().split(QLatin1Char('|')).contains(QStringLiteral("None")),
                 qPrintable(SheetTexts(r).first()));
    }

    // The checklist prints its item names from the code list when the project stored none, and
    // the project's own texts when it did.
    void checklistNamesFromTheCodeList()
    {
        const QString definition =
            QStringLiteral("table | Checklist\nslots 3\ncolumn 10 | Item | {#}\ncolumn | Resource "
                           "| {ENV_INFO[ENV_KEY=#].ENV_TEXT ?? code 4 #}\nend");
        // Removes the row from init, so that the first layout finds no stored item names.
        QVERIFY(qv::RunSql(qv::WorkingDb(), QStringLiteral("DELETE FROM ENV_INFO")).isEmpty());
        QString sheet =
            SheetTexts(qv::LayoutReportText(definition, QStringLiteral("e.rpt"))).first();
        QVERIFY2(sheet.contains(QStringLiteral("|1|Industrial land or facilities|2|Commercial or "
                                               "retail areas|3|Residential neighborhoods")),
                 qPrintable(sheet));
        Insert("ENV_INFO", {"ENV_INFO_KEY", "ENV_KEY", "ENV_TEXT"},
               {2, QStringLiteral("2"), QStringLiteral("Shops next door")});
        sheet = SheetTexts(qv::LayoutReportText(definition, QStringLiteral("e.rpt"))).first();
        QVERIFY2(sheet.contains(QStringLiteral(
                     "|1|Industrial land or facilities|2|Shops next door|3|Residential")),
                 qPrintable(sheet));
    }

    void checkBoxes()
    {
        const qv::LaidOutReport r =
            qv::LayoutReportText("checks | 13. Status | Married {Borrower.MARITAL_STATUS=M} | "
                                 "Single {Borrower.MARITAL_STATUS=S}",
                                 QStringLiteral("c.rpt"));
        QVERIFY(r.error.isEmpty());
        // One mark, drawn before the caption it belongs to.
        const QString t = SheetTexts(r).first();
        // The texts are checked as neighbours: "X" comes right before "Married", and no second "X"
        // stands between "Married" and "Single".
        QVERIFY2(t.contains(QStringLiteral("|X|Married|Single")), qPrintable(t));
    }

    // Hostile values never print outside their boxes: a 100,000-character text is cut at its box
    // (in a list cell too), an amount too wide prints smaller or as "#", and so does a number
    // near the largest a value holds, which no format can show (never blank).
    void hostileValuesStayInTheirBoxes()
    {
        QString longText;
        for (int i = 0; longText.size() < 100000; ++i)
            longText += QStringLiteral("word%1 ").arg(i);
        // The rows from init are deleted first, so that the hostile row inserted next is the one
        // these fields read.
        for (const char *table : {"Borrower", "Project", "Loan"})
            QVERIFY(
                qv::RunSql(qv::WorkingDb(), QStringLiteral("DELETE FROM ") + QLatin1String(table))
                    .isEmpty());
        Insert("Borrower", {"BORR_NAME"}, {longText});
        Insert("Project", {"PROJ_LOAN_AMT", "AVG_WAGE", "Num_Employees"},
               {1e300, 12345678901234.0, 1e11});
        // 1e308 still fits a double, but as a percentage it is multiplied by 100 and overflows to
        // infinity. The ratio box must show "#" for it.
        Insert("Loan", {"GUARANTEE_REQ_7", "LIMIT_YN_6"}, {1e308, QStringLiteral("N")});
        Insert("Loan_Debt", {"LOAN_DEBT_KEY", "CREDITOR", "ORI_LOAN_AMT"}, {1, longText, 1e300});
        // Started after the rows are stored, so the limit covers the layout alone and not the
        // database work.
        QElapsedTimer timer;
        timer.start();
        // The same staff count is printed in boxes of 8, 10, 12 and 14 percent. Depending on the
        // width it fits, shrinks or becomes "#"; the check for shrunk numbers needs just one of
        // them to shrink.
        const qv::LaidOutReport r = qv::LayoutReportText(
            "title Hostile\nrow\nbox 50 | Name | {Borrower.BORR_NAME}\nbox | Amount | "
            "{Project.PROJ_LOAN_AMT}\n"
            "row\nbox 20 | Wage | {Project.AVG_WAGE:money}\nbox 8 | Staff | "
            "{Project.Num_Employees:number}\n"
            "box 10 | Staff | {Project.Num_Employees:number}\nbox 12 | Staff | "
            "{Project.Num_Employees:number}\n"
            "box 14 | Staff | {Project.Num_Employees:number}\n"
            "box | Ratio | <{Loan.GUARANTEE_REQ_7:percent}>\nrow\nbox | Huge | "
            "{Loan.GUARANTEE_REQ_7:money}\n"
            "table | Debts\nfrom Loan_Debt order LOAN_DEBT_KEY\ncolumn 60 | Creditor | {CREDITOR}\n"
            "column right | Amount | {ORI_LOAN_AMT}\nend",
            QStringLiteral("h.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY2(timer.elapsed() < 20000, "a long text must not take long to lay out");
        // The sheet height less the bottom margin and the footer, 7300 units: the lowest point
        // body text may reach.
        const double bottom = 7920 - 360 - 260; // the footer lies below
        int hashes = 0, shrunk = 0;
        for (const qv::LaidOutPage &page : r.pages)
            for (const qv::DrawOp &op : page.ops) {
                if (op.kind != qv::DrawOp::Text)
                    continue;
                // An overflowed value must never reach the page as the words a formatted infinity
                // or not-a-number would give.
                QVERIFY2(!op.text.contains(QLatin1String("inf")) &&
                             !op.text.contains(QLatin1String("nan")),
                         qPrintable(op.text));
                if (op.font == qv::FontRole::Small)
                    continue; // the page heading and footer
                QVERIFY2(op.rect.bottom() <= bottom + 1,
                         qPrintable(QStringLiteral("%1 below the body: %2")
                                        .arg(op.rect.bottom())
                                        .arg(op.text.left(40))));
                // The ratio is not counted here, because its text is "<#>" and starts with a
                // bracket; it has its own check below.
                if (op.text.startsWith(QLatin1Char('#')))
                    ++hashes;
                if (op.scale < 1) {
                    QVERIFY(op.scale >= qv::kMinNumberScale);
                    // Drawn in the smaller type, the number fits its box.
                    const double drawn =
                        QFontMetricsF(qv::FontOfText(op)).horizontalAdvance(op.text);
                    QVERIFY2(drawn <= op.rect.width() * 1.02,
                             qPrintable(QStringLiteral("%1: %2 wide in a box of %3")
                                            .arg(op.text)
                                            .arg(drawn)
                                            .arg(op.rect.width())));
                    ++shrunk;
                }
            }
        // At least three, not exactly three, because a narrow box may turn the wage or a staff
        // count into "#" as well.
        QVERIFY(hashes >= 3); // the two amounts of 1e300, the amount of 1e308
        QVERIFY(shrunk >= 1); // the staff count of 1e15 in a narrow box
        const QStringList sheets = SheetTexts(r);
        QVERIFY2(sheets.first().contains(QLatin1String("<#>")),
                 qPrintable(sheets.first().right(300))); // the ratio of 1e308
        // The dots show that the long text was cut and that the reader can see it.
        QVERIFY(sheets.join(QString()).contains(QStringLiteral("...")));
        QVERIFY(!sheets.join(QString()).contains(QStringLiteral("word19000")));
    }

    // A subtitle or a heading naming a value holds only what its line shows: a name of a million
    // characters would otherwise ride on every sheet of a long schedule, whole.
    void oneLineTextsHoldWhatShows_data()
    {
        // The two long names take different paths: one has blanks at which a line can end, the
        // other is a single word with no place to break.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QString words;
        for (int i = 0; words.size() < 1000000; ++i)
            words += QStringLiteral("Name%1 ").arg(i);
        QTest::newRow("usual name") << QStringLiteral("O'Neil Farms") << false;
        QTest::newRow("a million characters of words") << words << true;
        QTest::newRow("a million characters in one word")
            << QString(1000000, QLatin1Char('W')) << true;
    }
    void oneLineTextsHoldWhatShows()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // The name is bound to the "?" and not built into the statement, so its apostrophe and its
        // length need no special care.
        QVERIFY(
            qv::RunSql(qv::WorkingDb(), QStringLiteral("UPDATE Borrower SET BORR_NAME = ?"), {name})
                .isEmpty());
        const qv::LaidOutReport r = qv::LayoutReportText(
            "title Schedule\nsubtitle {Borrower.BORR_NAME}\nheading {Borrower.BORR_NAME}\n"
            "text Short text.\n",
            QStringLiteral("s.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        int named = 0;
        for (const qv::DrawOp &op : r.pages.first().ops) {
            if (op.kind != qv::DrawOp::Text)
                continue;
            // Applies to each text on the sheet, whether or not it shows the name, so a full copy
            // kept in any of them would fail.
            QVERIFY2(op.text.size() < 2000, qPrintable(op.text.left(40)));
            // The first ten characters identify a text that shows the name, even after it was cut.
            if (!op.text.startsWith(name.left(10)))
                continue;
            ++named;
            QCOMPARE(op.text.endsWith(QLatin1String("...")), cut);
            if (!cut)
                QCOMPARE(op.text, name);
        }
        // The subtitle and the heading, once each. Without this count the loop would pass if the
        // name were printed nowhere.
        QCOMPARE(named, 2);
    }

    // A line of one list prints what the user entered about the same person in another list:
    // every key must match, "@" takes a key from the line's row, an empty key matches nothing.
    void lookupByTheLinesRow()
    {
        Insert("Proj_Mgmt", {"PROJ_MGMT_KEY", "MGMT_INSURANCE", "MGMT_NAME"},
               {1, "KEY", "Dana Whitfield"});
        Insert("Proj_Mgmt", {"PROJ_MGMT_KEY", "MGMT_INSURANCE", "MGMT_NAME"},
               {2, "KEY", "Lee Park"});
        Insert("Proj_Mgmt", {"PROJ_MGMT_KEY", "MGMT_INSURANCE"}, {3, "KEY"});
        // Case and surrounding blanks differ from "Dana Whitfield", yet the two must match. The
        // same goes for the other key: stored as "LIFE", written as "Life" in the definition.
        Insert("Proj_Mgmt", {"PROJ_MGMT_KEY", "MGMT_INSURANCE", "MGMT_NAME", "ASSIGN_YN"},
               {4, "LIFE", " DANA whitfield ", "Yes"});
        // Nameless, like row 3. If two empty names counted as equal, row 3 would find this row and
        // print "<No>".
        Insert("Proj_Mgmt", {"PROJ_MGMT_KEY", "MGMT_INSURANCE", "ASSIGN_YN"}, {5, "LIFE", "No"});
        const qv::LaidOutReport r =
            qv::LayoutReportText("title T\ntable | People\nfrom Proj_Mgmt where MGMT_INSURANCE = "
                                 "KEY\ncolumn 50 | Name | <{MGMT_NAME}>\n"
                                 "column 50 | Assigned | <{Proj_Mgmt[MGMT_INSURANCE=Life, "
                                 "MGMT_NAME=@MGMT_NAME].ASSIGN_YN}>\nend",
                                 QStringLiteral("l.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const QString sheet = SheetTexts(r).first();
        // Lee Park has no row under LIFE, so his second cell is an empty text, brackets included;
        // it shows up here as the two separators in a row.
        QVERIFY2(sheet.contains(QStringLiteral("<Dana Whitfield>|<Yes>|<Lee Park>||")),
                 qPrintable(sheet));
        QVERIFY2(!sheet.contains(QStringLiteral("<No>")),
                 qPrintable(sheet)); // the nameless row matches no one
        // A key without "= value" is refused, and the message names the definition.
        const qv::LaidOutReport bad = qv::LayoutReportText(
            "title T\ntext | {Proj_Mgmt[MGMT_INSURANCE].ASSIGN_YN}", QStringLiteral("b.rpt"));
        QVERIFY(bad.error.contains(QStringLiteral("b.rpt")));
    }

    // A cell breaks its text at blanks and after hyphens; a word wider than the cell shrinks the
    // type instead of being cut.
    void wordsAreNotCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("room"); // the widest text that must fit on one line
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("smaller");
        // The hyphen stays at the end of the upper line, so "Secretary-" must fit as a whole.
        QTest::newRow("hyphen") << "Secretary-Treasurer"
                                << "Secretary-" << QStringList{"Secretary-", "Treasurer"} << false;
        QTest::newRow("blanks") << "Chief Executive Officer"
                                << "Executive" << QStringList{"Chief", "Executive", "Officer"}
                                << false;
        // The cell is narrower than the word and offers no place to break, so the word stays whole
        // on one line and the type becomes smaller.
        QTest::newRow("one long word") << "Administratorship"
                                       << "Administrat" << QStringList{"Administratorship"} << true;
        // Breaking after this hyphen would leave a lone "-" on its line and turn -40 into 40.
        QTest::newRow("a hyphen that starts a word stays")
            << "-40 Celsius"
            << "Celsius" << QStringList{"-40", "Celsius"} << false;
    }
    void wordsAreNotCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, room);
        QFETCH(QStringList, lines);
        QFETCH(bool, smaller);
        // The width is measured from a sample word in the cell font, so the test does not depend
        // on the fonts installed. One extra unit keeps the sample from failing on rounding.
        const double width =
            QFontMetricsF(qv::FontOfText(qv::DrawOp{qv::DrawOp::Text, {}, {}, qv::FontRole::Cell}))
                .horizontalAdvance(room) +
            1;
        // Starts at 0 so that a scale which FitToBox does not set cannot pass for full size: the
        // rows that expect no shrinking would then fail.
        double scale = 0;
        QCOMPARE(qv::FitToBox(text, qv::FontRole::Cell, width, 10, &scale), lines);
        QCOMPARE(scale < 1, smaller);
        if (smaller) {
            qv::DrawOp op{qv::DrawOp::Text, {}, lines.first(), qv::FontRole::Cell};
            op.scale = scale;
            QVERIFY(QFontMetricsF(qv::FontOfText(op)).horizontalAdvance(lines.first()) <=
                    width * 1.02);
        }
    }

    // Percentages print at least the form's decimals and more only when entered.
    void percentDecimals_data()
    {
        // The values are fractions. In a format, "0" after the point is a decimal that is always
        // printed and "#" one that is printed only when it is not zero: under 0.0#%, 0.11 gives
        // 11.0% and 0.1225 gives 12.25%.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("11 % under 0.0#%") << 0.11 << "0.0#%"
                                          << "11.0%";
        QTest::newRow("1.5 % under 0.0#%") << 0.015 << "0.0#%"
                                           << "1.5%";
        QTest::newRow("12.25 % under 0.0#%") << 0.1225 << "0.0#%"
                                             << "12.25%";
        // 12.125 lies halfway between two results. Rounding to the even digit would give 12.12%.
        QTest::newRow("12.125 % under 0.0#%: half away") << 0.12125 << "0.0#%"
                                                         << "12.13%";
        QTest::newRow("100 % under 0.0#%") << 1.0 << "0.0#%"
                                           << "100.0%";
        QTest::newRow("0 % under 0.0#%") << 0.0 << "0.0#%"
                                         << "0.0%";
        QTest::newRow("percent1") << 0.11 << "percent1"
                                  << "11.0%";
        // With optional decimals only, a whole percentage must lose the decimal point as well,
        // giving "11%" and not "11.%".
        QTest::newRow("11 % under 0.##%") << 0.11 << "0.##%"
                                          << "11%";
        QTest::newRow("1.5 % under 0.##%") << 0.015 << "0.##%"
                                           << "1.5%";
        QTest::newRow("7.75 % under 0.00##%") << 0.0775 << "0.00##%"
                                              << "7.75%";
        QTest::newRow("7.125 % under 0.00##%") << 0.07125 << "0.00##%"
                                               << "7.125%";
        QTest::newRow("8 % under 0.00##%") << 0.08 << "0.00##%"
                                           << "8.00%";
    }
    void percentDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(qv::ShowValue(value, qv::kDouble, format), shown);
    }

    // The key people's ownership and the market areas' shares print as the form shows them,
    // 11.0 % with its decimal, on every page that prints them (form pages and list pages alike).
    void ownershipAndSharesKeepTheFormsDecimal()
    {
        // Finds a braced field that names one of the two columns and captures the format after its
        // colon, up to a blank or the closing brace: "{MGMT_OWNERSHIP:0.0#%}" gives "0.0#%". A
        // field without a format does not match and is noticed only through the count at the end.
        static const QRegularExpression field(
            QStringLiteral("\\{[^}]*(MGMT_OWNERSHIP|SALES_PERCENT)[^}:]*:([^} ]+)"));
        // QV_SOURCE_DIR must point to the source tree. If it is unset, the folder is normally not
        // found, the loop has nothing to read, and the test fails at the count.
        QDir reports(qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/resources/reports"));
        int places = 0;
        for (const QString &name : reports.entryList({QStringLiteral("*.rpt")})) {
            QFile f(reports.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto it = field.globalMatch(text); it.hasNext();) {
                const QString format = it.next().captured(2);
                QVERIFY2(qv::ShowValue(0.11, qv::kDouble, format) == QLatin1String("11.0%"),
                         qPrintable(name + QLatin1Char(' ') + format));
                QCOMPARE(qv::ShowValue(0.015, qv::kDouble, format), QStringLiteral("1.5%"));
                ++places;
            }
        }
        // The exact count keeps the test from passing on nothing. It must be adjusted when a
        // report gains or loses one of these fields.
        QCOMPARE(places, 6); // key people, their list page, three share columns, the areas' list
    }

    // Titles, subtitles and page labels are filled like the page, and the outline of a package
    // names the same words: no "{Borrower.BORR_NAME}" anywhere.
    void headerValuesAreFilled()
    {
        // 120 lines do not fit on one sheet, which gives the continued page that the outline
        // checks need.
        QString rows;
        for (int i = 0; i < 120; ++i)
            rows += QStringLiteral("text | line\n");
        const qv::LaidOutReport r = qv::LayoutReportText(
            QStringLiteral(
                "title Schedule for {Borrower.BORR_NAME}\nsubtitle {Borrower.BORR_NAME}\n"
                "page Schedule\n") +
                rows,
            QStringLiteral("s.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY(r.pages.size() > 1);
        QCOMPARE(r.title, QStringLiteral("Schedule for O'Neil Farms"));
        QCOMPARE(r.subtitle, QStringLiteral("O'Neil Farms"));
        // The entry for the form uses the title, the entries for its sheets the subtitle, and a
        // sheet after the first adds "(continued)".
        QCOMPARE(qv::FormOutlineTitle(r), QStringLiteral("Schedule for O'Neil Farms"));
        QCOMPARE(qv::SheetOutlineTitle(r, 0), QStringLiteral("O'Neil Farms"));
        QCOMPARE(qv::SheetOutlineTitle(r, 1), QStringLiteral("O'Neil Farms (continued)"));
        for (const QString &sheet : SheetTexts(r)) {
            QVERIFY2(!sheet.contains(QLatin1Char('{')), qPrintable(sheet));
            // The subtitle must be on every sheet as a complete text, not merely as part of the
            // longer title.
            QVERIFY(sheet.split(QLatin1Char('|')).contains(QStringLiteral("O'Neil Farms")));
        }
        qv::OutlineBuilder outline;
        outline.Add(1, false, r, 0);
        QCOMPARE(outline.Entries().first().title, QStringLiteral("Schedule for O'Neil Farms"));
        // The entries below the form follow its sheets, so the last child belongs to a continued
        // sheet.
        QCOMPARE(outline.Entries().first().children.last().title,
                 QStringLiteral("O'Neil Farms (continued)"));
        // A header naming what cannot be read prints as written.
        const qv::LaidOutReport unknown = qv::LayoutReportText(
            QStringLiteral("title T\nsubtitle {Nowhere.X}\ntext | x"), QStringLiteral("u.rpt"));
        // This differs from a field in a box, where an unknown table refuses the whole definition.
        QCOMPARE(unknown.subtitle, QStringLiteral("{Nowhere.X}"));
    }

    // The financial pages: a year of which nothing was entered prints blank, not the zeros its
    // computed figures hold; a year with a typed 0 prints it.
    void emptyYearsPrintBlank()
    {
        // Year 2 gets zeros only in its computed columns, while its revenue and costs are never
        // written. Year 3 has a 0 in CGS_3 itself, which is what makes it a year with entries.
        Insert("AGCY_Feasibility",
               {"Year1", "Gross_Revenue_1", "CGS_1", "Gross_Profit_1", "Net_Profit_1",
                "Funds_Avail_1", "Gross_Profit_2", "Net_Profit_2", "Funds_Avail_2", "Tot_DS_2",
                "Margin_2", "Coverage_2", "Gross_Profit_Ratio_2", "CGS_3", "Gross_Profit_3"},
               {QStringLiteral("2001"), 1000, 600, 400, 400, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // Uses the definition from the source tree, so a change to that page is tested too.
        const qv::LaidOutReport r = qv::LayoutReportFile(
            qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/resources/reports/PS_3.rpt"));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const QStringList texts = SheetTexts(r).first().split(QLatin1Char('|'));
        // Year 1: its figures. Year 2: nothing entered, nothing printed. Year 3: a typed CGS of 0
        // and the gross profit it gives.
        QVERIFY(texts.contains(QStringLiteral("2001")));
        QVERIFY(texts.contains(QStringLiteral("1,000")));
        // Exactly two: CGS_3 and Gross_Profit_3. A third would mean that a zero of year 2 was
        // printed, fewer that the typed 0 was lost.
        QCOMPARE(texts.count(QStringLiteral("0")), 2);
        QVERIFY(!texts.contains(QStringLiteral("0.00")));
        QVERIFY(!texts.contains(QStringLiteral("0.0%")));
    }

private:
    // Created in init and released in cleanup, so it is valid only while a test runs.
    std::unique_ptr<qvtest::TempAppPath> app_;
};

// Measuring fonts and painting text need a GUI application object, which this macro creates before
// it runs the tests. The .moc file is included below because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
