#include "dialogue/cursor_step.h"

#include <algorithm>

namespace {

// One part of a step: the coordinate moved by `move`, at the end of its range as the edge says.
int StepPart(int coordinate, int move, int limit, StepEdge edge) {
  const int moved = coordinate + move;
  if (edge == StepEdge::CLAMP) return std::clamp(moved, 0, limit);
  const bool passesEnd = move < 0 ? moved < 0 : moved > limit;
  return passesEnd ? coordinate : moved;
}

}  // namespace

int StepCoordinate(int& coordinate, int direction, int limit, MoveSpeed speed, StepEdge edge) {
  if (speed == MoveSpeed::FAST)
    coordinate = StepPart(coordinate, FAST_PART * direction, limit, edge);
  const int between = coordinate;
  coordinate = StepPart(coordinate, direction, limit, edge);
  return between;
}
