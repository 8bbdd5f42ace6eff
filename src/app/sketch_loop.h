#pragma once
// Sketch mode: the cursor, the pen and the dispatch of every function key. Never returns. A
// drawing named on the command line (a host path, or "") is retrieved when it is first reached.
#include <string>

[[noreturn]] void SketchLoop(const std::string& namedDrawing = "");
