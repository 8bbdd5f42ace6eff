#include "printer/screen_dump.h"

// Not built yet.
void DumpScreenToPrinter(int& /*x*/, int& /*y*/, int& /*fileChannel*/) {}
