// What the window system lets the program know of its own window. An X11 window manager
// places a window where the program asks and tells where it stands; a Wayland compositor
// places windows itself and keeps their positions to itself.
#pragma once

class QWidget;

namespace zk::platform {

// Whether the window system places a window where the program asks and tells where it
// stands. Where it does not, the position read from the settings is saved again as it was.
bool windowPositionKnown();

// Makes a shown window the application's active window again when the window system
// already gives it the focus but the toolkit missed it: hiding a window clears the active
// window at once, while the toolkit keeps the hidden window as its focus window for a
// moment, so a window shown again within that moment is refused its activation and its
// widgets get no keys. Returns whether it had to do so.
bool syncActiveWindow(QWidget* window);

} // namespace zk::platform
