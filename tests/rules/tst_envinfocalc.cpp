// The checklist answer shown from the stored flags, and the flags written for an answer.
#include "rules/envinfocalc.h"

#include <QTest>

using namespace qv;

// The table columns keep EnvFlags inside a QVariant, which needs the type registered; the macro
// has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(qv::EnvFlags)

class TstEnvInfoCalc : public QObject {
    Q_OBJECT
private slots:
    // The two table-driven tests cover opposite directions: flags to answer, which must cope with
    // contradictory flags, and answer to flags, which also gets the current flags so that it can
    // hand them back.
    void answerOfFlags_data();
    void answerOfFlags();
    void flagsOfAnswer_data();
    void flagsOfAnswer();
};

void TstEnvInfoCalc::answerOfFlags_data()
{
    QTest::addColumn<EnvFlags>("flags");
    QTest::addColumn<QString>("answer");
    // The flags stand in the order yes, no, unknown, as this row and the next two show.
    QTest::newRow("new checklist row") << EnvFlags{false, true, false} << "No";
    QTest::newRow("yes") << EnvFlags{true, false, false} << "Yes";
    QTest::newRow("unknown") << EnvFlags{false, false, true} << "Unknown";
    // Flags are ranked by position: unknown beats no, and no beats yes.
    QTest::newRow("yes and unknown: the last wins") << EnvFlags{true, false, true} << "Unknown";
    QTest::newRow("yes and no: the last wins") << EnvFlags{true, true, false} << "No";
    QTest::newRow("all three") << EnvFlags{true, true, true} << "Unknown";
    // With no flag set the answer is empty text, not a default of No.
    QTest::newRow("none") << EnvFlags{} << "";
}

void TstEnvInfoCalc::answerOfFlags()
{
    QFETCH(EnvFlags, flags);
    QFETCH(QString, answer);
    QCOMPARE(EnvAnswerOfFlags(flags), answer);
}

void TstEnvInfoCalc::flagsOfAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<EnvFlags>("current");
    QTest::addColumn<EnvFlags>("written");
    // Two flags are set on purpose: a known answer must clear the extra one, and an unknown text
    // must return even this contradictory pair untouched.
    const EnvFlags both{true, false, true};
    QTest::newRow("Yes clears the others") << "Yes" << both << EnvFlags{true, false, false};
    QTest::newRow("No clears the others") << "No" << both << EnvFlags{false, true, false};
    QTest::newRow("Unknown clears the others") << "Unknown" << both << EnvFlags{false, false, true};
    QTest::newRow("letter case counts") << "yes" << both << both;
    QTest::newRow("UNKNOWN in capitals changes nothing")
        << "UNKNOWN" << EnvFlags{false, true, false} << EnvFlags{false, true, false};
    QTest::newRow("empty changes nothing")
        << "" << EnvFlags{false, true, false} << EnvFlags{false, true, false};
    // The answer is matched without trimming, so the blank makes "No " an unknown text and the yes
    // flag survives.
    QTest::newRow("trailing blank changes nothing")
        << "No " << EnvFlags{true, false, false} << EnvFlags{true, false, false};
}

void TstEnvInfoCalc::flagsOfAnswer()
{
    QFETCH(QString, answer);
    QFETCH(EnvFlags, current);
    QFETCH(EnvFlags, written);
    QCOMPARE(EnvFlagsOfAnswer(answer, current), written);
}

QTEST_APPLESS_MAIN(TstEnvInfoCalc)
#include "tst_envinfocalc.moc"
