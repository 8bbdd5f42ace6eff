#pragma once
// The loss of the X display (the server ended, the connection broken): Xlib ends the program
// at once, so the action runs just before, to keep the drawing.

// Watches the connection of SDL's X11 driver, a library SDL has already loaded; does nothing
// when it is not loaded.
void WatchDisplayLoss(void (*action)());

// SDL ends a wait for events with an event it sends to its window on a connection of its own.
// When the window closes before the server takes that event, the server answers BadWindow, which
// Xlib's own handler would end the program for (status 1) as SDL closes that connection. Called
// before SDL starts on an X display: that error is let go, every other goes on to Xlib's
// handler. SDL puts back the handler it found when it ends, so it must find this one.
void ForgiveEventsToClosedWindows();
