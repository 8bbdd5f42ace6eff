#include "files/file_procedures.h"

// Not built yet.
void SaveDrawing(int& /*x*/, int& /*y*/, int& /*fileChannel*/) {}
