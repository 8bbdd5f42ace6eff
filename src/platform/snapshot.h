#pragma once
// Pictures and text of the screen as it stands, written to files by the headless runner.
#include <string>

// ".pbm": the screen bitmap as a raw netpbm P4 image; ".png": what a person would see (the
// drawing screen in its palette colours, or the text screen), as RenderScreen renders it
// without the text cursor. Returns false on a write error.
bool WriteScreenImage(const std::string& path);
// What the window shows at scale 1 when the text cursor is dark: the screen, the marks and the
// magnifier pane (RenderView), as a PNG. Returns false on a write error.
bool WriteViewImage(const std::string& path);
// The characters the screen shows (ScreenText) to a file.
bool WriteScreenText(const std::string& path);
