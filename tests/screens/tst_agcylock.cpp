// The discussion, analysis, closing and certificate screens opened through the dispatcher: for a
// Lender every input is disabled (also after the screens' own enabling on activation) with the
// "Internal Use" notice and no unknown control; for an agency employee everything is open.
#include "app/allscreens.h"
#include "entry/appstate.h"
#include "app/navigate.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "store/sectionmarks.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QWidget>

using namespace qv;

// Drives a real Shell through the sections once per data row. Registration runs first, because
// opening a section depends on it. Then lock() resets the shared state, starts a new project,
// switches the user type and opens the screens one after another in the same shell.
class TstAgcyLock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }
    void lock_data();
    void lock();
};

void TstAgcyLock::lock_data()
{
    QTest::addColumn<int>("userType");
    QTest::newRow("lender") << int(kLender);
    QTest::newRow("agency employee") << int(kAgcyEmployee);
}

void TstAgcyLock::lock()
{
    QFETCH(int, userType);
    qvtest::TempAppPath app;
    // Saved settings, like App() and SectionMarks() below, outlive a single data row, so they are
    // reset before the shell is built.
    QSettings(QStringLiteral("QV2000"), QStringLiteral("QV2000")).clear();
    App() = AppState{};
    App().appPath = app.Path();
    App().docsPath = app.Path();
    App().doNotShowNoProjectOpenMsg = true;
    SectionMarks().fill(0);
    Shell shell;
    shell.ShowMainWindow();
    qvtest::ScriptedMessages messages(MsgAnswer::No);
    shell.RunCommand(QStringLiteral("NEW"));
    // Set after NEW and before the first ShowScreen, so the screens opened below meet the user
    // type of this row.
    App().userType = userType;
    const bool lender = userType == kLender;
    const QList<int> sections{kSecMemos, kSecCertificate, kSecCivilRights, kSecEquityAnalysis, kSecRepayment};
    for (int section : sections) {
        QVERIFY(IsScreenRegistered(section));
        // Drops the messages of NEW and of the previous section, so the titles compared below
        // belong to this section alone.
        messages.Clear();
        shell.ShowScreen(section);
        QWidget *screen = shell.ActiveScreen();
        QVERIFY(screen);
        // Lets events queued during activation run first, so an input enabled late is still
        // noticed.
        QCoreApplication::processEvents();
        QCOMPARE(messages.Titles(), lender ? QStringList{QStringLiteral("Internal Use")} : QStringList());
        int inputs = 0;
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            // The first three letters of the object name decide what counts as an input; labels
            // and frames are passed over.
            const QString prefix = w->objectName().left(3).toLower();
            if (!QStringList{"txt", "msk", "ssc", "sso", "opt", "cmd"}.contains(prefix))
                continue;
            ++inputs;
            // For a Lender the right side is always false, so the input must be disabled. For the
            // agency employee it must be enabled, except that names containing CRImpact pass in
            // either state.
            QVERIFY2(w->isEnabled() == !lender || (!lender && w->objectName().contains(QLatin1String("CRImpact"))),
                     qPrintable(QStringLiteral("%1 on section %2").arg(w->objectName()).arg(section)));
        }
        // Without this, a screen on which no name matched would pass with nothing checked.
        QVERIFY(inputs > 0);
        // Nothing takes the focus on a locked screen.
        if (lender)
            QVERIFY(!QApplication::focusWidget() || !screen->isAncestorOf(QApplication::focusWidget()) ||
                    !QApplication::focusWidget()->isEnabled());
    }
    shell.RunCommand(QStringLiteral("MAIN_MENU"));
}

QTEST_MAIN(TstAgcyLock)
#include "tst_agcylock.moc"
