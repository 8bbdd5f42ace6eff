#pragma once
// What the window says of the drawing beside its picture: the file it was last saved to or
// retrieved from, and whether the drawing area holds changes that file does not. The program
// installs the service that knows; until then there is no file and nothing to lose.
#include <string>

struct DrawingStatus {
  std::string fileName;  // the last part of the file's name ("HOUSE.DRW"), or ""
  bool unsaved = false;  // the drawing area differs from what the file gives back
};

using DrawingStatusSource = DrawingStatus (*)();

void InstallDrawingStatusSource(DrawingStatusSource source);
DrawingStatus CurrentDrawingStatus();

// The window's title: "SORVANE - HOUSE.DRW", or "SORVANE" before any file, with a "*" in front
// while there are changes not saved.
std::string DrawingTitle(const DrawingStatus& status);
