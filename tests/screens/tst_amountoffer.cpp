// The loan amount typed once is offered where another screen's loan amount is empty: entering
// the empty field names the amount and the screen that holds it, F4 takes it (stored as if
// typed), and nothing is ever filled in without the key.
#include "entry/amountoffer.h"
#include "entry/appstate.h"
#include "entry/sections.h"
#include "screens/agency/frmagcyprojsum.h"
#include "screens/applicant/frmproject.h"
#include "screentest.h"

#include <memory>

using namespace qv;
using namespace screentest;

class TstAmountOffer : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, so the user type is set before a screen opens.
    void init() { App().userType = kAgcyEmployee; }
    void offeredAndTaken_data();
    void offeredAndTaken();
};

void TstAmountOffer::offeredAndTaken_data()
{
    QTest::addColumn<int>("section");       // the screen typed into
    QTest::addColumn<QStringList>("setup"); // SQL run before the screen opens
    QTest::addColumn<bool>("pressF4");
    QTest::addColumn<QString>("hint");    // the empty field's placeholder
    QTest::addColumn<QVariant>("stored"); // the screen's loan amount after leaving
    const QString summary =
        QStringLiteral("INSERT INTO AGCY_PROJ_SUMMARY (Total_Loan_Amount) VALUES (1850000)");
    // The half dollar shows that cents survive both in the hint, as $1,200,000.50, and in the
    // stored amount.
    const QString financing = QStringLiteral(
        "INSERT INTO Loan_Term (LOAN_TERM_KEY, LOAN_AGY_YN, LOAN_AMOUNT) VALUES (1, 1, 1200000.5)");
    const QString project = QStringLiteral("INSERT INTO Project (PROJ_LOAN_AMT) VALUES (1850000)");
    QTest::newRow("project info: the summary's, taken")
        << int(kSecProject) << QStringList{summary} << true
        << "F4: $1,850,000.00 from Project Summary Basic Information" << QVariant(1850000.0);
    // Both sources hold an amount here, and the 1,200,000.50 of the financing wins over the
    // summary's 1,850,000.
    QTest::newRow("project info: financing comes first, taken")
        << int(kSecProject) << QStringList{summary, financing} << true
        << "F4: $1,200,000.50 from Proposed Financing" << QVariant(1200000.5);
    QTest::newRow("project info: offered, not taken")
        << int(kSecProject) << QStringList{summary} << false
        << "F4: $1,850,000.00 from Project Summary Basic Information" << QVariant();
    // F4 is pressed with no hint on show, and the amount must stay empty.
    QTest::newRow("project info: nothing elsewhere")
        << int(kSecProject) << QStringList{} << true << "" << QVariant();
    QTest::newRow("summary: the project's, taken")
        << int(kSecProjectSummary) << QStringList{project} << true
        << "F4: $1,850,000.00 from General Project Info" << QVariant(1850000.0);
    // The summary already holds an amount, so its field is not empty on entry and no hint is
    // expected, even though the project has an amount to offer.
    QTest::newRow("summary: its own amount is never replaced")
        << int(kSecProjectSummary) << QStringList{project, summary} << true << ""
        << QVariant(1850000.0);
}

// Runs the setup SQL, opens the one screen the row names, enters its amount field, presses F4 if
// asked, then saves and reads the amount back from the working database.
void TstAmountOffer::offeredAndTaken()
{
    QFETCH(int, section);
    QFETCH(QStringList, setup);
    QFETCH(bool, pressF4);
    QFETCH(QString, hint);
    QFETCH(QVariant, stored);
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    for (const QString &sql : setup)
        QVERIFY(RunSql(WorkingDb(), sql).isEmpty());
    const bool summary = section == kSecProjectSummary;
    std::unique_ptr<EntryScreen> screen;
    if (summary)
        screen = std::make_unique<frmAGCYProjSum>();
    else
        screen = std::make_unique<frmProject>();
    QVERIFY(ShowActive(screen.get()));
    auto *field = Child<QLineEdit>(screen.get(), summary ? "mskTotalLoanAmount" : "mskLoanAmt");
    Enter(field);
    QCOMPARE(field->placeholderText(), hint);
    if (pressF4)
        QTest::keyClick(field, Qt::Key_F4);
    // Taking the offer clears the hint; without the key it stays, since the field is still empty.
    QCOMPARE(field->placeholderText(), pressF4 ? QString() : hint);
    screen->SaveScreen();
    // The screen is gone before the database is read, so the check sees stored data and not the
    // field.
    screen.reset();
    const QVariant value = summary ? Working("SELECT Total_Loan_Amount FROM AGCY_PROJ_SUMMARY")
                                   : Working("SELECT PROJ_LOAN_AMT FROM Project");
    // A null expectation accepts either NULL or empty text as "no amount".
    if (stored.isNull())
        QVERIFY2(value.isNull() || value.toString().isEmpty(), qPrintable(value.toString()));
    else
        QCOMPARE(value.toDouble(), stored.toDouble());
}

QTEST_MAIN(TstAmountOffer)
#include "tst_amountoffer.moc"
