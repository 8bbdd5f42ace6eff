// The screen generation tells a host the truth: the program runs in this process through a host
// that renders the picture at every call the program makes into it, as a window would, and
// checks that a changed picture always comes with a changed generation, and that the generation
// stays as it is while polls find no key (else the window would repaint while idle). A pass of
// a loop may still finish the work of the last key after one poll that found none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "machine/errors.h"
#include "machine/host.h"
#include "platform/drives.h"
#include "platform/numbered_files.h"
#include "platform/printer.h"
#include "platform/script_host.h"
#include "support/headless.h"

namespace {

// Every step of a session, with the keys and the idle polls of a user who pauses.
const std::vector<std::string> SESSION = {
    "C Space 1",  // start-up screens
    "Insert Down*3 Right*4 F12 Tab Tab Ctrl-F1 Home End Ctrl-Home Right*40 Down*30",  // pen
    "Delete Left*2 Right Insert Right*3 F12",                                         // pen
    "F10 D Enter Right*3 Enter y",                                                    // circle
    "F9 D Enter Down*4 Enter y",                                                      // line
    "F9 E Up*2 Enter Right*2 Enter",                                                  // erase
    "F9 C Enter Right*2 Down Enter Right*3 Enter",                                    // copy
    "F9 R Enter Right*2 Down Enter Left*3 Enter",                                     // relocate
    "F9 M Enter Right*2 Down Enter Down*3 Enter",                                     // mirror
    "F9 T Enter Right*2 Down*2 Enter Left*5 Enter 1 2",                               // turn
    "Ctrl-F2 D Enter Right*3 Enter 3 Y",                                              // ellipse
    "Ctrl-F3 D Right*5 Enter Right*4 Enter 3 0 Left Backspace Enter 2 7 0 Enter y",   // arc
    "F8 1",                                                                           // fill
    "F7 n r \"Hi\" Esc",                                                              // font mode
    "Ctrl-F7 A 2 2 \"ab\" Esc",                                                       // new fonts
    "F1 y Backspace*60 \"PIC\" Enter Enter Ctrl-End Enter x",  // save a block
    "F6 y",                                                    // clear
    "F2 y Backspace*60 \"PIC\" Enter y",                       // retrieve
    "F2 y Backspace*60 \"NONE\" Enter Space",                  // a file not there
    "Ctrl-Z Ctrl-Z Ctrl-Y",                                    // undo, redo
    "F3 n 4 8 Enter",                                          // print
    "F5 y",                                                    // shell
    "F11 Space",                                               // help screen
    "Ctrl-F1 Ctrl-F1 Ctrl-E n",                                // colours, exit no
};

// The session's keys with two idle polls after each key (a repeat counts as one).
std::string WithPauses(const std::vector<std::string>& steps) {
  std::string keys;
  for (const std::string& step : steps) {
    std::istringstream words(step);
    for (std::string word; words >> word;) keys += word + " Idle Idle ";
    keys += "\n";
  }
  return keys;
}

std::vector<ScriptKey> Keys(const std::string& script) {
  std::vector<ScriptKey> keys;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, keys, error)) << error;
  return keys;
}

class WatchingHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;

  KeyToken NextKey(bool wait) override {
    Look("a key poll");
    const KeyToken key = ScriptHost::NextKey(wait);
    ++polls_;
    idlePolls_ = key.Empty() ? idlePolls_ + 1 : 0;
    return key;
  }
  bool KeepAnswering() override {
    Look("a wait on a device");
    return ScriptHost::KeepAnswering();
  }
  int RunShell(const std::string& command) override {
    Look("a shell");
    return ScriptHost::RunShell(command);
  }

  std::vector<std::string> faults;  // what went wrong, and where
  int changes = 0;                  // how many times the picture was seen to change

 private:
  void Look(const char* where) {
    RenderScreen(now_, true);
    const bool changed = now_.height != seen_.height || now_.pixels != seen_.pixels;
    const std::string at = std::string(" at ") + where + " after " + std::to_string(polls_) +
                           " polls; the status line: " + StatusLine();
    if (changed && screenGeneration == seenGeneration_)
      faults.push_back("the picture changed with the generation" + at);
    if (idlePolls_ >= 2 && screenGeneration != seenGeneration_)
      faults.push_back("the generation changed after polls that found no key" + at);
    changes += changed;
    std::swap(now_, seen_);
    seenGeneration_ = screenGeneration;
  }

  static std::string StatusLine() {
    const std::string text = ScreenText();
    const std::size_t end = text.rfind('\n', text.size() - 2);
    return text.substr(end == std::string::npos ? 0 : end + 1);
  }

  RgbaImage seen_, now_;
  std::uint64_t seenGeneration_ = 0;
  int idlePolls_ = 0;  // the polls in a row that found no key, up to the last one
  int polls_ = 0;
};

TEST(ScreenGeneration, ChangesWithEveryChangeOfThePictureAndNeverWhileIdle) {
  const std::filesystem::path dir = ScratchDirectory();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ASSERT_TRUE(MapDrive('C', SORVANE_DATA_DIR));
  SetPrinterDestination((dir / "LPT1.PRN").string());
  WatchingHost watching(Keys(WithPauses(SESSION)), "");
  host = &watching;
  RestoreTextScreen();
  std::string reason;
  try {
    RunStartup();
  } catch (const ProgramEnd& end) {
    reason = end.reason;
  }
  CloseAllFiles();
  EndPrinterJob();
  host = nullptr;
  EXPECT_EQ(reason, "end keys");
  for (const std::string& fault : watching.faults) ADD_FAILURE() << fault;
  // The session saved, printed and showed a good many pictures.
  EXPECT_TRUE(std::filesystem::exists(dir / "PIC.DRW"));
  EXPECT_FALSE(ReadFileBytes(dir / "LPT1.PRN").empty());
  EXPECT_GT(watching.changes, 200);
}

}  // namespace
