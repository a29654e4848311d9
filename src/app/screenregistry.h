#pragma once
// Screens make themselves known to the dispatcher by section index (0-21 the main-menu sections,
// 30 the print screen, 32 and 33 the two choose lists). A section whose screen is not registered
// keeps its button and menu item disabled.
#include <QString>
#include <functional>

class QWidget;

namespace qv {

using ScreenFactory = std::function<QWidget *(QWidget *parent)>;

// Registers the factory of a section's screen; the screen's unit calls it once at start-up (see
// RegisterAllScreens). The created widget is the child window the dispatcher shows; it writes its
// rows back itself when it is hidden or closed.
void RegisterScreen(int sectionIndex, ScreenFactory factory);
bool IsScreenRegistered(int sectionIndex);
// Creates the screen of a section, or nullptr when none is registered.
QWidget *CreateScreen(int sectionIndex, QWidget *parent);

// Registers every screen unit linked into the program (defined in screens.cpp of src/app).
void RegisterAllScreens();

} // namespace qv
