#pragma once
// Screens make themselves known to the dispatcher by section index (0-21 the main-menu sections,
// 30 the print screen, 32 and 33 the two choose lists). A section whose screen is not registered
// keeps its button and menu item disabled.
#include <QString>
#include <functional>

class QWidget;

namespace qv {

using ScreenFactory = std::function<QWidget *(QWidget *parent)>;

// What the shell expects of a screen widget:
// - Its window title is its caption; the shell gives it the screen colour (StyleScreen) and, for a
//   Lender on the agency sections 13-21, the read-only lock. Both work by object name: "fra" and
//   "chk" controls take the screen colour, "ssg" and "sso" controls take it as button colour; the
//   lock disables "txt"/"tex"/"msk"/"mas" boxes (greyed), "grd"/"ssd"/"ssg"/"ssc" grids and
//   lists (greyed), "opt"/"sso"/"cmd" buttons, and leaves "dat"/"lab"/"lbl"/"pic"/"lin" alone.
//   Any other named control of a locked screen gives "Control Not Known" and stays editable;
//   unnamed widgets and Qt's own inner widgets ("qt_...") are skipped.
// - "Open Existing" (toolbar button, enabled on sections 0 and 5): the shell calls the slot
//   `void openExisting()` of the screen in front, when the screen declares one (Q_OBJECT,
//   public slots: void openExisting();). The screen then chooses from its saved list, typically
//   through ShowScreen(32) or ShowScreen(33).
// - The choose lists (32, 33) are shown modally: a QDialog is run with exec() and deleted after;
//   any other widget is shown as an application-modal window that deletes itself on close.
// - The dispatcher closes the screen in front when the next one opens (its QMdiSubWindow closes,
//   which sends the screen its closeEvent): write rows back there or when hidden.
//
// Registers the factory of a section's screen; the screen's unit calls it once at start-up (see
// RegisterAllScreens). The created widget is the child window the dispatcher shows; it writes its
// rows back itself when it is hidden or closed.
void RegisterScreen(int sectionIndex, ScreenFactory factory);
bool IsScreenRegistered(int sectionIndex);
// Creates the screen of a section, or nullptr when none is registered.
QWidget *CreateScreen(int sectionIndex, QWidget *parent);

} // namespace qv
