#pragma once
// The program's entry: start-up text, drive prompt and probe, information screens, the drawing
// screen and its cursor blocks; continues in the sketch loop. Never returns normally: the
// program ends by throwing ProgramEnd.
[[noreturn]] void RunStartup();
