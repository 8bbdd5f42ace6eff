#pragma once
// The program's entry: start-up text, drive prompt and probe, information screens, the drawing
// screen and its cursor blocks; continues in the sketch loop. Never returns normally: the
// program ends by throwing ProgramEnd. A drawing named on the command line (a host path, or "")
// is retrieved when sketch mode is first reached.
#include <string>

[[noreturn]] void RunStartup(const std::string& namedDrawing = "");
