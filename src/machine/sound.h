#pragma once
// The tone: 200 Hz for 2 ticks of the 18.2 Hz PC timer (about 0.11 s).
constexpr int TONE_FREQUENCY = 200;
constexpr int TONE_TICKS = 2;

void Beep();
