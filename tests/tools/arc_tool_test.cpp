// Ctrl-F3: the dialogue of the arc tool, and the arc it leaves, compared with what DrawArc with
// the expected centre, radius and angles draws on the same picture.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/primitives.h"
#include "machine/screen.h"
#include "support/drawing_scripts.h"

namespace {

constexpr float DEGREE_PI = 3.14159f;
const char* START_PROMPT = " 0  to  360  degrees ... Starting DEGREE ?";

float Radians(int degrees) {
  return static_cast<float>(degrees) * DEGREE_PI / 180.0f;
}

// The picture with the arc drawn in colour 1 and, when it is not kept, drawn again in colour 0;
// the tool clears the margin right of x = 631 at its end.
std::vector<std::uint8_t> WithArc(const std::vector<std::uint8_t>& area, int cx, int cy, int radius,
                                  int startDeg, int endDeg, bool kept) {
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  std::memcpy(screenBitmap, area.data(), AREA_BYTES);
  DrawArc(cx, cy, radius, 1, Radians(startDeg), Radians(endDeg));
  if (!kept) DrawArc(cx, cy, radius, 0, Radians(startDeg), Radians(endDeg));
  std::vector<std::uint8_t> shown(screenBitmap, screenBitmap + AREA_BYTES);
  return WithoutMargin(shown);
}

class Arc : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchDirectory();
    picture = RandomArea(61);
    for (std::uint8_t& b : picture) b &= 0x11;  // sparse, so that an arc shows on it
    WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(picture));
  }
  // The picture retrieved, then Ctrl-F3 with the two points.
  HeadlessRun Run(int x1, int y1, int x2, int y2, const std::string& keys) {
    return RunHeadless(std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + "Ctrl-F3 D " +
                           KeysTo(x1, y1) + "Enter " + KeysTo(x2, y2) + "Enter " + keys,
                       {}, dir);
  }
  std::filesystem::path dir;
  std::vector<std::uint8_t> picture;
};

TEST_F(Arc, DrawsTheArcAtTheCentreAndKeepsIt) {
  struct Case {
    int x1, y1, x2, y2;
    std::string keys;
    int cx, cy, radius, startDeg, endDeg;
    bool kept;
  };
  const Case cases[] = {
      {100, 100, 200, 100, "\"0\" Enter \"90\" Enter y", 150, 100, 50, 0, 90, true},
      {100, 100, 200, 100, "\"90\" Enter \"0\" Enter y", 150, 100, 50, 90, 0, true},
      {100, 100, 200, 100, "\"0\" Enter \"360\" Enter Esc", 150, 100, 50, 0, 360, true},
      {100, 100, 200, 100, "\"180\" Enter \"180\" Enter y", 150, 100, 50, 180, 180, true},
      {100, 100, 200, 100, "Enter \"90\" Enter y", 150, 100, 50, 0, 90, true},
      {100, 100, 200, 100, "\"400\" Enter \"30\" Enter \"999\" Enter \"60\" Enter y", 150, 100, 50,
       30, 60, true},
      {300, 200, 100, 100, "\"45\" Enter \"300\" Enter x N", 200, 150, 100, 45, 300, false},
      {100, 100, 140, 181, "\"10\" Enter \"200\" Enter Space y", 120, 141, 40, 10, 200, true},
      {600, 400, 631, 471, "\"0\" Enter \"360\" Enter y", 616, 436, 35, 0, 360, true},
  };
  for (const Case& c : cases) {
    const HeadlessRun run = Run(c.x1, c.y1, c.x2, c.y2, c.keys);
    EXPECT_EQ(DrawingArea(run, c.cx, c.cy),
              WithArc(picture, c.cx, c.cy, c.radius, c.startDeg, c.endDeg, c.kept))
        << c.keys;
    EXPECT_TRUE(CursorAt(run, c.cx, c.cy)) << c.keys;
  }
}

TEST_F(Arc, PromptsOfTheDialogue) {
  const std::string prefix = std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + "Ctrl-F3 ";
  HeadlessRun run = RunHeadless(prefix + "x F10 Enter", {}, dir);
  EXPECT_EQ(run.StatusLine(), " D = Draw Arc");
  run = RunHeadless(prefix + "d", {}, dir);
  EXPECT_EQ(run.StatusLine().substr(0, 43), " Move to Circum Limit..press <enter>       ");
  run = RunHeadless(prefix + "d Enter", {}, dir);
  EXPECT_EQ(run.StatusLine().substr(0, 39), " Move to opposite Circum..press <enter>");
  // While the angles are typed the sprite is off the picture.
  run = Run(100, 100, 200, 100, "");
  EXPECT_EQ(run.StatusLine(), START_PROMPT);
  EXPECT_EQ(ShownArea(run), picture);
  run = Run(100, 100, 200, 100, "\"361\" Enter");
  EXPECT_EQ(run.StatusLine(), START_PROMPT);
  run = Run(100, 100, 200, 100, "\"0\" Enter");
  EXPECT_EQ(run.StatusLine(), " 0  to  360  degrees ... Ending DEGREE ?");
  run = Run(100, 100, 200, 100, "\"0\" Enter \"90\" Enter");
  EXPECT_EQ(run.StatusLine(), "KEEP this arc ... y / n");
}

// Esc anywhere before the keep question ends the tool with nothing drawn; the cursor stays
// where Esc found it.
TEST_F(Arc, EscapesDrawNothing) {
  const std::string prefix = std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + "Ctrl-F3 ";
  const KeysAndCursor cases[] = {
      {"Esc", 320, 239},
      {"D Right Esc", 328, 239},
      {"D Enter Down Esc", 320, 247},
      {"D Enter Down Enter Esc", 320, 247},
      {"D Enter Down Enter \"90\" Esc", 320, 247},
      {"D Enter Down Enter \"90\" Enter Esc", 320, 247},
      {"D Enter Down Enter \"90\" Enter \"4\" Esc", 320, 247},
  };
  for (const KeysAndCursor& c : cases) {
    const HeadlessRun run = RunHeadless(prefix + c.keys, {}, dir);
    EXPECT_TRUE(CursorAt(run, c.x, c.y)) << c.keys;
    EXPECT_EQ(DrawingArea(run, c.x, c.y), picture) << c.keys;
  }
}

}  // namespace
