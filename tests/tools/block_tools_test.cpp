// The block pixel loops called in-process on the screen bitmap, checked against a model of the
// transfer over many random pictures, blocks and new corners.
#include "tools/block_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "machine/screen.h"

namespace {

using Bitmap = std::vector<std::uint8_t>;

int Bit(const Bitmap& b, int x, int y) {
  return (b[y * 80 + x / 8] >> (7 - x % 8)) & 1;
}
void Put(Bitmap& b, int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
  if (colour)
    b[y * 80 + x / 8] |= mask;
  else
    b[y * 80 + x / 8] &= static_cast<std::uint8_t>(~mask);
}
Bitmap Screen() {
  return Bitmap(screenBitmap, screenBitmap + SCREEN_BYTES);
}
void Show(const Bitmap& b) {
  std::memcpy(screenBitmap, b.data(), SCREEN_BYTES);
}

struct Block {
  int x1, y1, x2, y2, newX, newY;
  std::string Describe() const {
    return "block (" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" + std::to_string(x2) +
           ", " + std::to_string(y2) + ") to (" + std::to_string(newX) + ", " +
           std::to_string(newY) + ")";
  }
};

// The first pixel where the screen differs from the expected bitmap, or "".
std::string FirstDifference(const Bitmap& expected) {
  if (std::memcmp(screenBitmap, expected.data(), SCREEN_BYTES) == 0) return "";
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (ReadPixel(x, y) != Bit(expected, x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(ReadPixel(x, y));
  return "";
}

class BlockToolsTest : public ::testing::Test {
 protected:
  std::mt19937 random{20261230};

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  // A random picture: SPARSE has about one pixel in eight set, HALF one in two, DENSE seven in
  // eight.
  enum Density { SPARSE, HALF, DENSE };
  Bitmap RandomPicture(Density density) {
    Bitmap b(SCREEN_BYTES);
    const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
    for (std::uint8_t& v : b) {
      v = byte();
      if (density == SPARSE) v &= byte() & byte();
      if (density == DENSE) v |= byte() | byte();
    }
    return b;
  }

  // Corners as PickPoint gives them: small, large and whole-area blocks, the new corner
  // anywhere (often overlapping the old block, sometimes partly off the screen).
  Block RandomBlock() {
    Block b{};
    const int maxSide = std::array{4, 40, 632}[Uniform(0, 2)];
    b.x1 = Uniform(0, 631);
    b.y1 = Uniform(0, 471);
    b.x2 = std::min(631, b.x1 + Uniform(0, maxSide - 1));
    b.y2 = std::min(471, b.y1 + Uniform(0, maxSide - 1));
    if (Uniform(0, 1) == 0) {  // near the old corner: overlapping moves
      b.newX = std::clamp(b.x1 + Uniform(-2, 2), 0, 631);
      b.newY = std::clamp(b.y1 + Uniform(-2, 2), 0, 471);
    } else {
      b.newX = Uniform(0, 631);
      b.newY = Uniform(0, 471);
    }
    return b;
  }
};

constexpr int ROUNDS = 150;

TEST_F(BlockToolsTest, CopyLaysTheSetPixelsOfTheBlockOverTheDestination) {
  for (int round = 0; round < ROUNDS; ++round) {
    const Block b = RandomBlock();
    const Bitmap before = RandomPicture(round % 2 == 0 ? HALF : SPARSE);
    Bitmap expected = before;
    for (int sx = b.x1; sx <= b.x2; ++sx)
      for (int sy = b.y1; sy <= b.y2; ++sy)
        if (Bit(before, sx, sy)) Put(expected, b.newX + sx - b.x1, b.newY + sy - b.y1, 1);
    Show(before);
    ShiftBlock(b.x1, b.y1, b.x2, b.y2, b.newX, b.newY, false);
    ASSERT_EQ(FirstDifference(expected), "") << "copy of " << b.Describe();
  }
}

TEST_F(BlockToolsTest, CopyOntoAClearPlaceReproducesTheBlock) {
  for (int round = 0; round < ROUNDS; ++round) {
    Block b = RandomBlock();
    Bitmap before(SCREEN_BYTES, 0);
    const Bitmap noise = RandomPicture(HALF);
    for (int sx = b.x1; sx <= b.x2; ++sx)
      for (int sy = b.y1; sy <= b.y2; ++sy) Put(before, sx, sy, Bit(noise, sx, sy));
    Show(before);
    ShiftBlock(b.x1, b.y1, b.x2, b.y2, b.newX, b.newY, false);
    const int dx = b.newX - b.x1, dy = b.newY - b.y1;
    for (int sx = b.x1; sx <= b.x2; ++sx)
      for (int sy = b.y1; sy <= b.y2; ++sy) {
        if (!OnScreen(sx + dx, sy + dy)) continue;
        // Where the copy overlaps its source the destination is the union of both.
        const bool inSource =
            sx + dx >= b.x1 && sx + dx <= b.x2 && sy + dy >= b.y1 && sy + dy <= b.y2;
        const int want = Bit(before, sx, sy) | (inSource ? Bit(before, sx + dx, sy + dy) : 0);
        ASSERT_EQ(ReadPixel(sx + dx, sy + dy), want)
            << "copy of " << b.Describe() << " at source (" << sx << ", " << sy << ")";
      }
  }
}

TEST_F(BlockToolsTest, RelocateMovesTheBlockAndClearsWhatItUncovers) {
  for (int round = 0; round < ROUNDS; ++round) {
    const Block b = RandomBlock();
    const Bitmap before = RandomPicture(round % 2 == 0 ? HALF : DENSE);
    Bitmap expected = before;
    for (int sx = b.x1; sx <= b.x2; ++sx)
      for (int sy = b.y1; sy <= b.y2; ++sy) Put(expected, sx, sy, 0);
    for (int sx = b.x1; sx <= b.x2; ++sx)
      for (int sy = b.y1; sy <= b.y2; ++sy)
        if (Bit(before, sx, sy)) Put(expected, b.newX + sx - b.x1, b.newY + sy - b.y1, 1);
    Show(before);
    ShiftBlock(b.x1, b.y1, b.x2, b.y2, b.newX, b.newY, true);
    ASSERT_EQ(FirstDifference(expected), "") << "relocate of " << b.Describe();
  }
}

// A block moved or mirrored and then put back to its old place, with the old place cleared in
// between, is the block again; the picture around is untouched.
TEST_F(BlockToolsTest, MirrorTwiceAndTurnThereAndBackRestoreTheBlock) {
  for (int round = 0; round < ROUNDS; ++round) {
    const int w = Uniform(0, 150), h = Uniform(0, 150);
    const int x1 = Uniform(0, 631 - w), y1 = Uniform(0, 471 - h);
    // A new corner whose block (mirrored: w x h, turned: h x w) is on the screen and clear of
    // the old one: to the right of it or below it.
    const int side = std::max(w, h) + 1;
    const bool right = x1 + w + side + side <= 631;
    const int newX = right ? x1 + w + 1 + Uniform(0, 631 - x1 - w - side) : 0;
    const int newY = right ? Uniform(0, 471 - side) : y1 + h + 1;
    if (!right && newY + side > 471) continue;
    const Bitmap before = RandomPicture(HALF);
    Bitmap picture(SCREEN_BYTES, 0);
    for (int sx = x1; sx <= x1 + w; ++sx)
      for (int sy = y1; sy <= y1 + h; ++sy) Put(picture, sx, sy, Bit(before, sx, sy));
    const auto clearOld = [&] {
      for (int sx = x1; sx <= x1 + w; ++sx)
        for (int sy = y1; sy <= y1 + h; ++sy) ClearPixel(sx, sy);
    };
    Show(picture);
    MirrorBlock(x1, y1, x1 + w, y1 + h, newX, newY);
    clearOld();
    MirrorBlock(newX, newY, newX + w, newY + h, x1, y1);
    for (int sx = newX; sx <= newX + w; ++sx)
      for (int sy = newY; sy <= newY + h; ++sy) ClearPixel(sx, sy);
    ASSERT_EQ(FirstDifference(picture), "") << "mirror of " << w + 1 << " x " << h + 1;

    TurnBlock(x1, y1, x1 + w, y1 + h, newX, newY, true, TURN_BOTTOM_TO_TOP);
    TurnBlock(newX, newY, newX + h, newY + w, x1, y1, true, TURN_TOP_TO_BOTTOM);
    ASSERT_EQ(FirstDifference(picture), "") << "turn of " << w + 1 << " x " << h + 1;
  }
}

TEST(BlockTools, TurnDirectionsPlaceTheTopRowAsTheLeftOrRightColumn) {
  // The block (0, 0)-(3, 1): top row x 0..3 with only (0, 0) and (1, 0) set; bottom row only (3,
  // 1).
  struct Case {
    int direction;
    std::vector<std::pair<int, int>> expected;
  };
  for (const Case& c : {Case{TURN_BOTTOM_TO_TOP, {{100, 103}, {100, 102}, {101, 100}}},
                        Case{TURN_TOP_TO_BOTTOM, {{101, 100}, {101, 101}, {100, 103}}}}) {
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    SetPixel(0, 0);
    SetPixel(1, 0);
    SetPixel(3, 1);
    TurnBlock(0, 0, 3, 1, 100, 100, false, c.direction);
    Bitmap expected(SCREEN_BYTES, 0);
    for (const auto& [x, y] : c.expected) Put(expected, x, y, 1);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {3, 1}}) Put(expected, x, y, 1);
    EXPECT_EQ(FirstDifference(expected), "") << "direction " << c.direction;
  }
}

// An 8x8 block whose top row is set, turned onto itself: the top row becomes the left column
// (bottom to top) or the right column (top to bottom), whole, with nothing else set; erasing
// clears the old row except where the column lies.
TEST(BlockTools, TurnOntoItsOwnBlockComesOutWhole) {
  struct Case {
    int direction;
    bool eraseOld;
    int column;  // x of the turned row
  };
  for (const Case& c : {Case{TURN_BOTTOM_TO_TOP, false, 0}, Case{TURN_BOTTOM_TO_TOP, true, 0},
                        Case{TURN_TOP_TO_BOTTOM, false, 7}, Case{TURN_TOP_TO_BOTTOM, true, 7}}) {
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    for (int x = 0; x < 8; ++x) SetPixel(x, 0);
    TurnBlock(0, 0, 7, 7, 0, 0, c.eraseOld, c.direction);
    Bitmap expected(SCREEN_BYTES, 0);
    if (!c.eraseOld)
      for (int x = 0; x < 8; ++x) Put(expected, x, 0, 1);
    for (int y = 0; y < 8; ++y) Put(expected, c.column, y, 1);
    EXPECT_EQ(FirstDifference(expected), "")
        << "direction " << c.direction << (c.eraseOld ? ", erased" : ", left");
  }
}

// Mirror and turn, in both directions and with and without erasing, against the whole-block
// model: the old block read whole, its set pixels cleared (erase), then the transformed set
// pixels set. The new corner is often on or next to the old one, so the blocks overlap.
TEST_F(BlockToolsTest, MirrorAndTurnReadTheOldBlockWholeFirst) {
  struct Action {
    const char* name;
    bool mirror;
    int direction;
    bool eraseOld;
  };
  const Action actions[] = {{"mirror", true, 0, false},
                            {"turn 1, leave", false, TURN_BOTTOM_TO_TOP, false},
                            {"turn 1, erase", false, TURN_BOTTOM_TO_TOP, true},
                            {"turn 2, leave", false, TURN_TOP_TO_BOTTOM, false},
                            {"turn 2, erase", false, TURN_TOP_TO_BOTTOM, true}};
  for (const Action& a : actions) {
    for (int round = 0; round < ROUNDS / 2; ++round) {
      Block b = RandomBlock();
      if (round % 5 == 0) {  // exactly onto its own corner
        b.newX = b.x1;
        b.newY = b.y1;
      }
      const Bitmap before = RandomPicture(round % 2 == 0 ? HALF : SPARSE);
      Bitmap expected = before;
      if (a.eraseOld)
        for (int sx = b.x1; sx <= b.x2; ++sx)
          for (int sy = b.y1; sy <= b.y2; ++sy) Put(expected, sx, sy, 0);
      for (int sx = b.x1; sx <= b.x2; ++sx)
        for (int sy = b.y1; sy <= b.y2; ++sy) {
          if (!Bit(before, sx, sy)) continue;
          if (a.mirror)
            Put(expected, b.newX + (b.x2 - sx), b.newY + (sy - b.y1), 1);
          else if (a.direction == TURN_BOTTOM_TO_TOP)
            Put(expected, b.newX + (sy - b.y1), b.newY + (b.x2 - sx), 1);
          else
            Put(expected, b.newX + (b.y2 - sy), b.newY + (sx - b.x1), 1);
        }
      Show(before);
      if (a.mirror)
        MirrorBlock(b.x1, b.y1, b.x2, b.y2, b.newX, b.newY);
      else
        TurnBlock(b.x1, b.y1, b.x2, b.y2, b.newX, b.newY, a.eraseOld, a.direction);
      ASSERT_EQ(FirstDifference(expected), "") << a.name << " of " << b.Describe();
    }
  }
}

TEST(BlockTools, DestinationsOffTheScreenAreDropped) {
  std::memset(screenBitmap, 0xFF, SCREEN_BYTES);
  const Bitmap before = Screen();
  ShiftBlock(600, 460, 631, 471, 631, 471, false);
  MirrorBlock(600, 460, 631, 471, 631, 471);
  TurnBlock(600, 460, 631, 471, 631, 471, false, TURN_TOP_TO_BOTTOM);
  EXPECT_EQ(Screen(), before);  // every destination on the screen was set already
}

}  // namespace
