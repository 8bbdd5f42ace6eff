// Undo and redo in sketch mode, end to end: every kind of step undone one by one back to the
// empty screen and redone to the end, the drawing area compared byte for byte each time.
#include "app/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/drawing_scripts.h"
#include "support/figure_script.h"
#include "support/headless.h"

namespace {

using Drawing = std::vector<std::uint8_t>;

std::string Repeat(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys + " ";
  return all;
}

// One step each, from the sketch start; the keys after a step that are not steps (saving,
// printing, colours, cursor moves) ride along with it.
const std::vector<std::string> SESSION = {
    "Insert Down*3 Right*4 F12 Tab Tab Ctrl-F1 Home End Ctrl-Home Right*40 Down*30",  // pen run
    "Delete Left*2 Right Insert",                                     // erase run, then draw run
    "Right*3 F12",                                                    // the draw run
    "F10 D Enter Right*3 Enter y",                                    // circle
    "F9 D Enter Down*4 Enter y",                                      // line
    "F9 E Up*2 Enter Right*2 Enter",                                  // area erase
    "Ctrl-F2 D Enter Right*3 Enter 3 Y",                              // ellipse
    "Ctrl-F3 D Right*5 Enter Right*4 Enter 3 0 Enter 2 7 0 Enter y",  // arc
    "F8 1",                                                           // fill (all of the area)
    "F7 n r \"Hi\" Esc",                                              // font mode
    // new fonts, then a save of the whole area (it wipes the filled right margin)
    "Ctrl-F7 A 2 2 \"ab\" Esc F1 y Backspace*60 \"PIC\" Enter Enter Ctrl-End Enter x",
    "F6 y",                                 // clear screen
    "F2 y Backspace*60 \"PIC\" Enter y",    // retrieve
    "Insert Up*2 Left F12 F3 n 4 8 Enter",  // pen run, then a print
    "F5 n x",                               // shell, screen cleared
};

std::string SessionKeys(std::size_t steps) {
  std::string keys = TO_SKETCH;
  for (std::size_t i = 0; i < steps; ++i) keys += SESSION[i] + "\n";
  return keys;
}

TEST(Undo, EveryStepUndoneToTheEmptyScreenAndRedone) {
  // The drawing after each step.
  std::vector<Drawing> after = {Drawing(472 * 80, 0)};
  for (std::size_t k = 1; k <= SESSION.size(); ++k) {
    after.push_back(Picture(RunHeadless(SessionKeys(k))));
    ASSERT_EQ(after.back().size(), 472u * 80) << SESSION[k - 1];
    ASSERT_NE(after[k], after[k - 1]) << "step " << k << " changes nothing: " << SESSION[k - 1];
  }
  const std::size_t n = SESSION.size();
  const std::string all = SessionKeys(n);
  const Cursor end = CursorOf(RunHeadless(all));
  for (std::size_t undone = 1; undone <= n; ++undone) {
    const HeadlessRun run = RunHeadless(all + Repeat("Ctrl-Z", static_cast<int>(undone)));
    EXPECT_EQ(Picture(run), after[n - undone]) << undone << " undone";
    const Cursor cursor = CursorOf(run);
    EXPECT_EQ(cursor.x, end.x) << undone << " undone";
    EXPECT_EQ(cursor.y, end.y) << undone << " undone";
  }
  const std::string none = all + Repeat("Ctrl-Z", static_cast<int>(n));
  for (std::size_t redone = 1; redone <= n; ++redone)
    EXPECT_EQ(Picture(RunHeadless(none + Repeat("Ctrl-Y", static_cast<int>(redone)))),
              after[redone])
        << redone << " redone";
  // Past either end nothing happens.
  EXPECT_EQ(Picture(RunHeadless(none + "Ctrl-Z Ctrl-Z")), after[0]);
  EXPECT_EQ(Picture(RunHeadless(all + "Ctrl-Y")), after[n]);
}

// 105 steps of one pixel each: 100 can be undone, the 101st undo does nothing, and all 100 are
// redone.
TEST(Undo, AHundredStepsAreKept) {
  const std::string step = "Insert Right F12 Down";
  const std::string start = std::string(TO_SKETCH) + "Tab ";
  const std::string all = start + Repeat(step, 105);
  const Drawing fifth = Picture(RunHeadless(start + Repeat(step, 5)));
  const Drawing last = Picture(RunHeadless(all));
  ASSERT_NE(fifth, last);
  EXPECT_EQ(Picture(RunHeadless(all + Repeat("Ctrl-Z", 100))), fifth);
  const HeadlessRun beyond = RunHeadless(all + Repeat("Ctrl-Z", 101) + "Down");
  EXPECT_EQ(Picture(beyond), fifth);
  EXPECT_EQ(beyond.StatusLine(),
            "SKETCH MODE .. Tab toggles speed           X = 425    Y = 345   Safety   S= 1");
  EXPECT_EQ(Picture(RunHeadless(all + Repeat("Ctrl-Z", 101) + Repeat("Ctrl-Y", 101))), last);
}

TEST(Undo, ANewStepAfterUndoLeavesNothingToRedo) {
  const std::string keys = std::string(TO_SKETCH) + "Insert Right F12 Down Insert Down F12 ";
  const Drawing first = Picture(RunHeadless(keys + "Ctrl-Z"));
  const std::string redrawn = keys + "Ctrl-Z Insert Left F12 ";
  const Drawing expected = Picture(RunHeadless(redrawn));
  ASSERT_NE(expected, first);
  EXPECT_EQ(Picture(RunHeadless(redrawn + "Ctrl-Y")), expected);
  EXPECT_EQ(Picture(RunHeadless(redrawn + "Ctrl-Z")), first);
}

// One Ctrl-Z after a step and then a pen run takes away the pen run alone; the next one the step.
TEST(Undo, APenRunAfterAStepIsAStepOfItsOwn) {
  const std::string circle = std::string(TO_SKETCH) + "F10 D Enter Right*3 Enter y ";
  const std::string run = circle + "Insert Down*3 Right*2 F12 ";
  const Drawing withCircle = Picture(RunHeadless(circle));
  ASSERT_NE(Picture(RunHeadless(run)), withCircle);
  EXPECT_EQ(Picture(RunHeadless(run + "Ctrl-Z")), withCircle);
  EXPECT_EQ(Picture(RunHeadless(run + "Ctrl-Z Ctrl-Z")), Drawing(472 * 80, 0));
}

// A step is held at its size: a change of the whole area takes the area and one run header,
// with no room to spare.
TEST(Undo, AStepHoldsNoMoreThanItsBytes) {
  const Drawing before(472 * 80, 0x00), after(472 * 80, 0xA5);
  const AreaDifference whole = DifferenceOf(before.data(), after.data());
  EXPECT_EQ(whole.size(), 472u * 80 + 4);
  EXPECT_EQ(whole.capacity(), whole.size());
  Drawing dot = before;
  dot[1000] = 1;
  const AreaDifference small = DifferenceOf(before.data(), dot.data());
  EXPECT_EQ(small.size(), 5u);
  EXPECT_EQ(small.capacity(), small.size());
}

// What a key that is not a step changes joins the step before it: the save wipes the right
// margin of a retrieved picture, and one Ctrl-Z gives the drawing as it was before the retrieve.
TEST(Undo, ASaveIsNotAStep) {
  const std::filesystem::path dir = ScratchDirectory();
  WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(RandomArea(7)));
  const std::string line = std::string(TO_SKETCH) + "Insert Right*3 F12 ";
  const std::string saved =
      line + RetrieveVersion1Keys("PIC") + SaveKeys("COPY", 0, 0, 631, 471) + "x ";
  const Drawing kept = Picture(RunHeadless(saved, {}, dir));
  ASSERT_EQ(kept, WithoutMargin(RandomArea(7)));
  EXPECT_EQ(Picture(RunHeadless(saved + "Ctrl-Z", {}, dir)), Picture(RunHeadless(line)));
  EXPECT_EQ(Picture(RunHeadless(saved + "Ctrl-Z Ctrl-Y", {}, dir)), kept);
}

// In a dialogue Ctrl-Z and Ctrl-Y are ignored keys: the circle is drawn as without them, and a
// first Ctrl-Z afterwards takes the circle away, not the line before it.
TEST(Undo, IgnoredInsideADialogue) {
  const std::string line = std::string(TO_SKETCH) + "Insert Right*3 F12 ";
  const std::string circle = "F10 D Enter Right*3 Enter y";
  const Drawing plain = Picture(RunHeadless(line + circle));
  const std::string typed = line + "F10 D Ctrl-Z Enter Ctrl-Y Right*3 Enter Ctrl-Z y";
  EXPECT_EQ(Picture(RunHeadless(typed)), plain);
  EXPECT_EQ(Picture(RunHeadless(typed + " Ctrl-Z")), Picture(RunHeadless(line)));
  // In the name field of a save the keys type nothing.
  const HeadlessRun named = RunHeadless(line + "F1 y Ctrl-Z Ctrl-Y \"ab\"");
  EXPECT_EQ(named.StatusLine(), " SAVE Specs: ab");
}

}  // namespace
