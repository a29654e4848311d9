// Field rules: numbers, percentages, dates and the numeric key check, as text rules and on fields.
#include "entry/fields.h"
#include "entry/fieldset.h"
#include "entry/textfilter.h"
#include "store/values.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace qv;

class TstFields : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void percentOnEnter_data();
    void percentOnEnter();
    void percentOnLeave_data();
    void percentOnLeave();
    void percentCell_data();
    void percentCell();
    void numericEntry_data();
    void numericEntry();
    void dates_data();
    void dates();
    void percentFieldRoundTrip();
    void percentAboveHundredAsksOnce();
    void dateFieldEmptiedWithMessage();
    void numericCheckRemovesLetter();
    void disabledFieldKeepsColours();
    void focusColours();
    void memoFocusColoursUnderAFramesStyle();
    void windows1252Only();
    void percentFieldOfAScreen();
    void maskedFieldTakesKeysTypedAtOnce();
};

void TstFields::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("money") << "$1,234.50" << 1234.5;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("number then letters") << "12.5abc" << 12.5;
    QTest::newRow("percent sign") << "80%" << 80.0;
    QTest::newRow("blanks inside") << "1 234" << 1234.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TstFields::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumberFromText(text), value);
}

void TstFields::percentOnEnter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fraction shown as percent") << "0.25" << "25";
    QTest::newRow("percent number stays") << "25" << "25";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("zero") << "0" << "0";
}

void TstFields::percentOnEnter()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(PercentTextOnEnter(text), shown);
}

void TstFields::percentOnLeave_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("asks");
    QTest::newRow("25 becomes 0.25") << "25" << "0.25" << false;
    QTest::newRow("150 asks") << "150" << "1.5" << true;
    QTest::newRow("0.5 is a fraction already") << "0.5" << "0.5" << false;
    QTest::newRow("exactly 1 becomes 0.01") << "1" << "0.01" << false;
    QTest::newRow("100 becomes 1") << "100" << "1" << false;
    QTest::newRow("trailing percent sign") << "80%" << "0.8" << false;
    QTest::newRow("empty") << "" << "" << false;
}

void TstFields::percentOnLeave()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(bool, asks);
    const PercentLeave r = PercentTextOnLeave(text);
    QCOMPARE(r.text, stored);
    QCOMPARE(r.askQuestion, asks);
}

void TstFields::percentCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("8.5 becomes 0.085") << "8.5" << "0.085";
    QTest::newRow("exactly 1 stays 1") << "1" << "1";
    QTest::newRow("fraction stays") << "0.5" << "0.5";
    QTest::newRow("150 becomes 1.5") << "150" << "1.5";
    QTest::newRow("empty") << "" << "";
}

void TstFields::percentCell()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(PercentCellText(text), stored);
}

void TstFields::numericEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("lone minus") << "-" << true;
    QTest::newRow("trailing point") << "12." << true;
    QTest::newRow("money") << "$1,234" << true;
    QTest::newRow("letter") << "12a" << false;
    QTest::newRow("second point") << "1.2." << false;
    QTest::newRow("letter first") << "x" << false;
}

void TstFields::numericEntry()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(IsNumericEntry(text), ok);
}

void TstFields::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("impossible month and day") << "13/45/02" << QDate();
    QTest::newRow("February 30") << "02/30/02" << QDate();
    QTest::newRow("two-digit year") << "06/05/02" << QDate(2002, 6, 5);
    QTest::newRow("four-digit year") << "6/5/2002" << QDate(2002, 6, 5);
    QTest::newRow("incomplete year") << "1/5/200" << QDate();
    QTest::newRow("1930 window") << "1/1/30" << QDate(1930, 1, 1);
}

void TstFields::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const auto d = DateFromText(text);
    QCOMPARE(d.value_or(QDate()), date);
}

void TstFields::percentFieldRoundTrip()
{
    QLineEdit field;
    field.setText("0.25");
    FieldGotFocus(&field, kPercentField, true);
    QCOMPARE(field.text(), QStringLiteral("25"));
    QVERIFY(FieldLostFocus(&field, kPercentField));
    QCOMPARE(field.text(), QStringLiteral("0.25"));
    field.setText("1");
    FieldLostFocus(&field, kPercentField);
    QCOMPARE(field.text(), QStringLiteral("0.01"));
}

void TstFields::percentAboveHundredAsksOnce()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QLineEdit field;
    field.setText("150");
    QVERIFY(!FieldLostFocus(&field, kPercentField));
    QCOMPARE(field.text(), QStringLiteral("1.5"));
    QCOMPARE(messages.Seen().size(), 1);
    const Message &m = messages.Seen().first();
    QCOMPARE(m.text, QStringLiteral("You have entered a percentage larger than 100%.  \n\nIs this correct?"));
    QCOMPARE(m.window, MsgWindow::MsgFrm);
    QCOMPARE(m.fontPoint, 12);
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    // Back in the field the confirmed value reads as typed; leaving again keeps 1.5, no question.
    FieldGotFocus(&field, kPercentField, true);
    QCOMPARE(field.text(), QStringLiteral("150"));
    QVERIFY(FieldLostFocus(&field, kPercentField));
    QCOMPARE(field.text(), QStringLiteral("1.5"));
    QCOMPARE(messages.Seen().size(), 1);
}

void TstFields::dateFieldEmptiedWithMessage()
{
    qvtest::ScriptedMessages messages;
    QLineEdit field;
    field.setText("13/45/02");
    QVERIFY(!ValidateDateControl(&field));
    QVERIFY(field.text().isEmpty());
    QCOMPARE(messages.Texts(), QStringList{"13/45/02 is not a valid date format. Please Enter a Valid Date (mm/dd/yy)"});
    QCOMPARE(messages.Titles(), QStringList{"Date Entry Mistake"});
    field.setText("06/05/02");
    QVERIFY(ValidateDateControl(&field));
    QCOMPARE(field.text(), QStringLiteral("06/05/02"));
}

void TstFields::numericCheckRemovesLetter()
{
    qvtest::ScriptedMessages messages;
    QLineEdit field;
    field.show();
    QTest::keyClicks(&field, "12");
    QVERIFY(CheckNumericText(&field));
    QTest::keyClicks(&field, "a");
    QVERIFY(!CheckNumericText(&field));
    QCOMPARE(field.text(), QStringLiteral("12"));
    QCOMPARE(messages.Texts(), QStringList{"a is not a number.\nPlease enter only Numbers"});
    QCOMPARE(messages.Titles(), QStringList{"Data Input Mistake"});
    QCOMPARE(messages.Seen().first().icon, MsgIcon::Error);
}

void TstFields::disabledFieldKeepsColours()
{
    QLineEdit field;
    field.setEnabled(false);
    const QColor before = field.palette().color(QPalette::Base);
    FieldGotFocus(&field, kTextField, false);
    QCOMPARE(field.palette().color(QPalette::Base), before);
}

void TstFields::focusColours()
{
    QLineEdit field;
    const QColor before = field.palette().color(QPalette::Base);
    FieldGotFocus(&field, kTextField, false);
    QCOMPARE(field.palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(field.palette().color(QPalette::Text), QColor(255, 255, 255));
    FieldLostFocus(&field, kTextField);
    QCOMPARE(field.palette().color(QPalette::Base), before);
}

void TstFields::windows1252Only()
{
    QLineEdit field;
    RestrictToWindows1252(&field);
    field.show();
    QTest::keyClicks(&field, "O'Neil ");
    for (QChar c : QStringLiteral("\u20ac\u4e2d")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
    }
    // The euro sign is a Windows-1252 character; the CJK character is refused as typed.
    QCOMPARE(field.text(), QStringLiteral("O'Neil \u20ac"));
}

void TstFields::percentFieldOfAScreen()
{
    qvtest::TempAppPath app;
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Loan (GUARANTEE_REQ_7) VALUES (0.8)").isEmpty());
    QWidget screen;
    auto *percent = new QLineEdit(&screen);
    auto *other = new QLineEdit(&screen);
    FieldSet fields("Loan", &screen);
    FieldSpec fieldSpec;
    fieldSpec.column = "GUARANTEE_REQ_7";
    fieldSpec.kind = kPercentField;
    fieldSpec.selectAll = true;
    fieldSpec.format = "0.0000%";
    fields.Add(percent, fieldSpec);
    fields.afterLeave = [&fields](QLineEdit *) { fields.Update({"GUARANTEE_REQ_7"}); };
    fields.Load();
    QCOMPARE(percent->text(), QStringLiteral("80.0000%"));
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    percent->setFocus(Qt::MouseFocusReason);
    QCOMPARE(percent->text(), QStringLiteral("80"));
    QTest::keyClick(percent, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(percent, "85");
    other->setFocus(Qt::MouseFocusReason);
    QCOMPARE(percent->text(), QStringLiteral("85.0000%"));
    QCOMPARE(qvtest::Scalar(kWorkingDb, "SELECT GUARANTEE_REQ_7 FROM Loan").toDouble(), 0.85);
    // A date field refused when left gets the focus back.
    qvtest::ScriptedMessages messages;
    auto *date = new QLineEdit(&screen);
    date->show();
    FieldSpec dateSpec;
    dateSpec.column = "GUARANTEE_PURPOSE_8";
    dateSpec.dateCheck = true;
    fields.Add(date, dateSpec);
    date->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(date, "13/45/02");
    other->setFocus(Qt::MouseFocusReason);
    QCOMPARE(messages.Titles(), QStringList{"Date Entry Mistake"});
    QTRY_VERIFY(date->hasFocus());
    QVERIFY(date->text().isEmpty());
}

// A masked box entered with the cursor after its last place (a click to the right of the mask)
// puts the cursor at its first blank: nine digits typed at once all land.
void TstFields::maskedFieldTakesKeysTypedAtOnce()
{
    qvtest::TempAppPath app;
    QWidget window;
    FieldSet fields(QStringLiteral("Lender"), &window);
    auto *taxId = fields.Add(new QLineEdit(&window), {.column = "LEND_TAX_ID", .kind = kMaskedField, .mask = "00-0000000;_"});
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    taxId->setCursorPosition(int(taxId->displayText().size()));
    taxId->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(taxId, "481234567");
    QCOMPARE(taxId->displayText(), QStringLiteral("48-1234567"));
}

void TstFields::memoFocusColoursUnderAFramesStyle()
{
    // A framed group carries a style sheet; the memo's text must not turn white on white.
    QGroupBox frame;
    frame.setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto *layout = new QVBoxLayout(&frame);
    auto *memo = new MemoEdit(&frame);
    layout->addWidget(memo);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QColor before = memo->viewport()->palette().color(QPalette::Base);
    SetFocusColours(memo, true);
    QCOMPARE(memo->viewport()->palette().color(QPalette::Base), FocusBackColor());
    QCOMPARE(memo->viewport()->palette().color(QPalette::Text), FocusTextColor());
    const QImage shown = memo->viewport()->grab().toImage();
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), FocusBackColor());
    SetFocusColours(memo, false);
    QCOMPARE(memo->viewport()->palette().color(QPalette::Base), before);
}

QTEST_MAIN(TstFields)
#include "tst_fields.moc"
