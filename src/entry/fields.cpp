#include "entry/fields.h"

#include "entry/appstate.h"
#include "rules/message.h"
#include "rules/values.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace qv {

namespace {

constexpr const char *kSavedPalette = "qvSavedPalette";
constexpr const char *kHasSavedPalette = "qvHasSavedPalette";
constexpr const char *kSavedStyle = "qvSavedStyle";
constexpr const char *kHasSavedStyle = "qvHasSavedStyle";
constexpr const char *kConfirmedPercent = "qvConfirmedPercent";
constexpr const char *kLastNumericText = "qvLastNumericText";

QString FieldText(QWidget *field)
{
    if (auto *le = qobject_cast<QLineEdit *>(field))
        return le->text();
    if (auto *te = qobject_cast<QPlainTextEdit *>(field))
        return te->toPlainText();
    return {};
}

void SetFieldText(QWidget *field, const QString &text)
{
    if (auto *le = qobject_cast<QLineEdit *>(field))
        le->setText(text);
    else if (auto *te = qobject_cast<QPlainTextEdit *>(field))
        te->setPlainText(text);
}

void SelectAll(QWidget *field)
{
    if (auto *le = qobject_cast<QLineEdit *>(field)) {
        // Deferred: a mouse click that gave the focus would otherwise place the caret again.
        QPointer<QLineEdit> p(le);
        le->selectAll();
        QTimer::singleShot(0, le, [p] {
            if (p && p->hasFocus())
                p->selectAll();
        });
    } else if (auto *te = qobject_cast<QPlainTextEdit *>(field)) {
        te->selectAll();
    }
}

} // namespace

void ReturnFocus(QWidget *field)
{
    QPointer<QWidget> p(field);
    QTimer::singleShot(0, field, [p] {
        if (p)
            p->setFocus(Qt::OtherFocusReason);
    });
}

QColor FocusBackColor()
{
    // Dark red gives white text 7.4:1; pure red only 4.0:1.
    return App().highContrastFocus ? QColor(176, 0, 0) : QColor(255, 0, 0);
}
QColor FocusTextColor()
{
    return QColor(255, 255, 255);
}

QString PercentTextOnEnter(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    const double v = NumberFromText(text);
    if (v < 1)
        return ShiftedNumberText(v, 2);
    return text;
}

PercentLeave PercentTextOnLeave(const QString &text)
{
    PercentLeave r{text, false, false};
    if (text.trimmed().isEmpty())
        return r;
    const double v = NumberFromText(text);
    if (v < 1)
        return r;
    r.text = ShiftedNumberText(v, -2);
    r.changed = true;
    r.askQuestion = v > 100;
    return r;
}

QString PercentCellText(const QString &text, bool *changed)
{
    if (changed)
        *changed = false;
    if (text.trimmed().isEmpty())
        return text;
    const double v = NumberFromText(text);
    if (v > 1) {
        if (changed)
            *changed = true;
        return ShiftedNumberText(v, -2);
    }
    return text;
}

bool IsNumericEntry(const QString &text)
{
    // No exponent: "1e5" is no number a user types ("e" is refused as any other letter).
    QString t = text + QLatin1Char('1');
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(','));
    return TypedNumber(t).has_value();
}

QString PercentQuestionText()
{
    return QStringLiteral("You have entered a percentage larger than 100%.  ") +
           QStringLiteral("\n\n") + QStringLiteral("Is this correct?");
}

QString PercentQuestionTitle()
{
    return QStringLiteral("Percentage Larger Than 100%");
}

QString DateControlMessage(const QString &text)
{
    return text +
           QStringLiteral(" is not a valid date format. Please Enter a Valid Date (mm/dd/yy)");
}

QString DateCellMessage(const QString &text)
{
    return text +
           QStringLiteral(
               " is not a valid date format. Please Enter a Valid Date (mm/dd/yy or m/d/yyyy)");
}

namespace {

// High-contrast focus on a multi-line box: a frame round the box, its text left as it is (a whole
// box in red reads like an error).
void SetFocusFrame(QPlainTextEdit *box, bool focused)
{
    if (focused && !box->property(kHasSavedStyle).toBool()) {
        box->setProperty(kSavedStyle, box->styleSheet());
        box->setProperty(kHasSavedStyle, true);
        box->setStyleSheet(box->styleSheet() +
                           QStringLiteral(" QPlainTextEdit { border: 3px solid %1; }")
                               .arg(FocusBackColor().name()));
    } else if (!focused && box->property(kHasSavedStyle).toBool()) {
        box->setStyleSheet(box->property(kSavedStyle).toString());
        box->setProperty(kHasSavedStyle, false);
    }
}

} // namespace

void SetFocusColours(QWidget *field, bool focused)
{
    if (!field)
        return;
    if (auto *box = qobject_cast<QPlainTextEdit *>(field);
        box && (App().highContrastFocus || box->property(kHasSavedStyle).toBool())) {
        SetFocusFrame(box, focused);
        return;
    }
    if (focused) {
        if (!field->property(kHasSavedPalette).toBool()) {
            field->setProperty(kSavedPalette, QVariant::fromValue(field->palette()));
            field->setProperty(kHasSavedPalette, true);
        }
        QPalette p = field->palette();
        p.setColor(QPalette::Base, FocusBackColor());
        p.setColor(QPalette::Text, FocusTextColor());
        // Selected text: darker red, or in high contrast white with the red as its text.
        p.setColor(QPalette::Highlight,
                   App().highContrastFocus ? FocusTextColor() : QColor(128, 0, 0));
        p.setColor(QPalette::HighlightedText,
                   App().highContrastFocus ? FocusBackColor() : FocusTextColor());
        field->setPalette(p);
        // A multi-line box paints its background on its viewport, which under a parent's style
        // sheet keeps its own palette: without this the text would be white on white.
        if (auto *area = qobject_cast<QPlainTextEdit *>(field)) {
            if (!area->viewport()->property(kHasSavedPalette).toBool()) {
                area->viewport()->setProperty(kSavedPalette,
                                              QVariant::fromValue(area->viewport()->palette()));
                area->viewport()->setProperty(kHasSavedPalette, true);
            }
            QPalette vp = area->viewport()->palette();
            vp.setColor(QPalette::Base, FocusBackColor());
            vp.setColor(QPalette::Text, FocusTextColor());
            area->viewport()->setPalette(vp);
        }
    } else if (field->property(kHasSavedPalette).toBool()) {
        field->setPalette(field->property(kSavedPalette).value<QPalette>());
        field->setProperty(kHasSavedPalette, false);
        if (auto *area = qobject_cast<QPlainTextEdit *>(field);
            area && area->viewport()->property(kHasSavedPalette).toBool()) {
            area->viewport()->setPalette(
                area->viewport()->property(kSavedPalette).value<QPalette>());
            area->viewport()->setProperty(kHasSavedPalette, false);
        }
    }
}

void FieldGotFocus(QWidget *field, int kind, bool selectAll)
{
    if (!field || !field->isEnabled())
        return;
    if (kind == kPercentField) {
        QString shown = PercentTextOnEnter(FieldText(field));
        // Back in the field after the question: the confirmed value is shown as typed (150, not
        // 1.5), so leaving again keeps 1.5 instead of dividing a second time.
        const QString confirmed = field->property(kConfirmedPercent).toString();
        if (!confirmed.isEmpty() && confirmed == FieldText(field))
            shown = ShiftedNumberText(NumberFromText(confirmed), 2);
        if (shown != FieldText(field))
            SetFieldText(field, shown);
    }
    // A masked box selects its prompt characters too: the text of a QLineEdit with a mask already
    // holds the blanks, so selecting all of it covers them.
    if (selectAll)
        SelectAll(field);
    SetFocusColours(field, true);
}

bool FieldLostFocus(QWidget *field, int kind)
{
    if (!field || !field->isEnabled())
        return true;
    SetFocusColours(field, false);
    if (kind != kPercentField)
        return true;
    const PercentLeave r = PercentTextOnLeave(FieldText(field));
    if (r.changed)
        SetFieldText(field, r.text);
    const bool confirmed = field->property(kConfirmedPercent).toString() == r.text;
    field->setProperty(kConfirmedPercent, QString());
    if (!r.askQuestion || confirmed)
        return true;
    field->setProperty(kConfirmedPercent, r.text);
    AskAboutLargePercent(field); // the value stays v / 100
    return false;
}

void AskAboutLargePercent(QWidget *field)
{
    Message m;
    m.text = PercentQuestionText();
    m.title = PercentQuestionTitle();
    m.buttons = MsgButtons::YesNo;
    m.icon = MsgIcon::Question;
    m.window = MsgWindow::MsgFrm;
    m.fontPoint = 12;
    ShowMessage(m);
    ReturnFocus(field);
}

bool CheckNumericText(QLineEdit *field)
{
    if (!field)
        return true;
    if (IsNumericEntry(field->text())) {
        field->setProperty(kLastNumericText, field->text());
        return true;
    }
    QApplication::beep();
    const QString text = field->text();
    int pos = field->cursorPosition();
    if (pos <= 0)
        pos = 1;
    // What the key or the paste added ends at the cursor; the field goes back to the text it had
    // before, with the cursor where it was, so the next key goes on from there.
    const QVariant last = field->property(kLastNumericText);
    QString before = last.isValid() ? last.toString() : QString();
    qsizetype added = text.size() - before.size();
    if (!last.isValid() || added <= 0 || added > pos ||
        text.left(pos - added) + text.mid(pos) != before) {
        added = 1;
        before = text.left(pos - 1) + text.mid(pos);
    }
    QString bad = text.mid(pos - added, added);
    for (QChar c : bad)
        if (!IsNumericEntry(QString(c))) {
            bad = QString(c); // the character that is no number
            break;
        }
    field->setSelection(int(pos - added), int(added));
    ShowMessage(bad + QStringLiteral(" is not a number.") + QLatin1Char('\n') +
                    QStringLiteral("Please enter only Numbers"),
                QStringLiteral("Data Input Mistake"), MsgIcon::Error);
    field->setText(before);
    field->setCursorPosition(int(pos - added));
    field->setProperty(kLastNumericText, before);
    return false;
}

bool ValidateDateControl(QLineEdit *field)
{
    if (!field)
        return true;
    const QString text = field->text();
    if (text.trimmed().isEmpty() || DateFromText(text))
        return true;
    field->clear();
    ShowMessage(DateControlMessage(text), QStringLiteral("Date Entry Mistake"), MsgIcon::None,
                MsgButtons::Ok);
    ReturnFocus(field);
    return false;
}

void PutIdNumberMask(QLineEdit *field, bool taxId)
{
    QString digits;
    for (QChar ch : field->text())
        if (ch.isDigit())
            digits += ch;
    field->setInputMask(taxId ? QStringLiteral("00-0000000;_") : QStringLiteral("000-00-0000;_"));
    field->setText(digits);
    field->setCursorPosition(0);
}

void TakeIdNumberMask(QLineEdit *field)
{
    QString shown = field->displayText();
    shown.remove(QLatin1Char('_'));
    while (!shown.isEmpty() &&
           (shown.endsWith(QLatin1Char('-')) || shown.endsWith(QLatin1Char(' '))))
        shown.chop(1);
    field->setInputMask(QString());
    field->setText(shown);
}

} // namespace qv
