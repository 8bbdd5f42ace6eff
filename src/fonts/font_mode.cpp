#include "fonts/font_modes.h"

// Not built yet.
void RunFontMode() {}
