#pragma once
#include <string>

#include "machine/errors.h"

// In force while start-up probes the font directory.
Continuation HandleProbeError(int number);
// In force for the rest of the run.
Continuation HandleError(int number);
// The message the handler shows for the error number, or nullptr for a fatal error.
const char* ErrorMessage(int number);
// The fatal error screen; ends the program.
[[noreturn]] void ShowFatalErrorScreen(int number);
// True once the program has ended on a text screen of its own: the fatal error screen or the
// missing font directory.
bool EndedOnMessage();
// Writes the drawing area as the user drew it (without the cursor sprites on it) as a screen
// drawing pair in the current directory, under the first free name of RESCUE, RESCUE1,
// RESCUE2, ... (never over an earlier rescue, through no link, and a name of its own also when
// another copy of the program rescues at the same time); true on success.
bool RescueDrawing();
// The drawing file that the last successful rescue wrote, such as "RESCUE1.DRW".
const std::string& RescuedDrawingName();
// Why the last rescue kept nothing, such as "RESCUE1.DRW: the disk is full".
const std::string& RescueProblem();
