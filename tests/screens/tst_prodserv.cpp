// The product and occupation screens typed into: one key sequence for products and occupations,
// the area grid following the current product, "No Product", a product deleted with its areas
// (all or nothing), sales percentages stored as fractions, the name echoed above the area grid,
// and the competitor grid without the key filter.
#include "entry/gridview.h"
#include "screens/applicant/frmocccomp.h"
#include "screens/applicant/frmprodserv.h"
#include "screentest.h"

#include <QLabel>

using namespace qv;
using namespace screentest;

namespace {

// Clicks a cell as the user's mouse does.
void ClickCell(GridView *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // grid. The cell must be scrolled into view to be hit.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    // Stops a click that missed from being mistaken for a fault of the screen.
    QCOMPARE(grid->currentIndex(), index);
}

// Products have keys 1 and 3, with the occupation's key 2 between them, so a grid row number never
// equals the key minus one by accident beyond the first row. Product 1 has two areas and product 3
// has one. The next free key is 4 in both tables.
void AddProducts()
{
    const char *rows[] = {"INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) VALUES "
                          "(1, 'P', 'Structural steel')",
                          "INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) VALUES "
                          "(2, 'O', 'Certified welder')",
                          "INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) VALUES "
                          "(3, 'P', 'Replacement parts')",
                          "INSERT INTO PRODUCT_AREA VALUES (1, 1, 'WI', 0.6)",
                          "INSERT INTO PRODUCT_AREA VALUES (2, 1, 'MN', 0.4)",
                          "INSERT INTO PRODUCT_AREA VALUES (3, 3, 'IA', 1)"};
    // The SQL text is the failure message, so a rejected insert names itself.
    for (const char *sql : rows)
        QVERIFY2(RunSql(WorkingDb(), QString::fromLatin1(sql)).isEmpty(), sql);
}

int Count(const QString &sql)
{
    return Working(sql).toInt();
}

} // namespace

// Most tests start from AddProducts; those about an empty project leave it out. Row numbers passed
// to TypeCell count from 0, and the row just below the data is the empty one that creates a
// record.
class TstProdServ : public QObject {
    Q_OBJECT
private slots:
    void keysSharedByProductsAndOccupations();
    void areaTakesTheCurrentProduct();
    void salesPercentStoredAsFraction_data();
    void salesPercentStoredAsFraction();
    void noProductBeforeAnyProduct();
    void noProductRightAfterOpening();
    void productDeletedWithItsAreas();
    void failedDeleteKeepsBoth();
    void labelEchoesTheName();
    void competitorsWithoutKeyFilter();
};

// The two screens write to one table and are told apart by PROD_TYPE. The product typed first
// takes key 4 and the occupation typed next takes 5, so neither screen may count its own rows
// alone.
void TstProdServ::keysSharedByProductsAndOccupations()
{
    qvtest::TempAppPath app;
    AddProducts();
    {
        frmProdServ screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Products();
        QCOMPARE(grid->Model()->DataRowCount(), 2); // the occupation is not listed
        TypeCell(grid, 2, 2, "Sheet metal parts");
        QCOMPARE(Working("SELECT PROD_TYPE FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 4").toString(),
                 QStringLiteral("P"));
        QCOMPARE(Working("SELECT PROD_NAME FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 4").toString(),
                 QStringLiteral("Sheet metal parts"));
        // Row 2 is now the saved product, so this updates the record with key 4 and creates none.
        TypeCell(grid, 2, 7, "14");
        QCOMPARE(Working("SELECT ANNUAL_EMP FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 4").toInt(), 14);
        screen.close();
    }
    {
        frmOccComp screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Occupations();
        QCOMPARE(grid->Model()->DataRowCount(), 1);
        // The occupation grid lists one record, so row 1 is its empty row.
        TypeCell(grid, 1, 2, "Press brake operator");
        TypeCell(grid, 1, 3, "12");
        TypeCell(grid, 1, 4, "34500");
        screen.close();
    }
    QCOMPARE(Working("SELECT PROD_TYPE FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 5").toString(),
             QStringLiteral("O"));
    QCOMPARE(Working("SELECT ANNUAL_EMP FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 5").toInt(), 12);
    QCOMPARE(Working("SELECT ANNUAL_SALE FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 5").toDouble(),
             34500.0);
    // Three records from AddProducts plus one from each screen: the second and third cells of a
    // row added nothing more.
    QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_OR_OCCUP"), 5);
}

void TstProdServ::areaTakesTheCurrentProduct()
{
    qvtest::TempAppPath app;
    AddProducts();
    qvtest::ScriptedMessages messages;
    frmProdServ screen;
    QVERIFY(ShowActive(&screen));
    // Until the product grid is entered, the areas of all products are listed.
    QCOMPARE(screen.Areas()->Model()->DataRowCount(), 3);
    GridView *products = screen.Products();
    // Row 1 is the product with key 3, since the occupation is not listed. The click makes it
    // current, which filters the area grid down to its single area.
    ClickCell(products, 1, 2);
    QCOMPARE(screen.StateSales()->text(), QStringLiteral("Replacement parts"));
    QCOMPARE(screen.Areas()->Model()->DataRowCount(), 1);
    // The user types just the state; PROD_KEY is filled from the current product. The new area key
    // is 4, counted over the areas of all products, not over the one shown.
    TypeCell(screen.Areas(), 1, 2, "NE");
    // With a product current, entering the area grid must not bring up the "No Product" message.
    QVERIFY2(messages.Texts().isEmpty(), qPrintable(messages.Texts().join('|')));
    QCOMPARE(screen.CurrentProductKey(), 3);
    QCOMPARE(Working("SELECT PROD_KEY FROM PRODUCT_AREA WHERE SALES_AREA = 'NE'").toInt(), 3);
    QCOMPARE(Working("SELECT PRODUCT_AREA_KEY FROM PRODUCT_AREA WHERE SALES_AREA = 'NE'").toInt(),
             4);
    // Back on the first product: its two areas.
    ClickCell(products, 0, 2);
    QCOMPARE(screen.Areas()->Model()->DataRowCount(), 2);
    QCOMPARE(screen.StateSales()->text(), QStringLiteral("Structural steel"));
    screen.close();
}

void TstProdServ::salesPercentStoredAsFraction_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("40") << "40" << 0.4 << "40.00%";
    QTest::newRow("12.5") << "12.5" << 0.125 << "12.50%";
    QTest::newRow("a fraction stays") << ".35" << 0.35 << "35.00%";
}

void TstProdServ::salesPercentStoredAsFraction()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    qvtest::TempAppPath app;
    AddProducts();
    frmProdServ screen;
    QVERIFY(ShowActive(&screen));
    // Makes product 1 current first; its two areas fill rows 0 and 1, so the new area goes into
    // row 2.
    ClickCell(screen.Products(), 0, 2);
    GridView *areas = screen.Areas();
    TypeCell(areas, 2, 2, "IL");
    TypeCell(areas, 2, 3, typed);
    QCOMPARE(Working("SELECT SALES_PERCENT FROM PRODUCT_AREA WHERE SALES_AREA = 'IL'").toDouble(),
             stored);
    QCOMPARE(areas->model()->index(2, 3).data().toString(), shown);
    QCOMPARE(Working("SELECT PROD_KEY FROM PRODUCT_AREA WHERE SALES_AREA = 'IL'").toInt(), 1);
    screen.close();
}

void TstProdServ::noProductBeforeAnyProduct()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    frmProdServ screen;
    QVERIFY(ShowActive(&screen));
    // Entering the product grid without typing makes no product current, so the move to the areas
    // must still warn.
    Enter(screen.Products());
    Enter(screen.Areas());
    QCOMPARE(
        messages.Texts(),
        QStringList{"You must enter a product before you can input where the product is sold"});
    QCOMPARE(messages.Titles(), QStringList{"No Product"});
    // A plain notice with no question to answer, which is why no scripted answer is given.
    QCOMPARE(messages.Seen().first().icon, MsgIcon::Information);
    // The grid is not blocked.
    messages.Clear();
    // The area is stored although there is no product yet; the message informs and does not
    // refuse.
    TypeCell(screen.Areas(), 0, 2, "WI");
    QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_AREA"), 1);
    // Once a product is typed, it is the current product.
    TypeCell(screen.Products(), 0, 2, "Grain bins");
    QCOMPARE(screen.CurrentProductKey(), 1);
    QCOMPARE(screen.StateSales()->text(), QStringLiteral("Grain bins"));
    Enter(screen.Areas());
    // The list was last cleared before the area was typed, so this covers that typing as well: the
    // warning is not repeated for it.
    QVERIFY(messages.Texts().isEmpty());
    screen.close();
}

// Products exist here, but their grid has not been entered. The message depends on a current
// product, not on whether the table holds any.
void TstProdServ::noProductRightAfterOpening()
{
    qvtest::TempAppPath app;
    AddProducts();
    qvtest::ScriptedMessages messages;
    frmProdServ screen;
    QVERIFY(ShowActive(&screen));
    Enter(screen.Areas());
    QCOMPARE(messages.Titles(), QStringList{"No Product"});
    screen.close();
}

// Area 3 belongs to the other product and must survive, which shows that the areas are deleted by
// product key and not as a whole.
void TstProdServ::productDeletedWithItsAreas()
{
    qvtest::TempAppPath app;
    AddProducts();
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    frmProdServ screen;
    QVERIFY(ShowActive(&screen));
    GridView *products = screen.Products();
    ClickCell(products, 0, 2);
    // The click made the product current; selecting the row is what lets the Delete key remove it.
    products->selectRow(0);
    QTest::keyClick(products, Qt::Key_Delete);
    QCOMPARE(messages.Titles(), QStringList{"Delete Row"});
    QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 1"), 0);
    QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_AREA WHERE PROD_KEY = 1"), 0);
    QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_AREA WHERE PROD_KEY = 3"), 1);
    QCOMPARE(products->Model()->DataRowCount(), 1);
    // Waits by polling, because the label and the area grid are not required to be up to date when
    // the key press returns.
    QTRY_VERIFY(screen.StateSales()->text().isEmpty());
    // The remaining product, key 3, has one area.
    QTRY_COMPARE(screen.Areas()->Model()->DataRowCount(),
                 1); // the areas of the product now current
    screen.close();
}

// Areas and product must go in one transaction. If the areas were deleted and kept deleted before
// the trigger aborts the product's deletion, the count of 2 below would fail.
void TstProdServ::failedDeleteKeepsBoth()
{
    qvtest::TempAppPath app;
    AddProducts();
    // The product row refuses to go: its areas must stay too.
    QVERIFY(RunSql(WorkingDb(), "CREATE TRIGGER keep_products BEFORE DELETE ON PRODUCT_OR_OCCUP "
                                "BEGIN SELECT RAISE(ABORT, 'product locked'); END")
                .isEmpty());
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    frmProdServ screen;
    QVERIFY(ShowActive(&screen));
    GridView *products = screen.Products();
    ClickCell(products, 0, 2);
    products->selectRow(0);
    QTest::keyClick(products, Qt::Key_Delete);
    // The confirmation comes first, so the error title is looked for anywhere in the list.
    QVERIFY(messages.Titles().contains(QStringLiteral("Grid Error")));
    QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_OR_OCCUP WHERE PROD_KEY = 1"), 1);
    QCOMPARE(Count("SELECT COUNT(*) FROM PRODUCT_AREA WHERE PROD_KEY = 1"), 2);
    // The grid must go on showing the row that the database kept.
    QCOMPARE(products->Model()->DataRowCount(), 2);
    screen.close();
}

void TstProdServ::labelEchoesTheName()
{
    qvtest::TempAppPath app;
    frmProdServ screen;
    QVERIFY(ShowActive(&screen));
    GridView *products = screen.Products();
    // The table is empty, so row 0 is the empty row and typing there starts a new product.
    ClickCell(products, 0, 2);
    // Type leaves the cell editor open, so the label is compared while the name is still unsaved.
    Type(products, "nuts");
    QCOMPARE(screen.StateSales()->text(), QStringLiteral("nuts"));
    Type(products, " &");
    QCOMPARE(screen.StateSales()->text(), QStringLiteral("nuts &"));
    Type(products, " B");
    // Blanks and capitals are not echoed.
    QCOMPARE(screen.StateSales()->text(), QStringLiteral("nuts & "));
    // Focus is in the cell's editor, so Tab goes there and not to the grid. It stores the name,
    // and the label then takes the whole of it, including the B it lacked while typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Working("SELECT PROD_NAME FROM PRODUCT_OR_OCCUP").toString(),
             QStringLiteral("nuts & B"));
    QCOMPARE(screen.StateSales()->text(), QStringLiteral("nuts & B"));
    screen.close();
}

// The address and the zip code mix digits with letters, a period and a hyphen, and must be stored
// as typed.
void TstProdServ::competitorsWithoutKeyFilter()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    {
        frmOccComp screen;
        QVERIFY(ShowActive(&screen));
        GridView *grid = screen.Competitors();
        TypeCell(grid, 0, 1, "Badger Plains Steel Works");
        TypeCell(grid, 0, 2, "88 Industrial Dr.");
        TypeCell(grid, 0, 5, "54935-1200");
        // The occupation grid filters its number columns.
        TypeCell(screen.Occupations(), 0, 3, "1x");
        screen.close();
    }
    QCOMPARE(messages.Texts(),
             QStringList{"x is not a number, Please enter only numbers for this field"});
    // The first competitor in an empty table gets key 1.
    QCOMPARE(Working("SELECT COMP_ZIP FROM PRODUCT_COMP WHERE PROD_COMP_KEY = 1").toString(),
             QStringLiteral("54935-1200"));
    QCOMPARE(Working("SELECT COMP_ADDRESS FROM PRODUCT_COMP").toString(),
             QStringLiteral("88 Industrial Dr."));
}

QTEST_MAIN(TstProdServ)
#include "tst_prodserv.moc"
