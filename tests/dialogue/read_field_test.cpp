// The text field on the status line, through the name field of F1 and the degree field of the
// arc tool: what it shows while typing, and the name it gives (what it shows, read back).
#include "dialogue/read_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/errors.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "support/drawing_scripts.h"

namespace {

const std::string SAVE_PROMPT = " SAVE Specs: ";
// After the name: the two corners of a small block, so that a file shows the name.
const char* MARK_A_BLOCK = " Enter Enter Right Down Enter";

struct FieldCase {
  const char* keys;
  const char* shown;
  const char* base;  // nullptr: nothing is saved
};

// Each case after the keys that open the field of F1: what the field shows, and what a block
// saved under the name it gives is called.
void ExpectFieldCases(const std::string& opened, const std::vector<FieldCase>& cases) {
  for (const FieldCase& c : cases) {
    const std::string keys = opened + c.keys;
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

TEST(ReadField, EditingAndTheNameReadBack) {
  ExpectFieldCases(std::string(TO_SKETCH) + "F1 y ",
                   {
                       {"A B Left Left X", "XB", "XB"},
                       {"A B Right C", "AB C", "ABC"},
                       {"\"a.b\"", "a.b", "A"},
                       {"A B C Left Left Delete", "AC", "AC"},
                       {"Backspace A B Backspace", "A", "A"},
                       {"A Space B", "AB", "AB"},
                       {"Tab A Insert Home B Up", "AB", "AB"},
                       {"A B C Left Left Left Delete Delete Right Right X", "C X", "CX"},
                       {"\"-1\"", "-1", nullptr},
                       {"", "", nullptr},
                   });
}

// After a save of HOUSE the field offers HOUSE.DRW. A character typed first replaces the offer
// and is typed in the first column; an editing key first keeps it, and so do the keys that the
// field ignores.
TEST(ReadField, TheOfferedNameAndTheFirstKey) {
  ExpectFieldCases(
      std::string(TO_SKETCH) + "F1 y Backspace*60 \"house\"" + MARK_A_BLOCK + " x F1 y ",
      {
          {"\"tree\"", "tree", "TREE"},
          {"Space Up F5 \"tree\"", "tree", "TREE"},
          {"", "HOUSE.DRW", "HOUSE"},
          {"Left X", "HOUSE.DRX", "HOUSE"},
          {"Backspace T", "HOUSE.DRT", "HOUSE"},
          {"Left*9 Delete Y", "YUSE.DRW", "YUSE"},
          {"Right Q", "HOUSE.DRW Q", "HOUSE"},
          {"\"-1\"", "-1", nullptr},
      });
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

// A host that gives the keys and notes, at every poll, whether the text cursor is shown.
class CursorWatch : public Host {
 public:
  explicit CursorWatch(std::vector<KeyToken> keys) : keys_(std::move(keys)) {}
  KeyToken NextKey(bool) override {
    shown.push_back(textCursorVisible);
    if (next_ == keys_.size()) throw ProgramEnd{"end keys"};
    return keys_[next_++];
  }
  int RunShell(const std::string&) override { return 0; }
  std::vector<bool> shown;

 private:
  std::vector<KeyToken> keys_;
  std::size_t next_ = 0;
};

// The window draws the text cursor while the field is active, and only then, however it ends.
TEST(ReadField, TheTextCursorIsShownWhileTheFieldReads) {
  EnterGraphicsScreen();
  for (const KeyToken last : {KEY_ENTER, KEY_ESC}) {
    CursorWatch watch({CharKey('A'), NO_KEY, last});
    host = &watch;
    EXPECT_FALSE(textCursorVisible);
    ReadField(" NAME: ", 8, 0);
    EXPECT_EQ(watch.shown, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(textCursorVisible);
  }
  CursorWatch ends({CharKey('A')});
  host = &ends;
  EXPECT_THROW(ReadField(" NAME: ", 8, -1), ProgramEnd);
  EXPECT_FALSE(textCursorVisible);
  host = nullptr;
}

}  // namespace
