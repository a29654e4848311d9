// The certificate screen typed into: office data in the global row shared by every project (an
// emptied text stored as one blank, the row created when missing), the project's agreement dates
// checked when left.
#include "entry/fieldset.h"
#include "screens/agency/frmagcyadmin.h"
#include "screentest.h"
#include "db/moddb.h"

#include <QLabel>

using namespace qv;
using namespace screentest;

namespace {

// The certificate screen is driven by simulated keys and focus changes, and the outcome is read
// back from two databases. Office data are looked up in the global database, agreement dates in
// the working one, so the tests can tell what outlives a project. An edit is expected to be stored
// once the focus leaves its field, which is why typing is followed by a move to another field
// before the checks. Each test starts with its own temporary AppPath, so none depends on the rows
// left by another.
QVariant Office(const QString &column)
{
    return Global("SELECT " + column + " FROM AGCY_GLOBAL");
}
// Reads the working database, whose contents ClearWorkingDatabase removes; the column name is
// joined into the SQL as it stands.
QVariant Project(const QString &column)
{
    return Working("SELECT " + column + " FROM Project");
}

} // namespace

class TstAgcyAdmin : public QObject {
    Q_OBJECT
private slots:
    void officersSharedByEveryProject();
    void emptiedOfficerStoresOneBlank();
    void missingOfficeRowIsCreated();
    void agreementDates_data();
    void agreementDates();
    void captions();
};

// Fills the screen for one project, empties the working database, then opens a second screen to
// see which values come back.
void TstAgcyAdmin::officersSharedByEveryProject()
{
    qvtest::TempAppPath app;
    {
        frmAGCYAdmin screen;
        QVERIFY(ShowActive(&screen));
        // The apostrophe also checks that the name gets through the SQL that stores it.
        TypeInto(Child<QLineEdit>(&screen, "txtOfficer1"), "Dana O'Hara");
        TypeInto(Child<QLineEdit>(&screen, "txtOfficerTitle1"), "Business Programs Director");
        TypeInto(Child<QLineEdit>(&screen, "txtOfficer2"), "Lee Marsh");
        TypeInto(Child<QLineEdit>(&screen, "txtState"), "NE");
        TypeInto(Child<QLineEdit>(&screen, "mskDateLoanNoteGuar"), "6/5/2002");
        // Each TypeInto moves the focus off the field before it; the last field typed into needs
        // this extra move.
        LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
        screen.close();
    }
    QCOMPARE(Office("AGCY_OFFICER_1").toString(), QStringLiteral("Dana O'Hara"));
    // Typed month first and stored as year-month-day: 6/5/2002 becomes 2002-06-05.
    QCOMPARE(Project("DATE_LOAN_NOTE_GUAR").toString(), QStringLiteral("2002-06-05"));
    // The five edits must update the existing row, not add further ones.
    QCOMPARE(Global("SELECT COUNT(*) FROM AGCY_GLOBAL").toInt(), 1);
    // The next project: the working database emptied, the office data still there.
    QCOMPARE(ClearWorkingDatabase(), QString());
    frmAGCYAdmin next;
    QVERIFY(ShowActive(&next));
    QCOMPARE(Child<QLineEdit>(&next, "txtOfficer1")->text(), QStringLiteral("Dana O'Hara"));
    QCOMPARE(Child<QLineEdit>(&next, "txtOfficerTitle1")->text(),
             QStringLiteral("Business Programs Director"));
    QCOMPARE(Child<QLineEdit>(&next, "txtOfficer2")->text(), QStringLiteral("Lee Marsh"));
    QCOMPARE(Child<QLineEdit>(&next, "txtState")->text(), QStringLiteral("NE"));
    // The date belongs to the project, so it is gone with the working database while the office
    // texts remain.
    QVERIFY(Child<QLineEdit>(&next, "mskDateLoanNoteGuar")->text().isEmpty());
    // The default conditions of the same row are left alone.
    QVERIFY(!Office("Default_Conditions").toString().isEmpty());
}

void TstAgcyAdmin::emptiedOfficerStoresOneBlank()
{
    qvtest::TempAppPath app;
    // Written before the screen is constructed, so that the field opens with a name to delete.
    RunSql(GlobalDb(), "UPDATE AGCY_GLOBAL SET AGCY_OFFICER_2 = 'Lee Marsh'");
    frmAGCYAdmin screen;
    QVERIFY(ShowActive(&screen));
    auto *name = Child<QLineEdit>(&screen, "txtOfficer2");
    QCOMPARE(name->text(), QStringLiteral("Lee Marsh"));
    Enter(name);
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    // toString() would give an empty text for NULL as well as for ''; comparing with one blank
    // rules out both.
    QCOMPARE(Office("AGCY_OFFICER_2").toString(), QStringLiteral(" "));
    // This field is not typed into here, and it too must read as one blank.
    QCOMPARE(Office("AGCY_ZIP").toString(), QStringLiteral(" "));
}

void TstAgcyAdmin::missingOfficeRowIsCreated()
{
    qvtest::TempAppPath app;
    // The row has to be gone before the screen opens, so that the screen meets an empty table.
    RunSql(GlobalDb(), "DELETE FROM AGCY_GLOBAL");
    frmAGCYAdmin screen;
    QVERIFY(ShowActive(&screen));
    TypeInto(Child<QLineEdit>(&screen, "txtAreaOfRespon"), "Eastern Nebraska");
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    // Exactly one row: the edit must create it, and leaving the field must not create a second.
    QCOMPARE(Global("SELECT COUNT(*) FROM AGCY_GLOBAL").toInt(), 1);
    QCOMPARE(Office("AGCY_AREA_OF_RESPON").toString(), QStringLiteral("Eastern Nebraska"));
}

void TstAgcyAdmin::agreementDates_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("message");
    // A two-digit year is completed both on the screen and in the database: 6/5/02 is shown as
    // 6/5/2002 and stored as 2002-06-05.
    QTest::newRow("loan note guarantee") << "mskDateLoanNoteGuar"
                                         << "DATE_LOAN_NOTE_GUAR"
                                         << "6/5/02"
                                         << "6/5/2002"
                                         << "2002-06-05" << false;
    QTest::newRow("lender's agreement") << "mskDateLenderAgree"
                                        << "DATE_LENDER_AGREE"
                                        << "12/31/2001"
                                        << "12/31/2001"
                                        << "2001-12-31" << false;
    // Refused: the text stays for mending, the date stored before stays.
    QTest::newRow("no such day") << "mskDateAssignAgree"
                                 << "DATE_ASSIGN_AGREE"
                                 << "2/30/2001"
                                 << "2/30/2001"
                                 << "2000-01-01" << true;
    QTest::newRow("no date") << "mskDateLenderAgree"
                             << "DATE_LENDER_AGREE"
                             << "soon"
                             << "soon"
                             << "2000-01-01" << true;
}

// Opens the screen on a known date, types over it, leaves the field, then compares the shown text,
// the stored date and the number of messages.
void TstAgcyAdmin::agreementDates()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(bool, message);
    qvtest::TempAppPath app;
    // Takes the messages and records them, so that no box waits for an answer and they can be
    // counted below.
    qvtest::ScriptedMessages messages;
    // The earlier date makes a refusal visible: the refused rows expect 2000-01-01 to be still
    // there.
    RunSql(WorkingDb(), "INSERT INTO Project (" + column + ") VALUES ('2000-01-01')");
    frmAGCYAdmin screen;
    QVERIFY(ShowActive(&screen));
    auto *date = screen.findChild<QLineEdit *>(field);
    QCOMPARE(date->text(), QStringLiteral("1/1/2000"));
    TypeInto(date, typed);
    LeaveTo(Child<QLineEdit>(&screen, "txtCity"));
    // LeaveTo has already processed events once; this second pass handles anything queued during
    // the first before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(date->text(), shown);
    QCOMPARE(Project(column).toString(), stored);
    // An accepted date must stay silent, and a refused one must be reported once, not twice.
    QCOMPARE(messages.Seen().size(), message ? 1 : 0);
    if (message)
        QVERIFY(messages.Texts().first().contains(QStringLiteral("(mm/dd/yy)")));
}

void TstAgcyAdmin::captions()
{
    qvtest::TempAppPath app;
    // The screen is never shown here: its texts must be in place as soon as it is constructed.
    frmAGCYAdmin screen;
    QCOMPARE(screen.windowTitle(), QStringLiteral("AGCY Administrative Information"));
    QCOMPARE(Child<QLabel>(&screen, "lblTitle")->text(),
             QStringLiteral("Information for Certificate of Incumbency and Signature"));
    // The two blanks before "Agreement" are part of the expected caption.
    QCOMPARE(Child<QLabel>(&screen, "lblDateLenderAgree")->text(),
             QStringLiteral("Date of Lender's  Agreement"));
    // Compares pointers: the label's buddy must be this very field, the one that a shortcut in the
    // label would focus.
    QCOMPARE(Child<QLabel>(&screen, "lblDateLenderAgree")->buddy(),
             Child<QLineEdit>(&screen, "mskDateLenderAgree"));
    QCOMPARE(
        Child<QLabel>(&screen, "lblNote")->text(),
        QStringLiteral(
            "NOTE: Leave Blank if Not Included in the Certificate of Incumbency and Signature"));
}

// Creates the application object that widgets need; QTEST_APPLESS_MAIN would not.
QTEST_MAIN(TstAgcyAdmin)
#include "tst_agcyadmin.moc"
