/*
 * Installs two Xlib error handlers, looking up the setters at run time. One drops the BadWindow
 * error of a sent event and hands other errors to the handler it replaced; the other runs the
 * given action when the display is lost.
 */
#include "platform/display_loss.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdlib>

#include "platform/library_function.h"

namespace {

void (*displayLostAction)() = nullptr;
XErrorHandler otherErrors = nullptr;

extern "C" int OnDisplayLost(Display*) {
  if (displayLostAction) displayLostAction();
  return 0;
}

extern "C" int OnDisplayError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return otherErrors ? otherErrors(display, error) : 0;
}

}  // namespace

void ForgiveEventsToClosedWindows() {
  if (!std::getenv("DISPLAY")) return;
  using SetHandler = XErrorHandler (*)(XErrorHandler);
  if (auto set = LibraryFunction<SetHandler>("libX11.so.6", "XSetErrorHandler", RTLD_LAZY))
    otherErrors = set(OnDisplayError);
}

void WatchDisplayLoss(void (*action)()) {
  // Stored before the handler is set, so that a loss straight afterwards finds it.
  displayLostAction = action;
  using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
  if (auto set = LibraryFunction<SetIoHandler>("libX11.so.6", "XSetIOErrorHandler",
                                               RTLD_LAZY | RTLD_NOLOAD))
    set(OnDisplayLost);
}
