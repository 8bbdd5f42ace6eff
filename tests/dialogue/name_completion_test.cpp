// Tab and Shift-Tab in the name fields of F1 and F2: the drawings and sub-directories that are
// there, offered in name order one after the other, and a beep when nothing is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/drawing_scripts.h"

namespace fs = std::filesystem;

namespace {

// Drawings (screen drawing files without companions) and directories of every kind the field
// offers or leaves out.
fs::path CompletionDirectory() {
  const fs::path dir = ScratchDirectory();
  const auto drawing = ScreenDrawing(RandomArea(30));
  for (const char* name : {"apple.drw", "APRICOT.DRW", "Banana.Drw", "a.b.drw", "a b.drw",
                           "apple.txt", "art/sketch.drw", "art/Sub/deep.drw", ".hidden/h.drw"}) {
    fs::create_directories((dir / name).parent_path());
    WriteFileBytes(dir / name, drawing);
  }
  // The name field holds 50 characters: the first of these fits, the second does not.
  WriteFileBytes(dir / ("L" + std::string(45, 'x') + ".drw"), drawing);
  WriteFileBytes(dir / ("L" + std::string(46, 'x') + ".drw"), drawing);
  return dir;
}

int Beeps(const HeadlessRun& run) {
  return static_cast<int>(std::count(run.log.begin(), run.log.end(), "beep"));
}

TEST(NameCompletion, TabOffersWhatIsThereInTurn) {
  struct Case {
    const char* keys;  // after the field is emptied
    std::string shown;
  };
  const std::string fits = "L" + std::string(45, 'x') + ".drw";
  const Case cases[] = {
      {"Tab", "apple.drw"},
      {"Tab Tab", "APRICOT.DRW"},
      {"Tab*4", "Banana.Drw"},
      {"Tab*7", "APRICOT.DRW"},  // round the five and on
      {"Shift-Tab", fits},
      {"Tab Tab Shift-Tab", "apple.drw"},
      {"Tab Shift-Tab", fits},
      {"a Tab*4", "apple.drw"},  // three begin with A
      {"A Shift-Tab", "art\\"},
      {"\"ar\" Tab", "art\\"},
      {"\"ar\" Tab Tab", "art\\sketch.drw"},  // a directory offered alone is listed next
      {"\"ar\" Tab Tab Tab", "art\\Sub\\"},
      {"\"ar\" Tab Tab Tab Tab", "art\\sketch.drw"},
      {"\"ART/s\" Tab Tab Tab", "ART/sketch.drw"},
      {"\"ART/su\" Tab Tab", "ART/Sub\\deep.drw"},
      {"\"ban\" Tab Backspace*3", "Banana."},
      {"\"zzz\" Left Left Left a Tab", "apple.drw"},  // what stands right of the cursor goes
      {"\".h\" Tab", ".hidden\\"},
      {"\"l\" Tab Tab", fits},
      {"\"b\" Tab Left*3 X", "Banana.Xrw"},
      {"\"q\" Tab", "q"},
      {"\"art\\\\sub\\\\x\" Tab", "art\\sub\\x"},
  };
  const fs::path dir = CompletionDirectory();
  for (const char* procedure : {"F1", "F2"}) {
    const std::string prompt =
        procedure == std::string("F1") ? " SAVE Specs: " : " RETRIEVE Specs: ";
    for (const Case& c : cases) {
      const std::string keys =
          std::string(TO_SKETCH) + procedure + " y Backspace*60 " + c.keys + " Idle";
      const HeadlessRun run = RunHeadless(keys, {}, dir);
      EXPECT_EQ(run.StatusLine(), prompt + c.shown) << procedure << " " << c.keys;
    }
  }
}

// Nothing to offer: one beep (with sound on) and the text as it was; a name that is offered
// beeps not.
TEST(NameCompletion, NothingMatchingBeepsOnce) {
  const fs::path dir = CompletionDirectory();
  struct Case {
    const char* sound;
    const char* typed;
    int beeps;
  };
  for (const Case c : {Case{"1", "q", 1}, Case{"0", "q", 0}, Case{"1", "ap", 0}}) {
    const std::string opened =
        std::string("C Space ") + c.sound + " F1 y Backspace*60 \"" + c.typed + "\" Idle ";
    const int before = Beeps(RunHeadless(opened, {}, dir));
    const int after = Beeps(RunHeadless(opened + "Tab Idle", {}, dir));
    EXPECT_EQ(after - before, c.beeps) << c.sound << " " << c.typed;
  }
}

// A completed name is the name of the field: F2 retrieves it, F1 saves under it, and a drive's
// directory is listed too.
TEST(NameCompletion, TheOfferedNameIsTheFieldsName) {
  const fs::path dir = CompletionDirectory();
  const std::vector<std::string> drive = {"--drive", "B=" + (dir / "art").string()};
  HeadlessRun run =
      RunHeadless(std::string(TO_SKETCH) + "F2 y Backspace*60 \"ban\" Tab Enter", drive, dir);
  EXPECT_EQ(run.StatusLine(), " Version 1.0 file ? ...unpredictable results if not..  y / n ?");
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y Backspace*60 \"b:\" Tab Idle", drive, dir);
  EXPECT_EQ(run.StatusLine(), " RETRIEVE Specs: b:sketch.drw");
  run = RunHeadless(
      std::string(TO_SKETCH) + "F1 y Backspace*60 \"art\\\\\" Tab Enter Enter Right Down Enter",
      drive, dir);
  EXPECT_EQ(run.StatusLine(), "ART\\SKETCH.DRW BLOCK SAVED..any key");
  EXPECT_EQ(ReadFileBytes(dir / "art" / "sketch.drw").size(), 7u + 4u + 9u * 2u);
  EXPECT_EQ(ReadFileBytes(dir / "art" / "SKETCH.K"), CompanionRecord(320, 328, 239, 247));
}

}  // namespace
