#pragma once
// Pictures and text of the screen as it stands, written to files by the headless runner.
#include <cstdint>
#include <string>

// ".pbm": the screen bitmap as a raw netpbm P4 image; ".png": what a person would see (the
// drawing screen in its palette colours, or the text screen). Returns false on a write error.
bool WriteScreenImage(const std::string& path);
// The characters the screen shows, one line per row, trailing blanks removed, as UTF-8.
bool WriteScreenText(const std::string& path);
std::string ScreenText();
