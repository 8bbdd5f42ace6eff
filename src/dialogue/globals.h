#pragma once
// The state that the whole program shares, held in one instance: `globals`.
#include <string>

#include "dialogue/cursor_step.h"
#include "machine/blocks.h"

constexpr int PEN_ERASE = 0;
constexpr int PEN_DRAW = 1;
constexpr int PEN_SAFE = 2;

// Each field starts with the value it has when the program starts.
struct Globals {
  bool soundOn = true;
  char fontDrive = 'C';  // A..H: the font directory is fontDrive + ":\SV3\"
  char errorFlag = ' ';  // ' ' no error; 'E' an error was skipped or the work abandoned
  int fileChannel = 1;   // the file number handed to the file procedures that open files
  int cursorX = 0;       // the sketch cursor: the top-left pixel of the sprite and the pen point
  int cursorY = 0;
  int penMode = PEN_SAFE;
  MoveSpeed fastMove = MoveSpeed::FAST;  // the speed of sketch mode's arrow keys
  int backgroundPreset = 0;
  // The drawing file named by the last successful save or load ("HOUSE.DRW"); the name field
  // of save and retrieve starts with it.
  std::string lastDrawingName;
  // The solid cursor blocks captured at start-up, put by exclusive-or.
  ImageBuffer cursorSprite;  // 8x8
  ImageBuffer cursorSprite15x8;
  ImageBuffer cursorSprite15x16;
  ImageBuffer cursorSprite15x24;
  ImageBuffer cursorSprite28x24;
};

// The globals; their start values are the defaults above (Globals{} is the state at start).
extern Globals globals;

// Shows or hides the 8x8 cursor sprite with its top-left corner at (x, y); the view's focus
// follows it.
void PutSprite(int x, int y);
