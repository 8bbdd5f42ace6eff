#include "files/file_procedures.h"

// Not built yet.
void ShellPreservingDrawing() {}
