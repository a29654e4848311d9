// The "Package Review" window on the sample project with two faults put in: problems grouped by
// section with their counts; double-click or Enter opens the section through the dispatcher with
// the focus on the field or the grid row; "Refresh" follows what was typed; the print screen's
// button shows the counts and printing stays possible.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/shelltest.h"
#include "entry/fieldset.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "screens/printing/frmpackagereview.h"
#include "screens/printing/frmprint.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;

namespace {

QTreeWidgetItem *ProblemItem(QTreeWidget *tree, const QString &field)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        for (int c = 0; c < tree->topLevelItem(g)->childCount(); ++c)
            if (tree->topLevelItem(g)->child(c)->text(1) == field)
                return tree->topLevelItem(g)->child(c);
    return nullptr;
}

QWidget *BoundControl(QWidget *screen, const QString &table, const QString &column)
{
    for (FieldSet *set : screen->findChildren<FieldSet *>())
        if (set->Table().compare(table, Qt::CaseInsensitive) == 0)
            if (QWidget *w = set->Control(column))
                return w;
    return nullptr;
}

GridView *GridOf(QWidget *screen, const QString &table)
{
    for (GridView *grid : screen->findChildren<GridView *>())
        if (grid->Model()->Def().table.compare(table, Qt::CaseInsensitive) == 0)
            return grid;
    return nullptr;
}

} // namespace

class TstPackageReviewWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }
    void init();
    void cleanup();
    void groupsBySectionWithCounts();
    void longMessagesShowWhole_data();
    void longMessagesShowWhole();
    void doubleClickFocusesTheField();
    void enterSelectsTheGridRow();
    void refreshFollowsWhatWasTyped();
    void screenBehindKeepsItsFigures();
    void printScreenButtonNeverBlocksPrinting();

private:
    PackageReviewWindow *OpenReview();
    std::unique_ptr<qvtest::TempAppPath> app_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<qvtest::ScriptedMessages> messages_;
    QTimer modalCloser_;
};

void TstPackageReviewWindow::init()
{
    app_ = std::make_unique<qvtest::TempAppPath>();
    shelltest::ResetState(app_->Path());
    App().doNotShowNoProjectOpenMsg = true;
    App().userType = kDeveloper;
    messages_ = std::make_unique<qvtest::ScriptedMessages>(MsgAnswer::Yes);
    // The reminder a screen shows when it is left must not hold the test up.
    connect(&modalCloser_, &QTimer::timeout, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    modalCloser_.start(50);
    const QString sample =
        qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/samples/expansion.qv2");
    shell_ = std::make_unique<Shell>();
    shell_->ShowMainWindow();
    QVERIFY(shell_->Lifecycle().OpenProject(sample));
    // Two faults: an empty tax ID (a field) and a debt that matures before its loan date (a grid
    // row).
    QSqlQuery q(WorkingDb());
    QVERIFY(q.exec(QStringLiteral("UPDATE Borrower SET BORR_TAX_ID = ''")));
    QVERIFY(q.exec(
        QStringLiteral("UPDATE Loan_Debt SET MATURE_DATE = '1990-01-01' WHERE LOAN_DEBT_KEY = 3")));
}

void TstPackageReviewWindow::cleanup()
{
    modalCloser_.stop();
    modalCloser_.disconnect();
    if (auto *review = shell_->MainWindow()->findChild<PackageReviewWindow *>())
        delete review;
    shell_.reset();
    messages_.reset();
    app_.reset();
}

PackageReviewWindow *TstPackageReviewWindow::OpenReview()
{
    shell_->MainWindow()->Item(QStringLiteral("mnuReview"))->trigger();
    auto *review = shell_->MainWindow()->findChild<PackageReviewWindow *>();
    if (review) {
        review->Tree()->expandAll();
        if (!QTest::qWaitForWindowExposed(review))
            return nullptr;
    }
    return review;
}

void TstPackageReviewWindow::groupsBySectionWithCounts()
{
    PackageReviewWindow *review = OpenReview();
    QVERIFY(review);
    QVERIFY(review->isVisible());
    QCOMPARE(review->windowTitle(), QStringLiteral("Package Review"));
    QTreeWidget *tree = review->Tree();
    QStringList groups;
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        groups.append(tree->topLevelItem(g)->text(0));
    // The sample's notice of item 22 stays; the two faults join it, in section order.
    QCOMPARE(groups, (QStringList{"Borrower Information (1 error, 0 warnings)",
                                  "Debts & Receivable Info (0 errors, 1 warning)",
                                  "Environmental Info (0 errors, 0 warnings, 1 notice)"}));
    QVERIFY(ProblemItem(tree, QStringLiteral("Borrower.BORR_TAX_ID")));
    QVERIFY(!ProblemItem(tree, QStringLiteral("Borrower.BORR_TAX_ID"))->icon(0).isNull());
    QCOMPARE(review->findChild<QLabel *>(QStringLiteral("lblSummary"))->text(),
             QStringLiteral("1 error, 1 warning, 1 notice"));
}

// No message is cut short: a long one wraps over as many lines as its row needs, at any width
// of the window, and shows whole on the row's tooltip and, for the current row, under the list.
void TstPackageReviewWindow::longMessagesShowWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 980;
    QTest::newRow("narrow") << 560;
}

void TstPackageReviewWindow::longMessagesShowWhole()
{
    QFETCH(int, width);
    // A loan amount that differs everywhere gives the longest messages.
    QVERIFY(
        RunSql(WorkingDb(), "UPDATE AGCY_PROJ_SUMMARY SET Total_Loan_Amount = 1800000").isEmpty());
    PackageReviewWindow *review = OpenReview();
    QVERIFY(review);
    review->resize(width, 600);
    QCoreApplication::processEvents();
    QTreeWidget *tree = review->Tree();
    const QFontMetrics fm(tree->font());
    // The text can have at most the column's width less the indentation: it needs at least as
    // many lines as that width gives.
    const int room = tree->header()->sectionSize(0) - 2 * tree->indentation();
    auto *detail = review->findChild<QLabel *>(QStringLiteral("lblDetail"));
    int wrapped = 0;
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        for (int c = 0; c < tree->topLevelItem(g)->childCount(); ++c) {
            QTreeWidgetItem *item = tree->topLevelItem(g)->child(c);
            const ReviewProblem &p =
                review->Review().problems[item->data(0, Qt::UserRole + 1).toInt()];
            QCOMPARE(item->text(0), p.message);
            const int needed =
                fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, p.message).height();
            const int height = tree->visualItemRect(item).height();
            QVERIFY2(
                height >= needed,
                qPrintable(
                    QStringLiteral("%1 px for %2 px: %3").arg(height).arg(needed).arg(p.message)));
            if (needed > fm.lineSpacing())
                ++wrapped;
            QTextDocument tip; // the tooltip is rich text; what it shows is its plain text
            tip.setHtml(item->toolTip(0));
            QVERIFY2(tip.toPlainText().endsWith(p.message), qPrintable(tip.toPlainText()));
            tree->setCurrentItem(item);
            QVERIFY(detail->text().endsWith(p.message));
        }
    QVERIFY(wrapped >= 1); // the case the window is made for did arise
}

void TstPackageReviewWindow::doubleClickFocusesTheField()
{
    PackageReviewWindow *review = OpenReview();
    QVERIFY(review);
    QTreeWidget *tree = review->Tree();
    QTreeWidgetItem *item = ProblemItem(tree, QStringLiteral("Borrower.BORR_TAX_ID"));
    QVERIFY(item);
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // A double click is a press and release followed by the double-click event.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(shell_->ActiveScreenIndex(), int(kSecBorrower));
    QWidget *field = BoundControl(shell_->ActiveScreen(), QStringLiteral("Borrower"),
                                  QStringLiteral("BORR_TAX_ID"));
    QVERIFY(field);
    QCOMPARE(field->window()->focusWidget(), field);
}

void TstPackageReviewWindow::enterSelectsTheGridRow()
{
    PackageReviewWindow *review = OpenReview();
    QTreeWidget *tree = review->Tree();
    QTreeWidgetItem *item = ProblemItem(tree, QStringLiteral("Loan_Debt[3].MATURE_DATE"));
    QVERIFY(item);
    tree->setFocus();
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(shell_->ActiveScreenIndex(), int(kSecDebts));
    GridView *grid = GridOf(shell_->ActiveScreen(), QStringLiteral("Loan_Debt"));
    QVERIFY(grid);
    QCOMPARE(grid->window()->focusWidget(), grid);
    const QModelIndex current = grid->currentIndex();
    QCOMPARE(grid->Model()->Text(current.row(), grid->Model()->Def().keyColumn),
             QStringLiteral("3"));
    QCOMPARE(current.column(), grid->Model()->ColumnIndex(QStringLiteral("MATURE_DATE")));
}

void TstPackageReviewWindow::refreshFollowsWhatWasTyped()
{
    PackageReviewWindow *review = OpenReview();
    QTreeWidgetItem *item = ProblemItem(review->Tree(), QStringLiteral("Borrower.BORR_TAX_ID"));
    review->OpenProblem(item);
    auto *field = qobject_cast<QLineEdit *>(BoundControl(
        shell_->ActiveScreen(), QStringLiteral("Borrower"), QStringLiteral("BORR_TAX_ID")));
    QVERIFY(field);
    QTest::keyClicks(field, QStringLiteral("391876543"));
    // Not saved yet: the field still has the focus.
    QVERIFY(ProblemItem(review->Tree(), QStringLiteral("Borrower.BORR_TAX_ID")));
    QTest::mouseClick(review->findChild<QPushButton *>(QStringLiteral("cmdRefresh")),
                      Qt::LeftButton);
    QVERIFY(!ProblemItem(review->Tree(), QStringLiteral("Borrower.BORR_TAX_ID")));
    QCOMPARE(review->Review().Count(ReviewSeverity::Error), 0);
}

// The screen in front stays as it was while the review is open over it: every field shows what
// it showed before (the review stores the screen's edits first, which must not empty them).
void TstPackageReviewWindow::screenBehindKeepsItsFigures()
{
    shell_->ShowScreen(kSecRepayment);
    QWidget *screen = shell_->ActiveScreen();
    QVERIFY(screen);
    auto texts = [screen] {
        QStringList out;
        for (QLineEdit *edit : screen->findChildren<QLineEdit *>())
            if (edit->isVisible() && !edit->objectName().isEmpty())
                out.append(edit->objectName() + QLatin1Char('=') + edit->text());
        return out;
    };
    const QStringList before = texts();
    QVERIFY(std::any_of(before.cbegin(), before.cend(),
                        [](const QString &t) { return !t.endsWith(QLatin1Char('=')); }));
    PackageReviewWindow *review = OpenReview();
    QVERIFY(review);
    QCOMPARE(shell_->ActiveScreen(), screen);
    QCOMPARE(texts(), before);
    review->Refresh();
    QCOMPARE(texts(), before);
}

void TstPackageReviewWindow::printScreenButtonNeverBlocksPrinting()
{
    shell_->ShowScreen(kSecPrint);
    auto *print = qobject_cast<PrintScreen *>(shell_->ActiveScreen());
    QVERIFY(print);
    QCOMPARE(print->ReviewButton()->text(),
             QStringLiteral("Package &Review (1 error, 1 warning, 1 notice)"));
    print->Box(0)->click();
    QVERIFY(print->PrintButton()->isEnabled());
    QTest::mouseClick(print->ReviewButton(), Qt::LeftButton);
    auto *review = shell_->MainWindow()->findChild<PackageReviewWindow *>();
    QVERIFY(review && review->isVisible());
    QVERIFY(!review->isModal());
    // A fault mended while the window is open: its refresh updates the button.
    QSqlQuery q(WorkingDb());
    QVERIFY(q.exec(QStringLiteral("UPDATE Borrower SET BORR_TAX_ID = '39-1876543'")));
    review->Refresh();
    QCOMPARE(print->ReviewButton()->text(),
             QStringLiteral("Package &Review (0 errors, 1 warning, 1 notice)"));
    QVERIFY(print->PrintButton()->isEnabled());
}

QTEST_MAIN(TstPackageReviewWindow)
#include "tst_packagereviewwindow.moc"
