// A grid by keyboard and on a narrow screen: Tab into it marks the current cell, Ctrl+Tab and
// Ctrl+Shift+Tab leave it for the next or previous field (an open cell is written first), Tab
// stops only on editable cells and leaves after the last one, Ctrl+Delete and the context menu
// (Shift+F10) delete the current row, and a
// grid narrower than its columns narrows its text columns so the last column stays in view. What
// is on the screen follows the focus (the frame comes and goes with it), and the cells' texts paint
// as the style paints them.
#include "entry/focuskeys.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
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
        window.activateWindow(); // on a real X server, asked of the server
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

QVariant Cell(const QString &sql)
{
    return qvtest::Scalar(kWorkingDb, sql);
}

// What the window shows now: the screen's copy, not a fresh painting of the widget.
QImage OnScreen(QWidget *widget)
{
    QCoreApplication::processEvents();
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

bool Framed(GridView *grid, const QImage &viewport, const QModelIndex &cell)
{
    const QRect r = grid->visualRect(cell);
    const QRgb frame = grid->palette().color(QPalette::Text).rgb();
    return viewport.pixelColor(QPoint(r.left() + 1, r.center().y())).rgb() == frame &&
           viewport.pixelColor(QPoint(r.center().x(), r.top() + 1)).rgb() == frame;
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

    // The screen's copy equals a fresh painting after each move of the focus, with the style's
    // palette and with one that colours a grid without the focus otherwise.
    void frameOnScreenFollowsTheFocus_data()
    {
        QTest::addColumn<bool>("inactiveColoursDiffer");
        QTest::newRow("style's palette") << false;
        QTest::newRow("inactive colours differ") << true;
    }
    void frameOnScreenFollowsTheFocus()
    {
        QFETCH(bool, inactiveColoursDiffer);
        qvtest::TempAppPath app;
        qvtest::ScriptedMessages messages;
        Form form;
        if (inactiveColoursDiffer) {
            QPalette p = form.grid->palette();
            p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC0, 0xC0, 0xC0));
            p.setColor(QPalette::Inactive, QPalette::AlternateBase, QColor(0xE8, 0xE8, 0xE0));
            form.grid->setPalette(p);
        }
        QVERIFY(form.Show());
        QWidget *cells = form.grid->viewport();
        auto showsItsPainting = [cells] {
            return OnScreen(cells).convertToFormat(QImage::Format_RGB32) ==
                   cells->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        form.grid->setFocus(Qt::TabFocusReason);
        const QModelIndex first = form.grid->currentIndex();
        QVERIFY(Framed(form.grid, OnScreen(cells), first));
        // Typing opens the editor; Tab writes the cell and opens the next one, Escape closes that:
        // the next cell is framed, and only it.
        QTest::keyClick(form.grid, Qt::Key_Q);
        QVERIFY(form.grid->IsEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!form.grid->IsEditing());
        const QModelIndex next = form.grid->currentIndex();
        QCOMPARE(next.column(), first.column() + 1);
        QImage shot = OnScreen(cells);
        QVERIFY(Framed(form.grid, shot, next));
        QVERIFY(!Framed(form.grid, shot, first));
        QVERIFY(showsItsPainting());
        // A selected cell besides the current one; the focus elsewhere: no cell is framed, and
        // the selection shows as a grid without the focus shows it; back: the frame again.
        form.grid->selectionModel()->select(next.siblingAtColumn(next.column() + 2),
                                            QItemSelectionModel::Select);
        form.after->setFocus(Qt::TabFocusReason);
        QVERIFY(!Framed(form.grid, OnScreen(cells), next));
        QVERIFY(showsItsPainting());
        form.grid->setFocus(Qt::BacktabFocusReason);
        QVERIFY(Framed(form.grid, OnScreen(cells), next));
        QVERIFY(showsItsPainting());
    }

    void cellsPaintAsTheStyleDoes()
    {
        qvtest::TempAppPath app;
        for (const QString &name :
             {QStringLiteral("Quillvale Valley Creamery Cooperative of the Northern Plains and "
                             "its Eleven Member Dairies"),
              QStringLiteral("<b>Tagged</b> & Co"), QStringLiteral("Two\nlines"),
              QStringLiteral("Short")})
            QVERIFY(RunSql(WorkingDb(),
                           "INSERT INTO Lender_Prev_Loans VALUES ((SELECT COUNT(*) + 1 FROM "
                           "Lender_Prev_Loans), ?, 'Business and Industry', 2400000, 1920000, "
                           "'2001-03-04')",
                           {name})
                        .isEmpty());
        auto *model = new GridModel(PrevLoansGrid());
        model->Reload();
        GridView view(model);
        view.resize(700, 220);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.clearFocus(); // no frame of our own on the current cell
        view.selectionModel()->select(model->index(1, 3), QItemSelectionModel::Select);
        // Painted twice: the second painting takes the texts laid out by the first.
        view.viewport()->grab();
        const QImage ours = view.viewport()->grab().toImage();
        QStyledItemDelegate plain;
        view.setItemDelegate(&plain);
        const QImage styles = view.viewport()->grab().toImage();
        view.setItemDelegate(view.Delegate());
        QCOMPARE(ours, styles);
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

    // Tab goes from editable cell to editable cell (a computed column is passed over) and leaves
    // the grid after the last one, the new row's; Shift+Tab leaves it before the first.
    void tabLeavesAfterTheLastEditableCell()
    {
        qvtest::TempAppPath app;
        qvtest::ScriptedMessages messages;
        QCOMPARE(RunSql(WorkingDb(), "INSERT INTO Lender_Prev_Loans (PREV_LOAN_KEY, BORR_NAME) "
                                     "VALUES (1, 'Old name')"),
                 QString());
        GridDef def = PrevLoansGrid();
        def.columns[3].displayOnly = true; // "Total Loan Amount" computed
        Form form;
        auto *model = new GridModel(def);
        model->Reload();
        auto *grid = new GridView(model, &form.window);
        form.window.layout()->replaceWidget(form.grid, grid);
        delete form.grid;
        form.grid = grid;
        QWidget::setTabOrder(form.before, grid);
        QWidget::setTabOrder(grid, form.after);
        QVERIFY(form.Show());
        form.before->setFocus();
        QList<QPair<int, int>> stops;
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != form.after;
             ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (grid->hasFocus())
                stops.append({grid->currentIndex().row(), grid->currentIndex().column()});
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.after));
        const QList<QPair<int, int>> expected{{0, 1}, {0, 2}, {0, 4}, {0, 5},
                                              {1, 1}, {1, 2}, {1, 4}, {1, 5}};
        QCOMPARE(stops, expected);
        QTest::keyClick(form.after, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        // Typed into a row's last cell, Tab stores it and opens the next row's first cell.
        grid->setCurrentIndex(model->index(0, 5));
        QTest::keyClicks(grid, QStringLiteral("1/2/2020"));
        QVERIFY(grid->IsEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(grid->currentIndex(), model->index(1, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(Cell("SELECT CLOSING_DATE FROM Lender_Prev_Loans").toString(),
                 QStringLiteral("2020-01-02"));
        // The editor of the last cell (the new row's) closed by Tab leaves the grid.
        grid->setCurrentIndex(model->index(1, 5));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->IsEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.after));
        QVERIFY(!grid->IsEditing());
        // Shift+Tab from the first editable cell leaves for the field before.
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentIndex(model->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.before));
    }

    // Ctrl+Delete deletes the current cell's row; the Menu key or Shift+F10 opens the grid's
    // menu with "Delete Row" and its key.
    void rowDeletedByKeyboard()
    {
        qvtest::TempAppPath app;
        qvtest::ScriptedMessages messages(MsgAnswer::Yes);
        for (int key : {1, 2})
            QCOMPARE(RunSql(WorkingDb(), QStringLiteral("INSERT INTO Lender_Prev_Loans "
                                                        "(PREV_LOAN_KEY, BORR_NAME) VALUES (%1, "
                                                        "'Name %1')")
                                             .arg(key)),
                     QString());
        Form form;
        form.grid->Model()->Reload();
        QVERIFY(form.Show());
        form.grid->setFocus(Qt::TabFocusReason);
        form.grid->setCurrentIndex(form.grid->Model()->index(1, 2));
        QTest::keyClick(form.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Cell("SELECT COUNT(*) FROM Lender_Prev_Loans").toInt(), 1);
        QCOMPARE(Cell("SELECT BORR_NAME FROM Lender_Prev_Loans").toString(),
                 QStringLiteral("Name 1"));

        QStringList offered;
        QTimer::singleShot(100, [&offered] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (const QAction *a : menu->actions())
                    offered.append(a->text() + QLatin1Char('|') +
                                   a->shortcut().toString(QKeySequence::PortableText));
                menu->close();
            }
        });
        form.grid->setCurrentIndex(form.grid->Model()->index(0, 1));
        QTest::keyClick(form.grid, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(offered, QStringList{QStringLiteral("Delete Row|Ctrl+Del")});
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
    // A click on the cell that is already current, and typing at once: every key lands in the
    // cell, whether the editor opens with the first key or after the double-click time.
    void keysAfterAClickOnTheCurrentCell_data()
    {
        QTest::addColumn<bool>("rowFirst"); // a row already there, or the new row of an empty grid
        QTest::newRow("new row of an empty grid") << false;
        QTest::newRow("a row already there") << true;
    }
    void keysAfterAClickOnTheCurrentCell()
    {
        QFETCH(bool, rowFirst);
        qvtest::TempAppPath app;
        if (rowFirst)
            QCOMPARE(RunSql(WorkingDb(), "INSERT INTO Lender_Prev_Loans (PREV_LOAN_KEY, "
                                         "BORR_NAME) VALUES (1, 'Old name')"),
                     QString());
        Form form;
        QVERIFY(form.Show());
        form.grid->setFocus();
        QTRY_VERIFY(form.grid->hasFocus());
        const QModelIndex cell = form.grid->Model()->index(0, 1);
        form.grid->setCurrentIndex(cell);
        QCOMPARE(form.grid->currentIndex(), cell);
        QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {},
                          form.grid->visualRect(cell).center());
        QTest::qWait(20);
        // Typed at a normal speed, well inside the double-click time.
        const QString typed = QStringLiteral("Seller of 77 Canyon Road");
        for (QChar c : typed) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, c.toLatin1());
            QTest::qWait(15);
        }
        QTest::qWait(QApplication::doubleClickInterval() + 200); // the click's own editing time
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        auto *editor = qobject_cast<QLineEdit *>(focus);
        QVERIFY(editor);
        QVERIFY2(editor->text().endsWith(typed), qPrintable(editor->text()));
        QTest::keyClick(focus, Qt::Key_Tab);
        const QString stored = Cell("SELECT BORR_NAME FROM Lender_Prev_Loans WHERE "
                                    "PREV_LOAN_KEY = 1")
                                   .toString();
        QVERIFY2(stored.endsWith(typed), qPrintable(stored));
    }
};

QTEST_MAIN(TstGridKeyboard)
#include "tst_gridkeyboard.moc"
