#include "tools/tools.h"

// Not built yet: leaves the picture alone; the sprite stays shown.
void FillTool(int& /*x*/, int& /*y*/) {}
