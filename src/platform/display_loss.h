#pragma once
// The loss of the X display (the server ended, the connection broken): Xlib ends the program
// at once, so the action runs just before, to keep the drawing.

// Watches the connection of SDL's X11 driver, a library SDL has already loaded; does nothing
// when it is not loaded.
void WatchDisplayLoss(void (*action)());
