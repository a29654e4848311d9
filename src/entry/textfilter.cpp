#include "entry/textfilter.h"

#include "store/cp1252.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

namespace qv {

QValidator::State Cp1252Validator::validate(QString &input, int &) const
{
    return IsWindows1252Text(input) ? Acceptable : Invalid;
}

void RestrictToWindows1252(QLineEdit *field)
{
    if (field && !field->validator())
        field->setValidator(new Cp1252Validator(field));
}

QString Windows1252Only(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (IsWindows1252Char(c))
            out += c;
    return out;
}

MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

QString MemoEdit::StoredText() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void MemoEdit::SetStoredText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(t);
}

void MemoEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && Windows1252Only(typed) != typed) {
        event->accept(); // refused as typed
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText()) {
        insertPlainText(Windows1252Only(source->text()));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void MemoEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        emit focusGained();
}

void MemoEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        emit focusLost();
}

void MemoEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

} // namespace qv
