#pragma once
// Ctrl-F1 steps the background colour through six presets; F6 clears the screen on request.
#include <cstdint>

void CycleBackgroundColour();
void ConfirmClearScreen();
// The background colour that start-up sets (preset 0), as ColourValue packs it.
std::int32_t DefaultBackgroundColour();
