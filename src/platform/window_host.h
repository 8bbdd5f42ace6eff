#pragma once
// The desktop front end: an SDL window showing the drawing screen or the text screen.
#include <memory>
#include <string>

#include "machine/host.h"

struct WindowOptions {
  int scale = 0;  // 0: the largest whole factor that fits the desktop
  bool fullscreen = false;
  std::string renderer;  // an SDL render driver by name; empty: SDL's software renderer
  // Called when the connection to the display breaks, just before the program ends.
  void (*displayLost)() = nullptr;
};

// Opens the window; returns nullptr and sets error when there is no display. From then on
// SIGTERM, SIGHUP and SIGINT end the program at its next key poll by throwing EndingSignal.
std::unique_ptr<Host> MakeWindowHost(const WindowOptions& options, std::string& error);

// After the program has ended on a text screen of its own: writes the screen's text to standard
// error and keeps it shown, the title saying so, until a key is pressed or the window is closed.
void HoldEndedScreen(Host& window);
