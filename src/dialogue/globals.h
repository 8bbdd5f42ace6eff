#pragma once
// The globals that the whole program shares.
#include <string>

#include "dialogue/cursor_step.h"
#include "machine/blocks.h"

constexpr int PEN_ERASE = 0;
constexpr int PEN_DRAW = 1;
constexpr int PEN_SAFE = 2;

extern bool soundOn;
extern char fontDrive;   // A..H: the font directory is fontDrive + ":\SV3\"
extern char errorFlag;   // ' ' no error; 'E' an error was skipped or the work abandoned
extern int fileChannel;  // the file number handed to the file procedures
extern int cursorX;
extern int cursorY;
extern int penMode;
extern MoveSpeed fastMove;
extern int backgroundPreset;
// The drawing file named by the last successful save or load ("HOUSE.DRW"); the name field of
// save and retrieve starts with it.
extern std::string lastDrawingName;
// Gives the globals above the values they have when the program starts.
void ResetGlobals();

// The solid cursor blocks captured at start-up, put by exclusive-or.
extern ImageBuffer cursorSprite;  // 8x8
extern ImageBuffer cursorSprite15x8;
extern ImageBuffer cursorSprite15x16;
extern ImageBuffer cursorSprite15x24;
extern ImageBuffer cursorSprite28x24;

// Shows or hides the 8x8 cursor sprite with its top-left corner at (x, y).
void PutSprite(int x, int y);
