#pragma once
// The cursor positioning dialogue shared by the tools, retrieve and the printer dump.

// How the dialogue ended. The cancel is kept apart from the travel values, which can take any
// value that movement gives them; a scoped type, so that no travel value compares equal to it.
// Its values are written without the type's name.
enum class PickResult { PICK_CONFIRMED, PICK_CANCELLED };
using enum PickResult;

// Moves the sprite (shown at (x, y) on entry) until Enter (PICK_CONFIRMED, the sprite stays
// shown) or Esc (PICK_CANCELLED, the sprite hidden). The travel values gain every pixel moved,
// up to Esc as well.
[[nodiscard]] PickResult PickPoint(int& x, int& y, int& leftTravel, int& rightTravel,
                                   int& downTravel, int& upTravel);
