/*
 * Reads and inserts the ampersand markers of captions and shares out free Alt keys over a window.
 * GiveMnemonics first collects the keys already in use from buddy labels and buttons, and only
 * then hands out new ones through WithMnemonic. Both passes share one set of taken keys, so a key
 * given to one caption is closed to the next.
 */
#include "entry/mnemonics.h"

#include "entry/choiceset.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QList>

namespace qv {

QSet<QChar> MenuBarMnemonics()
{
    return {QLatin1Char('F'), QLatin1Char('E'), QLatin1Char('H'), QLatin1Char('N')};
}

QChar MnemonicOf(const QString &caption)
{
    // Stops one short of the end, so a trailing ampersand marks nothing. "Save && &Exit" skips the
    // pair and gives E.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        ++i; // "&&" is a plain ampersand
    }
    return {};
}

QString PlainCaption(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single ampersand at the very end is kept: "A&&B&" becomes "A&B&".
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out.append(caption[i]);
    }
    return out;
}

QString WithMnemonic(const QString &caption, QSet<QChar> &taken)
{
    if (const QChar own = MnemonicOf(caption); !own.isNull()) {
        taken.insert(own);
        return caption;
    }
    // Places of the caption's letters and digits, word starts first.
    QList<qsizetype> starts, others;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            ++i; // the second half of "&&"
            continue;
        }
        // Letters outside ASCII are passed over.
        if (!caption[i].isLetterOrNumber() || caption[i].unicode() > 0x7F)
            continue;
        const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
        (wordStart ? starts : others).append(i);
    }
    for (const qsizetype i : starts + others) {
        const QChar key = caption[i].toUpper();
        if (taken.contains(key))
            continue;
        taken.insert(key);
        // "Back" with B and A taken gets its marker at index 2: "Ba&ck".
        return caption.left(i) + QLatin1Char('&') + caption.mid(i);
    }
    return caption;
}

namespace {

// A caption this can give a key to: plain text, no key of its own yet.
bool TakesKey(const QString &text, Qt::TextFormat format)
{
    // Text with a "<" may be shown as rich text, where an inserted ampersand could land inside a
    // tag.
    return !text.trimmed().isEmpty() && MnemonicOf(text).isNull() && format != Qt::RichText &&
           !text.contains(QLatin1Char('<'));
}

} // namespace

void GiveMnemonics(QWidget *window, QSet<QChar> taken)
{
    QHash<QWidget *, QLabel *> captionOf; // field → its caption
    QList<QLabel *> captions;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->buddy())
            continue;
        if (const QChar own = MnemonicOf(label->text()); !own.isNull())
            taken.insert(own);
        else if (TakesKey(label->text(), label->textFormat()))
            captions.append(label);
        // Labels with their own key are entered too; not being in captions, they are passed over
        // below.
        captionOf.insert(label->buddy(), label);
    }
    const auto isAnswer = [](const QWidget *w) {
        return qobject_cast<const ChoiceSet *>(w->parentWidget()) != nullptr;
    };
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (const QChar own = MnemonicOf(b->text()); !own.isNull())
            taken.insert(own);
        else if (!isAnswer(b) && !b->objectName().startsWith(QLatin1String("qt_")) &&
                 TakesKey(b->text(), Qt::PlainText))
            buttons.append(b);
    }
    const auto give = [&taken](QWidget *w, QLabel *label) {
        if (label) {
            label->setText(WithMnemonic(label->text(), taken));
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setText(WithMnemonic(b->text(), taken));
        }
    };
    // Tab order first, so the first fields get their first letters.
    QWidget *w = window;
    for (int guard = 0; guard < 100000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == window)
            break;
        // The focus chain can run through widgets outside this window.
        if (!window->isAncestorOf(w))
            continue;
        // An answer stands for its choice set, whose label is looked up first. removeOne lets that
        // label through once, however many answers follow.
        QWidget *field = qobject_cast<ChoiceSet *>(w->parentWidget()) ? w->parentWidget() : w;
        if (QLabel *label = captionOf.value(field); label && captions.removeOne(label))
            give(field, label);
        else if (QLabel *own = captionOf.value(w); own && captions.removeOne(own))
            give(w, own);
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && buttons.removeOne(b))
            give(b, nullptr);
    }
    // Labels the walk did not reach, such as a second one with the same buddy.
    for (QLabel *label : std::as_const(captions))
        give(nullptr, label);
    for (QAbstractButton *b : std::as_const(buttons))
        give(b, nullptr);
}

} // namespace qv
