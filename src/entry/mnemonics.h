#pragma once
// Alt mnemonics given to a group of captions without clashes: each caption gets the first letter
// or digit not taken yet, a word's first letter preferred ("Ba&ck" when B is taken). "&&" stays the
// escaped ampersand it is.
#include <QSet>
#include <QString>

class QWidget;

namespace qv {

// The Alt keys of the main window's menu bar (&File, &Edit, &Help, &Navigate): a screen's own
// mnemonics keep clear of them.
QSet<QChar> MenuBarMnemonics();
// The mnemonic of a caption (upper case), or a null character when it has none.
QChar MnemonicOf(const QString &caption);
// The caption without its mnemonic marker, "&&" read as "&": the text the user sees.
QString PlainCaption(const QString &caption);
// The caption with a mnemonic not in `taken`, which receives it. A caption that has one already
// keeps it (and it is taken); one without a free letter stays as it is.
QString WithMnemonic(const QString &caption, QSet<QChar> &taken);
// Gives the captions of a window Alt keys, in Tab order: a field's caption (the label whose buddy
// it is; Alt goes to the field) and the text of a button or check box. Captions with a key of their
// own keep it, letters in `taken` are left free, and a choice set's answers take none (its question
// does; the arrow keys choose). Captions without a free letter stay as they are.
void GiveMnemonics(QWidget *window, QSet<QChar> taken);

} // namespace qv
