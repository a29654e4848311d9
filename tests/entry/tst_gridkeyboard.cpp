// A grid by keyboard and on a narrow screen: Tab into it marks the current cell, Ctrl+Tab and
// Ctrl+Shift+Tab leave it for the next or previous field (an open cell is written first), and a
// grid narrower than its columns narrows its text columns so the last column stays in view.
#include "entry/focuskeys.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "store/moddb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace qv;

namespace {

GridDef PrevLoansGrid()
{
    GridDef d;
    d.objectName = "ssgrdPrevLoans";
    d.table = "Lender_Prev_Loans";
    d.columns = {
        KeyColumn("PREV_LOAN_KEY"),
        TextColumn("Borrower Name", "BORR_NAME"),
        TextColumn("Type of Program", "PROGRAM_TYPE", Qt::AlignCenter),
        MoneyColumn("Total Loan Amount", "FULL_LOAN_AMT", Qt::AlignCenter),
        MoneyColumn("Guaranteed Loan Amount", "GUAR_LOAN_AMT", Qt::AlignCenter),
        DateColumn("Closing Date", "CLOSING_DATE"),
    };
    return d;
}

// A field, the grid and another field, shown as the active window.
struct Form {
    QWidget window;
    QLineEdit *before = nullptr;
    GridView *grid = nullptr;
    QLineEdit *after = nullptr;

    Form()
    {
        before = new QLineEdit(&window);
        auto *model = new GridModel(PrevLoansGrid());
        model->Reload();
        grid = new GridView(model, &window);
        after = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        window.resize(900, 300);
    }
    bool Show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

QVariant Cell(const QString &sql)
{
    return qvtest::Scalar(kWorkingDb, sql);
}

} // namespace

class TstGridKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallScreenFocusKeys(); }

    void currentCellMarkedAfterTab()
    {
        qvtest::TempAppPath app;
        Form form;
        QVERIFY(form.Show());
        form.before->setFocus();
        QTest::keyClick(form.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.grid));
        const QModelIndex current = form.grid->currentIndex();
        QVERIFY(current.isValid());
        QVERIFY(!form.grid->isColumnHidden(current.column()));
        // The cell carries a frame in the text colour on its edges.
        QCoreApplication::processEvents();
        const QImage shot = form.grid->viewport()->grab().toImage();
        const QRect cell = form.grid->visualRect(current);
        const QColor frame = form.grid->palette().color(QPalette::Text);
        for (const QPoint &p :
             {QPoint(cell.left() + 1, cell.center().y()), QPoint(cell.center().x(), cell.top() + 1),
              QPoint(cell.right() - 1, cell.center().y())})
            QCOMPARE(shot.pixelColor(p).rgb(), frame.rgb());
        // Another cell is not framed.
        const QRect other = form.grid->visualRect(current.siblingAtColumn(current.column() + 1));
        QVERIFY(shot.pixelColor(QPoint(other.left() + 1, other.center().y())).rgb() != frame.rgb());
    }

    void ctrlTabLeavesTheGrid()
    {
        qvtest::TempAppPath app;
        qvtest::ScriptedMessages messages;
        Form form;
        QVERIFY(form.Show());
        form.grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.grid, Qt::Key_Q); // opens the cell's editor
        QVERIFY(form.grid->IsEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.after));
        QCOMPARE(Cell("SELECT BORR_NAME FROM Lender_Prev_Loans").toString(), QStringLiteral("q"));
        QTest::keyClick(form.after, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.grid));
        QTest::keyClick(form.grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.before));
        // Plain Tab inside the grid still moves from cell to cell.
        form.grid->setFocus(Qt::TabFocusReason);
        const int column = form.grid->currentIndex().column();
        QTest::keyClick(form.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.grid));
        QCOMPARE(form.grid->currentIndex().column(), column + 1);
    }

    void narrowGridKeepsTheLastColumnInView()
    {
        qvtest::TempAppPath app;
        QVERIFY(
            RunSql(WorkingDb(),
                   "INSERT INTO Lender_Prev_Loans VALUES (1, ?, 'Business and Industry', 2400000, "
                   "1920000, NULL)",
                   {QStringLiteral("Quillvale Valley Creamery Cooperative of the Northern Plains")})
                .isEmpty());
        auto *model = new GridModel(PrevLoansGrid());
        model->Reload();
        GridView view(model);
        view.resize(760, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        const int last = 5;
        QVERIFY2(view.columnViewportPosition(last) + view.columnWidth(last) <=
                     view.viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(view.columnViewportPosition(last))
                                .arg(view.columnWidth(last))
                                .arg(view.viewport()->width())));
        // The numbers keep their width; the captions that no longer fit wrap.
        QVERIFY(view.columnWidth(3) >=
                view.fontMetrics().horizontalAdvance(QStringLiteral("$2,400,000.00")));
        QVERIFY(int(view.horizontalHeader()->defaultAlignment()) & Qt::TextWordWrap);
        // Wide again: the name has its room back.
        view.resize(1400, 200);
        QCoreApplication::processEvents();
        QVERIFY(view.columnWidth(1) >
                view.fontMetrics().horizontalAdvance(QStringLiteral("Quillvale Valley Creamery")));
    }
};

QTEST_MAIN(TstGridKeyboard)
#include "tst_gridkeyboard.moc"
