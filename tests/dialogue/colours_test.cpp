// Screen colours (Ctrl-F1) and clear screen (F6) end to end.
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

TEST(Colours, SixPresetsInACycle) {
  const HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "Ctrl-F1*7");
  std::vector<std::string> palette;
  for (const std::string& line : run.log)
    if (line.rfind("palette", 0) == 0) palette.push_back(line);
  const int presets[][3] = {{22, 28, 45}, {31, 31, 31}, {40, 20, 20}, {26, 24, 39},
                            {40, 10, 40}, {30, 30, 40}, {22, 28, 45}};
  ASSERT_EQ(palette.size(), 8u);
  EXPECT_EQ(palette[0], "palette 0 2629150");
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(palette[i + 1], "palette 0 " + std::to_string(presets[i][0] + 256 * presets[i][1] +
                                                            65536 * presets[i][2]));
}

TEST(Colours, ClearScreenAsksFirst) {
  const std::string drawn = std::string(TO_SKETCH) + "Insert Down F12 Down ";
  // N: the drawing stays.
  const HeadlessRun no = RunHeadless(drawn + "F6 n");
  EXPECT_EQ(no.Pixel(320, 240), 1);
  // Other keys leave the question standing.
  const HeadlessRun other = RunHeadless(drawn + "F6 Enter Up x");
  EXPECT_EQ(other.StatusLine(), "CLEAR THE SCREEN:  Are you SURE ?    y / n");
  EXPECT_EQ(other.Pixel(320, 240), 1);
  // Y and Esc clear every pixel; the sprite comes back at the cursor.
  for (const char* answer : {"y", "Esc"}) {
    const HeadlessRun cleared = RunHeadless(drawn + "F6 " + answer);
    EXPECT_EQ(cleared.Pixel(320, 240), 0) << answer;
    int drawingPixels = 0;
    for (int i = 0; i < 472 * 80; ++i) drawingPixels += __builtin_popcount(cleared.screen[i]);
    EXPECT_EQ(drawingPixels, 64) << answer;  // only the sprite
  }
}

}  // namespace
