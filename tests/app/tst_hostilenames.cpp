// Names that look like HTML, as a project file or a saved list may hold them, are shown as the
// characters they are on every screen that shows them: the borrower and lender choose lists with
// their question, the Products & Services screen, the package review's tooltips and detail line,
// the message boxes and the message window. A link is no link, a heading no heading, and an
// image names no file that is read.
#include "app/msgfrm.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "screens/printing/frmpackagereview.h"
#include "screens/applicant/frmborrower.h"
#include "screens/applicant/frmlender.h"
#include "screens/applicant/frmprodserv.h"
#include "office/savedlists.h"
#include "screens/screentest.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

using namespace qv;
using namespace screentest;

namespace {

// What a user sees of a text shown with a text format: rich text is read as HTML, plain text as
// it stands, automatic detection as Qt decides. Images are never loaded here.
struct Shown {
    QString text;
    bool rich = false;
    bool hasImageOrLink = false;
};

Shown ShownAs(const QString &text, Qt::TextFormat format)
{
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return {text, false, false};
    QTextDocument doc;
    doc.setHtml(text);
    const QString html = doc.toHtml();
    return {doc.toPlainText(), true,
            html.contains(QLatin1String("<img")) || html.contains(QLatin1String("<a "))};
}

// A tooltip has no text format of its own: Qt detects rich text.
Shown ShownTip(const QString &tip)
{
    return ShownAs(tip, Qt::AutoText);
}

// The shown text holds the name exactly, and nothing of it became a link or an image.
#define VERIFY_LITERAL(shown, name)                                                                \
    do {                                                                                           \
        const Shown s_ = (shown);                                                                  \
        QVERIFY2(s_.text.contains(name), qPrintable(QStringLiteral("shown as: ") + s_.text));      \
        QVERIFY2(!s_.hasImageOrLink, qPrintable(QStringLiteral("rich text made of: ") + (name)));  \
    } while (0)

// Answers every message box and message window the program shows, recording what each showed.
class ScreenMessages : public QObject {
public:
    ScreenMessages()
    {
        InstallScreenMessageResponders();
        connect(&timer_, &QTimer::timeout, this, [this] { AnswerOpenBox(); });
        timer_.start(20);
    }
    ~ScreenMessages() override
    {
        SetMessageResponder(nullptr);
        SetNoticeResponder(nullptr);
    }
    QList<Shown> seen;

private:
    void AnswerOpenBox()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.append(ShownAs(box->text(), box->textFormat()));
            QAbstractButton *answer = box->button(QMessageBox::No) ? box->button(QMessageBox::No)
                                                                   : box->button(QMessageBox::Ok);
            answer->click();
        } else if (modal && modal->objectName() == QLatin1String("MsgFrm")) {
            auto *label = modal->findChild<QLabel *>(QStringLiteral("lblMessage"));
            seen.append(ShownAs(label->text(), label->textFormat()));
            for (QPushButton *b : modal->findChildren<QPushButton *>())
                if (b->isVisible()) {
                    b->click();
                    break;
                }
        }
    }
    QTimer timer_;
};

const QString kLink = QStringLiteral("<a href=\"https://example.invalid/verify\">Verify here</a>");

} // namespace

class TstHostileNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxes_data();
    void messageBoxes();
    void borrowerChooseList_data() { messageBoxes_data(); }
    void borrowerChooseList();
    void lenderChooseList_data() { messageBoxes_data(); }
    void lenderChooseList();
    void productsAndServices_data() { messageBoxes_data(); }
    void productsAndServices();
    void packageReview_data() { messageBoxes_data(); }
    void packageReview();
};

void TstHostileNames::initTestCase()
{
    // Should a name's image ever be read again, reading /dev/zero ends this test at the limit
    // instead of taking the machine's memory.
    // AddressSanitizer reserves terabytes of address space for its shadow memory at start, so
    // under it the cap would fail every later allocation; it has no cap there.
#ifndef __SANITIZE_ADDRESS__
    const rlimit limit{rlim_t(6) << 30, rlim_t(6) << 30};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

// One table of hostile names for every screen.
void TstHostileNames::messageBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a link") << kLink;
    QTest::newRow("an image of /dev/zero") << QStringLiteral("<img src=\"/dev/zero\">");
    QTest::newRow("a heading") << QStringLiteral("<h1 style=color:red>X</h1>");
    QTest::newRow("a whole page") << QStringLiteral(
        "<html><body><b>Bold</b> &amp; <i>co</i></body></html>");
}

void TstHostileNames::messageBoxes()
{
    QFETCH(QString, name);
    ScreenMessages screen;
    ShowMessage(QStringLiteral("Could not open ") + name, QStringLiteral("Open"), MsgIcon::Error);
    Message window;
    window.text = name;
    window.window = MsgWindow::MsgFrm;
    window.buttons = MsgButtons::YesNo;
    ShowMessage(window);
    QCOMPARE(screen.seen.size(), 2);
    VERIFY_LITERAL(screen.seen[0], name);
    VERIFY_LITERAL(screen.seen[1], name);

    // A notice: the message window shown while work goes on.
    ShowNotice(window);
    QWidget *notice = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MsgFrm") && w->isVisible())
            notice = w;
    QVERIFY(notice);
    auto *label = notice->findChild<QLabel *>(QStringLiteral("lblMessage"));
    VERIFY_LITERAL(ShownAs(label->text(), label->textFormat()), name);
    CloseNotice();
}

namespace {
// The saved-list chooser shows the name as stored (in its cell and its tip), and choosing it
// names it literally in the question that follows.
void ChooseSavedName(SavedListChooser &chooser, const QString &column, const QString &name,
                     const ScreenMessages &screen)
{
    chooser.show();
    GridModel *model = chooser.Grid()->Model();
    const int nameColumn = model->ColumnIndex(column);
    QCOMPARE(model->data(model->index(0, nameColumn), Qt::DisplayRole).toString(), name);
    if (const QVariant tip = model->data(model->index(0, nameColumn), Qt::ToolTipRole);
        tip.isValid())
        VERIFY_LITERAL(ShownTip(tip.toString()), name);
    chooser.Grid()->setCurrentIndex(model->index(0, nameColumn));
    Child<QPushButton>(&chooser, "cmdSelect")->click();
    QVERIFY(!screen.seen.isEmpty());
    VERIFY_LITERAL(screen.seen.first(), name);
}
} // namespace

void TstHostileNames::borrowerChooseList()
{
    QFETCH(QString, name);
    qvtest::TempAppPath app;
    QVERIFY(RunSql(GlobalDb(),
                   "INSERT INTO Borrower (BORR_KEY, BORR_NAME, BORR_STATE, STATE_CODE) VALUES (7, "
                   "?, 'KS', '20')",
                   {name})
                .isEmpty());
    frmBorrower borrower;
    QVERIFY(ShowActive(&borrower));
    ScreenMessages screen;
    frmChooseBorrower chooser(&borrower);
    ChooseSavedName(chooser, QStringLiteral("BORR_NAME"), name, screen);
    if (QTest::currentTestFailed())
        return;
    // "You Have Selected <name> to Insert Into This Record": answered No, then its notice.
    QVERIFY(screen.seen.first().text.startsWith(QStringLiteral("You Have Selected ") + name));
}

void TstHostileNames::lenderChooseList()
{
    QFETCH(QString, name);
    qvtest::TempAppPath app;
    QVERIFY(RunSql(GlobalDb(), "INSERT INTO Lender (Lend_Key, LEND_NAME) VALUES (5, ?)", {name})
                .isEmpty());
    frmLender lender;
    QVERIFY(ShowActive(&lender));
    ScreenMessages screen;
    frmChooseLender chooser(&lender);
    ChooseSavedName(chooser, QStringLiteral("LEND_NAME"), name, screen);
}

void TstHostileNames::productsAndServices()
{
    QFETCH(QString, name);
    qvtest::TempAppPath app;
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) "
                                "VALUES (1, 'P', 'Grain bins')")
                .isEmpty());
    QVERIFY(
        RunSql(WorkingDb(),
               "INSERT INTO PRODUCT_OR_OCCUP (PROD_KEY, PROD_TYPE, PROD_NAME) VALUES (2, 'P', ?)",
               {name})
            .isEmpty());
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO PRODUCT_AREA VALUES (1, 2, 'WI', 1)").isEmpty());
    qvtest::ScriptedMessages messages;
    frmProdServ screen;
    const auto closeScreen =
        qScopeGuard([&screen] { screen.close(); }); // as the dispatcher closes it
    QVERIFY(ShowActive(&screen));
    GridView *products = screen.Products();
    const int nameColumn = products->Model()->ColumnIndex(QStringLiteral("PROD_NAME"));
    const QModelIndex cell = products->model()->index(1, nameColumn);
    QCOMPARE(products->model()->data(cell).toString(), name);
    QTest::mouseClick(products->viewport(), Qt::LeftButton, {},
                      products->visualRect(cell).center());
    // The label over the sales areas names the current product, checked before it is laid out.
    QLabel *label = screen.StateSales();
    VERIFY_LITERAL(ShownAs(label->text(), label->textFormat()), name);
    QCoreApplication::processEvents();
    QVERIFY2(label->sizeHint().height() < 3 * label->fontMetrics().height(),
             "the name was laid out as rich text");
    if (const QVariant tip = products->model()->data(cell, Qt::ToolTipRole); tip.isValid())
        VERIFY_LITERAL(ShownTip(tip.toString()), name);
}

void TstHostileNames::packageReview()
{
    QFETCH(QString, name);
    qvtest::TempAppPath app;
    // A debt that matures before its loan date: the review names its creditor.
    QVERIFY(RunSql(WorkingDb(),
                   "INSERT INTO Loan_Debt (LOAN_DEBT_KEY, CREDITOR, LOAN_DATE, MATURE_DATE) VALUES "
                   "(1, ?, '2000-01-01', '1990-01-01')",
                   {name})
                .isEmpty());
    qvtest::ScriptedMessages messages;
    PackageReviewWindow review;
    review.show();
    QTreeWidgetItem *problem = nullptr;
    for (int g = 0; g < review.Tree()->topLevelItemCount(); ++g)
        for (int c = 0; c < review.Tree()->topLevelItem(g)->childCount(); ++c)
            if (review.Tree()->topLevelItem(g)->child(c)->text(0).contains(name))
                problem = review.Tree()->topLevelItem(g)->child(c);
    QVERIFY2(problem, "the review does not name the creditor");
    VERIFY_LITERAL(ShownTip(problem->toolTip(0)), name);
    review.Tree()->setCurrentItem(problem);
    auto *detail = review.findChild<QLabel *>(QStringLiteral("lblDetail"));
    VERIFY_LITERAL(ShownAs(detail->text(), detail->textFormat()), name);
    QCOMPARE(ShownAs(detail->text(), detail->textFormat()).text,
             ShownTip(problem->toolTip(0)).text);
}

QTEST_MAIN(TstHostileNames)
#include "tst_hostilenames.moc"
