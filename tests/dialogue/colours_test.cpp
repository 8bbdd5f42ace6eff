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
  const HeadlessRun before = RunHeadless(drawn);
  ASSERT_EQ(before.Pixel(320, 240), 1);
  // N and Esc keep the drawing byte for byte; the next pass rewrites the status line.
  for (const char* answer : {"n", "Esc"}) {
    const HeadlessRun kept = RunHeadless(drawn + "F6 " + answer + " Idle");
    EXPECT_EQ(kept.screen, before.screen) << answer;
  }
  // Other keys leave the question standing.
  const HeadlessRun other = RunHeadless(drawn + "F6 Enter Up x");
  EXPECT_EQ(other.StatusLine(), "CLEAR THE SCREEN:  Are you SURE ?    y / n");
  EXPECT_EQ(other.Pixel(320, 240), 1);
  // Y clears every pixel; the sprite comes back at the cursor (320, 255).
  const HeadlessRun cleared = RunHeadless(drawn + "F6 y");
  std::vector<std::uint8_t> sprite(472 * 80, 0);
  for (int y = 255; y < 263; ++y) sprite[y * 80 + 40] = 0xFF;
  ASSERT_EQ(cleared.screen.size(), 38400u);
  EXPECT_EQ(std::vector<std::uint8_t>(cleared.screen.begin(), cleared.screen.begin() + 472 * 80),
            sprite);
}

}  // namespace
