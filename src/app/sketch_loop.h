#pragma once
// Sketch mode: the cursor, the pen and the dispatch of every function key. Never returns.
[[noreturn]] void SketchLoop();
