// Field rules: numbers, percentages, dates and the numeric key check, as text rules and on fields.
#include "entry/fields.h"
#include "entry/fieldset.h"
#include "entry/textfilter.h"
#include "rules/values.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace qv;

// Checks the entry rules twice over: first as plain functions from text to value or text, then on
// live widgets that are typed into, entered and left. Each slot ending in _data builds a table,
// and Qt Test runs the slot of the same name once per row, fetching the columns by name. Tests of
// a FieldSet create the temporary application path first, then add fields, move the focus and
// compare the shown text, the recorded messages and, where a value is stored, the working
// database. Focus tests need a shown and often active window, because an inactive one gives its
// widgets no focus events.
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
    void numberFieldLeft_data();
    void numberFieldLeft();
    void numericKeyKeepsTextAndCursor();
    void charactersLeftOutAreTold();
};

// A text without a number and an empty text both expect 0, so a caller of NumberFromText cannot
// tell either from a typed zero. Reading ends at the first letter ("12.5abc" gives 12.5) but
// passes over a blank ("1 234" gives 1234).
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
    // QCOMPARE on doubles allows a tiny relative difference, so the rows don't depend on the last
    // bit of a conversion.
    QCOMPARE(NumberFromText(text), value);
}

// Entering turns a stored fraction into the number a user thinks in: 0.25 times 100 is 25. A text
// that is already a percent number must not be multiplied again, or 25 would become 2500.
void TstFields::percentOnEnter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fraction shown as percent") << "0.25"
                                               << "25";
    QTest::newRow("percent number stays") << "25"
                                          << "25";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("zero") << "0"
                          << "0";
}

void TstFields::percentOnEnter()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(PercentTextOnEnter(text), shown);
}

// Leaving is the way back: a number of 1 or more is divided by 100, a number below 1 is taken as a
// fraction already. The last column tells whether the user has to confirm the value.
void TstFields::percentOnLeave_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("asks");
    QTest::newRow("25 becomes 0.25") << "25"
                                     << "0.25" << false;
    // The question starts above 100: 150 gives 1.5 and asks, while 100 gives 1 and passes without
    // a word.
    QTest::newRow("150 asks") << "150"
                              << "1.5" << true;
    QTest::newRow("0.5 is a fraction already") << "0.5"
                                               << "0.5" << false;
    // The boundary case. In a field, 1 means one percent and becomes 1 / 100 = 0.01; the rule for
    // grid cells in percentCell_data keeps the same text as 1.
    QTest::newRow("exactly 1 becomes 0.01") << "1"
                                            << "0.01" << false;
    QTest::newRow("100 becomes 1") << "100"
                                   << "1" << false;
    QTest::newRow("trailing percent sign") << "80%"
                                           << "0.8" << false;
    // An emptied field stays empty, so that "no value" doesn't turn into a stored 0.
    QTest::newRow("empty") << ""
                           << "" << false;
}

void TstFields::percentOnLeave()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(bool, asks);
    // The result carries the divided text even when a question is due, so the caller gets 1.5
    // together with askQuestion and doesn't divide again after the answer.
    const PercentLeave r = PercentTextOnLeave(text);
    QCOMPARE(r.text, stored);
    QCOMPARE(r.askQuestion, asks);
}

// The grid's variant of the leaving rule. It returns text alone, so 150 becomes 1.5 with no
// question to ask, and the division starts above 1 instead of at 1.
void TstFields::percentCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("8.5 becomes 0.085") << "8.5"
                                       << "0.085";
    QTest::newRow("exactly 1 stays 1") << "1"
                                       << "1";
    QTest::newRow("fraction stays") << "0.5"
                                    << "0.5";
    QTest::newRow("150 becomes 1.5") << "150"
                                     << "1.5";
    QTest::newRow("empty") << ""
                           << "";
}

void TstFields::percentCell()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(PercentCellText(text), stored);
}

// The check judges a text that is still being typed, so it must accept beginnings such as "-" and
// "12." that are not yet numbers. It refuses a text that no further key could turn into a plain
// number.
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
    // Qt itself would read 1e5 as a number; here the exponent is refused at its first letter.
    QTest::newRow("exponent") << "1e" << false;
    // The bracket is refused as a typed character although money formats show negative amounts in
    // brackets, as "($250)" in numberFieldLeft_data.
    QTest::newRow("bracket") << "(" << false;
}

void TstFields::numericEntry()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(IsNumericEntry(text), ok);
}

// An invalid QDate in the second column stands for "no date". Month comes before day in these
// texts: 06/05/02 is June 5.
void TstFields::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("impossible month and day") << "13/45/02" << QDate();
    QTest::newRow("February 30") << "02/30/02" << QDate();
    QTest::newRow("two-digit year") << "06/05/02" << QDate(2002, 6, 5);
    QTest::newRow("four-digit year") << "6/5/2002" << QDate(2002, 6, 5);
    // A year of three digits is one still being typed. It must not pass as the year 200, or a
    // half-typed date could be stored.
    QTest::newRow("incomplete year") << "1/5/200" << QDate();
    // Two-digit years fall into a window: 02 gives 2002 and 30 gives 1930, so the change of
    // century lies between those two.
    QTest::newRow("1930 window") << "1/1/30" << QDate(1930, 1, 1);
}

void TstFields::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const auto d = DateFromText(text);
    // An empty optional becomes an invalid QDate here, and two invalid dates compare equal, which
    // lets one column describe both outcomes.
    QCOMPARE(d.value_or(QDate()), date);
}

void TstFields::percentFieldRoundTrip()
{
    // The field is neither shown nor focused. The focus functions are called by hand in the order
    // a real visit makes: enter, then leave.
    QLineEdit field;
    field.setText("0.25");
    FieldGotFocus(&field, kPercentField, true);
    QCOMPARE(field.text(), QStringLiteral("25"));
    QVERIFY(FieldLostFocus(&field, kPercentField));
    QCOMPARE(field.text(), QStringLiteral("0.25"));
    // The boundary case again, through the widget: the text 1 is left as 1 / 100 = 0.01.
    field.setText("1");
    FieldLostFocus(&field, kPercentField);
    QCOMPARE(field.text(), QStringLiteral("0.01"));
}

void TstFields::percentAboveHundredAsksOnce()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QLineEdit field;
    field.setText("150");
    // The return is false although the answer is Yes, and the text has already become 150 / 100 =
    // 1.5. A caller must not take false to mean that the field was left unchanged.
    QVERIFY(!FieldLostFocus(&field, kPercentField));
    QCOMPARE(field.text(), QStringLiteral("1.5"));
    QCOMPARE(messages.Seen().size(), 1);
    const Message &m = messages.Seen().first();
    // The wording is compared exactly, down to the two blanks before the line breaks.
    QCOMPARE(m.text, QStringLiteral(
                         "You have entered a percentage larger than 100%.  \n\nIs this correct?"));
    QCOMPARE(m.window, MsgWindow::MsgFrm);
    QCOMPARE(m.fontPoint, 12);
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    // Back in the field the confirmed value reads as typed; leaving again keeps 1.5, no question.
    FieldGotFocus(&field, kPercentField, true);
    // The text alone is ambiguous, since 1.5 could also be one and a half percent. It has to come
    // back as 150, or the next leaving would divide it once more to 0.015.
    QCOMPARE(field.text(), QStringLiteral("150"));
    QVERIFY(FieldLostFocus(&field, kPercentField));
    QCOMPARE(field.text(), QStringLiteral("1.5"));
    QCOMPARE(messages.Seen().size(), 1);
}

// Called directly, the date check empties the field after its message. A date field in a FieldSet
// keeps the refused text instead, as the end of percentFieldOfAScreen expects.
void TstFields::dateFieldEmptiedWithMessage()
{
    qvtest::ScriptedMessages messages;
    QLineEdit field;
    field.setText("13/45/02");
    QVERIFY(!ValidateDateControl(&field));
    QVERIFY(field.text().isEmpty());
    QCOMPARE(
        messages.Texts(),
        QStringList{"13/45/02 is not a valid date format. Please Enter a Valid Date (mm/dd/yy)"});
    QCOMPARE(messages.Titles(), QStringList{"Date Entry Mistake"});
    field.setText("06/05/02");
    QVERIFY(ValidateDateControl(&field));
    // A good date is left as typed; the check does not rewrite it as 6/5/2002.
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
    // The check is called by hand after the key has landed, so it finds "12a", takes the letter
    // out again and reports it with a false return.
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
    // Read after the field is disabled, because palette() answers for the widget's present state.
    // Read earlier, it would give the enabled colour and the comparison could fail for no reason.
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
    // Leaving must bring back the colour the field had before, whatever the style gave it, and not
    // a fixed white.
    QCOMPARE(field.palette().color(QPalette::Base), before);
}

void TstFields::windows1252Only()
{
    QLineEdit field;
    RestrictToWindows1252(&field);
    field.show();
    QTest::keyClicks(&field, "O'Neil ");
    // QTest::keyClicks sends its text through Latin-1, which has neither of these characters. They
    // are therefore sent as key events that carry the character as text and no key code.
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
    // RunSql returns the error text, so an empty result means that the row went in.
    QVERIFY(RunSql(WorkingDb(), "INSERT INTO Loan (GUARANTEE_REQ_7) VALUES (0.8)").isEmpty());
    QWidget screen;
    auto *percent = new QLineEdit(&screen);
    auto *other = new QLineEdit(&screen);
    FieldSet fields("Loan", &screen);
    FieldDecl fieldSpec;
    fieldSpec.column = "GUARANTEE_REQ_7";
    fieldSpec.kind = kPercentField;
    fieldSpec.selectAll = true;
    fieldSpec.format = "0.0000%";
    fields.Add(percent, fieldSpec);
    // The screen's own hook writes the column when a field is left. The database check further
    // down depends on it.
    fields.afterLeave = [&fields](QLineEdit *) { fields.Update({"GUARANTEE_REQ_7"}); };
    fields.Load();
    QCOMPARE(percent->text(), QStringLiteral("80.0000%"));
    screen.show();
    QApplication::setActiveWindow(&screen);
    // Without an active window setFocus would only note the widget, and the entering and leaving
    // rules would not run.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    percent->setFocus(Qt::MouseFocusReason);
    // Entering takes the format away: the stored 0.8 was shown as 80.0000% and is edited as 80.
    QCOMPARE(percent->text(), QStringLiteral("80"));
    // Selecting the whole text first makes 85 replace the 80, wherever the mouse entry left the
    // cursor.
    QTest::keyClick(percent, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(percent, "85");
    other->setFocus(Qt::MouseFocusReason);
    // One leaving does three things in turn: 85 becomes 0.85, the hook stores it, and the field
    // shows it under its format.
    QCOMPARE(percent->text(), QStringLiteral("85.0000%"));
    QCOMPARE(qvtest::Scalar(kWorkingDb, "SELECT GUARANTEE_REQ_7 FROM Loan").toDouble(), 0.85);
    // A date field refused when left gets the focus back.
    qvtest::ScriptedMessages messages;
    auto *date = new QLineEdit(&screen);
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden widget cannot take the focus.
    date->show();
    FieldDecl dateSpec;
    dateSpec.column = "GUARANTEE_PURPOSE_8";
    dateSpec.dateCheck = true;
    fields.Add(date, dateSpec);
    date->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(date, "13/45/02");
    other->setFocus(Qt::MouseFocusReason);
    QCOMPARE(messages.Titles(), QStringList{"Date Entry Mistake"});
    // QTRY_VERIFY keeps the event loop running while it waits, so the focus may also come back
    // after setFocus has returned.
    QTRY_VERIFY(date->hasFocus());
    QCOMPARE(date->text(), QStringLiteral("13/45/02")); // kept for mending
}

// A masked box entered with the cursor after its last place (a click to the right of the mask)
// puts the cursor at its first blank: nine digits typed at once all land.
void TstFields::maskedFieldTakesKeysTypedAtOnce()
{
    qvtest::TempAppPath app;
    QWidget window;
    FieldSet fields(QStringLiteral("Lender"), &window);
    auto *taxId =
        fields.Add(new QLineEdit(&window),
                   {.column = "LEND_TAX_ID", .kind = kMaskedField, .mask = "00-0000000;_"});
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    // The empty mask displays ten characters, so this puts the cursor behind the last digit place,
    // where a typed digit would find no room.
    taxId->setCursorPosition(int(taxId->displayText().size()));
    taxId->setFocus(Qt::MouseFocusReason);
    // Gives anything queued by the entry its turn before the keys arrive, as it would have between
    // a click and a user's first key.
    QCoreApplication::processEvents();
    QTest::keyClicks(taxId, "481234567");
    // Nine digits fill the nine places; the hyphen comes from the mask and is not typed.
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
    // The colours are read from the viewport, the child widget on which a text edit paints its
    // text and background.
    const QColor before = memo->viewport()->palette().color(QPalette::Base);
    SetFocusColours(memo, true);
    QCOMPARE(memo->viewport()->palette().color(QPalette::Base), FocusBackColor());
    QCOMPARE(memo->viewport()->palette().color(QPalette::Text), FocusTextColor());
    // A style sheet can make a widget paint something other than its palette says, so the painted
    // pixel is checked too. The memo is empty, so its middle pixel is pure background.
    const QImage shown = memo->viewport()->grab().toImage();
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), FocusBackColor());
    SetFocusColours(memo, false);
    QCOMPARE(memo->viewport()->palette().color(QPalette::Base), before);
}

// A number typed into a field and left: shown under its format, stored as typed, or refused with
// a message (the text stays, the stored value too). Entering and leaving again changes nothing.
void TstFields::numberFieldLeft_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("message");
    // Two sections separated by a semicolon: the first formats amounts from zero up, the second
    // negative ones, so -250 shows as ($250).
    const QString money = "$#,##0;($#,##0)";
    const int text = kTextField;
    // Fills the column for refused rows; the test doesn't compare it but checks that the database
    // value is null.
    const QVariant none;
    QTest::newRow("negative amount") << "EQUITY_COMMON_STOCK" << money << text << "-250"
                                     << "($250)" << QVariant(-250.0) << "";
    QTest::newRow("amount with separators") << "EQUITY_COMMON_STOCK" << money << text << "$1,250"
                                            << "$1,250" << QVariant(1250.0) << "";
    // The largest amount accepted. The next row, 1000000000000, is just 0.01 more and is refused.
    QTest::newRow("largest amount") << "EQUITY_COMMON_STOCK"
                                    << "CURRENCY" << text << "999999999999.99"
                                    << "$999,999,999,999.99" << QVariant(999999999999.99) << "";
    QTest::newRow("amount too large") << "EQUITY_COMMON_STOCK" << money << text << "1000000000000"
                                      << "1000000000000" << none << "1000000000000 is too large.";
    QTest::newRow("exponent") << "EQUITY_COMMON_STOCK" << money << text << "1e5"
                              << "1e5" << none << "1e5 is not a number.";
    // A minus zero must lose its sign, or it would be formatted by the negative section as ($0).
    QTest::newRow("minus zero amount") << "EQUITY_COMMON_STOCK" << money << text << "-0"
                                       << "$0" << QVariant(0.0) << "";
    QTest::newRow("whole number") << "PROJ_POPL"
                                  << "" << text << "25000"
                                  << "25000" << QVariant(25000) << "";
    QTest::newRow("minus zero count") << "PROJ_POPL"
                                      << "" << text << "-0"
                                      << "0" << QVariant(0) << "";
    // The limit follows the column's type, not the field's declaration: 2147483648 is 2^31, one
    // above the largest Long.
    QTest::newRow("Long too large") << "PROJ_POPL"
                                    << "" << text << "2147483648"
                                    << "2147483648" << none << "2147483648 is out of range.";
    // 32768 is 2^15, one above the largest Integer.
    QTest::newRow("Integer too large") << "Num_Employees"
                                       << "" << text << "32768"
                                       << "32768" << none << "32768 is out of range.";
    // Twenty digits don't fit a 64-bit integer either. The conversion failing must still be told
    // as out of range and not as "not a number".
    QTest::newRow("20 nines") << "Num_Employees"
                              << "" << text << "99999999999999999999"
                              << "99999999999999999999" << none
                              << "99999999999999999999 is out of range.";
    QTest::newRow("decimals in a count") << "Num_Employees"
                                         << "" << text << "1.5"
                                         << "1.5" << none << "1.5 is not a whole number.";
    QTest::newRow("rate") << "EQUITY_PREF_STOCK"
                          << "0.0000%" << int(kPercentField) << "7.25"
                          << "7.2500%" << QVariant(0.0725) << "";
}

void TstFields::numberFieldLeft()
{
    QFETCH(QString, column);
    QFETCH(QString, format);
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QVariant, stored);
    QFETCH(QString, message);
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    FieldSet fields("Project", &screen);
    // No key check: what reaches the leaving of the field is what a paste or a field without
    // the check lets through.
    auto *field = fields.Add(new QLineEdit(&screen),
                             {.column = column, .kind = kind, .selectAll = true, .format = format});
    auto *other = new QLineEdit(&screen);
    layout->addWidget(field);
    layout->addWidget(other);
    // A FieldSet hands saving to its screen through this hook; without it the typed value would
    // not reach the database.
    fields.save = [&fields] { fields.Save(); };
    fields.Load();
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    field->setFocus(Qt::MouseFocusReason);
    // Makes the typed text replace whatever Load put into the field.
    field->selectAll();
    QTest::keyClicks(field, typed);
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const QString sql = "SELECT " + column + " FROM Project";
    if (message.isEmpty()) {
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(field->text(), shown);
        QCOMPARE(qvtest::Scalar(kWorkingDb, sql), stored);
        // In and out again: the shown text reads back as the same value.
        field->setFocus(Qt::TabFocusReason);
        if (kind == kPercentField)
            QCOMPARE(field->text(), typed); // the rate as typed, not 7.2499999999999991
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(field->text(), shown);
        QCOMPARE(qvtest::Scalar(kWorkingDb, sql), stored);
    } else {
        QCOMPARE(messages.Texts().size(), 1);
        // Compares only the beginning, because the message may go on after the reason.
        QVERIFY2(messages.Texts().first().startsWith(message),
                 qPrintable(messages.Texts().first()));
        QCOMPARE(messages.Titles(), QStringList{"Data Input Mistake"});
        QCOMPARE(field->text(), shown); // the text stays for the user to mend
        QVERIFY(qvtest::Scalar(kWorkingDb, sql).isNull());
        QTRY_VERIFY(field->hasFocus());
    }
}

// A key that makes a number field's text no number takes back that key only: the text and the
// cursor are as before it, so the keys after it go where the user meant ("12" "a" "5" is 125).
void TstFields::numericKeyKeepsTextAndCursor()
{
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;
    QWidget screen;
    FieldSet fields("Project", &screen);
    auto *field = fields.Add(new QLineEdit(&screen), {.column = "PROJ_POPL", .numericKeys = true});
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    field->setFocus();
    QTest::keyClicks(field, "1250");
    field->setCursorPosition(2);
    // With the cursor after "12", the x is taken back and the 7 lands at the same place: 12|50
    // becomes 127|50, which leaves the cursor at 3.
    QTest::keyClicks(field, "x7");
    QCOMPARE(field->text(), QStringLiteral("12750"));
    QCOMPARE(messages.Texts(), QStringList{"x is not a number.\nPlease enter only Numbers"});
    QCOMPARE(field->cursorPosition(), 3);
    // A paste that holds no number is taken back whole.
    QApplication::clipboard()->setText(QStringLiteral("4e5"));
    field->paste();
    QCOMPARE(field->text(), QStringLiteral("12750"));
    QCOMPARE(messages.Texts().size(), 2);
    // The message names the first character that is no part of a number, the e, and not the whole
    // pasted text.
    QVERIFY(messages.Texts().last().startsWith(QLatin1String("e is not a number.")));
}

// Characters a project file cannot hold are left out, and the user is told once per field.
void TstFields::charactersLeftOutAreTold()
{
    qvtest::ScriptedMessages messages;
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    auto *line = new QLineEdit(&screen);
    RestrictToWindows1252(line);
    auto *memo = new MemoEdit(&screen);
    layout->addWidget(line);
    layout->addWidget(memo);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // a face, beyond the first plane
    const QString chinese = QString::fromUtf8("\xE4\xB8\xAD");
    line->setFocus();
    QTest::keyClicks(line, "ab");
    // The face takes two UTF-16 units. It is sent as one key event, and both halves have to be
    // left out together.
    QKeyEvent face(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QApplication::sendEvent(line, &face);
    QTest::keyClicks(line, "c");
    QApplication::clipboard()->setText("d" + chinese + "e");
    line->paste();
    // The refused characters vanish while their neighbours stay: the paste adds its d and e after
    // the typed "abc".
    QCOMPARE(line->text(), QStringLiteral("abcde"));
    // The face and the pasted character are two refusals but one message, which may come after the
    // paste has returned.
    QTRY_COMPARE(messages.Texts().size(), 1); // once for the field
    QVERIFY(messages.Texts().first().contains(emoji));
    QCOMPARE(messages.Titles(), QStringList{"Characters Left Out"});
    memo->setFocus();
    QKeyEvent arabic(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xD8\xB9"));
    QApplication::sendEvent(memo, &arabic);
    QTest::keyClicks(memo, "x");
    QApplication::clipboard()->setText(chinese + "y");
    memo->paste();
    QCOMPARE(memo->toPlainText(), QStringLiteral("xy"));
    QTRY_COMPARE(messages.Texts().size(), 2); // once more for the memo box, not for its paste
    QVERIFY(messages.Texts().last().contains(QString::fromUtf8("\xD8\xB9")));
}

// Supplies main with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstFields)
#include "tst_fields.moc"
