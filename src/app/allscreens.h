#pragma once
// The screens of the program, registered with the dispatcher once at start-up.
namespace qv {

// Registers every screen unit linked into the program (each unit adds one line in screens.cpp).
void RegisterAllScreens();

} // namespace qv
