#pragma once
// Field behaviour shared by every data-entry screen: focus colours, the three field kinds and
// their got/lost-focus rules, the numeric key check, date checks, percentages. The text rules are
// plain functions (tested without windows); the widget functions apply them to a field.
#include <QColor>
#include <QString>

class QLineEdit;
class QWidget;

namespace qv {

enum FieldKind : int {
    kMaskedField = 101, // masked box: select-all takes the mask's prompt characters too
    kTextField = 105,   // plain text box
    kPercentField = 108 // percentage box: shown as a percent number, stored as a fraction
};

// A field with the focus: pure red background, white text; with high-contrast focus
// (AppState::highContrastFocus) dark red, and a frame round a multi-line box instead of a fill.
QColor FocusBackColor();
QColor FocusTextColor();

// --- text rules ---------------------------------------------------------------------------
// Kind 108 on entry: a stored fraction (number below 1) is shown as a percent number (0.25 → 25).
// Other texts are returned unchanged.
QString PercentTextOnEnter(const QString &text);
// Kind 108 on leaving: below 1 stays (already a fraction); 1 to 100 and above 100 become v / 100;
// askQuestion is set above 100.
struct PercentLeave {
    QString text;
    bool changed = false;
    bool askQuestion = false;
};
PercentLeave PercentTextOnLeave(const QString &text);
// A percentage grid cell when the cell is left: above 1 becomes v / 100; exactly 1 stays 1.
QString PercentCellText(const QString &text, bool *changed = nullptr);
// The numeric key check: the text followed by the digit 1 must read as a number (currency sign,
// thousands separators, a lone sign, a trailing point and an empty text pass).
bool IsNumericEntry(const QString &text);
// "Is this correct?" question shown when a percentage above 100 is left.
QString PercentQuestionText();
// The title of that question's window (read by a screen reader; the window shows no title bar).
QString PercentQuestionTitle();
// Asks it (the program's message window, 12 point, Yes and No); whatever the answer, the focus
// then returns to the field.
void AskAboutLargePercent(QWidget *field);

// --- widgets ------------------------------------------------------------------------------
// Field kinds on getting / losing the focus. A disabled field is left alone. FieldLostFocus
// returns false when it sent the focus back to the field (a percentage above 100).
void FieldGotFocus(QWidget *field, int kind, bool selectAll);
bool FieldLostFocus(QWidget *field, int kind);
// Focus colours on or off (the field's own palette is kept and restored).
void SetFocusColours(QWidget *field, bool focused);

// The borrower's ID number: a Tax ID ("00-0000000") or Social Security mask ("000-00-0000") while
// the field has the focus, the digits it held put back under it; when the field is left, the
// number as typed and formatted, dashes included, with the mask gone until the next visit.
void PutIdNumberMask(QLineEdit *field, bool taxId);
void TakeIdNumberMask(QLineEdit *field);

// Gives the focus back to a field once the current event is done (after a message).
void ReturnFocus(QWidget *field);

// From a number field's change handling: a key or a paste that makes the text no number is
// refused with "… is not a number." and taken out again: the field shows the text it had before,
// the cursor where it was. Returns true when the text was fine.
bool CheckNumericText(QLineEdit *field);
// From a date field's lost-focus handling: a text that is no date empties the field, shows the
// "(mm/dd/yy)" message and returns the focus. Returns true when the text was fine.
bool ValidateDateControl(QLineEdit *field);
// The messages of the date checks.
QString DateControlMessage(const QString &text);
QString DateCellMessage(const QString &text);

} // namespace qv
