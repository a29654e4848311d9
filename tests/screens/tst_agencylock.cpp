// The agency screens of sections 13 to 16 opened through the shell by a Lender: the "Internal Use"
// notice, every input disabled, no control unknown to the lock; for an agency user all editable.
#include "app/allscreens.h"
#include "entry/appstate.h"
#include "app/navigate.h"
#include "entry/screenregistry.h"
#include "screentest.h"
#include "store/sectionmarks.h"

#include <QSettings>

using namespace qv;

// The two slots form a data-driven test: lock_data() lists section, user type and expected screen
// name, and lock() runs once per row on a freshly reset application state.
class TstAgencyLock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllScreens(); }
    void lock_data();
    void lock();
};

void TstAgencyLock::lock_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("screenName");
    // Each section gives a lender row and an agency row, so the four pairs make eight runs.
    for (const auto &[section, name] : {std::pair{13, "frmAGCYProjSum"}, std::pair{14, "frmAGCYColl"},
                                        std::pair{15, "frmConditions"}, std::pair{16, "frmAGCYFunds"}}) {
        QTest::addRow("%d lender", section) << section << int(kLender) << QString::fromLatin1(name);
        QTest::addRow("%d agency", section) << section << int(kAgcyEmployee) << QString::fromLatin1(name);
    }
}

void TstAgencyLock::lock()
{
    QFETCH(int, section);
    QFETCH(int, userType);
    QFETCH(QString, screenName);
    qvtest::TempAppPath app;
    QSettings(QStringLiteral("QV2000"), QStringLiteral("QV2000")).clear();
    // The shared state is reset before the paths are set, since the assignment would wipe them.
    App() = AppState{};
    App().appPath = app.Path();
    App().docsPath = app.Path();
    App().doNotShowNoProjectOpenMsg = true;
    SectionMarks().fill(0);
    Shell shell;
    shell.ShowMainWindow();
    qvtest::ScriptedMessages messages(MsgAnswer::No);
    shell.RunCommand(QStringLiteral("NEW"));
    // Set after NEW, which runs under the reset state, and before ShowScreen(), so that the screen
    // opens for this user.
    App().userType = userType;
    // Drops what start-up and NEW reported, leaving the messages of opening the screen for the
    // checks below.
    messages.Clear();
    shell.ShowScreen(section);
    QWidget *screen = shell.ActiveScreen();
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), screenName);
    const bool locked = userType == kLender;
    // Compares both ways: the notice must appear for a lender and must be absent for an agency
    // user.
    QCOMPARE(messages.Titles().contains(QStringLiteral("Internal Use")), locked);
    QVERIFY2(!messages.Texts().join(' ').contains(QStringLiteral("Control Not Known")), qPrintable(messages.Texts().join('|')));
    int inputs = 0;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        const QString prefix = w->objectName().left(3);
        if (QStringList{"msk", "txt", "ssg", "ssc", "sso", "opt", "cmd"}.contains(prefix)) {
            ++inputs;
            QVERIFY2(w->isEnabled() == !locked, qPrintable(w->objectName()));
        }
    }
    // Without a minimum the loop would pass on a screen where no object name carries a listed
    // prefix.
    QVERIFY(inputs >= 4);
}

QTEST_MAIN(TstAgencyLock)
#include "tst_agencylock.moc"
