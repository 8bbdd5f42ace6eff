#include "dialogue/globals.h"

bool soundOn;
char fontDrive;
char errorFlag;
int fileChannel;
int cursorX;
int cursorY;
int penMode;
MoveSpeed fastMove;
int backgroundPreset;
std::string lastDrawingName;

ImageBuffer cursorSprite;
ImageBuffer cursorSprite15x8;
ImageBuffer cursorSprite15x16;
ImageBuffer cursorSprite15x24;
ImageBuffer cursorSprite28x24;

void PutSprite(int x, int y) {
  PutBlock(x, y, cursorSprite, BLOCK_XOR);
}

void ResetGlobals() {
  soundOn = true;
  fontDrive = 'C';
  errorFlag = ' ';
  fileChannel = 1;
  cursorX = 0;
  cursorY = 0;
  penMode = PEN_SAFE;
  fastMove = MoveSpeed::FAST;
  backgroundPreset = 0;
  lastDrawingName.clear();
}

namespace {

// The globals start with the values that ResetGlobals gives them.
[[maybe_unused]] const bool globalsStarted = (ResetGlobals(), true);

}  // namespace
