// The assignment guarantee agreement window: its row, computations and saves.
#include "printing/printfixture.h"
#include "screens/agency/assignmentdialog.h"
#include "rules/values.h"
#include "support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Each test gets its own temporary application path and message recorder from init(). Most tests
// drive a dialog by setting a field's text and calling LeaveField(), then read AGCY_PROJ_SUMMARY
// to see what was stored.
class TestAssignmentDialog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        messages_ = std::make_unique<qvtest::ScriptedMessages>();
    }
    // Released in the reverse order of creation, so the message recorder goes while the temporary
    // path still exists.
    void cleanup()
    {
        messages_.reset();
        app_.reset();
    }

    void createsTheSummaryRow()
    {
        QCOMPARE(qvtest::Scalar(qv::kWorkingDb, "SELECT COUNT(*) FROM AGCY_PROJ_SUMMARY").toInt(),
                 0);
        qv::AssignmentDialog dialog;
        QCOMPARE(qvtest::Scalar(qv::kWorkingDb, "SELECT COUNT(*) FROM AGCY_PROJ_SUMMARY").toInt(),
                 1);
        QCOMPARE(dialog.windowTitle(),
                 QStringLiteral("Assignment Guarantee Agreement Information"));
    }

    // Percents are typed as whole numbers and stored as fractions: 80 becomes 0.8. In the first
    // row 600,000 x 0.8 = 480,000 is the guaranteed amount outstanding, and 50% of it, 240,000, is
    // the amount assigned.
    void computes_data()
    {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("guarantee");
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<double>("outstanding");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("guaranteeStored");
        QTest::newRow("600,000 at 80%, half assigned") << "600000"
                                                       << "80"
                                                       << "50" << 480000.0 << 240000.0 << 0.8;
        // The dollar sign and commas must be dropped when read: 1,000,000 x 0.9 = 900,000, and a
        // quarter of that is 225,000.
        QTest::newRow("typed with a dollar sign") << "$1,000,000.00"
                                                  << "90"
                                                  << "25" << 900000.0 << 225000.0 << 0.9;
        // An empty principal counts as zero in both products, while the guarantee percent is still
        // stored.
        QTest::newRow("no principal") << ""
                                      << "80"
                                      << "50" << 0.0 << 0.0 << 0.8;
    }
    void computes()
    {
        QFETCH(QString, principal);
        QFETCH(QString, guarantee);
        QFETCH(QString, assigned);
        QFETCH(double, outstanding);
        QFETCH(double, amount);
        QFETCH(double, guaranteeStored);
        qv::AssignmentDialog dialog;
        const QList<QPair<QString, QString>> typed{{"OUTSTANDING_PRIN", principal},
                                                   {"GUARANTEE_RECOM", guarantee},
                                                   {"PERCENT_ASSIGNED", assigned}};
        // setText() does not end an edit, so LeaveField() stands in for moving the focus away and
        // stores the value. The fields are left one by one, and the figures checked below are
        // those after the last.
        for (const auto &[column, text] : typed) {
            dialog.Field(column)->setText(text);
            dialog.LeaveField(column);
        }
        auto stored = [](const char *column) {
            return qvtest::Scalar(qv::kWorkingDb,
                                  QStringLiteral("SELECT %1 FROM AGCY_PROJ_SUMMARY").arg(column))
                .toDouble();
        };
        QCOMPARE(stored("GUAR_LOAN_OUTSTANDING"), outstanding);
        QCOMPARE(stored("AMOUNT_ASSIGNED"), amount);
        QCOMPARE(stored("GUARANTEE_RECOM"), guaranteeStored);
        QCOMPARE(stored("PERCENT_ASSIGNED"), NumberOr(assigned) / 100);
        // No input of these rows, the empty principal included, may raise a message.
        QVERIFY(messages_->Seen().isEmpty());
    }

    // Typing into a computed figure changes nothing.
    void computedFiguresTakeNoTyping()
    {
        qv::AssignmentDialog dialog;
        QVERIFY(dialog.Field("AMOUNT_ASSIGNED")->isReadOnly());
        QVERIFY(dialog.Field("GUAR_LOAN_OUTSTANDING")->isReadOnly());
    }

    void holderAndDoneSave()
    {
        qv::AssignmentDialog dialog;
        // The apostrophe would end a quoted SQL literal, so it shows that the name reaches the
        // table as typed.
        dialog.Field("HOLDER_NAME")->setText(QStringLiteral("O'Hare Mutual Life"));
        dialog.Field("HOLDER_STATE")->setText(QStringLiteral("IL"));
        dialog.Field("RETAINED_SER_FEE")->setText(QStringLiteral("0.5"));
        dialog.LeaveField("RETAINED_SER_FEE");
        // The holder fields were set without LeaveField(), so the Done button must store them.
        dialog.findChild<QPushButton *>("cmdDone")->click();
        QCOMPARE(
            qvtest::Scalar(qv::kWorkingDb, "SELECT HOLDER_NAME FROM AGCY_PROJ_SUMMARY").toString(),
            QStringLiteral("O'Hare Mutual Life"));
        QCOMPARE(
            qvtest::Scalar(qv::kWorkingDb, "SELECT HOLDER_STATE FROM AGCY_PROJ_SUMMARY").toString(),
            QStringLiteral("IL"));
        // The fee is stored as typed, 0.5, and not divided by 100 like the guarantee and assigned
        // percents.
        QCOMPARE(qvtest::Scalar(qv::kWorkingDb, "SELECT RETAINED_SER_FEE FROM AGCY_PROJ_SUMMARY")
                     .toDouble(),
                 0.5);
    }

    // The guarantee percent is the project summary's "Per of Guarantee".
    void sharesTheSummaryGuarantee()
    {
        QVERIFY(qv::RunSql(qv::WorkingDb(), "INSERT INTO AGCY_PROJ_SUMMARY (GUARANTEE_RECOM, "
                                            "OUTSTANDING_PRIN) VALUES (0.9, 100000)")
                    .isEmpty());
        qv::AssignmentDialog dialog;
        // Works the figures out from the stored row without an edit: 100,000 x 0.9 = 90,000.
        dialog.Recompute();
        QCOMPARE(qv::NumberFromText(dialog.Field("GUAR_LOAN_OUTSTANDING")->text()), 90000.0);
        // Typing 70 stores 0.7, and leaving the field recomputes the outstanding amount to 70,000.
        dialog.Field("GUARANTEE_RECOM")->setText(QStringLiteral("70"));
        dialog.LeaveField("GUARANTEE_RECOM");
        QCOMPARE(qvtest::Scalar(qv::kWorkingDb, "SELECT GUARANTEE_RECOM FROM AGCY_PROJ_SUMMARY")
                     .toDouble(),
                 0.7);
        QCOMPARE(
            qvtest::Scalar(qv::kWorkingDb, "SELECT GUAR_LOAN_OUTSTANDING FROM AGCY_PROJ_SUMMARY")
                .toDouble(),
            70000.0);
    }

private:
    static double NumberOr(const QString &t) { return t.toDouble(); }
    std::unique_ptr<qvtest::TempAppPath> app_;
    std::unique_ptr<qvtest::ScriptedMessages> messages_;
};

QTEST_MAIN(TestAssignmentDialog)
#include "tst_assignmentdialog.moc"
