// The transfer fills: slot counts, date rules, overflow notices with their attachment pages, the
// repeating lists, the market-area line budget, the environmental boxes and the certificate.
#include "printfixture.h"
#include "printing/transfer.h"
#include "support/testsupport.h"

#include <QTest>

using namespace printtest;

namespace {
// The tests compare this text as a whole, so a fill has to write exactly these words into the
// first value column it uses for the notice.
const QString kNotice = QStringLiteral("SEE ATTACHMENT FOR A COMPLETE LIST");
}

// Each test inserts source rows with Insert, runs one or more of the qv::FillTrans functions and
// reads the result back with Trans for the table and QueueFiles for the print queue. A fill
// returns an error text that is empty on success. An overflow counts as success too, so it shows
// only in the table and the queue, and a test has to look at both.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row. Cases such as
    // listSlots rely on that: they expect "Row 1" in the first slot, which rows left by an earlier
    // case would push out.
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        // Checked before the queue is opened, so a failed set-up is reported with its own text and
        // not as a queue error.
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        QVERIFY(qv::OpenPrintQueue().isEmpty());
    }
    // Runs after a failed check as well, so a test may return early without closing anything
    // itself.
    void cleanup()
    {
        // The reverse of the order in init: the queue is closed while the application path object
        // it was opened under still exists.
        qv::ClosePrintQueue();
        app_.reset();
    }

    // A list that fits fills its slotCount; one row more leaves only the notice and queues the
    // page.
    void listSlots_data()
    {
        QTest::addColumn<QString>("source");
        // Empty for a source table without kinds of rows. listSlots then writes no type value and
        // leaves out the row of the other kind.
        QTest::addColumn<QString>("typeColumn");
        QTest::addColumn<QString>("typeValue");
        QTest::addColumn<QString>("nameColumn");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QString>("firstColumn"); // value column that holds the first row's name
        QTest::addColumn<QString>("noticeColumn");
        // The attachment page expected in the queue. An empty name means the list fits, and
        // listSlots chooses its checks by this.
        QTest::addColumn<QString>("report");
        // The values are streamed in the order of the addColumn calls above. Qt Test matches them
        // by position, so a column added or moved there must be added or moved here too.
        auto row = [](const char *name, const char *src, const char *tc, const char *tv,
                      const char *nc, int n, const char *tr, int s, const char *first,
                      const char *notice, const char *rep) {
            QTest::newRow(name) << QString(src) << QString(tc) << QString(tv) << QString(nc) << n
                                << QString(tr) << s << QString(first) << QString(notice)
                                << QString(rep);
        };
        // Apart from the occupations, the lists come in pairs on the two sides of their limit:
        // rows equal to slotCount, then one more. For debts that is 8 rows in 8 slots, then 9.
        row("8 debts fit", "Loan_Debt", "", "", "CREDITOR", 8, "debt", 8, "CREDITOR_1",
            "CREDITOR_1", "");
        row("9 debts overflow", "Loan_Debt", "", "", "CREDITOR", 9, "debt", 8, "CREDITOR_1",
            "CREDITOR_1", "loandebt.rpt");
        row("6 key people fit", "Proj_Mgmt", "MGMT_INSURANCE", "KEY", "MGMT_NAME", 6, "key", 6,
            "MGMT_NAME_1", "MGMT_NAME_1", "");
        row("7 key people overflow", "Proj_Mgmt", "MGMT_INSURANCE", "KEY", "MGMT_NAME", 7, "key", 6,
            "MGMT_NAME_1", "MGMT_NAME_1", "mgmt1.rpt");
        // Life rows share the source and the target table with the key people but have 4 slots
        // instead of 6 and an attachment page of their own, so the limit depends on the kind and
        // not on the table.
        row("4 life rows fit", "Proj_Mgmt", "MGMT_INSURANCE", "LIFE", "MGMT_NAME", 4, "life", 4,
            "MGMT_NAME_1", "MGMT_NAME_1", "");
        row("5 life rows overflow", "Proj_Mgmt", "MGMT_INSURANCE", "LIFE", "MGMT_NAME", 5, "life",
            4, "MGMT_NAME_1", "MGMT_NAME_1", "mgmt7-13.rpt");
        row("8 professional fees fit", "Service_Fee", "SERVICE_TYPE", "B", "SERVICE_DESC", 8,
            "feeB", 8, "SERVICE_DESC_1", "SERVICE_DESC_1", "");
        row("9 professional fees overflow", "Service_Fee", "SERVICE_TYPE", "B", "SERVICE_DESC", 9,
            "feeB", 8, "SERVICE_DESC_1", "SERVICE_DESC_1", "service1.rpt");
        // The same holds for the fees: type B has 8 slots and type L has 4, both in
        // TRANS_SERVICE_FEE.
        row("4 lender fees fit", "Service_Fee", "SERVICE_TYPE", "L", "SERVICE_DESC", 4, "feeL", 4,
            "SERVICE_DESC_1", "SERVICE_DESC_1", "");
        row("5 lender fees overflow", "Service_Fee", "SERVICE_TYPE", "L", "SERVICE_DESC", 5, "feeL",
            4, "SERVICE_DESC_1", "SERVICE_DESC_1", "service7.rpt");
        row("4 previous loans fit", "Lender_Prev_Loans", "", "", "BORR_NAME", 4, "prev", 4,
            "BORR_NAME_1", "BORR_NAME_1", "");
        row("5 previous loans overflow", "Lender_Prev_Loans", "", "", "BORR_NAME", 5, "prev", 4,
            "BORR_NAME_1", "BORR_NAME_1", "allloans.rpt");
        row("5 competitors fit", "PRODUCT_COMP", "", "", "COMP_NAME", 5, "comp", 5, "COMP_NAME_1",
            "COMP_NAME_1", "");
        row("6 competitors overflow", "PRODUCT_COMP", "", "", "COMP_NAME", 6, "comp", 5,
            "COMP_NAME_1", "COMP_NAME_1", "comp.rpt");
        row("6 loans fit", "Loan_Term", "", "", "LOAN_DESC", 6, "term", 6, "LOAN_DESC_1",
            "LOAN_DESC_1", "");
        row("7 loans overflow", "Loan_Term", "", "", "LOAN_DESC", 7, "term", 6, "LOAN_DESC_1",
            "LOAN_DESC_1", "loanterm.rpt");
        // The occupations are the O rows of PRODUCT_OR_OCCUP. The P rows of that table feed the
        // market areas, which marketAreas tests.
        row("5 occupations overflow", "PRODUCT_OR_OCCUP", "PROD_TYPE", "O", "PROD_NAME", 5, "occ",
            4, "PROD_NAME_1", "PROD_NAME_1", "product2.rpt");
        row("4 relations fit", "LENDER_PROJ_RELATION", "", "", "RELATION_NAME", 4, "rel", 4,
            "RELATION_NAME_1", "RELATION_NAME_1", "");
        row("5 relations overflow", "LENDER_PROJ_RELATION", "", "", "RELATION_NAME", 5, "rel", 4,
            "RELATION_NAME_1", "RELATION_NAME_1", "mgmt7-9.rpt");
    }
    // Inserts the rows, turns the transfer name into a target table and a fill, runs the fill
    // twice and checks the first and last slot and the queue.
    void listSlots()
    {
        QFETCH(QString, source);
        QFETCH(QString, typeColumn);
        QFETCH(QString, typeValue);
        QFETCH(QString, nameColumn);
        QFETCH(int, rows);
        QFETCH(QString, transfer);
        QFETCH(int, slotCount);
        QFETCH(QString, firstColumn);
        QFETCH(QString, noticeColumn);
        QFETCH(QString, report);
        // Rows of the other kind must not count.
        if (!typeColumn.isEmpty())
            Insert(source, {nameColumn, typeColumn},
                   {QStringLiteral("Other kind"), QStringLiteral("Z")});
        // Counting from 1 makes the number in the name equal the slot it should reach, so "Row 8"
        // belongs in CREDITOR_8. The fill is thereby expected to keep the order of insertion.
        for (int i = 1; i <= rows; ++i) {
            QStringList cols{nameColumn};
            QVariantList vals{QStringLiteral("Row %1").arg(i)};
            if (!typeColumn.isEmpty()) {
                cols.append(typeColumn);
                vals.append(typeValue);
            }
            Insert(source, cols, vals);
        }
        QString table;
        // Holds either a plain fill function or a lambda that supplies the kind, so the checks
        // below are the same for both.
        std::function<QString()> fill;
        if (transfer == QLatin1String("debt")) {
            table = "TRANS_LOAN_DEBT";
            fill = qv::FillTransLoanDebt;
        }
        if (transfer == QLatin1String("key")) {
            table = "TRANS_PROJ_MGMT";
            // The argument is "Key" while the rows hold "KEY", and "Life" below stands against
            // "LIFE". The cases pass only if the fill finds the rows despite the different case.
            fill = [] { return qv::FillTransProjMgmt("Key"); };
        }
        if (transfer == QLatin1String("life")) {
            table = "TRANS_PROJ_MGMT";
            fill = [] { return qv::FillTransProjMgmt("Life"); };
        }
        if (transfer == QLatin1String("feeB")) {
            table = "TRANS_SERVICE_FEE";
            fill = [] { return qv::FillTransServiceFee("B"); };
        }
        if (transfer == QLatin1String("feeL")) {
            table = "TRANS_SERVICE_FEE";
            fill = [] { return qv::FillTransServiceFee("L"); };
        }
        if (transfer == QLatin1String("prev")) {
            table = "TRANS_LENDER_PREV_LOANS";
            fill = qv::FillTransLenderPrevLoans;
        }
        if (transfer == QLatin1String("comp")) {
            table = "TRANS_PRODUCT_COMP";
            fill = qv::FillTransProductComp;
        }
        if (transfer == QLatin1String("term")) {
            table = "TRANS_LOAN_TERM";
            fill = qv::FillTransLoanTerm;
        }
        if (transfer == QLatin1String("occ")) {
            table = "TRANS_PRODUCT";
            fill = [] { return qv::FillTransProduct("O"); };
        }
        if (transfer == QLatin1String("rel")) {
            table = "TRANS_PROJ_RELATION";
            fill = qv::FillTransProjRelation;
        }
        // A transfer name that matches no branch above leaves fill empty, and calling an empty
        // std::function throws. This turns a misspelt data row into an ordinary test failure.
        QVERIFY(fill);
        QString e = fill();
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = fill(); // a second fill of the same page queues the attachment page once
        QVERIFY2(e.isEmpty(), qPrintable(e));
        // Replaces the final 1 by the slot count: CREDITOR_1 with 8 slots gives CREDITOR_8. It
        // works because the names in firstColumn end in the single digit 1.
        const QString last = firstColumn.chopped(1) + QString::number(slotCount);
        if (report.isEmpty()) {
            QCOMPARE(Trans(table, firstColumn).toString(), QStringLiteral("Row 1"));
            QCOMPARE(Trans(table, last).toString(), QStringLiteral("Row %1").arg(slotCount));
            QVERIFY(QueueFiles().isEmpty());
        } else {
            QCOMPARE(Trans(table, noticeColumn).toString(), kNotice);
            // On overflow the last slot must be null, so the list is not printed in part beside
            // the notice. isNull is stricter here than comparing with an empty text.
            QVERIFY(Trans(table, last).isNull());
            // Compares the whole queue, so a second entry from the repeated fill would fail here.
            QCOMPARE(QueueFiles(), QStringList{report});
            QCOMPARE(qv::QueuedPages().first().formID, short(1));
        }
    }

    // Nine creditors are one more than the eight slots, so a page is queued. This checks its
    // description, which listSlots does not look at.
    void overflowDescriptions()
    {
        for (int i = 0; i < 9; ++i)
            Insert("Loan_Debt", {"CREDITOR"}, {QStringLiteral("C%1").arg(i)});
        QVERIFY(qv::FillTransLoanDebt().isEmpty());
        QCOMPARE(qv::QueuedPages().first().reportDesc,
                 QStringLiteral("Attachment - Schedule Of Installment Debts"));
    }

    // The notice of the key people and fees lands in value column 2 (the name), column 1 stays.
    void noticeInSecondColumn()
    {
        // Seven people against six slots, the smallest number that brings the notice.
        for (int i = 0; i < 7; ++i)
            Insert("Proj_Mgmt", {"MGMT_NAME", "MGMT_INSURANCE"},
                   {QStringLiteral("P%1").arg(i), QStringLiteral("KEY")});
        QVERIFY(qv::FillTransProjMgmt(QStringLiteral("Key")).isEmpty());
        QVERIFY(Trans("TRANS_PROJ_MGMT", "MGMT_INSURANCE_1").isNull());
        QCOMPARE(Trans("TRANS_PROJ_MGMT", "MGMT_NAME_1").toString(), kNotice);
    }

    // Dates are stored as year-month-day text and printed without leading zeros, so 2009-06-05
    // becomes 6/5/2009. The two lists differ for a missing date: debts print one blank, previous
    // loans leave the column null.
    void dateRules_data()
    {
        QTest::addColumn<QString>("which");
        // Stored and expected are variants because a missing date has to pass through the table as
        // null, which a text column could not tell from an empty text.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("debt maturity given") << "debt" << QVariant(QStringLiteral("2009-06-05"))
                                             << QVariant(QStringLiteral("6/5/2009"));
        QTest::newRow("debt maturity empty is one blank")
            << "debt" << QVariant() << QVariant(QStringLiteral(" "));
        QTest::newRow("closing date given") << "prev" << QVariant(QStringLiteral("1998-10-15"))
                                            << QVariant(QStringLiteral("10/15/1998"));
        QTest::newRow("closing date empty stays empty") << "prev" << QVariant() << QVariant();
    }
    void dateRules()
    {
        QFETCH(QString, which);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        QVariant got;
        if (which == QLatin1String("debt")) {
            Insert("Loan_Debt", {"CREDITOR", "MATURE_DATE"}, {QStringLiteral("Bank"), stored});
            QVERIFY(qv::FillTransLoanDebt().isEmpty());
            got = Trans("TRANS_LOAN_DEBT", "MATURE_DATE_1");
        } else {
            Insert("Lender_Prev_Loans", {"BORR_NAME", "CLOSING_DATE"},
                   {QStringLiteral("Farm"), stored});
            QVERIFY(qv::FillTransLenderPrevLoans().isEmpty());
            got = Trans("TRANS_LENDER_PREV_LOANS", "CLOSING_DATE_1");
        }
        // Null is compared first because toString turns a null into an empty text, which would
        // hide the difference the empty-date cases are about.
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(got.toString(), expected.toString());
    }

    // With one to eight rows the last row is repeated in the slots left over: two rows give T1
    // once and T2 in slots 2 to 8. With no rows there is nothing to repeat and the slots read as
    // empty.
    void repeatingLists_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("slotTypes"); // collateral type of slotCount 1..8
        QTest::addColumn<QStringList>("queued");
        QTest::newRow("none") << 0 << QStringList{"", "", "", "", "", "", "", ""} << QStringList{};
        QTest::newRow("two repeat the second")
            << 2 << QStringList{"T1", "T2", "T2", "T2", "T2", "T2", "T2", "T2"} << QStringList{};
        QTest::newRow("eight") << 8 << QStringList{"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"}
                               << QStringList{};
        // Nine rows do not fit: the form says where they are, the attachment pages list them all.
        QTest::newRow("nine go to their attachment pages")
            << 9 << QStringList{kNotice, "", "", "", "", "", "", ""}
            << QStringList{"collat.rpt", "loanuse.rpt"};
    }
    void repeatingLists()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, slotTypes);
        QFETCH(QStringList, queued);
        // Both tables get the same T numbers, so one slotTypes list serves as the expected result
        // of both fills.
        for (int i = 1; i <= rows; ++i) {
            Insert("Collateral", {"COLL_KEY", "COLLATERAL_TYPE", "COLL_MARKET_VALUE"},
                   {i, QStringLiteral("T%1").arg(i), i * 1000});
            Insert("Loan_Use", {"Loan_Use_Key", "Loan_Type_Key", "LOAN_TYPE"},
                   {i, i, QStringLiteral("T%1").arg(i)});
        }
        QVERIFY(qv::FillTransCollateral().isEmpty());
        QVERIFY(qv::FillTransLoanUse().isEmpty());
        // Read as text, a null and an empty value are the same, so this does not settle which of
        // the two a fill leaves in an unused slot.
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(
                Trans("TRANS_COLLATERAL", QStringLiteral("COLLATERAL_TYPE_%1").arg(k)).toString(),
                slotTypes[k - 1]);
            QCOMPARE(Trans("TRANS_LOAN_USE", QStringLiteral("LOAN_TYPE_%1").arg(k)).toString(),
                     slotTypes[k - 1]);
        }
        // The amount must be repeated together with the type: row 2 has 2 × 1000, and slot 8 shows
        // that 2000 again.
        if (rows == 2)
            QCOMPARE(Trans("TRANS_COLLATERAL", "COLL_MARKET_VALUE_8").toDouble(), 2000.0);
        // For nine rows both pages are expected, the collateral page first, as in the order of the
        // two fill calls.
        QCOMPARE(QueueFiles(), queued);
    }

    // Five lines of product name + three area pairs; products need one line per three areas.
    void marketAreas_data()
    {
        QTest::addColumn<QList<int>>("areas"); // areas per product
        QTest::addColumn<bool>("overflow");
        QTest::addColumn<QStringList>("names"); // PROD_NAME_1..5 expected when it fits
        // A product without areas still takes a line for its name, so these five products use 1 +
        // 1 + 1 + 1 + 1 = 5 lines.
        QTest::newRow("five products of up to three areas")
            << QList<int>{3, 1, 2, 0, 3} << false << QStringList{"P1", "P2", "P3", "P4", "P5"};
        // Four areas need two lines, and the name is repeated on the second: 2 + 1 + 1 + 1 = 5
        // lines, which just fits.
        QTest::newRow("four products, one with four areas")
            << QList<int>{4, 1, 1, 1} << false << QStringList{"P1", "P1", "P2", "P3", "P4"};
        // One product more than the case above gives 2 + 1 + 1 + 1 + 1 = 6 lines, one over the
        // budget.
        QTest::newRow("five products, one with four areas")
            << QList<int>{4, 1, 1, 1, 1} << true << QStringList{};
        // Seven areas fill lines of 3, 3 and 1. The two lines left over have no name.
        QTest::newRow("seven areas take three lines")
            << QList<int>{7} << false << QStringList{"P1", "P1", "P1", "", ""};
        QTest::newRow("six products") << QList<int>{0, 0, 0, 0, 0, 0} << true << QStringList{};
        // Sixteen areas need a sixth line, while fifteen would fill five exactly. A single product
        // can therefore overflow too.
        QTest::newRow("sixteen areas") << QList<int>{16} << true << QStringList{};
    }
    void marketAreas()
    {
        QFETCH(QList<int>, areas);
        QFETCH(bool, overflow);
        QFETCH(QStringList, names);
        for (qsizetype p = 0; p < areas.size(); ++p) {
            // PROD_KEY counts from 1 and is repeated in the area rows below, which is what ties an
            // area to its product.
            Insert("PRODUCT_OR_OCCUP", {"PROD_KEY", "PROD_TYPE", "PROD_NAME"},
                   {int(p + 1), QStringLiteral("P"), QStringLiteral("P%1").arg(p + 1)});
            // The area key is p * 100 + a, so the first product uses 1, 2 and so on and the second
            // starts at 101. Keys stay distinct as long as no product has more than 100 areas.
            for (int a = 1; a <= areas[p]; ++a)
                Insert("PRODUCT_AREA",
                       {"PRODUCT_AREA_KEY", "PROD_KEY", "SALES_AREA", "SALES_PERCENT"},
                       {int(p * 100 + a), int(p + 1), QStringLiteral("A%1.%2").arg(p + 1).arg(a),
                        0.1 * a});
        }
        QVERIFY(qv::FillTransProductArea().isEmpty());
        if (overflow) {
            QCOMPARE(Trans("TRANS_PRODUCT_AREA", "PROD_NAME_1").toString(), kNotice);
            QVERIFY(Trans("TRANS_PRODUCT_AREA", "SALES_AREA_1A").isNull());
            QCOMPARE(QueueFiles(), QStringList{"area.rpt"});
            // The overflow cases give an empty names list, so the comparison below, which indexes
            // it, must not be reached.
            return;
        }
        QVERIFY(QueueFiles().isEmpty());
        for (int line = 1; line <= 5; ++line)
            QCOMPARE(
                Trans("TRANS_PRODUCT_AREA", QStringLiteral("PROD_NAME_%1").arg(line)).toString(),
                names[line - 1]);
        if (areas == QList<int>{7}) {
            QCOMPARE(Trans("TRANS_PRODUCT_AREA", "SALES_AREA_3A").toString(),
                     QStringLiteral("A1.7"));
            // A pair without an area: one blank and 0.
            QCOMPARE(Trans("TRANS_PRODUCT_AREA", "SALES_AREA_3B").toString(), QStringLiteral(" "));
            QCOMPARE(Trans("TRANS_PRODUCT_AREA", "SALES_PERCENT_3B").toDouble(), 0.0);
        }
    }

    void noProductsGiveOneBlankLine()
    {
        QVERIFY(qv::FillTransProductArea().isEmpty());
        QCOMPARE(Trans("TRANS_PRODUCT_AREA", "PROD_NAME_1").toString(), QStringLiteral(" "));
        QCOMPARE(Trans("TRANS_PRODUCT_AREA", "SALES_AREA_1C").toString(), QStringLiteral(" "));
        QCOMPARE(Trans("TRANS_PRODUCT_AREA", "SALES_PERCENT_1C").toDouble(), 0.0);
        QVERIFY(Trans("TRANS_PRODUCT_AREA", "PROD_NAME_2").isNull());
        QVERIFY(QueueFiles().isEmpty());
    }

    // The form of the key decides the columns: a bare number such as 32 goes to ITEM_32_Y, _N and
    // _U, while "Item 1a" goes to the columns starting with 41 and "Item 4" to those with 44.
    void environmentalBoxes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("answer"); // 0 yes, 1 no, 2 unknown
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("item 1 yes") << "1" << 0 << QStringList{"ITEM_1_Y", "ITEM_1_N", "ITEM_1_U"}
                                    << QStringList{"X", " ", " "};
        QTest::newRow("item 32 unknown")
            << "32" << 2 << QStringList{"ITEM_32_Y", "ITEM_32_N", "ITEM_32_U"}
            << QStringList{" ", " ", "X"};
        QTest::newRow("item 1a no")
            << "Item 1a" << 1 << QStringList{"41Y", "41N", "41Copy"} << QStringList{" ", "X", " "};
        // The third column belongs to another item and must stay blank, which shows that the mark
        // does not spill over.
        QTest::newRow("item 4 yes")
            << "Item 4" << 0 << QStringList{"44Y", "44N", "ITEM_5_Y"} << QStringList{"X", " ", " "};
    }
    void environmentalBoxes()
    {
        QFETCH(QString, key);
        QFETCH(int, answer);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, marks);
        // Exactly one of the three boxes is 1. With answer 2 the row gets 0, 0 and 1, and the mark
        // is expected in the third column.
        Insert("ENV_INFO", {"ENV_INFO_KEY", "ENV_KEY", "YES_BOX", "NO_BOX", "UNKNOWN_BOX"},
               {1, key, answer == 0 ? 1 : 0, answer == 1 ? 1 : 0, answer == 2 ? 1 : 0});
        // A second row in each case checks that several rows are merged into one record. It also
        // carries the date, which is expected unchanged as 2002-04-22, unlike the debt dates in
        // dateRules.
        Insert("ENV_INFO", {"ENV_INFO_KEY", "ENV_KEY", "YES_BOX", "NO_BOX", "SHPO_DATE"},
               {2, QStringLiteral("Item 2"), 1, 0, QStringLiteral("2002-04-22")});
        QVERIFY(qv::FillTransEnvInfo().isEmpty());
        // An unmarked box holds one blank, not null or an empty text, and the comparison is exact.
        for (qsizetype i = 0; i < columns.size(); ++i)
            QCOMPARE(Trans("TRANS_ENV_INFO", columns[i]).toString(), marks[i]);
        QCOMPARE(Trans("TRANS_ENV_INFO", "42Y").toString(), QStringLiteral("X"));
        QCOMPARE(Trans("TRANS_ENV_INFO", "SHPO_DATE").toString(), QStringLiteral("2002-04-22"));
    }

    // With no answers the boxes still get their blank, while the date stays null.
    void environmentalWithoutRows()
    {
        QVERIFY(qv::FillTransEnvInfo().isEmpty());
        QCOMPARE(Trans("TRANS_ENV_INFO", "ITEM_7_N").toString(), QStringLiteral(" "));
        QCOMPARE(Trans("TRANS_ENV_INFO", "44N").toString(), QStringLiteral(" "));
        QVERIFY(Trans("TRANS_ENV_INFO", "SHPO_DATE").isNull());
    }

    // Note 1 is not attached and is passed over. Notes 2 and 3 both are, and the earlier one wins.
    // "YES" in capitals has to count as attached, or note 3 would be taken.
    void notesTakeTheFirstAttached()
    {
        Insert("AGCY_Notes", {"AGCY_NOTES_KEY", "NOTE_NUM", "Face_Amount", "ATTACHED_INSTRUMENT"},
               {1, 1, 100, QStringLiteral("No")});
        Insert("AGCY_Notes", {"AGCY_NOTES_KEY", "NOTE_NUM", "Face_Amount", "ATTACHED_INSTRUMENT"},
               {2, 2, 200, QStringLiteral("YES")});
        Insert("AGCY_Notes", {"AGCY_NOTES_KEY", "NOTE_NUM", "Face_Amount", "ATTACHED_INSTRUMENT"},
               {3, 3, 300, QStringLiteral("Yes")});
        QVERIFY(qv::FillTransAgcyNotes().isEmpty());
        QCOMPARE(Trans("TRANS_AGCY_NOTES", "NOTE_NUM_1").toInt(), 2);
        QCOMPARE(Trans("TRANS_AGCY_NOTES", "Face_Amount_1").toDouble(), 200.0);
    }

    void certificate_data()
    {
        QTest::addColumn<bool>("lng");
        QTest::addColumn<bool>("la");
        QTest::addColumn<bool>("aga");
        QTest::newRow("only lender's agreement") << false << true << false;
        QTest::newRow("all three") << true << true << true;
        QTest::newRow("loan note guarantee") << true << false << false;
    }
    void certificate()
    {
        QFETCH(bool, lng);
        QFETCH(bool, la);
        QFETCH(bool, aga);
        // The blanks around the codes are deliberate input: " 55", "071 " and the tax number must
        // join to 5507139-1876543. The apostrophe in the name has to come through the fill intact.
        Insert("Borrower", {"BORR_NAME", "STATE_CODE", "COUNTY_CODE", "BORR_TAX_ID"},
               {QStringLiteral("O'Neil Farms"), QStringLiteral(" 55"), QStringLiteral("071 "),
                QStringLiteral("39-1876543")});
        Insert("Lender", {"LEND_NAME"}, {QStringLiteral("Bank of St. Mary's")});
        // The third date is missing, so a ticked AGA part is expected with its names filled in and
        // an empty date.
        Insert("Project", {"DATE_LOAN_NOTE_GUAR", "DATE_LENDER_AGREE", "DATE_ASSIGN_AGREE"},
               {QStringLiteral("2002-08-30"), QStringLiteral("2002-09-03"), QVariant()});
        QVERIFY(qv::FillTransCoi(lng, la, aga).isEmpty());
        // The three arrays run in the order of the arguments of FillTransCoi, and index i picks
        // the flag, the column prefix and the date of the same part.
        const bool flags[3] = {lng, la, aga};
        const char *prefixes[3] = {"LNG", "LA", "AGA"};
        // The certificate prints dates with leading zeros, 08/30/2002, where the lists in
        // dateRules drop them.
        const char *dates[3] = {"08/30/2002", "09/03/2002", ""};
        for (int i = 0; i < 3; ++i) {
            const QString p = QLatin1String(prefixes[i]);
            // A part that is not ticked keeps null columns, even though the borrower and its date
            // are on file.
            if (!flags[i]) {
                QVERIFY(Trans("TRANS_COI", p + "_BorrowerName").isNull());
                QVERIFY(Trans("TRANS_COI", p + "_Date").isNull());
                continue;
            }
            // The names and the case number are expected with one trailing blank. The date has
            // none.
            QCOMPARE(Trans("TRANS_COI", p + "_BorrowerName").toString(),
                     QStringLiteral("O'Neil Farms "));
            QCOMPARE(Trans("TRANS_COI", p + "_LenderName").toString(),
                     QStringLiteral("Bank of St. Mary's "));
            QCOMPARE(Trans("TRANS_COI", p + "_CaseNumber").toString(),
                     QStringLiteral("5507139-1876543 "));
            QCOMPARE(Trans("TRANS_COI", p + "_Date").toString(), QLatin1String(dates[i]));
        }
        // One page is queued however many parts are ticked, since they share the one certificate.
        QCOMPARE(QueueFiles(), QStringList{"6150-7.rpt"});
        QCOMPARE(qv::QueuedPages().first().formID, short(17));
    }

    // Ticking nothing is not an error: the fill succeeds and leaves the queue empty.
    void certificateNothingTicked()
    {
        QVERIFY(qv::FillTransCoi(false, false, false).isEmpty());
        QVERIFY(QueueFiles().isEmpty());
    }

    void certificateOfficeDefaults()
    {
        // Removes the office row first, to show that the fill succeeds without one and leaves the
        // officer empty.
        QVERIFY(qv::RunSql(qv::GlobalDb(), "DELETE FROM AGCY_GLOBAL").isEmpty());
        QVERIFY(qv::FillTransCoi(true, false, false).isEmpty());
        QVERIFY(Trans("TRANS_COI", "AGCY_OFFICER_1").toString().isEmpty());
        QVERIFY(qv::RunSql(
                    qv::GlobalDb(),
                    "INSERT INTO AGCY_GLOBAL (AGCY_OFFICER_1, AGCY_OFFICER_TITLE_2) VALUES (?, ?)",
                    {QStringLiteral("Ruth D'Amato"), QStringLiteral("State Director")})
                    .isEmpty());
        // The second fill must pick up the row just added, so the office data has to be read at
        // each fill and not kept from the first one.
        QVERIFY(qv::FillTransCoi(true, false, false).isEmpty());
        QCOMPARE(Trans("TRANS_COI", "AGCY_OFFICER_1").toString(), QStringLiteral("Ruth D'Amato"));
        QCOMPARE(Trans("TRANS_COI", "AGCY_OFFICER_TITLE_2").toString(),
                 QStringLiteral("State Director"));
    }

    // A fill starts from an empty table: nothing of an earlier page survives.
    void refillForgetsEarlierRows()
    {
        for (int i = 0; i < 3; ++i)
            Insert("Service_Fee", {"SERVICE_TYPE", "SERVICE_DESC"},
                   {QStringLiteral("B"), QStringLiteral("B%1").arg(i)});
        Insert("Service_Fee", {"SERVICE_TYPE", "SERVICE_DESC"},
               {QStringLiteral("L"), QStringLiteral("L0")});
        // The three B rows put "B2" into slot 3. The L fill has one row and only sets slot 1, so
        // without clearing the table the last check would still find "B2".
        QVERIFY(qv::FillTransServiceFee(QStringLiteral("B")).isEmpty());
        QCOMPARE(Trans("TRANS_SERVICE_FEE", "SERVICE_DESC_3").toString(), QStringLiteral("B2"));
        QVERIFY(qv::FillTransServiceFee(QStringLiteral("L")).isEmpty());
        QCOMPARE(Trans("TRANS_SERVICE_FEE", "SERVICE_DESC_1").toString(), QStringLiteral("L0"));
        QCOMPARE(Trans("TRANS_SERVICE_FEE", "SERVICE_TYPE_1").toString(), QStringLiteral("L"));
        QVERIFY(Trans("TRANS_SERVICE_FEE", "SERVICE_DESC_3").isNull());
    }

private:
    // A pointer, so that init can build a new application path for each case and cleanup can
    // destroy it, while the test object itself lives for the whole run.
    std::unique_ptr<qvtest::TempAppPath> app_;
};

// Starts a core application without a GUI, so the fills tested here have to work without windows
// or a display.
QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
