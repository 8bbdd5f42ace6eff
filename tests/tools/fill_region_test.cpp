// The tiled fill of the machine against a per-pixel model, its borders, its work space and its
// errors, with the fill tool's tiles among others (so it stands with the tools' tests).
#include "machine/fill_region.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "machine/primitives.h"
#include "machine/screen.h"
#include "support/record_error.h"
#include "tools/fill_tiles.h"

namespace {

using Bitmap = std::vector<std::uint8_t>;

int Bit(const Bitmap& bitmap, int x, int y) {
  return (bitmap[static_cast<std::size_t>(y * 80 + x / 8)] >> (7 - x % 8)) & 1;
}

// The picture after filling the 4-connected background region through (x, y), pixel by pixel.
Bitmap ModelFill(const Bitmap& before, int x, int y, std::span<const std::uint8_t> tile) {
  Bitmap after = before;
  if (x < 0 || x > 639 || y < 0 || y > 479 || Bit(before, x, y)) return after;
  std::vector<std::uint8_t> seen(640 * 480, 0);
  std::vector<std::pair<int, int>> stack = {{x, y}};
  seen[static_cast<std::size_t>(y * 640 + x)] = 1;
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    if ((tile[static_cast<std::size_t>(py) % tile.size()] >> (7 - px % 8)) & 1)
      after[static_cast<std::size_t>(py * 80 + px / 8)] |=
          static_cast<std::uint8_t>(0x80 >> (px % 8));
    for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
      if (nx < 0 || nx > 639 || ny < 0 || ny > 479) continue;
      std::uint8_t& s = seen[static_cast<std::size_t>(ny * 640 + nx)];
      if (s || Bit(before, nx, ny)) continue;
      s = 1;
      stack.push_back({nx, ny});
    }
  }
  return after;
}

Bitmap Screen() {
  return Bitmap(screenBitmap, screenBitmap + SCREEN_BYTES);
}
void SetScreen(const Bitmap& bitmap) {
  std::memcpy(screenBitmap, bitmap.data(), SCREEN_BYTES);
}

// Fills on the screen and checks the result against the model.
void ExpectFillMatchesModel(int x, int y, std::span<const std::uint8_t> tile, const char* what) {
  const Bitmap before = Screen();
  FillRegion(x, y, tile);
  ASSERT_TRUE(Screen() == ModelFill(before, x, y, tile)) << what << " at " << x << "," << y;
}

class FillRegionTest : public RecordErrorTest {
 protected:
  void SetUp() override {
    RecordErrorTest::SetUp();
    std::memset(screenBitmap, 0, SCREEN_BYTES);
  }
  void TearDown() override {
    RecordErrorTest::TearDown();
    EXPECT_TRUE(errors.empty() || expectErrors);
  }
  bool expectErrors = false;
};

void Rectangle(int left, int top, int right, int bottom) {
  DrawLine(left, top, right, top, 1);
  DrawLine(right, top, right, bottom, 1);
  DrawLine(right, bottom, left, bottom, 1);
  DrawLine(left, bottom, left, top, 1);
}

TEST_F(FillRegionTest, PatternOneSetsTheInsideOddColumnsFromAnyStart) {
  for (const auto& [sx, sy] : {std::pair{101, 51}, {159, 89}, {130, 70}}) {
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    Rectangle(100, 50, 160, 90);
    const Bitmap outline = Screen();
    FillRegion(sx, sy, FILL_TILES[1]);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inside = x > 100 && x < 160 && y > 50 && y < 90;
        ASSERT_EQ(ReadPixel(x, y), inside ? x % 2 : Bit(outline, x, y)) << x << "," << y;
      }
  }
}

TEST_F(FillRegionTest, StartOnADrawnPixelOrOffTheScreenChangesNothing) {
  Rectangle(10, 10, 50, 50);
  const Bitmap before = Screen();
  for (const auto& [x, y] : {std::pair{10, 10}, {-1, 5}, {640, 5}, {5, 480}, {5, -3}}) {
    FillRegion(x, y, FILL_TILES[0]);
    EXPECT_TRUE(Screen() == before) << x << "," << y;
  }
}

TEST_F(FillRegionTest, DiagonalOutlineDoesNotLeak) {
  DrawLine(320, 100, 420, 200, 1);
  DrawLine(420, 200, 320, 300, 1);
  DrawLine(320, 300, 220, 200, 1);
  DrawLine(220, 200, 320, 100, 1);
  FillRegion(320, 200, FILL_TILES[0]);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (std::abs(x - 320) + std::abs(y - 200) > 100) {
        ASSERT_EQ(ReadPixel(x, y), 0) << x << "," << y;
      }
    }
  EXPECT_EQ(ReadPixel(320, 101), 1);
  EXPECT_EQ(ReadPixel(419, 200), 1);
}

// Random pictures of lines, circles and noise, every tile, many starts.
TEST_F(FillRegionTest, MatchesThePerPixelModelOnRandomPictures) {
  std::mt19937 random(11);
  auto next = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int picture = 0; picture < 12; ++picture) {
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    for (int i = 0; i < 25; ++i)
      DrawLine(next(700) - 30, next(540) - 30, next(700) - 30, next(540) - 30, 1);
    for (int i = 0; i < 15; ++i) DrawCircle(next(640), next(480), next(200), 1);
    const int noise = picture % 3 == 0 ? 30000 : picture % 3 == 1 ? 120000 : 0;
    for (int i = 0; i < noise; ++i) SetPixel(next(640), next(480));
    for (int start = 0; start < 6; ++start) {
      const auto tile = FILL_TILES[static_cast<std::size_t>(next(10))];
      ExpectFillMatchesModel(next(640), next(480), tile, "random picture");
    }
  }
}

// A 64-byte tile of random bytes on pictures with walls at every sub-byte offset.
TEST_F(FillRegionTest, LongTileAndWallsAtEveryBitOffset) {
  std::mt19937 random(3);
  std::vector<std::uint8_t> tile(64);
  for (auto& byte : tile) byte = static_cast<std::uint8_t>(random());
  for (int x = 3; x < 640; x += 13) DrawLine(x, (x * 7) % 480, x, (x * 7) % 480 + 300, 1);
  for (int y = 5; y < 480; y += 11) DrawLine((y * 5) % 640, y, (y * 5) % 640 + 250, y, 1);
  ExpectFillMatchesModel(0, 0, tile, "walls");
  ExpectFillMatchesModel(639, 479, tile, "walls");
  ExpectFillMatchesModel(320, 240, FILL_TILES[8], "walls");
}

// Rows wholly empty above and below a run across the screen are taken as a block; lines across
// the screen, one with a gap, bound them.
TEST_F(FillRegionTest, BandsOfEmptyRows) {
  std::vector<std::uint8_t> tile(7);
  for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(37 * i + 5);
  DrawLine(0, 100, 639, 100, 1);
  DrawLine(0, 300, 400, 300, 1);
  DrawLine(402, 300, 639, 300, 1);
  SetPixel(17, 200);
  ExpectFillMatchesModel(320, 50, tile, "top band");
  ExpectFillMatchesModel(5, 479, FILL_TILES[2], "lower bands");
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  DrawLine(0, 0, 639, 0, 1);
  DrawLine(0, 479, 639, 479, 1);
  ExpectFillMatchesModel(0, 240, FILL_TILES[0], "between the edges");
}

// One-pixel walls everywhere: a checkerboard (every background pixel its own region) and a
// comb whose corridors are one pixel wide and joined at alternate ends.
TEST_F(FillRegionTest, WorstCasePicturesFillWithoutRunningOut) {
  for (int y = 0; y < 480; ++y)
    for (int x = (y % 2); x < 640; x += 2) SetPixel(x, y);
  ExpectFillMatchesModel(1, 0, FILL_TILES[0], "checkerboard");
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  for (int x = 1; x < 640; x += 2) DrawLine(x, x % 4 == 1 ? 1 : 0, x, x % 4 == 1 ? 479 : 478, 1);
  const Bitmap comb = Screen();
  ExpectFillMatchesModel(0, 0, FILL_TILES[0], "vertical comb");
  // Long corridors are taken several rows at a time; a tile of 7 rows falls across those steps.
  SetScreen(comb);
  std::vector<std::uint8_t> tile(7);
  for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(53 * i + 29);
  ExpectFillMatchesModel(638, 479, tile, "patterned vertical comb");
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  for (int y = 1; y < 480; y += 2) DrawLine(y % 4 == 1 ? 1 : 0, y, y % 4 == 1 ? 639 : 638, y, 1);
  ExpectFillMatchesModel(5, 0, FILL_TILES[5], "horizontal comb");
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  // Single pixels on a grid: one region with the most runs a picture can have.
  for (int y = 0; y < 480; y += 2)
    for (int x = 1; x < 640; x += 2) SetPixel(x, y);
  ExpectFillMatchesModel(0, 0, FILL_TILES[3], "grid of dots");
}

// Perfect mazes carved by a random walk: corridors of one and two pixels that turn at every
// bit offset of the row words, so runs are short and the region crosses word borders often.
void DrawMaze(int corridor, int left, int top, unsigned seed) {
  std::memset(screenBitmap, 0xFF, SCREEN_BYTES);
  const int pitch = corridor + 1;
  const int columns = (640 - left) / pitch, rows = (480 - top) / pitch;
  auto carve = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) ClearPixel(x, y);
  };
  auto cell = [&](int cx, int cy) {
    const int x = left + cx * pitch, y = top + cy * pitch;
    carve(x, y, x + corridor - 1, y + corridor - 1);
  };
  std::vector<bool> visited(static_cast<std::size_t>(columns * rows));
  std::vector<std::pair<int, int>> path = {{0, 0}};
  std::mt19937 random(seed);
  visited[0] = true;
  cell(0, 0);
  while (!path.empty()) {
    const auto [cx, cy] = path.back();
    std::vector<std::pair<int, int>> options;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = cx + dx, ny = cy + dy;
      if (nx >= 0 && nx < columns && ny >= 0 && ny < rows &&
          !visited[static_cast<std::size_t>(ny * columns + nx)])
        options.push_back({nx, ny});
    }
    if (options.empty()) {
      path.pop_back();
      continue;
    }
    const auto [nx, ny] = options[random() % options.size()];
    visited[static_cast<std::size_t>(ny * columns + nx)] = true;
    cell(nx, ny);
    const int x = left + std::min(cx, nx) * pitch, y = top + std::min(cy, ny) * pitch;
    if (nx != cx) carve(x + corridor, y, x + corridor, y + corridor - 1);  // the wall between
    if (ny != cy) carve(x, y + corridor, x + corridor - 1, y + corridor);
    path.push_back({nx, ny});
  }
}

TEST_F(FillRegionTest, MazesOfNarrowCorridors) {
  struct Maze {
    int corridor, left, top;
    unsigned seed;
  };
  for (const Maze& maze :
       {Maze{1, 0, 0, 1}, Maze{1, 1, 1, 2}, Maze{2, 0, 1, 3}, Maze{2, 3, 0, 4}}) {
    DrawMaze(maze.corridor, maze.left, maze.top, maze.seed);
    ExpectFillMatchesModel(maze.left, maze.top, FILL_TILES[0], "maze");
    DrawMaze(maze.corridor, maze.left, maze.top, maze.seed);
    std::vector<std::uint8_t> tile(5);
    for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(91 * i + 17);
    ExpectFillMatchesModel(maze.left + maze.corridor - 1, maze.top, tile, "patterned maze");
  }
}

TEST_F(FillRegionTest, TheWholeScreenIncludingTheStatusRows) {
  FillRegion(300, 200, FILL_TILES[0]);
  for (int i = 0; i < SCREEN_BYTES; ++i) ASSERT_EQ(screenBitmap[i], 0xFF) << i;
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  FillRegion(639, 479, FILL_TILES[8]);
  for (int y = 0; y < 480; ++y)
    for (int b = 0; b < 80; ++b) ASSERT_EQ(screenBitmap[y * 80 + b], FILL_TILES[8][y % 6]);
}

TEST_F(FillRegionTest, EmptyOrOverlongTileIsError5AndDrawsNothing) {
  expectErrors = true;
  const std::vector<std::uint8_t> overlong(65, 0xFF), longest(64, 0xFF);
  FillRegion(10, 10, {});
  FillRegion(10, 10, overlong);
  EXPECT_EQ(errors, (std::vector<int>{5, 5}));
  EXPECT_EQ(ReadPixel(10, 10), 0);
  FillRegion(10, 10, longest);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(ReadPixel(10, 10), 1);
}

// With too small a work space: error 7 once, the part filled keeps its pattern, nothing
// outside the region changes, and a second fill from an untouched pixel completes the region.
TEST_F(FillRegionTest, RunningOutOfWorkSpaceKeepsWhatWasFilled) {
  expectErrors = true;
  for (int y = 0; y < 480; y += 2)
    for (int x = 1; x < 640; x += 2) SetPixel(x, y);
  const Bitmap before = Screen();
  const Bitmap full = ModelFill(before, 0, 0, FILL_TILES[1]);
  std::vector<std::uint32_t> small(50);
  FillRegionInWorkSpace(0, 0, FILL_TILES[1], small);
  EXPECT_EQ(errors, std::vector<int>{7});
  const Bitmap partial = Screen();
  EXPECT_TRUE(partial != before);
  EXPECT_TRUE(partial != full);
  for (int i = 0; i < SCREEN_BYTES; ++i) {
    const auto b = static_cast<std::size_t>(i);
    ASSERT_EQ(partial[b] & ~full[b], 0) << i;    // only pixels that the whole fill sets
    ASSERT_EQ(before[b] & ~partial[b], 0) << i;  // nothing cleared
  }
  // The solid tile leaves pixels of the region at colour 0 where the fill did not reach.
  errors.clear();
  FillRegionInWorkSpace(0, 479, FILL_TILES[0], small);
  EXPECT_EQ(errors, std::vector<int>{7});
  std::vector<std::uint32_t> none;
  errors.clear();
  SetScreen(before);
  FillRegionInWorkSpace(0, 0, FILL_TILES[0], none);
  EXPECT_EQ(errors, std::vector<int>{7});
  EXPECT_EQ(ReadPixel(0, 0), 1);  // the start run is taken before the work space is needed
}

}  // namespace
