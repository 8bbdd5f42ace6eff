#pragma once
// What differs between the desktop window and the headless runner: where keys come from, where
// the picture, the tone and the shell go. The rest of the platform is the same for both.
#include <cstdint>
#include <string>

#include "machine/keyboard.h"

class Host {
 public:
  virtual ~Host() = default;
  // The next key token. With wait false it returns the empty token at once when no key is
  // waiting (the window first presents the picture if it changed and waits a few milliseconds
  // for an event); with wait true it waits for a key. A headless script that has run out throws
  // ProgramEnd.
  virtual KeyToken NextKey(bool wait) = 0;
  virtual void Beep() {}
  virtual void PaletteChanged(int /*colourNumber*/, std::int32_t /*value*/) {}
  // Runs the command, or an interactive shell for an empty command; returns 0 or an error number.
  virtual int RunShell(const std::string& command) = 0;
  // Called every few tens of milliseconds while the program waits on a device: the window
  // repaints and answers a close. False once the user has chosen to end the program; the wait
  // then gives up, and the next key read ends the program. Never throws.
  virtual bool KeepAnswering() { return true; }
  // One line of the event log.
  virtual void Log(const std::string& /*line*/) {}
};

// The host in use; set by main before anything runs.
extern Host* host;
