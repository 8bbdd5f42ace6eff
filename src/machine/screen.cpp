/*
 * Holds the drawing screen's bitmap, palette and mode flag and changes them as a whole. Both mode
 * switches set graphicsScreen before they call ResetTextState, because that sizes the text window
 * by the mode. Writes that can show also call MarkScreenChanged, so that a host sees there is a
 * new picture.
 */
#include "machine/screen.h"

#include <cstring>

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "machine/text.h"

std::uint8_t screenBitmap[SCREEN_BYTES];
std::int32_t paletteColour[2] = {0, WHITE};
bool graphicsScreen = false;
std::uint64_t screenGeneration = 0;

void EnterGraphicsScreen() {
  // When RunStep gives false, the mode, the bitmap and the palette all stay as they were.
  if (!RunStep([] { return TakeFault("graphics"); })) return;
  graphicsScreen = true;
  std::memset(screenBitmap, 0, sizeof screenBitmap);
  paletteColour[0] = 0;
  paletteColour[1] = WHITE;
  MarkScreenChanged();
  ResetTextState();
}

void RestoreTextScreen() {
  graphicsScreen = false;
  std::memset(textScreen, ' ', sizeof textScreen);
  MarkScreenChanged();
  ResetTextState();
}

void ClearScreen() {
  if (graphicsScreen) {
    std::memset(screenBitmap, 0, sizeof screenBitmap);
  } else {
    // On the text screen only the rows of the text window are blanked.
    for (int row = textWindowTop; row <= textWindowBottom; ++row)
      std::memset(textScreen[row - 1], ' ', TEXT_COLUMNS);
  }
  MarkScreenChanged();
  MoveTextCursor(textWindowTop, 1);
}

void SetPaletteColour(int colourNumber, std::int32_t value) {
  if (colourNumber != 0 && colourNumber != 1) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  if (paletteColour[colourNumber] != value) MarkScreenChanged();
  paletteColour[colourNumber] = value;
  host->PaletteChanged(colourNumber, value);
}

std::int32_t ColourValue(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // Nothing is clamped or checked: 63, 0, 1 gives 63 + 65536 = 65599.
  return red + 256 * green + 65536 * blue;
}

int ReadScreenByte(std::int32_t offset) {
  if (offset < 0 || offset >= SCREEN_BYTES) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return 0;
  }
  return screenBitmap[offset];
}
