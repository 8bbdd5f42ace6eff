#include "files/file_procedures.h"

// Not built yet.
void RetrieveDrawing(int& /*x*/, int& /*y*/, int& /*fileChannel*/) {}
