#pragma once
// The arrow-key step that every cursor of the program shares: its speed and its two parts.

// The speed of the arrow keys, toggled by Tab. A FAST step is 8 pixels, taken as 7 and then 1;
// a SLOW step is the 1 alone. The status line shows the width, 8 or 1, after "  S=".
enum class MoveSpeed { SLOW, FAST };

constexpr MoveSpeed Toggled(MoveSpeed speed) {
  return speed == MoveSpeed::FAST ? MoveSpeed::SLOW : MoveSpeed::FAST;
}

// The first part of a FAST step.
constexpr int FAST_PART = 7;

// How a step meets the end of its range. The two differ only where a part would pass an end.
enum class StepEdge {
  CLAMP,  // each part is cut short at the end: sketch mode and the corners of save
  SKIP,   // a part that would pass the end is left out: PickPoint, so that near an edge a
          // FAST step moves 7 or 1 pixels, or none
};

// Moves the coordinate one arrow-key step in the direction (-1 or 1) within 0..limit, FAST in
// two parts, SLOW in one. Returns the value between the parts (the start, when SLOW).
int StepCoordinate(int& coordinate, int direction, int limit, MoveSpeed speed, StepEdge edge);

// The step of the font modes' pens, which take the first part alone: 7 pixels when FAST, though
// the status line says 8, and 1 when SLOW.
constexpr int PenStep(MoveSpeed speed) {
  return speed == MoveSpeed::FAST ? FAST_PART : 1;
}
