#pragma once
// Ctrl+Tab and Ctrl+Shift+Tab move the focus to the next or previous field of the screen, also
// out of a grid (where Tab moves from cell to cell) and out of a multi-line box. The main window's
// child windows are switched with Ctrl+F6 and the menus instead. Ctrl+Z (Ctrl+Y, Ctrl+Shift+Z) in
// a box undoes (redoes) the box's own typing while it has some, and is the program's Undo (Redo)
// otherwise. Shift+F10 opens the context menu of the focused control, as the Menu key does.
class QWidget;

namespace qv {

// Installs the keys on the application, ahead of the filters installed before (one filter however
// often it is called).
void InstallScreenFocusKeys();
// The field Ctrl+Tab (forward) or Ctrl+Shift+Tab leads to from a widget: the next or previous
// tab stop of its screen outside the grid it is in; nullptr when there is none.
QWidget *NextFieldOutside(QWidget *from, bool forward);

} // namespace qv
