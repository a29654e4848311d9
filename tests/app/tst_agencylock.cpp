// The agency screens (sections 13 to 21) opened through the shell: for a Lender the "Internal Use"
// notice, every input disabled (also after a screen's own enabling on activation), no control
// unknown to the lock and nothing of the screen holding the focus; for an agency employee every
// input open, except the closing screen's impact answers that its own rules enable.
#include "screens/registration.h"
#include "app/navigate.h"
#include "app/shelltest.h"
#include "entry/appstate.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "screens/screentest.h"

#include <QApplication>

using namespace qv;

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
    QTest::addColumn<int>("minimumInputs");
    // The first four screens may say more on their first visit (the conditions' boiler plate):
    // the notice is asked for among the messages; the others show the notice alone or nothing.
    QTest::addColumn<bool>("onlyTheNotice");
    const struct {
        int section;
        const char *name;
        int minimumInputs;
        bool onlyTheNotice;
    } screens[] = {{kSecProjectSummary, "frmAGCYProjSum", 4, false},
                   {kSecAgencyCollateral, "frmAGCYColl", 4, false},
                   {kSecConditions, "frmConditions", 4, false},
                   {kSecAgencyFunding, "frmAGCYFunds", 4, false},
                   {kSecMemos, "frmAGCYMemos", 1, true},
                   {kSecCertificate, "frmAGCYAdmin", 1, true},
                   {kSecCivilRights, "frmAGCYCivilRights", 1, true},
                   {kSecEquityAnalysis, "frmAGCYEquity", 1, true},
                   {kSecRepayment, "frmAGCYFeasibility", 1, true}};
    for (const auto &s : screens) {
        QTest::addRow("%d lender", s.section)
            << s.section << int(kLender) << QString::fromLatin1(s.name) << s.minimumInputs
            << s.onlyTheNotice;
        QTest::addRow("%d agency", s.section)
            << s.section << int(kAgcyEmployee) << QString::fromLatin1(s.name) << s.minimumInputs
            << s.onlyTheNotice;
    }
}

void TstAgencyLock::lock()
{
    QFETCH(int, section);
    QFETCH(int, userType);
    QFETCH(QString, screenName);
    QFETCH(int, minimumInputs);
    QFETCH(bool, onlyTheNotice);
    qvtest::TempAppPath app;
    shelltest::ResetState(app.Path());
    App().doNotShowNoProjectOpenMsg = true;
    Shell shell;
    shell.ShowMainWindow();
    qvtest::ScriptedMessages messages(MsgAnswer::No);
    shell.RunCommand(QStringLiteral("NEW"));
    App().userType = userType;
    messages.Clear();
    QVERIFY(IsScreenRegistered(section));
    shell.ShowScreen(section);
    QWidget *screen = shell.ActiveScreen();
    QVERIFY(screen);
    QCoreApplication::processEvents();
    QCOMPARE(screen->objectName(), screenName);
    const bool locked = userType == kLender;
    if (onlyTheNotice)
        QCOMPARE(messages.Titles(),
                 locked ? QStringList{QStringLiteral("Internal Use")} : QStringList());
    QCOMPARE(messages.Titles().contains(QStringLiteral("Internal Use")), locked);
    QVERIFY2(!messages.Texts().join(' ').contains(QStringLiteral("Control Not Known")),
             qPrintable(messages.Texts().join('|')));
    int inputs = 0;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        const QString prefix = w->objectName().left(3).toLower();
        if (!QStringList{"msk", "txt", "ssg", "ssc", "sso", "opt", "cmd"}.contains(prefix))
            continue;
        ++inputs;
        QVERIFY2(w->isEnabled() == !locked ||
                     (!locked && w->objectName().contains(QLatin1String("CRImpact"))),
                 qPrintable(w->objectName()));
    }
    QVERIFY(inputs >= minimumInputs);
    if (locked)
        QVERIFY(!QApplication::focusWidget() ||
                !screen->isAncestorOf(QApplication::focusWidget()) ||
                !QApplication::focusWidget()->isEnabled());
}

QTEST_MAIN(TstAgencyLock)
#include "tst_agencylock.moc"
