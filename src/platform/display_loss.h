#pragma once
// The loss of the X display (the server ended, the connection broken): Xlib ends the program
// at once, so the action runs just before, to keep the drawing.

// Watches the connection of SDL's X11 driver, a library SDL has already loaded; does nothing
// when it is not loaded.
void WatchDisplayLoss(void (*action)());

// A request to the X server that fails ends nothing (Xlib would end the program with status 1).
// Called before SDL is started; does nothing where there is no libX11.
void KeepFailedRequestsFromEnding();
