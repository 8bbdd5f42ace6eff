#pragma once
// The desktop front end: an SDL window showing the drawing screen or the text screen.
#include <memory>
#include <string>

#include "machine/host.h"

struct WindowOptions {
  int scale = 0;  // 0: the largest whole factor that fits the desktop
  bool fullscreen = false;
};

// Opens the window; returns nullptr and sets error when there is no display.
std::unique_ptr<Host> MakeWindowHost(const WindowOptions& options, std::string& error);
