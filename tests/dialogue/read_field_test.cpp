// The text field on the status line, through the name field of F1 and the degree field of the
// arc tool: what it shows while typing, and the name it gives (what it shows, read back).
#include <gtest/gtest.h>

#include "files/drawing_scripts.h"

namespace {

const std::string SAVE_PROMPT = " SAVE Specs: ";
// After the name: the two corners of a small block, so that a file shows the name.
const char* MARK_A_BLOCK = " Enter Enter Right Down Enter";

TEST(ReadField, EditingAndTheNameReadBack) {
  struct Case {
    const char* keys;
    const char* shown;
    const char* base;  // nullptr: nothing is saved
  };
  const Case cases[] = {
      {"A B Left Left X", "XB", "XB"},
      {"A B Right C", "AB C", "ABC"},
      {"\"a.b\"", "a.b", "A"},
      {"A B C Left Left Delete", "AC", "AC"},
      {"Backspace A B Backspace", "A", "A"},
      {"A Space B", "AB", "AB"},
      {"Tab A Insert Home B Up", "AB", "AB"},
      {"A B C Left Left Left Delete Delete Right Right X", "C X", "CX"},
      {"\"-1\"", "-1", nullptr},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const std::string keys = std::string(TO_SKETCH) + "F1 y " + c.keys;
    HeadlessRun run = RunHeadless(keys);
    EXPECT_EQ(run.StatusLine(),
              SAVE_PROMPT.substr(0, SAVE_PROMPT.size() - (*c.shown ? 0 : 1)) + c.shown)
        << c.keys;
    run = RunHeadless(keys + MARK_A_BLOCK);
    if (c.base) {
      EXPECT_TRUE(run.Exists(std::string(c.base) + ".DRW")) << c.keys;
      EXPECT_TRUE(run.Exists(std::string(c.base) + ".K")) << c.keys;
      EXPECT_EQ(run.StatusLine(), std::string(c.base) + ".DRW BLOCK SAVED..any key") << c.keys;
    } else {
      EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos) << c.keys;
    }
  }
}

// Esc gives up whatever was typed: the save ends there and the keys that follow move the
// sketch cursor.
TEST(ReadField, EscGivesUp) {
  const HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "F1 y A B Esc" + MARK_A_BLOCK);
  EXPECT_FALSE(run.Exists("AB.DRW"));
  EXPECT_TRUE(CursorAt(run, 328, 247));
}

// 50 cells take characters; the 51st is read on Enter but cannot be typed into.
TEST(ReadField, FieldIsFiftyCellsLong) {
  const std::string fifty(50, 'N');
  const HeadlessRun run =
      RunHeadless(std::string(TO_SKETCH) + "F1 y N*55 Right*3 X" + MARK_A_BLOCK);
  EXPECT_TRUE(run.Exists(fifty + ".DRW"));
}

TEST(ReadField, DegreeFieldTakesThreeDigits) {
  const std::string arc = std::string(TO_SKETCH) + "Ctrl-F3 D Enter Right*4 Enter ";
  HeadlessRun run = RunHeadless(arc + "1 x 2 3 4");
  EXPECT_EQ(run.StatusLine(), " 0  to  360  degrees ... Starting DEGREE ? 123");
  run = RunHeadless(arc + "1 2 Backspace Backspace Backspace 7 Left Delete");
  EXPECT_EQ(run.StatusLine(), " 0  to  360  degrees ... Starting DEGREE ?");
}

}  // namespace
