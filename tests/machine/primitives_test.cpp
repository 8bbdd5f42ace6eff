// Lines, circles, ellipses and arcs on the screen bitmap.
#include "machine/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "machine/screen.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr float PI = std::numbers::pi_v<float>;

Pixels SetPixels() {
  Pixels pixels;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (ReadPixel(x, y) == 1) pixels.insert({x, y});
  return pixels;
}

bool ScreenEmpty() {
  for (const std::uint8_t byte : screenBitmap)
    if (byte != 0) return false;
  return true;
}

struct Box {
  // Starts inside out, beyond the screen on each side, so the first pixel replaces all four
  // values; with no pixels the box stays like this.
  int left = 9999, right = -1, top = 9999, bottom = -1;
};
Box Extent(const Pixels& pixels) {
  Box box;
  for (const auto& [x, y] : pixels) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

// Clears the screen first, so the result holds this figure alone and whatever the test had drawn
// before is gone.
Pixels Circle(int cx, int cy, int radius) {
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  DrawCircle(cx, cy, radius, 1);
  return SetPixels();
}

// The centre is fixed at 320, 240, which the tests below rely on when they compute expected
// points. Angles are in radians.
Pixels Arc(int radius, float start, float end) {
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  DrawArc(320, 240, radius, 1, start, end);
  return SetPixels();
}

Pixels Union(Pixels a, const Pixels& b) {
  a.insert(b.begin(), b.end());
  return a;
}

class PrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(screenBitmap, 0, SCREEN_BYTES); }
};

TEST_F(PrimitivesTest, LineExamples) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  Pixels row5, row100;
  for (int x = 0; x <= 9; ++x) row5.insert({x, 5});
  for (int x = 630; x <= 639; ++x) row100.insert({x, 100});
  // The line to x 700 is cut at column 639, and lines wholly outside leave nothing. From 3,3 to
  // 5,4 the true y at x 4 is 3.5, and the tie goes to 3.
  const std::vector<Case> cases = {
      {10, 10, 10, 10, {{10, 10}}}, {0, 5, 9, 5, row5},      {630, 100, 700, 100, row100},
      {-50, -50, -10, -5, {}},      {700, 10, 800, 400, {}}, {3, 3, 5, 4, {{3, 3}, {4, 3}, {5, 4}}},
  };
  for (const Case& c : cases) {
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    DrawLine(c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(SetPixels(), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// Random lines, partly off the screen: one pixel per step of the longer axis, each within half
// a pixel of the true line, the same pixels from either end, and erased exactly by colour 0.
TEST_F(PrimitivesTest, LinesFollowTheTrueLineFromEitherEnd) {
  std::mt19937 random(7);
  // The range passes all four sides of the 640 by 480 screen, so that clipping is tried as well.
  std::uniform_int_distribution<int> coordinate(-200, 840);
  for (int i = 0; i < 300; ++i) {
    const int x1 = coordinate(random), y1 = coordinate(random);
    const int x2 = coordinate(random), y2 = coordinate(random);
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    DrawLine(x1, y1, x2, y2, 1);
    const Pixels forward = SetPixels();
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    std::set<int> steps;
    for (const auto& [x, y] : forward) {
      ASSERT_TRUE(steps.insert(xMajor ? x : y).second) << "two pixels on one step";
      const double t = xMajor ? double(x - x1) / (x2 - x1) : double(y - y1) / (y2 - y1);
      const double other = xMajor ? y1 + t * (y2 - y1) : x1 + t * (x2 - x1);
      // A tie lies exactly half a pixel off, and the small addition covers rounding in the
      // division.
      EXPECT_LE(std::fabs((xMajor ? y : x) - other), 0.5 + 1e-9);
    }
    // On-screen steps are all there.
    for (int s = std::max(0, std::min(xMajor ? x1 : y1, xMajor ? x2 : y2));
         s <= std::min(xMajor ? 639 : 479, std::max(xMajor ? x1 : y1, xMajor ? x2 : y2)); ++s) {
      const double t = xMajor ? double(s - x1) / (x2 - x1) : double(s - y1) / (y2 - y1);
      const double other = xMajor ? y1 + t * (y2 - y1) : x1 + t * (x2 - x1);
      const bool onScreen = other > -0.5 && other < (xMajor ? 479.5 : 639.5);
      // A position within a hundredth of halfway between two pixels is not checked, as rounding
      // could put it on either side, and so off the screen at an edge.
      if (onScreen && std::fabs(other - std::round(other)) < 0.49) {
        EXPECT_EQ(steps.count(s), 1u) << "missing step " << s;
      }
    }
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    DrawLine(x2, y2, x1, y1, 1);
    EXPECT_EQ(SetPixels(), forward);
    // The screen now holds the line drawn from the far end, and it is erased from the near end, so
    // both directions must settle ties alike.
    DrawLine(x1, y1, x2, y2, 0);
    EXPECT_TRUE(ScreenEmpty());
  }
}

TEST_F(PrimitivesTest, CircleOfRadiusZeroAndThree) {
  EXPECT_EQ(Circle(100, 100, 0), (Pixels{{100, 100}}));
  Pixels three;
  for (const auto& [dx, dy] :
       std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {1, 3}, {3, 1}, {2, 2}})
    for (const int sx : {-1, 1})
      for (const int sy : {-1, 1}) three.insert({100 + sx * dx, 100 + sy * dy});
  // Points on the axes mirror onto themselves: the first two offsets give 2 each and the other
  // three give 4 each, which makes 16.
  EXPECT_EQ(three.size(), 16u);
  EXPECT_EQ(Circle(100, 100, 3), three);
}

TEST_F(PrimitivesTest, CircleAtTheEdgeSkipsOffScreenPoints) {
  // This circle lies wholly on the screen, in columns 285 to 325. Moved 300 to the left it loses
  // the points before column 0, so a point wrapped or clamped to the edge would show as a
  // difference.
  const Pixels inside = Circle(305, 100, 20);
  Pixels shifted;
  for (const auto& [x, y] : inside)
    if (x - 300 >= 0) shifted.insert({x - 300, y});
  EXPECT_EQ(Circle(5, 100, 20), shifted);
  EXPECT_EQ(Extent(Circle(320, 240, 200)).top, 40);
  const Box corner = Extent(Circle(0, 0, 300));
  EXPECT_EQ(corner.left, 0);
  EXPECT_EQ(corner.top, 0);
}

TEST_F(PrimitivesTest, FiguresDrawnAgainInColourZeroLeaveNothing) {
  std::memset(screenBitmap, 0xA5, SCREEN_BYTES);
  std::vector<std::uint8_t> before(screenBitmap, screenBitmap + SCREEN_BYTES);
  // Radius 400 passes the top and bottom of the screen, so clipped figures are drawn and erased as
  // well.
  for (const int radius : {0, 1, 2, 7, 50, 199, 400}) {
    DrawCircle(320, 240, radius, 1);
    DrawCircle(320, 240, radius, 0);
    DrawEllipse(100, 400, radius, 1, 0.3f);
    DrawEllipse(100, 400, radius, 0, 0.3f);
    DrawArc(600, 20, radius, 1, 1.0f, 5.5f);
    DrawArc(600, 20, radius, 0, 1.0f, 5.5f);
  }
  // Masking with ~before leaves just the bits that are set now and were not set at the start; bits
  // cleared from the pattern are allowed.
  for (int i = 0; i < SCREEN_BYTES; ++i) {
    // A figure clears what it crosses; every other pixel is as it was.
    ASSERT_EQ(screenBitmap[i] & ~before[i], 0) << i;
  }
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  DrawEllipse(320, 240, 150, 1, 7.0f);
  DrawEllipse(320, 240, 150, 0, 7.0f);
  EXPECT_TRUE(ScreenEmpty());
}

TEST_F(PrimitivesTest, EllipseExtents) {
  struct Case {
    float aspect;
    int left, right, top, bottom;
  };
  // Radius 100 stays the longer half axis. An aspect up to 1 shrinks the height, 0.5 giving 240 -
  // 50 = 190 to 290; above 1 the width is divided by it, 2.0 giving 320 - 50 = 270 to 370.
  for (const Case& c : {Case{0.5f, 220, 420, 190, 290}, Case{2.0f, 270, 370, 140, 340},
                        Case{1.0f, 220, 420, 140, 340}, Case{0.1f, 220, 420, 230, 250},
                        Case{10.0f, 310, 330, 140, 340}}) {
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    DrawEllipse(320, 240, 100, 1, c.aspect);
    const Box box = Extent(SetPixels());
    EXPECT_EQ(box.left, c.left) << c.aspect;
    EXPECT_EQ(box.right, c.right) << c.aspect;
    EXPECT_EQ(box.top, c.top) << c.aspect;
    EXPECT_EQ(box.bottom, c.bottom) << c.aspect;
  }
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  DrawEllipse(320, 240, 100, 1, 1.0f);
  EXPECT_EQ(SetPixels(), Circle(320, 240, 100));
}

// Each point of the scaled ellipse is the circle point with one offset scaled by k/256.
TEST_F(PrimitivesTest, EllipseScalesOneOffsetOfEveryCirclePoint) {
  const Pixels circle = Circle(320, 240, 60);
  // The factor is aspect * 256 up to 1 and 256 / aspect above: 0.7 gives 179.2, so 179, and 1.25
  // gives 204.8, so 205.
  for (const auto& [aspect, factor] :
       std::vector<std::pair<float, int>>{{0.7f, 179}, {1.25f, 205}}) {
    const int k = factor;  // captured below: clang 14 captures no structured binding
    Pixels expected;
    for (const auto& [x, y] : circle) {
      const int h = x - 320, v = y - 240;
      // Scales the size and puts the sign back, so opposite points stay mirrored; adding 128
      // rounds to nearest. With k 179 an offset of 60 gives 10868 / 256 = 42, and -60 gives -42.
      auto scale = [k](int o) { return (o < 0 ? -1 : 1) * ((std::abs(o) * k + 128) / 256); };
      expected.insert(aspect <= 1 ? std::pair{x, 240 + scale(v)} : std::pair{320 + scale(h), y});
    }
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    DrawEllipse(320, 240, 60, 1, aspect);
    EXPECT_EQ(SetPixels(), expected) << aspect;
  }
}

TEST_F(PrimitivesTest, ArcExamples) {
  const Pixels circle = Circle(320, 240, 50);
  Pixels upperRight, rightHalf;
  for (const auto& [x, y] : circle) {
    // Angles run anticlockwise from the right, while y grows downwards; the ends are inclusive, so
    // both axis points belong to the quarter.
    if (x >= 320 && y <= 240) upperRight.insert({x, y});
    if (x >= 320) rightHalf.insert({x, y});
  }
  EXPECT_EQ(Arc(50, 0, PI / 2), upperRight);
  // A start greater than the end passes through angle 0.
  EXPECT_EQ(Arc(50, 3 * PI / 2, PI / 2), rightHalf);
  EXPECT_EQ(Arc(50, 0, 2 * PI), circle);
  EXPECT_EQ(Arc(0, 1.0f, 2.0f), (Pixels{{320, 240}}));
}

// Equal angles at an axis draw the axis point only; at the diagonals a point or two next to it.
TEST_F(PrimitivesTest, ArcOfOnePositionAtEveryAxisAndDiagonal) {
  const float degreePi = 3.14159f;  // as the arc tool converts whole degrees
  for (const int radius : {1, 5, 50, 137}) {
    // In order of angle: right, top, left, bottom.
    const std::vector<std::pair<int, int>> axes = {
        {320 + radius, 240}, {320, 240 - radius}, {320 - radius, 240}, {320, 240 + radius}};
    for (int eighth = 0; eighth <= 8; ++eighth) {
      // Past zero, the angles made with 3.14159 fall slightly short of those from PI, and must
      // still land on the axis point.
      for (const float angle : {eighth * PI / 4, eighth * 45 * degreePi / 180}) {
        const Pixels pixels = Arc(radius, angle, angle);
        // Even eighths are the axes; eighth 8 is the full turn, and the remainder brings it back
        // to the right-hand point.
        if (eighth % 2 == 0) {
          EXPECT_EQ(pixels, (Pixels{axes[static_cast<std::size_t>(eighth / 2 % 4)]}))
              << radius << " " << angle;
          continue;
        }
        ASSERT_FALSE(pixels.empty()) << radius << " " << angle;
        EXPECT_LE(pixels.size(), 2u);
        const double trueX = 320 + radius * std::cos(angle), trueY = 240 - radius * std::sin(angle);
        for (const auto& [x, y] : pixels) {
          EXPECT_LE(std::fabs(x - trueX), 1.5) << radius << " " << angle;
          EXPECT_LE(std::fabs(y - trueY), 1.5) << radius << " " << angle;
        }
      }
    }
  }
}

// The four quarters meet only at the axis points and make up the circle; an arc that wraps is
// the part up to the end of the turn and the part from its start.
TEST_F(PrimitivesTest, ArcPositionsAcrossTheQuartersAndTheWrap) {
  for (const int radius : {3, 10, 50, 201}) {
    const Pixels circle = Circle(320, 240, radius);
    std::vector<Pixels> quarters;
    for (int q = 0; q < 4; ++q) quarters.push_back(Arc(radius, q * PI / 2, (q + 1) * PI / 2));
    Pixels all;
    for (int q = 0; q < 4; ++q) {
      all = Union(all, quarters[static_cast<std::size_t>(q)]);
      // The remainder below pairs the last quarter with the first, so the joint at angle 0 is
      // checked too.
      Pixels shared;
      for (const auto& p : quarters[static_cast<std::size_t>(q)])
        if (quarters[static_cast<std::size_t>((q + 1) % 4)].count(p)) shared.insert(p);
      EXPECT_EQ(shared.size(), 1u) << radius << " quarter " << q;
    }
    EXPECT_EQ(all, circle);
    if (radius < 10) continue;  // smaller circles give some of these angles one position
    for (const auto& [s, e] : std::vector<std::pair<float, float>>{
             {7 * PI / 4, PI / 4}, {3 * PI / 2, 0.1f}, {6.0f, 5.9f}, {PI, 3.0f}}) {
      EXPECT_EQ(Arc(radius, s, e), Union(Arc(radius, s, 2 * PI), Arc(radius, 0, e)))
          << radius << " " << s << " " << e;
      // Swapping the ends gives the rest of the circle.
      EXPECT_EQ(Union(Arc(radius, s, e), Arc(radius, e, s)), circle);
    }
  }
}

}  // namespace
