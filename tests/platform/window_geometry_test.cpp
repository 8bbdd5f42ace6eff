#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(FittingScale, TheScaleAskedForIsLoweredToTheDesktop) {
  const struct {
    int requested, width, height, frame, scale;
  } cases[] = {
      {0, 1920, 1080, 64, 2},  // 1280x960 plus the title bar fits, 1920x1440 does not
      {0, 1920, 1024, 64, 2},  // exactly 960 + 64
      {0, 1920, 1023, 64, 1}, {0, 3840, 2160, 64, 4}, {3, 3840, 2160, 64, 3},
      {9, 3840, 2160, 64, 4}, {9, 3840, 2160, 0, 4},  // full screen: no title bar
      {0, 1280, 2400, 0, 2},                          // the width decides
      {2, 800, 600, 64, 1},  // a desktop smaller than scale 1 with its frame still gets 1
      {0, 320, 200, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FittingScale(c.requested, c.width, c.height, c.frame), c.scale)
        << c.requested << " on " << c.width << "x" << c.height;
}

TEST(LetterboxPlace, TheScreenStandsCentredAtAWholeFactor) {
  const struct {
    int width, height;
    ScreenPlace place;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1279, 960, {319, 240, 640, 480}},  // one pixel short of 2: scale 1, never 1.998
      {1920, 1080, {320, 60, 1280, 960}},
      {2560, 1440, {320, 0, 1920, 1440}},
      {700, 2000, {30, 760, 640, 480}},
      {320, 480, {0, 120, 320, 240}},  // only a desktop smaller than the screen shrinks it
  };
  for (const auto& c : cases) {
    const ScreenPlace p = LetterboxPlace(c.width, c.height, 640, 480);
    EXPECT_EQ((std::array<int, 4>{p.x, p.y, p.width, p.height}),
              (std::array<int, 4>{c.place.x, c.place.y, c.place.width, c.place.height}))
        << c.width << "x" << c.height;
  }
}

}  // namespace
