#include "platform/window_host.h"

// Not built yet.
std::unique_ptr<Host> MakeWindowHost(const WindowOptions&, std::string& error) {
  error = "the window is not built yet; use --headless";
  return nullptr;
}
