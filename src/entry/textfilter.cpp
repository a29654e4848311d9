#include "entry/textfilter.h"

#include "rules/cp1252.h"
#include "rules/message.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QTimer>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <memory>
#include <QLineEdit>
#include <QMimeData>

namespace qv {

namespace {
constexpr const char *kToldLeftOut = "qvToldCharactersLeftOut";
}

namespace {

// The field a widget belongs to: a grid's cell editor stands for its grid.
QWidget *FieldOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView *>(w))
            return w;
    return widget;
}

// The characters of a text that Windows-1252 cannot hold, each once.
QString LeftOut(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first plane is a pair of halves: it is named whole.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (!IsWindows1252Text(c) && !out.contains(c))
            out += c;
        i += n - 1;
    }
    return out;
}

} // namespace

QString LeftOutCharactersText(const QString &characters)
{
    return QStringLiteral("These characters cannot be kept in a project file and were left out: ") +
           characters +
           QStringLiteral(
               "\n\nA project file holds only the letters, digits and signs of Western European "
               "languages (Windows-1252).");
}

void TellCharactersLeftOut(QWidget *widget, const QString &typed)
{
    QWidget *field = FieldOf(widget);
    const QString characters = LeftOut(typed);
    if (!field || characters.isEmpty() || field->property(kToldLeftOut).toBool())
        return;
    field->setProperty(kToldLeftOut, true);
    // After the key or the paste is done: the message must not cut into the field's editing.
    QPointer<QWidget> back(widget);
    QTimer::singleShot(0, field, [characters, back] {
        ShowMessage(LeftOutCharactersText(characters), QStringLiteral("Characters Left Out"),
                    MsgIcon::Information);
        if (back)
            back->setFocus(Qt::OtherFocusReason);
    });
}

QValidator::State Cp1252Validator::validate(QString &input, int &pos) const
{
    if (IsWindows1252Text(input))
        return Acceptable;
    // The characters a project file can hold stay; the others are left out, and the user told.
    TellCharactersLeftOut(qobject_cast<QWidget *>(parent()), input);
    pos = int(Windows1252Only(input.left(pos)).size());
    input = Windows1252Only(input);
    return Acceptable;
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

MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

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
    if (event->key() == kEntryAssistKey && event->modifiers() == Qt::NoModifier &&
        OffersEntryAssist()) {
        emit entryAssistAsked();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && Windows1252Only(typed) != typed) {
        event->accept(); // refused as typed
        TellCharactersLeftOut(this, typed);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool MemoEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    // Only the plain text of a paste or a drop goes in: rich text loses its formatting, and a
    // clipboard with no text at all (empty, an image) changes nothing. The base class is never
    // handed such a clipboard: with no formats at all it fails.
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    TellCharactersLeftOut(this, text);
    insertPlainText(Windows1252Only(text));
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
    emit entryAssistAsked();
}

bool MemoEdit::OffersEntryAssist() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&MemoEdit::entryAssistAsked)) && isEnabled() &&
           !isReadOnly();
}

void MemoEdit::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (OffersEntryAssist())
        AddEntryAssistItem(menu.get(), this, [this] { emit entryAssistAsked(); });
    menu->exec(event->globalPos());
}

void AddEntryAssistItem(QMenu *menu, QObject *box, const std::function<void()> &show)
{
    menu->addSeparator();
    QAction *assist = menu->addAction(QStringLiteral("Entry Assist"));
    assist->setObjectName(QStringLiteral("actEntryAssist"));
    assist->setShortcut(QKeySequence(kEntryAssistKey));
    // After the menu has closed: the window comes over the box, not over the menu.
    QObject::connect(assist, &QAction::triggered, box,
                     [box, show] { QTimer::singleShot(0, box, show); });
}

} // namespace qv
