// MakeWindowHost and HoldEndedScreen of window_host.h: the window module is loaded by the first
// window that opens, and its functions do the work.
#include "platform/modules.h"
#include "platform/window_host.h"
#include "platform/window_module.h"

namespace {

const WindowModule* window = nullptr;

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const WindowOptions& options, std::string& error) {
  if (!window) window = LoadModule<WindowModule>("window", WINDOW_MODULE_ENTRY, error);
  return window ? window->makeWindowHost(options, error) : nullptr;
}

void HoldEndedScreen(Host& shown) {
  if (window) window->holdEndedScreen(shown);
}
