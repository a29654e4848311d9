#pragma once
// What a typed text belongs to, by its data: the column of a field, the topic a topic box shows,
// the cell of a grid row by the row's key. The recovery record keeps it, so a text typed before
// the program was killed goes back to that column, topic or row, whatever the screen shows first
// when it opens again.
#include "project/recovery.h"

#include <QString>
#include <optional>

class QWidget;

namespace qv {

// The text a widget that is typed in holds (a one-line or multi-line box); nullopt for any other.
std::optional<QString> TypedText(const QWidget *w);
// Puts a text into such a widget. False when it is no such widget.
bool PutTypedText(QWidget *w, const QString &text);

// The address of the text a widget being typed in holds: a bound field of a field set, the box of
// a topic box (its current topic's column), a grid cell's editor (the current row's key and the
// cell's column). Empty for a widget bound to nothing the screen declares.
DataAddress DataAddressOf(const QWidget *typing);

// Shows the place an address names on a screen (the topic, the grid row) and puts the text into
// it: a field or a topic box gets the text (the screen's save writes it); a grid cell is written
// as if typed, or, when its column refuses the text, keeps it in the cell's open editor. Returns
// the widget that shows the text, nullptr when the screen has no such place.
QWidget *PutBackTyped(QWidget *screen, const DataAddress &address, const QString &text);

} // namespace qv
