// What the window shows beside and over the picture, through --view: the marks of the dialogues
// and the magnifier pane. None of it reaches the screen bitmap.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/colours.h"
#include "machine/render.h"
#include "machine/screen.h"
#include "support/drawing_scripts.h"
#include "support/figure_script.h"
#include "support/headless.h"

namespace {

using Rgb = std::array<int, 3>;
using Points = std::set<std::pair<int, int>>;

// Pixels are three bytes each, row after row with no padding. At checks no bounds, and a picture
// that could not be read is 0 by 0 with nothing in it, so a test must assert the size before it
// asks for a pixel.
struct RgbPng {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// The size is filled in only once the pixels are decoded, so a file that is absent or broken shows
// up as width 0.
RgbPng ReadRgbPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  RgbPng out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it. The row
  // stride of 0 passed below means tightly packed rows, as RgbPng::At expects.
  image.format = PNG_FORMAT_RGB;
  out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

Rgb PaletteOf(std::int32_t colour) {
  std::uint8_t rgb[3];
  PaletteRgb(colour, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

const Rgb PAPER = PaletteOf(DefaultBackgroundColour());
const Rgb INK = PaletteOf(WHITE);
constexpr Rgb FOCUS_OUTLINE = {255, 48, 48};

// The corners may come in any order. A dot depends on x + y being even, not on its distance from a
// corner: with the corner (200, 150) the sum is 350, so it is marked and (201, 150) is not.
Points DottedRectangle(int x1, int y1, int x2, int y2) {
  Points points;
  for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      const bool edge = x == x1 || x == x2 || y == y1 || y == y2;
      if (edge && (x + y) % 2 == 0) points.insert({x, y});
    }
  return points;
}

// Each arm reaches three pixels from the centre, so (300, 200) covers x 297 to 303 and y 197 to
// 203. The centre is inserted twice but the set keeps it once, which leaves 13 points.
Points Cross(int x, int y) {
  Points points;
  for (int d = -3; d <= 3; ++d) {
    points.insert({x + d, y});
    points.insert({x, y + d});
  }
  return points;
}

// The focus is in screen pixels. The magnification must be the one the keys and options lead to,
// since the test computes the cell size from it.
struct Case {
  const char* name;
  std::string keys;
  int focusX, focusY;
  Points marks;
  std::vector<std::string> options;  // beside --magnifier
  int magnification;
};

// The expected places follow from the keys. In sketch mode a step is 8 pixels, so from (320, 239)
// three right and two down give (344, 255). The relocated block spans 40 by 30 pixels, hence the
// rectangle from (200, 150) to (240, 180). Another test picks a case by its index, so the order
// matters.
std::vector<Case> Cases() {
  return {
      {"sketch", std::string(TO_SKETCH) + "Right*3 Down*2 Shift-F4 Shift-F4", 344, 255, {}, {}, 4},
      {"circle",
       std::string(TO_SKETCH) + "F10 d " + PickKeys(320, 239, 300, 200) + "Right*2 Down",
       316,
       208,
       Cross(300, 200),
       {"--magnify", "16"},
       16},
      {"relocate",
       std::string(TO_SKETCH) + "F9 r " + KeysTo(100, 100) + "Enter " + KeysTo(140, 130) +
           "Enter " + KeysTo(200, 150),
       200,
       150,
       DottedRectangle(200, 150, 240, 180),
       {},
       8},
      {"save marking",
       std::string(TO_SKETCH) + "F1 y " + TypeName("HOUSE") + KeysTo(50, 60) + "Enter " +
           KeysTo(150, 120) + "Idle",
       150,
       120,
       DottedRectangle(50, 60, 150, 120),
       {},
       8},
      {"dump marking",
       std::string(TO_SKETCH) + "F3 n 1 8 " + KeysTo(200, 100),
       200,
       100,
       DottedRectangle(0, 0, 200, 100),
       {},
       8},
      {"retrieve block placement",
       std::string(TO_SKETCH) + "Insert Right*4 F12 " + SaveKeys("BLK", 300, 230, 340, 250) +
           "Space F2 y " + TypeName("BLK") + KeysTo(100, 100),
       100,
       100,
       DottedRectangle(100, 100, 140, 120),
       {},
       8},
      {"font direct positioning", std::string(TO_SKETCH) + "F7 y r Right Down*2", 7, 14, {}, {}, 8},
  };
}

// The colour a person sees at a pixel of the screen: its palette colour, or the other one where
// a mark lies.
Rgb Seen(const HeadlessRun& run, const Points& marks, int x, int y) {
  const bool ink = run.Pixel(x, y) == 1;
  // The comparison works as an exclusive or: a marked ink pixel is seen as paper, and a marked
  // paper pixel as ink.
  return ink != (marks.count({x, y}) > 0) ? INK : PAPER;
}

TEST(MagnifierView, ShowsTheNeighbourhoodOfTheFocusAndTheMarksExactly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = ScratchDirectory();
    std::vector<std::string> options = {"--magnifier", "--view", (dir / "view.png").string()};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const HeadlessRun run = RunHeadless(c.keys + "\n", options);
    const HeadlessRun plain = RunHeadless(c.keys + "\n");
    // The view never enters the picture.
    ASSERT_EQ(run.screen.size(), 38400u);
    EXPECT_EQ(run.screen, plain.screen);

    const RgbPng view = ReadRgbPng(dir / "view.png");
    ASSERT_EQ(view.width, 640 + 480);
    ASSERT_EQ(view.height, 480);
    // Marks are expected only above row 472; the status line below must look exactly as it does on
    // the screen.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(view.At(x, y), y < 472 ? Seen(run, c.marks, x, y) : Seen(run, {}, x, y))
            << x << "," << y;

    // The focus cell is found by its outline; every other cell shows the pixel it stands for.
    const int m = c.magnification, cells = 480 / m;
    // A cell takes m pixels each way, the last of them grid, and the outline's right and bottom
    // edges lie on the focus cell's grid lines. At m = 8 a rightmost outline pixel of 887 gives
    // (887 - 640 - 7) / 8 = column 30.
    int right = -1, bottom = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 640; x < 1120; ++x)
        if (view.At(x, y) == FOCUS_OUTLINE) {
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "no focus outline";
    const int focusColumn = (right - 640 - (m - 1)) / m, focusRow = (bottom - (m - 1)) / m;
    // This is the screen pixel shown by the top left cell. The focus need not be in the middle of
    // the pane: near an edge, as at (7, 14), the bounds below allow at most 7 columns to its left
    // and 14 rows above it.
    const int left = c.focusX - focusColumn, top = c.focusY - focusRow;
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + cells, 640);
    EXPECT_LE(top + cells, 472);  // the status line is not magnified
    // Sampled at the right border of the first cell, which works only while the focus cell, whose
    // outline would cover it, is elsewhere.
    const Rgb grid = view.At(640 + m - 1, 0);
    EXPECT_NE(grid, PAPER);
    EXPECT_NE(grid, INK);
    // The last row and column of a cell are left out because grid and outline lie there. The focus
    // cell is therefore compared like the others.
    for (int row = 0; row < cells; ++row)
      for (int column = 0; column < cells; ++column)
        for (int dy = 0; dy < m - 1; ++dy)
          for (int dx = 0; dx < m - 1; ++dx)
            ASSERT_EQ(view.At(640 + column * m + dx, row * m + dy),
                      Seen(run, c.marks, left + column, top + row))
                << "cell " << column << "," << row;
    // The grid lies between the cells, away from the outline.
    EXPECT_EQ(view.At(640 + (focusColumn + 3) * m - 1, (focusRow + 3) * m - 1), grid);
  }
}

TEST(MagnifierView, WithoutTheMagnifierTheViewIsTheScreenWithItsMarks) {
  const std::filesystem::path dir = ScratchDirectory();
  // The index must follow any reordering of Cases().
  const Case c = Cases()[3];  // save marking
  const HeadlessRun run = RunHeadless(c.keys + "\n", {"--view", (dir / "view.png").string()});
  const RgbPng view = ReadRgbPng(dir / "view.png");
  ASSERT_EQ(view.width, 640);
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(view.At(x, y), Seen(run, c.marks, x, y));
  // Leaving the dialogue takes its marks away.
  const HeadlessRun left =
      RunHeadless(c.keys + " Esc Idle\n", {"--view", (dir / "left.png").string()});
  const RgbPng after = ReadRgbPng(dir / "left.png");
  ASSERT_EQ(after.width, 640);
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(after.At(x, y), Seen(left, {}, x, y));
}

// Were F4 to count as a step or to split the pen run, a single Ctrl-Z would take back something
// else than in the run with Ctrl-F4, and the screens would differ.
TEST(MagnifierView, F4IsNoStepAndLeavesThePictureAlone) {
  // A pen run, the magnifier on and off between its steps, then one undo and one redo: the same
  // as with a key that does nothing in F4's place.
  const std::string run = std::string(TO_SKETCH) + "Insert Right*2 KEY Right*2 F12 Down*3 ";
  for (const std::string tail : {"", "Ctrl-Z ", "Ctrl-Z Ctrl-Y "}) {
    auto keys = [&](const std::string& key) {
      std::string k = run;
      // Replaces the first KEY found, so the keys before the placeholder must not contain those
      // letters.
      k.replace(k.find("KEY"), 3, key);
      return k + tail + "\n";
    };
    EXPECT_EQ(RunHeadless(keys("F4 Shift-F4 F4")).screen, RunHeadless(keys("Ctrl-F4")).screen)
        << tail;
  }
}

// Status 2 is what other mistaken command lines give too. Unlike --screen, --view does not take a
// .pbm file.
TEST(MagnifierView, OptionsAreChecked) {
  EXPECT_EQ(RunProgram({"--headless", "--keys", "-", "--magnify", "5"}).status, 2);
  EXPECT_EQ(RunProgram({"--headless", "--keys", "-", "--view", "v.pbm"}).status, 2);
}

}  // namespace
