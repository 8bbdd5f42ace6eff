#include "platform/display_loss.h"

#include "platform/library_function.h"

namespace {

void (*displayLostAction)() = nullptr;

extern "C" int OnDisplayLost(void*) {
  if (displayLostAction) displayLostAction();
  return 0;
}

// A failed request (for one, SDL's wake-up message to a window that is gone as the program
// ends) is answered by Xlib's default handler with the end of the program, status 1, and the
// drawing lost; the window works on without it.
extern "C" int OnRequestFailed(void*, void*) {
  return 0;
}

}  // namespace

void WatchDisplayLoss(void (*action)()) {
  displayLostAction = action;
  using IoErrorHandler = int (*)(void*);
  using SetHandler = IoErrorHandler (*)(IoErrorHandler);
  if (auto set =
          LibraryFunction<SetHandler>("libX11.so.6", "XSetIOErrorHandler", RTLD_LAZY | RTLD_NOLOAD))
    set(OnDisplayLost);
}

void KeepFailedRequestsFromEnding() {
  // Before SDL starts: SDL keeps the handler it finds, calls it from its own and puts it back at
  // its end, when its connections are closed.
  using ErrorHandler = int (*)(void*, void*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  if (auto set = LibraryFunction<SetErrorHandler>("libX11.so.6", "XSetErrorHandler", RTLD_LAZY))
    set(OnRequestFailed);
}
