#include "dialogue/colours.h"

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/screen.h"
#include "machine/text.h"

namespace {
// Red, green, blue on the 0..63 scale; preset 0 is the colour that start-up sets.
constexpr int BACKGROUND_PRESETS[6][3] = {{30, 30, 40}, {22, 28, 45}, {31, 31, 31},
                                          {40, 20, 20}, {26, 24, 39}, {40, 10, 40}};
}  // namespace

void CycleBackgroundColour() {
  globals.backgroundPreset = globals.backgroundPreset + 1 > 5 ? 0 : globals.backgroundPreset + 1;
  const int* p = BACKGROUND_PRESETS[globals.backgroundPreset];
  SetPaletteColour(0, ColourValue(p[0], p[1], p[2]));
}

std::int32_t DefaultBackgroundColour() {
  const int* p = BACKGROUND_PRESETS[0];
  return ColourValue(p[0], p[1], p[2]);
}

void ConfirmClearScreen() {
  AskQuestion("CLEAR THE SCREEN:  Are you SURE ?    y / n");
  if (WaitAnswer("YN") != 'Y') {  // N, or Esc: the drawing stays
    ClearStatusLine();
    return;
  }
  ClearScreen();
}
