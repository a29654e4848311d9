// The environmental, market, company and key-people screens opened through the shell's
// dispatcher: each section opens its screen (styled, with its caption), the market sections only
// when the project needs them, and "Please Read" comes through its seam when the checklist closes.
#include "screens/registration.h"
#include "app/frmmdi.h"
#include "app/navigate.h"
#include "entry/screenregistry.h"
#include "app/shelltest.h"
#include "entry/fieldset.h"
#include "entry/modalwindow.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QDialog>
#include <QtTest>

using namespace qv;

class TstShellScreens11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }

    void sectionsOpenTheirScreens()
    {
        qvtest::TempAppPath app;
        shelltest::ResetState(app.Path());
        App().doNotShowNoProjectOpenMsg = true;
        QStringList reminders;
        const ModalRunner previous = SetModalRunner([&reminders](QDialog &w) {
            reminders.append(w.windowTitle());
            w.accept();
        });
        {
            Shell shell;
            shell.ShowMainWindow();
            qvtest::ScriptedMessages messages(MsgAnswer::No);
            shell.RunCommand(QStringLiteral("NEW"));
            for (int section : {8, 9, 10, 11, 12})
                QVERIFY(IsScreenRegistered(section));

            // A project that does not need the market sections.
            messages.Clear();
            shell.ShowScreen(10);
            QCOMPARE(messages.Titles(), QStringList{"Section Not Needed"});
            QVERIFY(!shell.ActiveScreen() ||
                    shell.ActiveScreen()->objectName() != QLatin1String("frmProdServ"));

            messages.Clear();
            shell.ShowScreen(9);
            QVERIFY(shell.ActiveScreen());
            QCOMPARE(shell.ActiveScreen()->objectName(), QStringLiteral("frmEnvInfo"));
            QCOMPARE(shell.ActiveScreen()->windowTitle(),
                     QStringLiteral("Environmental Information"));
            shell.ShowScreen(8);
            QCOMPARE(shell.ActiveScreen()->objectName(), QStringLiteral("frmServices"));
            QTRY_COMPARE(reminders, QStringList{"Please Read"});

            // Loan amount above one million and "50 or More": the market sections open.
            QVERIFY(EnsureOneRow(WorkingDb(), QStringLiteral("Project")).isEmpty());
            QVERIFY(
                RunSql(WorkingDb(), "UPDATE Project SET PROJ_LOAN_AMT = 1850000, Num_Employees = 1")
                    .isEmpty());
            const QList<QPair<int, QString>> market{
                {10, "frmProdServ"}, {11, "frmOccComp"}, {12, "frmCompInfo"}};
            for (const auto &[section, name] : market) {
                shell.ShowScreen(section);
                QVERIFY(shell.ActiveScreen());
                QCOMPARE(shell.ActiveScreen()->objectName(), name);
            }
            // Styling names no control it does not know.
            QVERIFY2(messages.Seen().isEmpty(),
                     qPrintable(messages.Texts().join(QLatin1Char('|'))));
            shell.RunCommand(QStringLiteral("MAIN_MENU"));
        }
        SetModalRunner(previous);
    }
};

QTEST_MAIN(TstShellScreens11)
#include "tst_shellscreens11.moc"
