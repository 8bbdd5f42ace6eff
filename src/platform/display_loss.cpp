#include "platform/display_loss.h"

#include "platform/library_function.h"

namespace {

void (*displayLostAction)() = nullptr;

extern "C" int OnDisplayLost(void*) {
  if (displayLostAction) displayLostAction();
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
