#pragma once
// What the window module (window.so: the window sources and SDL) gives the program, which loads
// it when a window opens (platform/modules.h). window_host.h says what each function does.
#include <memory>
#include <string>

#include "machine/host.h"
#include "platform/window_host.h"

struct WindowModule {
  std::unique_ptr<Host> (*makeWindowHost)(const WindowOptions& options, std::string& error);
  void (*holdEndedScreen)(Host& window);
};

// The module's entry, the one function it exports.
constexpr const char* WINDOW_MODULE_ENTRY = "SorvaneWindowModule";
extern "C" const WindowModule* SorvaneWindowModule();
