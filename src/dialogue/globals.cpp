#include "dialogue/globals.h"

bool soundOn = true;
char fontDrive = 'C';
char errorFlag = ' ';
int fileChannel = 1;
int cursorX = 0;
int cursorY = 0;
int penMode = PEN_SAFE;
int fastMove = 1;
int backgroundPreset = 0;
std::string lastDrawingName;

ImageBuffer cursorSprite;
ImageBuffer cursorSprite15x8;
ImageBuffer cursorSprite15x16;
ImageBuffer cursorSprite15x24;
ImageBuffer cursorSprite28x24;

void PutSprite(int x, int y) {
  PutBlock(x, y, cursorSprite, BLOCK_XOR);
}
