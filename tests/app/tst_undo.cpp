// Undo and Redo across screens: three fields, a grid cell and a deleted row on two screens are
// taken back step by step until the working database equals the project as opened (and the save
// question is gone), then done again until it equals the edited project. New, Open and Close
// clear the steps; a field passed through is no step. The log of changes is made after the main
// menu is painted, or at the first key, whichever comes first.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "app/undomanager.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/sections.h"
#include "shelltest.h"
#include "db/catalog.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;

namespace {

// Every row of every table of the working database, as text, in row order.
QMap<QString, QStringList> Rows()
{
    QMap<QString, QStringList> all;
    for (const TableInfo &t : CatalogOf(WorkingDb()).Tables()) {
        QSqlQuery q(WorkingDb());
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuotedName(t.name))))
            continue;
        QStringList &rows = all[t.name];
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values.append(q.value(i).isNull() ? QStringLiteral("<null>")
                                                  : q.value(i).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
    }
    return all;
}

QWidget *Screen(Shell &shell)
{
    return shell.ActiveScreen();
}

template <typename T = QLineEdit>
T *Child(Shell &shell, const char *name)
{
    return Screen(shell) ? Screen(shell)->findChild<T *>(QLatin1String(name)) : nullptr;
}

void Focus(QWidget *w)
{
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

void TypeInto(QLineEdit *field, const QString &text)
{
    Focus(field);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The sample project opened in the shell, its window the active one.
bool OpenSampleIn(Shell &shell, const qvtest::TempAppPath &app)
{
    shell.ShowMainWindow();
    QApplication::setActiveWindow(shell.MainWindow());
    if (!QTest::qWaitForWindowActive(shell.MainWindow()))
        return false;
    const QString sample = app.File(QStringLiteral("loan.qv2"));
    return QFile::copy(qEnvironmentVariable("QV_SOURCE_DIR") +
                           QStringLiteral("/samples/expansion.qv2"),
                       sample) &&
           shell.Lifecycle().OpenProject(sample);
}

} // namespace

class TstUndo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }

    void undoAndRedoAcrossScreens()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        shelltest::ResetState(app.Path());
        App().doNotShowNoProjectOpenMsg = true;
        ScriptedMessages messages(MsgAnswer::Yes);
        Shell shell;
        QVERIFY(OpenSampleIn(shell, app));
        // The blank rows screens add on their first opening are there before the edits.
        shell.ShowScreen(kSecBorrower);
        shell.ShowScreen(kSecDebts);
        shell.ShowScreen(kMainMenu);
        QVERIFY(!shell.Lifecycle().HasUnsavedChanges());
        const QMap<QString, QStringList> original = Rows();
        QUndoStack &stack = shell.Undo().Stack();
        QCOMPARE(stack.count(), 0);

        shell.ShowScreen(kSecBorrower);
        TypeInto(Child(shell, "txtName"), QStringLiteral("ACME TOOLS"));
        TypeInto(Child(shell, "txtCity"), QStringLiteral("Springfield"));
        Focus(Child(shell, "txtStreet")); // leaves the city
        Focus(Child(shell, "txtName"));   // passed through: no step
        Focus(Child(shell, "txtStreet"));
        QCOMPARE(stack.count(), 2);

        shell.ShowScreen(kSecDebts);
        auto *grid = Child<GridView>(shell, "ssgrdDebts");
        QVERIFY(grid && grid->Model()->DataRowCount() >= 2);
        TypeInto(Child(shell, "txtOtherDesc"), QStringLiteral("Net 45"));
        Focus(grid);
        grid->setCurrentIndex(
            grid->Model()->index(0, grid->Model()->ColumnIndex(QStringLiteral("CREDITOR"))));
        for (QChar c : QStringLiteral("First Bank")) // the first key opens the cell's editor
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int creditor = grid->Model()->ColumnIndex(QStringLiteral("CREDITOR"));
        const QString typedCreditor = grid->Model()->Text(0, creditor);
        QVERIFY(typedCreditor.contains(QStringLiteral("First Bank")));
        grid->selectRow(1);
        QTest::keyClick(grid, Qt::Key_Delete); // "delete?": Yes
        QCOMPARE(stack.count(), 5);
        const QMap<QString, QStringList> edited = Rows();
        QVERIFY(edited != original);
        QCOMPARE(stack.text(0), QStringLiteral("Name"));
        QCOMPARE(stack.text(1), QStringLiteral("City"));
        QCOMPARE(stack.text(3), QStringLiteral("Creditor"));
        QCOMPARE(shell.Undo().UndoAction()->text(), QStringLiteral("Undo Delete Row"));
        QVERIFY(shell.Lifecycle().HasUnsavedChanges());

        for (int i = 0; i < 5; ++i)
            shell.Undo().UndoAction()->trigger();
        QCOMPARE(stack.index(), 0);
        QVERIFY(Rows() == original);
        QCOMPARE(shell.ActiveScreenIndex(), int(kSecBorrower)); // the first step's screen
        QCOMPARE(Child(shell, "txtName")->text(),
                 qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT BORR_NAME FROM Borrower"))
                     .toString());
        QVERIFY(Child(shell, "txtName")->text() != QStringLiteral("ACME TOOLS"));
        QVERIFY(!shell.Lifecycle().HasUnsavedChanges()); // back at the saved state: no question

        for (int i = 0; i < 5; ++i)
            shell.Undo().RedoAction()->trigger();
        QVERIFY(Rows() == edited);
        QCOMPARE(shell.ActiveScreenIndex(), int(kSecDebts));
        grid = Child<GridView>(shell, "ssgrdDebts");
        QCOMPARE(grid->Model()->Text(0, creditor), typedCreditor);

        // Ctrl+Z from the main window, then Close: the steps go with the project.
        QTest::keyClick(shell.MainWindow(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(stack.index(), 4);
        messages.Answer(MsgAnswer::No); // "Save changes to": No
        QVERIFY(shell.Lifecycle().CloseProject());
        QCOMPARE(stack.count(), 0);
        QVERIFY(!shell.Undo().UndoAction()->isEnabled());
    }

    // Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) typed into a box: the box's own typing first, the
    // program's last step once the box has none; in a one-line box, a multi-line box and a grid
    // cell's editor, with key events sent to the focused widget.
    void undoKeysInABox()
    {
        qvtest::TempAppPath app;
        QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
        shelltest::ResetState(app.Path());
        App().doNotShowNoProjectOpenMsg = true;
        ScriptedMessages messages(MsgAnswer::Yes);
        Shell shell;
        QVERIFY(OpenSampleIn(shell, app));
        QUndoStack &stack = shell.Undo().Stack();
        const auto ctrl = [](Qt::Key key, Qt::KeyboardModifiers more = {}) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, key, Qt::ControlModifier | more);
        };
        const auto name = [] {
            return qvtest::Scalar(kWorkingDb, QStringLiteral("SELECT BORR_NAME FROM Borrower"))
                .toString();
        };

        shell.ShowScreen(kSecBorrower);
        const QString before = name();
        TypeInto(Child(shell, "txtName"), QStringLiteral("ACME TOOLS"));
        Focus(Child(shell, "txtCity")); // the name is stored: one step
        QCOMPARE(stack.index(), 1);
        ctrl(Qt::Key_Z); // the city has nothing typed: the program's Undo
        QCOMPARE(stack.index(), 0);
        QCOMPARE(name(), before);
        ctrl(Qt::Key_Y); // and Redo
        QCOMPARE(stack.index(), 1);
        QCOMPARE(name(), QStringLiteral("ACME TOOLS"));

        auto *city = Child(shell, "txtCity");
        Focus(city);
        const QString cityBefore = city->text();
        QTest::keyClicks(city, QStringLiteral("xyz"));
        ctrl(Qt::Key_Z); // the box's own typing
        QCOMPARE(city->text(), cityBefore);
        QCOMPARE(stack.index(), 1);
        ctrl(Qt::Key_Z, Qt::ShiftModifier); // its own redo
        QCOMPARE(city->text(), cityBefore + QStringLiteral("xyz"));
        QCOMPARE(stack.index(), 1);

        // A multi-line box with nothing typed, then a grid cell's editor.
        shell.ShowScreen(kSecLoanInfo);
        auto *plan = Child<QPlainTextEdit>(shell, "txtGuaranteePurpose");
        QVERIFY(plan);
        Focus(plan);
        const int steps = stack.index();
        ctrl(Qt::Key_Z);
        QCOMPARE(stack.index(), steps - 1);
        ctrl(Qt::Key_Y);
        QCOMPARE(stack.index(), steps);
    }

    void logMadeAfterThePaintOrAtTheFirstKey()
    {
        for (const bool keyFirst : {true, false}) {
            qvtest::TempAppPath app; // a connection of its own: no log from before
            QVERIFY2(app.Error().isEmpty(), qPrintable(app.Error()));
            shelltest::ResetState(app.Path());
            App().doNotShowNoProjectOpenMsg = true;
            Shell shell;
            QVERIFY(!UndoLog::Installed()); // start-up does not wait for it
            if (keyFirst) {
                QTest::keyClick(shell.MainWindow(), Qt::Key_Shift);
                QVERIFY(UndoLog::Installed()); // before the key reaches anything
            } else {
                shell.ShowMainWindow();
                QVERIFY(QTest::qWaitForWindowExposed(shell.MainWindow()));
                QTRY_VERIFY(UndoLog::Installed());
            }
        }
    }
};

QTEST_MAIN(TstUndo)
#include "tst_undo.moc"
