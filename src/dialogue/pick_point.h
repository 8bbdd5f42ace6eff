#pragma once
// The cursor positioning dialogue shared by the tools, retrieve and the printer dump.
constexpr int PICK_CANCELLED = -32768;

// Moves the sprite (shown at (x, y) on entry) until Enter (sprite stays shown) or Esc (sprite
// hidden, leftTravel = PICK_CANCELLED). The travel values gain every pixel moved.
void PickPoint(int& x, int& y, int& leftTravel, int& rightTravel, int& downTravel, int& upTravel);
