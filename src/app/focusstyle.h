#pragma once
// What the focus looks like beyond the fields' own colours: a focus ring on check boxes and option
// buttons that stands out from the window (the style's own is a faint tint), and whether the
// desktop asks for high contrast.
class QStyle;

namespace qv {

// True when the desktop runs with high contrast (the GNOME accessibility setting, or a
// high-contrast GTK theme).
bool DesktopAsksHighContrast();
// The application's style with the solid focus ring; once is enough, more calls do nothing.
void InstallFocusRingStyle();

} // namespace qv
