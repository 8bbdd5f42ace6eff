#pragma once
// What differs between the desktop window, the headless runner and any other front end: where
// keys come from, where the picture, the tone and the shell go. The rest of the platform is the
// same for all of them.
//
// A host needs this header and nothing else. The machine runs on one thread and calls the host
// through the virtuals below; the host reads the machine only while it is being called (at a key
// poll, a wait on a device, a shell), and then only these:
// - screenGeneration (machine/screen.h): a count that changes with every change of what a person
//   sees, the text cursor included. A host keeps the count of the picture it shows and shows the
//   picture again only when the count differs; an equal count is the same picture.
// - RenderView (machine/view.h): that picture as RGBA pixels: the screen with the view over and
//   beside it (the marks of a dialogue, the magnifier's pane). ViewWidth() x SCREEN_HEIGHT is
//   the area a host shows it in: the drawing screen renders that whole area, the text screen
//   SCREEN_WIDTH x TEXT_SCREEN_HEIGHT pixels that fill the area's left SCREEN_WIDTH x
//   SCREEN_HEIGHT. RenderScreen (machine/render.h) is the screen alone, for pictures of the
//   screen as it is (the headless --screen x.png).
// - TextCursorShown (machine/render.h): while it holds, the host blinks the text cursor by
//   rendering with textCursorLit on and off in turn (a blink is not counted by the generation).
// - ScreenText (machine/render.h): the characters of the screen, for a log or an ended screen.
// - PaletteRgb (machine/render.h): a palette colour as the pictures show it.
// - CurrentDrawingStatus and DrawingTitle (machine/drawing_status.h): the drawing's file and
//   whether it has changes not saved, for a title and for the question before a close.
// The screen bitmap itself (machine/screen.h) is the drawing's layout, not a view: a host that
// writes it out as it is (the headless --screen x.pbm) reads screenBitmap. No host reads the
// palette, the text screen or the text cursor in any other way.
#include <cstdint>
#include <string>

#include "machine/drawing_status.h"
#include "machine/keyboard.h"
#include "machine/render.h"
#include "machine/screen.h"
#include "machine/view.h"

class Host {
 public:
  virtual ~Host() = default;
  // The next key token. With wait false it returns the empty token at once when no key is
  // waiting (the window first presents the picture if it changed and waits a few milliseconds
  // for an event); with wait true it waits for a key. A headless script that has run out throws
  // ProgramEnd.
  virtual KeyToken NextKey(bool wait) = 0;
  virtual void Beep() {}
  // Colour colourNumber (0 or 1) was set to the packed palette colour value (the generation has
  // changed with it when the colour is new). The headless runner logs it; a host that renders
  // through RenderView needs it for nothing else.
  virtual void PaletteChanged(int /*colourNumber*/, std::int32_t /*value*/) {}
  // Runs the command, or an interactive shell for an empty command; returns 0 or an error number.
  // What the screen shows stays shown meanwhile.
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
