#pragma once
// SIGTERM, SIGHUP and SIGINT (kill, a logout, Ctrl-C in the terminal), in the window and in the
// headless runner: noted when they come and obeyed at the next key poll, so that the program can
// keep the drawing before it ends.

// Thrown by the window's key poll after an ending signal; main keeps the drawing, then ends the
// program by the signal's default action.
struct EndingSignal {
  int number;
};

// From now on SIGTERM, SIGHUP and SIGINT are noted instead of ending the program at once.
void CatchEndingSignals();
// The ending signal that has come since CatchEndingSignals or the last take, or 0; taking it
// clears it.
int TakeEndingSignal();
// Whether an ending signal has come since CatchEndingSignals, taken or not.
bool EndingSignalCame();
// Throws EndingSignal when one has come (and takes it).
void ObeyEndingSignal();
// Ends the program as the signal would have, had it not been caught.
[[noreturn]] void EndBySignal(int number);
