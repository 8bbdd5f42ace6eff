// The arrow-key step shared by every cursor: 7 then 1 when fast, and the two ways of meeting
// the end of the range.
#include "dialogue/cursor_step.h"

#include <gtest/gtest.h>

namespace {

TEST(CursorStep, BothPartsAndBothEdges) {
  struct Case {
    int start, direction;
    MoveSpeed speed;
    StepEdge edge;
    int between, end;
  };
  constexpr MoveSpeed FAST = MoveSpeed::FAST, SLOW = MoveSpeed::SLOW;
  constexpr StepEdge CLAMP = StepEdge::CLAMP, SKIP = StepEdge::SKIP;
  for (const Case& c : {
           Case{100, 1, FAST, CLAMP, 107, 108},
           Case{100, -1, FAST, SKIP, 93, 92},
           Case{100, 1, SLOW, CLAMP, 100, 101},
           Case{100, -1, SLOW, SKIP, 100, 99},
           // Near the ends a clamped part is cut short, a skipped one left out.
           Case{628, 1, FAST, CLAMP, 631, 631},
           Case{625, 1, FAST, SKIP, 625, 626},
           Case{5, -1, FAST, CLAMP, 0, 0},
           Case{5, -1, FAST, SKIP, 5, 4},
           Case{7, -1, FAST, SKIP, 0, 0},
           Case{0, -1, FAST, SKIP, 0, 0},
           Case{631, 1, SLOW, CLAMP, 631, 631},
           // Past the end (a cursor left on the status line) a clamped step goes back to it.
           Case{472, 1, FAST, CLAMP, 471, 471},
           Case{472, -1, FAST, CLAMP, 465, 464},
       }) {
    const int limit = c.start > 600 ? 631 : 471;
    int coordinate = c.start;
    EXPECT_EQ(StepCoordinate(coordinate, c.direction, limit, c.speed, c.edge), c.between)
        << c.start << " " << c.direction;
    EXPECT_EQ(coordinate, c.end) << c.start << " " << c.direction;
  }
  EXPECT_EQ(Toggled(Toggled(MoveSpeed::FAST)), MoveSpeed::FAST);
  EXPECT_EQ(Toggled(MoveSpeed::FAST), MoveSpeed::SLOW);
}

}  // namespace
