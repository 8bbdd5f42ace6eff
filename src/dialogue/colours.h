#pragma once
// Ctrl-F1 steps the background colour through six presets; F6 clears the screen on request.
void CycleBackgroundColour();
void ConfirmClearScreen();
