#include "fonts/font_modes.h"

// Not built yet.
void RunNewFontsMode(int /*cursorX*/, int /*cursorY*/, int& /*fileChannel*/) {}
