// The angle tool (F9) end to end through the headless runner: the line, the area erase and the
// block relocate, copy, mirror and turn, checked on the screen bitmap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "machine/primitives.h"
#include "machine/screen.h"
#include "support/headless.h"

namespace {

using Bitmap = std::vector<std::uint8_t>;

std::string Repeat(const char* key, int n) {
  return n > 0 ? std::string(key) + "*" + std::to_string(n) + " " : "";
}

// From anywhere to (x, y): to (0, 0), fast steps of 8, then 1-pixel steps. Valid in sketch mode
// while it is fast and in the cursor positioning dialogue; leaves the step width slow.
std::string MoveTo(int x, int y) {
  return "Ctrl-Home " + Repeat("Right", x / 8) + Repeat("Down", y / 8) + "Tab " +
         Repeat("Right", x % 8) + Repeat("Down", y % 8);
}

// Marks a point in the cursor positioning dialogue.
std::string Pick(int x, int y) {
  return MoveTo(x, y) + "Enter\n";
}

// Sketch mode: draws the n pixels (x..x + n - 1, y) and returns to Safety and fast steps.
std::string DrawRun(int x, int y, int n) {
  return MoveTo(x, y) + "Insert " + Repeat("Right", n) + "F12 Tab\n";
}

// Sketch mode: the solid block (x1, y1)-(x2, y2), drawn row by row.
std::string DrawSolid(int x1, int y1, int x2, int y2) {
  std::string keys;
  for (int y = y1; y <= y2; ++y) keys += DrawRun(x1, y, x2 - x1 + 1);
  return keys;
}

struct Picture {
  Bitmap bits = Bitmap(SCREEN_BYTES, 0);
  void Set(int x, int y) {
    if (OnScreen(x, y)) SetBit(bits, x, y);
  }
  void Clear(int x, int y) {
    if (OnScreen(x, y)) bits[y * 80 + x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
  }
  void Run(int x, int y, int n) {
    for (int i = 0; i < n; ++i) Set(x + i, y);
  }
  void Solid(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) Run(x1, y, x2 - x1 + 1);
  }
  // The pixels of DrawLine in the given colour.
  void Line(int x1, int y1, int x2, int y2, int colour) {
    std::memcpy(screenBitmap, bits.data(), SCREEN_BYTES);
    DrawLine(x1, y1, x2, y2, colour);
    bits.assign(screenBitmap, screenBitmap + SCREEN_BYTES);
  }
};

// The run ended in sketch mode with the cursor at (x, y) and the picture of the drawing area as
// expected (the cursor sprite, inverted on the screen there, accounted for).
void ExpectPicture(const HeadlessRun& run, const Picture& expected, int x, int y) {
  ASSERT_EQ(run.screen.size(), static_cast<std::size_t>(SCREEN_BYTES)) << run.errors;
  char cursor[40];
  std::snprintf(cursor, sizeof cursor, "X = %3d    Y = %3d", x, y);
  EXPECT_NE(run.StatusLine().find(cursor), std::string::npos)
      << "cursor not at " << x << ", " << y << ": " << run.StatusLine();
  Bitmap want = expected.bits;
  for (int sy = y; sy < y + 8; ++sy)
    for (int sx = x; sx < x + 8; ++sx)
      want[sy * 80 + sx / 8] ^= static_cast<std::uint8_t>(0x80 >> (sx % 8));
  std::string wrong;
  int count = 0;
  for (int py = 0; py < 472; ++py)
    for (int px = 0; px < SCREEN_WIDTH; ++px) {
      const int w = (want[py * 80 + px / 8] >> (7 - px % 8)) & 1;
      if (run.Pixel(px, py) == w) continue;
      if (++count <= 8) wrong += " (" + std::to_string(px) + ", " + std::to_string(py) + ")";
    }
  EXPECT_EQ(count, 0) << "pixels differ from the expected picture:" << wrong;
}

HeadlessRun RunKeys(const std::string& keys) {
  return RunHeadless(std::string(TO_SKETCH) + keys);
}

TEST(AngleTool, LineIsKeptOrDrawnAgainInColourZero) {
  struct Case {
    int x1, y1, x2, y2;
    const char* answer;
    bool kept;
  };
  for (const Case& c : {Case{10, 10, 20, 15, "y", true}, Case{10, 10, 20, 15, "N", false},
                        Case{10, 10, 20, 15, "Esc", false}, Case{30, 30, 30, 30, "Y", true},
                        Case{30, 30, 30, 30, "n", false}}) {
    SCOPED_TRACE(std::string("line to ") + std::to_string(c.x2) + " answered " + c.answer);
    // Earlier drawing that the line crosses: a row through y 12 and through the point.
    const std::string keys = DrawRun(5, 12, 21) + DrawRun(25, 30, 10) + "F9 d\n" +
                             Pick(c.x1, c.y1) + Pick(c.x2, c.y2) + "x Space " + c.answer + "\n";
    Picture expected;
    expected.Run(5, 12, 21);
    expected.Run(25, 30, 10);
    expected.Line(c.x1, c.y1, c.x2, c.y2, c.kept ? 1 : 0);
    ExpectPicture(RunKeys(keys), expected, c.x2, c.y2);
  }
}

TEST(AngleTool, EraseAreaClearsTheRectangleWithBothCorners) {
  struct Case {
    int x1, y1, x2, y2;  // as marked
    int left, top, right, bottom;
  };
  for (const Case& c :
       {Case{50, 60, 40, 55, 40, 55, 50, 60}, Case{45, 57, 45, 57, 45, 57, 45, 57}}) {
    SCOPED_TRACE("corner " + std::to_string(c.x1) + ", " + std::to_string(c.y1));
    Picture expected;
    expected.Solid(35, 53, 55, 62);
    for (int x = c.left; x <= c.right; ++x)
      for (int y = c.top; y <= c.bottom; ++y) expected.Clear(x, y);
    const std::string keys =
        DrawSolid(35, 53, 55, 62) + "F9 e\n" + Pick(c.x1, c.y1) + Pick(c.x2, c.y2);
    ExpectPicture(RunKeys(keys), expected, c.x2, c.y2);
  }
}

TEST(AngleTool, EscLeavesThePictureAndTheCursorWhereEscFoundIt) {
  struct Case {
    const char* keys;
    int x, y;
  };
  for (const Case& c :
       {Case{"F9 Esc", 0, 0}, Case{"F9 F1 Down Esc", 0, 0}, Case{"F9 E Right Right Esc", 16, 0},
        Case{"F9 D Enter Down Down Esc", 0, 16}, Case{"F9 R Enter Right Enter Right Esc", 16, 0}}) {
    SCOPED_TRACE(c.keys);
    Picture expected;
    expected.Solid(0, 0, 20, 20);
    ExpectPicture(RunKeys(DrawSolid(0, 0, 20, 20) + "Ctrl-Home\n" + c.keys + "\n"), expected, c.x,
                  c.y);
  }
}

TEST(AngleTool, ExtendedKeysAtTheMenuAreNotTakenForLetters) {
  // Insert arrives as NUL and scan code 82, the code of "R"; Right as 77, "M"; F10 as 68, "D".
  Picture expected;
  expected.Solid(30, 30, 50, 40);
  for (int x = 35; x <= 45; ++x)
    for (int y = 32; y <= 38; ++y) expected.Clear(x, y);
  const std::string keys =
      DrawSolid(30, 30, 50, 40) + "F9 Insert Right F10 E\n" + Pick(35, 32) + Pick(45, 38);
  ExpectPicture(RunKeys(keys), expected, 45, 38);
}

TEST(AngleTool, ThePromptsOfEveryStep) {
  struct Case {
    const char* keys;
    const char* prompt;
  };
  for (const Case& c : {
           Case{"F9", " D=DrawAngle  E=EraseArea  R=ReLocate  C=Copy  M=Mirror  (T)urn  "},
           Case{"F9 D", "Move to start-angle.. press <enter>"},
           Case{"F9 D Enter", "Move to end-angle.. press <enter>"},
           Case{"F9 D Enter Enter", " KEEP this line...  y / n"},
           Case{"F9 M", "Move to start-corner.. press <enter>"},
           Case{"F9 M Enter", "Move to opposite corner.. press <enter>"},
           Case{"F9 C Enter Enter", " Top Left Corner NEW POS.. <enter>"},
           Case{"F9 T Enter Right Enter Down Enter", " 1=erase orig block    2=leave orig block"},
           Case{"F9 T Enter Right Enter Down Enter 2",
                " 1 = print bottom to top     2 = print top to bottom"},
       }) {
    const HeadlessRun run = RunKeys(std::string(c.keys) + "\n");
    std::string prompt = c.prompt;
    prompt.erase(prompt.find_last_not_of(' ') + 1);  // the text rows come without trailing blanks
    EXPECT_EQ(run.StatusLine().rfind(prompt, 0), 0u) << c.keys << ": " << run.StatusLine();
  }
}

TEST(BlockActions, CopyLaysTheSetPixelsOverTheNewPlace) {
  // The block (10, 10)-(12, 11) holds (10, 10), (11, 10) and (12, 11); (21, 31) and (22, 30)
  // are set at the new place beforehand, under clear pixels of the block.
  const std::string drawing =
      DrawRun(10, 10, 2) + DrawRun(12, 11, 1) + DrawRun(21, 31, 1) + DrawRun(22, 30, 1);
  Picture expected;
  for (const auto& [x, y] : {std::pair{10, 10}, {11, 10}, {12, 11}, {21, 31}, {22, 30}})
    expected.Set(x, y);
  for (const auto& [x, y] : {std::pair{20, 30}, {21, 30}, {22, 31}}) expected.Set(x, y);
  ExpectPicture(RunKeys(drawing + "F9 c\n" + Pick(12, 11) + Pick(10, 10) + Pick(20, 30)), expected,
                20, 30);
}

TEST(BlockActions, RelocateArrivesWholeAndClearsTheUncoveredPart) {
  struct Case {
    int x1, y1, x2, y2, newX, newY;
  };
  for (const Case& c : {Case{10, 10, 12, 12, 11, 10}, Case{40, 40, 47, 45, 42, 43},
                        Case{40, 40, 47, 45, 37, 38}, Case{40, 40, 47, 45, 40, 42}}) {
    SCOPED_TRACE("to " + std::to_string(c.newX) + ", " + std::to_string(c.newY));
    Picture expected;
    expected.Solid(c.newX, c.newY, c.newX + c.x2 - c.x1, c.newY + c.y2 - c.y1);
    const std::string keys = DrawSolid(c.x1, c.y1, c.x2, c.y2) + "F9 R\n" + Pick(c.x1, c.y1) +
                             Pick(c.x2, c.y2) + Pick(c.newX, c.newY);
    ExpectPicture(RunKeys(keys), expected, c.newX, c.newY);
  }
}

TEST(BlockActions, RelocateOrCopyToTheOldCornerChangesNothing) {
  for (const char* action : {"R", "C"}) {
    SCOPED_TRACE(action);
    Picture expected;
    expected.Solid(40, 40, 47, 45);
    expected.Clear(41, 41);
    const std::string keys = DrawSolid(40, 40, 47, 45) + MoveTo(41, 41) +
                             "Delete Right F12 Tab\nF9 " + action + "\n" + Pick(47, 45) +
                             Pick(40, 40) + Pick(40, 40);
    ExpectPicture(RunKeys(keys), expected, 40, 40);
  }
}

TEST(BlockActions, MirrorPutsTheTopLeftPixelAtTheTopRight) {
  Picture expected;
  expected.Set(10, 10);
  expected.Set(104, 100);
  ExpectPicture(
      RunKeys(DrawRun(10, 10, 1) + "F9 m\n" + Pick(10, 10) + Pick(14, 12) + Pick(100, 100)),
      expected, 100, 100);
}

TEST(BlockActions, TurnLandsTheRowInEitherDirection) {
  struct Case {
    int length;  // set pixels from x 0 of the row (0, 0)-(2, 0)
    const char* erase;
    const char* direction;
    std::vector<int> landedY;  // at x 100
  };
  for (const Case& c : {Case{3, "2", "1", {102, 101, 100}}, Case{3, "2", "2", {100, 101, 102}},
                        Case{1, "2", "1", {102}}, Case{1, "2", "2", {100}},
                        Case{2, "1", "1", {102, 101}}, Case{2, "1", "2", {100, 101}}}) {
    SCOPED_TRACE(std::to_string(c.length) + " pixels, erase " + c.erase + ", direction " +
                 c.direction);
    Picture expected;
    if (std::string(c.erase) == "2") expected.Run(0, 0, c.length);
    for (int y : c.landedY) expected.Set(100, y);
    const std::string keys = DrawRun(0, 0, c.length) + "F9 t\n" + Pick(0, 0) + Pick(2, 0) +
                             Pick(100, 100) + c.erase + " " + c.direction + "\n";
    ExpectPicture(RunKeys(keys), expected, 100, 100);
  }
}

TEST(BlockActions, TurnOrMirrorOntoItsOwnBlockComesOutWhole) {
  using Pixels = std::vector<std::pair<int, int>>;
  Pixels topRow, bottomRow, leftColumn;
  for (int i = 0; i < 8; ++i) {
    topRow.push_back({40 + i, 40});
    bottomRow.push_back({40 + i, 47});
    leftColumn.push_back({40, 40 + i});
  }
  struct Case {
    const char* action;
    const char* answers;        // after the new corner
    int runX, runY, runLength;  // the drawn run
    int x2, y2, newX, newY;
    std::vector<Pixels> expected;
  };
  for (const Case& c : {
           // The 8x8 block (40, 40)-(47, 47) turned in place, each direction with the row that
           // its scan meets again: the row becomes the left column, whole, and is left or erased.
           Case{"t", "2 1", 40, 40, 8, 47, 47, 40, 40, {topRow, leftColumn}},
           Case{"t", "1 1", 40, 40, 8, 47, 47, 40, 40, {leftColumn}},
           Case{"t", "2 2", 40, 47, 8, 47, 47, 40, 40, {bottomRow, leftColumn}},
           Case{"t", "1 2", 40, 47, 8, 47, 47, 40, 40, {leftColumn}},
           // The 8x2 block (40, 40)-(47, 41) mirrored one row lower and two columns right: (43,
           // 40) lands at (46, 41), inside the old block, and goes no further.
           Case{"m", "", 43, 40, 1, 47, 41, 42, 41, {{{43, 40}, {46, 41}}}},
       }) {
    SCOPED_TRACE(std::string(c.action) + " " + c.answers);
    const std::string keys = DrawRun(c.runX, c.runY, c.runLength) + "F9 " + c.action + "\n" +
                             Pick(40, 40) + Pick(c.x2, c.y2) + Pick(c.newX, c.newY) + c.answers +
                             "\n";
    Picture expected;
    for (const Pixels& pixels : c.expected)
      for (const auto& [x, y] : pixels) expected.Set(x, y);
    ExpectPicture(RunKeys(keys), expected, c.newX, c.newY);
  }
}

TEST(BlockActions, EscAtEitherTurnQuestionChangesNothing) {
  for (const char* answers : {"Esc", "x 1 Esc", "2 F1 Esc"}) {
    SCOPED_TRACE(answers);
    Picture expected;
    expected.Solid(0, 0, 9, 4);
    const std::string keys =
        DrawSolid(0, 0, 9, 4) + "F9 T\n" + Pick(0, 0) + Pick(9, 4) + Pick(3, 2) + answers + "\n";
    ExpectPicture(RunKeys(keys), expected, 3, 2);
  }
}

TEST(BlockActions, PixelsPastTheEdgesAndInTheRightMarginAreDropped) {
  // A block at the right edge copied 20 pixels further right, and one at the bottom copied down.
  Picture expected;
  expected.Solid(600, 100, 631, 103);
  expected.Solid(620, 102, 631, 105);
  expected.Solid(100, 468, 103, 471);
  expected.Solid(200, 470, 203, 471);
  const std::string keys = DrawSolid(600, 100, 631, 103) + DrawSolid(100, 468, 103, 471) +
                           "F9 C\n" + Pick(600, 100) + Pick(631, 103) + Pick(620, 102) + "F9 C\n" +
                           Pick(100, 468) + Pick(103, 471) + Pick(200, 470) + "Ctrl-Home\n";
  ExpectPicture(RunKeys(keys), expected, 0, 0);
}

}  // namespace
