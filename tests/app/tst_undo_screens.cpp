// Undo and Redo on the real screens of the sample project: the screen stays open and shows the
// rows put back in place, the focus where it was; the totals and shares it computes are stored
// with the step (stored and shown agree with the inputs); deleting several rows is one step; a
// step or a grid row the database refuses changes nothing, moves no stack and says so.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/undomanager.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "shelltest.h"
#include "rules/format.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;

namespace {

double Stored(const QString &sql)
{
    return qvtest::Scalar(kWorkingDb, sql).toDouble();
}

bool RunOnWorkingDb(const QString &sql)
{
    QSqlQuery q(WorkingDb());
    return q.exec(sql);
}

// Every row of a table of the working database, as text, in row order.
QStringList TableRows(const QString &table)
{
    QSqlQuery q(WorkingDb());
    QStringList rows;
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuotedName(table))))
        return {QStringLiteral("<unreadable>")};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values.append(q.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

void Focus(QWidget *w)
{
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

// Types into a grid cell as the user does: the cell made current, the keys (the first opens the
// editor), then Tab.
void TypeIntoCell(GridView *grid, int row, const QString &column, const QString &text)
{
    Focus(grid);
    grid->setCurrentIndex(grid->Model()->index(row, grid->Model()->ColumnIndex(column)));
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// The shell with the sample project open (its blank rows added by a first look at the screens
// used here), its window the active one.
class Session {
public:
    Session() : messages_(MsgAnswer::Yes)
    {
        if (!app_.Error().isEmpty()) {
            error_ = app_.Error();
            return;
        }
        shelltest::ResetState(app_.Path());
        App().doNotShowNoProjectOpenMsg = true;
        shell_ = std::make_unique<Shell>();
        shell_->ShowMainWindow();
        QApplication::setActiveWindow(shell_->MainWindow());
        const QString sample = app_.File(QStringLiteral("loan.qv2"));
        if (!QTest::qWaitForWindowActive(shell_->MainWindow()) ||
            !QFile::copy(qEnvironmentVariable("QV_SOURCE_DIR") +
                             QStringLiteral("/samples/expansion.qv2"),
                         sample) ||
            !shell_->Lifecycle().OpenProject(sample))
            error_ = QStringLiteral("the sample project did not open");
    }
    const QString &Error() const { return error_; }
    Shell &shell() { return *shell_; }
    ScriptedMessages &Messages() { return messages_; }
    QUndoStack &Stack() { return shell_->Undo().Stack(); }
    bool Undo() { return Trigger(shell_->Undo().UndoAction()); }
    bool Redo() { return Trigger(shell_->Undo().RedoAction()); }
    template <typename T = QLineEdit>
    T *Child(const char *name) const
    {
        QWidget *screen = shell_->ActiveScreen();
        return screen ? screen->findChild<T *>(QLatin1String(name)) : nullptr;
    }

private:
    bool Trigger(QAction *action)
    {
        const int before = Stack().index();
        action->trigger();
        return Stack().index() != before;
    }

    qvtest::TempAppPath app_;
    ScriptedMessages messages_;
    std::unique_ptr<Shell> shell_;
    QString error_;
};

// The collateral totals stored agree with the rows: the three sums of Collateral.
void CompareCollateralTotals()
{
    for (const auto &[total, rows] :
         {std::pair{"COLL_VALUE", "COLL_MARKET_VALUE"}, std::pair{"COLL_PRIOR_LIENS", "COLL_LIEN"},
          std::pair{"COLL_NET_VALUE", "NET_COLLATERAL_VALUE"}})
        QCOMPARE(Stored(QStringLiteral("SELECT %1 FROM Totals").arg(QLatin1String(total))),
                 Stored(QStringLiteral("SELECT SUM(%1) FROM Collateral").arg(QLatin1String(rows))));
}

} // namespace

class TstUndoScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }

    // A field's step taken back and done again: the same screen, the focus in the field it was
    // in, the field taken back shows the stored value.
    void screenStaysAndFocusStays()
    {
        Session s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.shell().ShowScreen(kSecBorrower);
        QWidget *screen = s.shell().ActiveScreen();
        QLineEdit *name = s.Child("txtName");
        QLineEdit *city = s.Child("txtCity");
        const QString before = name->text();
        Focus(name);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("ACME TOOLS"));
        Focus(city);
        QCOMPARE(s.Stack().count(), 1);

        QVERIFY(s.Undo());
        QCOMPARE(s.shell().ActiveScreen(), screen); // not closed and opened again
        QCOMPARE(QApplication::focusWidget(), city);
        QCOMPARE(name->text(), before);
        QVERIFY(s.Redo());
        QCOMPARE(s.shell().ActiveScreen(), screen);
        QCOMPARE(QApplication::focusWidget(), city);
        QCOMPARE(name->text(), QStringLiteral("ACME TOOLS"));
        QCOMPARE(
            qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT BORR_NAME FROM Borrower")).toString(),
            QStringLiteral("ACME TOOLS"));
    }

    // Land 180,000 → 200,000 and Buildings changed too, both taken back: the grid keeps its
    // current cell and the focus, and the totals stored (before and after the screen's save)
    // are the sums of the rows, on both collateral screens.
    void collateralTotalsFollowUndo_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("grid");
        QTest::newRow("equity and collateral") << int(kSecEquityCollateral) << "ssgrdEquity";
        QTest::newRow("agency collateral") << int(kSecAgencyCollateral) << "ssgrdEquity";
    }
    void collateralTotalsFollowUndo()
    {
        QFETCH(int, section);
        QFETCH(QString, grid);
        Session s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.shell().ShowScreen(section);
        QWidget *screen = s.shell().ActiveScreen();
        auto *view = s.Child<GridView>(grid.toLatin1().constData());
        QVERIFY(view);
        QCOMPARE(Stored(QStringLiteral("SELECT COLL_VALUE FROM Totals")), 4040000.0);

        TypeIntoCell(view, 0, QStringLiteral("COLL_MARKET_VALUE"), QStringLiteral("200000"));
        QCOMPARE(Stored(QStringLiteral("SELECT COLL_VALUE FROM Totals")), 4060000.0);
        CompareCollateralTotals(); // stored with the row, in the same step
        TypeIntoCell(view, 1, QStringLiteral("COLL_MARKET_VALUE"), QStringLiteral("1700000"));
        QCOMPARE(s.Stack().count(), 2);
        const QModelIndex current = view->currentIndex();

        QVERIFY(s.Undo());
        QVERIFY(s.Undo());
        QCOMPARE(s.shell().ActiveScreen(), screen);
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->currentIndex(), current);
        QCOMPARE(view->Model()->Number(0, QStringLiteral("COLL_MARKET_VALUE")), 180000.0);
        QCOMPARE(Stored(QStringLiteral("SELECT COLL_VALUE FROM Totals")), 4040000.0);
        CompareCollateralTotals();
        auto *shown = s.Child("mskCollValue");
        QVERIFY(shown);
        QCOMPARE(shown->text(), FormatValue(4040000.0, kMoneyFormat));
        s.shell().ShowScreen(kMainMenu); // the screen's own save
        QCOMPARE(Stored(QStringLiteral("SELECT COLL_VALUE FROM Totals")), 4040000.0);
        CompareCollateralTotals();

        s.shell().ShowScreen(section);
        QVERIFY(s.Redo());
        QVERIFY(s.Redo());
        QCOMPARE(Stored(QStringLiteral("SELECT COLL_VALUE FROM Totals")), 4110000.0);
        CompareCollateralTotals();
    }

    // Two rows selected and deleted with the Delete key: one step, and its Undo brings both
    // back (with their amounts), its Redo takes both again.
    void twoRowDeleteIsOneStep()
    {
        Session s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.shell().ShowScreen(kSecDebts);
        auto *view = s.Child<GridView>("ssgrdDebts");
        QVERIFY(view && view->Model()->DataRowCount() >= 2);
        const int rows = view->Model()->DataRowCount();
        const double balances = Stored(QStringLiteral("SELECT SUM(LOAN_BALANCE) FROM Loan_Debt"));
        const int steps = s.Stack().count();

        Focus(view);
        view->setCurrentIndex(view->Model()->index(0, 1));
        view->selectRow(0);
        view->selectionModel()->select(view->Model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(view->Model()->DataRowCount(), rows - 2);
        QCOMPARE(s.Stack().count(), steps + 1);

        QVERIFY(s.Undo());
        QCOMPARE(view->Model()->DataRowCount(), rows);
        QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Loan_Debt")), double(rows));
        QCOMPARE(Stored(QStringLiteral("SELECT SUM(LOAN_BALANCE) FROM Loan_Debt")), balances);
        QVERIFY(s.shell().Undo().RedoAction()->isEnabled());
        QCOMPARE(s.shell().Undo().RedoAction()->text(), QStringLiteral("Redo Delete Rows"));
        QVERIFY(s.Redo());
        QCOMPARE(view->Model()->DataRowCount(), rows - 2);
        QVERIFY(s.Undo());
        QCOMPARE(view->Model()->DataRowCount(), rows);
    }

    // Other Funds 150,000 on Land, Tab, Undo: the totals and the Percent row follow the rows
    // put back (the shares shown and stored add up to 100 % of the total shown).
    void fundingSharesFollowUndo()
    {
        Session s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.shell().ShowScreen(kSecProposedFunding);
        auto *view = s.Child<GridView>("ssgrdFund");
        QVERIFY(view);
        TypeIntoCell(view, 0, QStringLiteral("OTHER_AMT"), QStringLiteral("150000"));
        QCOMPARE(Stored(QStringLiteral("SELECT FUND_TOTAL_OTHER_FUNDS FROM Totals")), 300000.0);
        QVERIFY(s.Undo());

        QCOMPARE(Stored(QStringLiteral("SELECT FUND_TOTAL_OTHER_FUNDS FROM Totals")), 150000.0);
        const double grand = Stored(QStringLiteral("SELECT FUND_TOTAL_TOTAL FROM Totals"));
        QCOMPARE(grand, 2375000.0);
        const struct {
            const char *field, *share, *total;
        } columns[] = {{"mskFundPerBorrCont", "FUND_PER_BORR_CONT", "FUND_TOTAL_BORR_CONT"},
                       {"mskFundPerAgcyFunds", "FUND_PER_AGCY_FUNDS", "FUND_TOTAL_AGCY_FUNDS"},
                       {"mskFundPerOtherFunds", "FUND_PER_OTHER_FUNDS", "FUND_TOTAL_OTHER_FUNDS"}};
        double sum = 0;
        for (const auto &c : columns) {
            const double expected =
                Stored(QStringLiteral("SELECT %1 FROM Totals").arg(QLatin1String(c.total))) / grand;
            const double share =
                Stored(QStringLiteral("SELECT %1 FROM Totals").arg(QLatin1String(c.share)));
            QVERIFY2(qAbs(share - expected) < 1e-9, c.share);
            QCOMPARE(s.Child(c.field)->text(), FormatValue(expected, QStringLiteral("##0.00%")));
            sum += share;
        }
        QVERIFY(qAbs(sum - 1.0) < 1e-9);
        QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Loan_Use WHERE "
                                       "ABS(PERCENT_OF_TOTAL - TOTAL_AMT / 2375000.0) > 1e-9")),
                 0.0);
    }

    // A step the database refuses (a trigger of the test's own) changes nothing: the stack stays
    // where it was, the message says so, and once the database takes it the step goes through.
    void refusedStepLeavesTheStack()
    {
        Session s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.shell().ShowScreen(kSecBorrower);
        QLineEdit *name = s.Child("txtName");
        Focus(name);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("ACME TOOLS"));
        Focus(s.Child("txtCity"));
        QCOMPARE(s.Stack().index(), 1);
        QVERIFY(RunOnWorkingDb(
            QStringLiteral("CREATE TEMP TRIGGER refuse_borrower BEFORE UPDATE ON main.Borrower "
                           "WHEN new.BORR_NAME IS NOT 'ACME TOOLS' "
                           "BEGIN SELECT RAISE(ABORT, 'the row is locked'); END")));
        s.Messages().Clear();

        QVERIFY(!s.Undo());
        QCOMPARE(s.Stack().index(), 1);
        QCOMPARE(s.Messages().Titles(), QStringList{QStringLiteral("Undo")});
        QVERIFY(s.Messages().Texts().constFirst().contains(QStringLiteral("the row is locked")));
        QVERIFY(s.Messages().Texts().constFirst().contains(QStringLiteral("nothing was changed")));
        QCOMPARE(name->text(), QStringLiteral("ACME TOOLS"));

        QVERIFY(RunOnWorkingDb(QStringLiteral("DROP TRIGGER temp.refuse_borrower")));
        QVERIFY(s.Undo());
        QCOMPARE(s.Stack().index(), 0);
        QVERIFY(s.Redo()); // the step was kept whole: Redo does it again
        QCOMPARE(name->text(), QStringLiteral("ACME TOOLS"));
    }

    // A grid row the table refuses is not written: no step, the message, the typed text stays
    // in its cell, and neither the row's table nor what the screen computes from the row (a net
    // value, the totals) is written.
    void refusedGridRowIsNoStep_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("debts") << int(kSecDebts) << "ssgrdDebts"
                               << "Loan_Debt"
                               << "CREDITOR"
                               << "Second Bank";
        QTest::newRow("collateral and its totals") << int(kSecEquityCollateral) << "ssgrdEquity"
                                                   << "Collateral"
                                                   << "COLL_MARKET_VALUE"
                                                   << "200000";
    }
    void refusedGridRowIsNoStep()
    {
        QFETCH(int, section);
        QFETCH(QString, grid);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        Session s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.shell().ShowScreen(section);
        auto *view = s.Child<GridView>(grid.toLatin1().constData());
        QVERIFY(view);
        const QStringList rows = TableRows(table);
        const QStringList totals = TableRows(QStringLiteral("Totals"));
        // Only a write of the typed column is refused; what follows from it would be taken.
        QVERIFY(RunOnWorkingDb(
            QStringLiteral("CREATE TEMP TRIGGER refuse_row BEFORE UPDATE OF %1 ON main.%2 "
                           "BEGIN SELECT RAISE(ABORT, 'the row is locked'); END")
                .arg(column, table)));
        const int steps = s.Stack().count();
        s.Messages().Clear();

        TypeIntoCell(view, 0, column, typed);
        QCOMPARE(s.Stack().count(), steps);
        QVERIFY(s.Messages().Titles().contains(QStringLiteral("Grid Error")));
        QCOMPARE(view->Model()->Text(0, column), typed); // left in place for mending
        QCOMPARE(TableRows(table), rows);
        QCOMPARE(TableRows(QStringLiteral("Totals")), totals);
        QVERIFY(RunOnWorkingDb(QStringLiteral("DROP TRIGGER temp.refuse_row")));
    }
};

QTEST_MAIN(TstUndoScreens)
#include "tst_undo_screens.moc"
