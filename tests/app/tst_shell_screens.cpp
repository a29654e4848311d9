// The shell with the screens linked into the program: "Open Existing" reaches the Lender and
// Borrower screens, their choose lists open through the dispatcher, and the button's tooltip
// follows what the screens set.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "entry/screenregistry.h"
#include "shelltest.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

using namespace qv;
using qvtest::ScriptedMessages;

class TstShellScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }

    void openExisting_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("emptyListText");
        QTest::newRow("lender") << 0 << "Retreive Existing Lender Information"
                                << "No Other Lender Information Exist in This System";
        QTest::newRow("borrower") << 5 << "Retreive Existing Borrower Information"
                                  << "No Other Borrower Information Exist in This System";
    }
    void openExisting()
    {
        QFETCH(int, section);
        QFETCH(QString, tip);
        QFETCH(QString, emptyListText);
        qvtest::TempAppPath app;
        shelltest::ResetState(app.Path());
        App().doNotShowNoProjectOpenMsg = true;
        Shell shell;
        shell.ShowMainWindow();
        ScriptedMessages messages(MsgAnswer::No);
        shell.RunCommand(QStringLiteral("NEW"));
        shell.ShowScreen(section);
        QAction *button = shell.MainWindow()->Button(QStringLiteral("OPEN_EXISTING"));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->toolTip(), tip);

        // Whatever the saved list holds, a modal list must not hold the test up.
        int listsShown = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&listsShown] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++listsShown;
                dialog->reject();
            }
        });
        closer.start(50);
        messages.Clear();
        shell.RunCommand(QStringLiteral("OPEN_EXISTING"));
        closer.stop();
        // Either the list was shown (through the dispatcher, modally) or its empty-list notice
        // came.
        QVERIFY2(listsShown == 1 || messages.Texts().contains(emptyListText),
                 qPrintable(messages.Texts().join(QLatin1Char('|'))));
        const int list = section == 0 ? 33 : 32;
        QCOMPARE(App().currentScreen, listsShown == 1 ? list : section);
    }
};

QTEST_MAIN(TstShellScreens)
#include "tst_shell_screens.moc"
