// Key scripts of the headless runner and the keyboard's two ways of reading them.
#include <gtest/gtest.h>

#include "machine/errors.h"
#include "machine/keyboard.h"
#include "platform/script_host.h"
#include "support/headless.h"

namespace {

// A failed parse is recorded as a test failure with the parser's message, but the test goes on
// with whatever keys were stored, so callers compare the size before they index.
std::vector<ScriptKey> Parse(const std::string& text) {
  std::vector<ScriptKey> keys;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(text, keys, error)) << error;
  return keys;
}

TEST(KeyScript, TokensNamesStringsAndRepeats) {
  const auto keys = Parse(
      "F1 ctrl-f12 Ctrl-E Right*3 \"a \\\"b\" # a comment F2\n"
      "Code-65 Scan-72 Idle Space y * Enter Ctrl-PgDn F11 print Ctrl-Z");
  // Names match in either case. The quoted string gives one key per character, with \" as a plain
  // quote: a, space, quote, b. The F2 after # gives none, Scan-72 equals KEY_UP, and a * standing
  // alone is a character, not a repeat.
  const std::vector<KeyToken> expected = {
      KEY_F1,       KEY_CTRL_F12,     KEY_CTRL_E,   KEY_RIGHT,    KEY_RIGHT,   KEY_RIGHT,
      CharKey('a'), CharKey(' '),     CharKey('"'), CharKey('b'), CharKey(65), KEY_UP,
      NO_KEY,       CharKey(' '),     CharKey('y'), CharKey('*'), KEY_ENTER,   ExtendedKey(118),
      KEY_F11,      KEY_PRINT_SCREEN, KEY_CTRL_Z};
  // Must stop the test on a mismatch, since the loop indexes expected by the size of keys.
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].key, expected[i]) << i;
  EXPECT_TRUE(keys[12].idle);
  // Shift and Alt with a function key give the PC's scan codes.
  const auto modified = Parse("Shift-F4 shift-f12 Alt-F4 ALT-F1");
  // Shifted F1 to F10 run from 84 and Alt ones from 104, so F4 gives 84 + 3 = 87 and 104 + 3 =
  // 107. Shift-F12 lies outside that run, at 136.
  const std::vector<KeyToken> scans = {ExtendedKey(87), ExtendedKey(136), ExtendedKey(107),
                                       ExtendedKey(104)};
  ASSERT_EQ(modified.size(), scans.size());
  for (std::size_t i = 0; i < scans.size(); ++i) EXPECT_EQ(modified[i].key, scans[i]) << i;
}

TEST(KeyScript, UnknownTokensNameTheirPlace) {
  // A UTF-8 byte-order mark is passed over only where the script starts.
  const std::string BOM = "\xEF\xBB\xBF";
  // Columns count from 1 and point at the token's start, for an unclosed string at its opening
  // quote. The leading mark takes no column: F13 after it and "F1 " is at column 4.
  for (const auto& [text, place] :
       std::vector<std::pair<std::string, std::string>>{{"F1\n  Bogus", "line 2, column 3"},
                                                        {"F13", "line 1, column 1"},
                                                        {"Shift-F0", "line 1, column 1"},
                                                        {"Esc \"open", "line 1, column 5"},
                                                        {BOM + "F1 F13", "line 1, column 4"},
                                                        {"F1 " + BOM, "line 1, column 4"}}) {
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(text, keys, error)) << text;
    EXPECT_NE(error.find(place), std::string::npos) << error;
  }
}

TEST(KeyScript, RepeatCountsUpToAMillion) {
  // A repeat applies to the whole string, so "ab"*622 gives 2 * 622 = 1244 keys. Zero gives none,
  // and leading zeros do not count towards the limit.
  const struct {
    std::string text;
    std::size_t keys;
  } taken[] = {{"Right*0", 0},       {"Right*255", 255},        {"Right*256", 256},
               {"\"ab\"*622", 1244}, {"Idle*1000000", 1000000}, {"Right*0001000", 1000}};
  for (const auto& c : taken) EXPECT_EQ(Parse(c.text).size(), c.keys) << c.text;
  for (const char* text : {"Right*1000001", "Right*99999999", "\"a\"*1000001", "Right*-1"}) {
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(text, keys, error)) << text;
    EXPECT_NE(error.find("unknown token"), std::string::npos) << error;
  }
  // End to end: single steps right from x 0 stop where the count says, short of the edge.
  const HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "Ctrl-Home Tab Right*622");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.StatusLine().find("X = 622    Y =   0"), std::string::npos) << run.StatusLine();
}

TEST(KeyScript, WaitKeyDeliversAnExtendedKeyAsTwoCharacters) {
  ScriptHost script(Parse("Up Idle Idle y"), "");
  host = &script;
  EXPECT_EQ(WaitKey(), 0);
  // The first character, 0, announces an extended key; 72 is also the code of 'H'.
  EXPECT_EQ(WaitKey(), 'H');  // the scan code 72 arrives at once
  EXPECT_EQ(WaitKey(), 'y');  // the empty polls are passed over
  // A script that has run out throws instead of waiting for more.
  EXPECT_THROW(PollKey(), ProgramEnd);
  // The global must not outlive the local script it points to.
  host = nullptr;
}

TEST(KeyScript, PollKeyTakesOneTokenPerPoll) {
  ScriptHost script(Parse("Idle F5"), "");
  host = &script;
  // Unlike WaitKey, a poll hands the idle token back as an empty key.
  EXPECT_TRUE(PollKey().Empty());
  EXPECT_EQ(PollKey(), KEY_F5);
  try {
    PollKey();
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, "end keys");
  }
  host = nullptr;
}

}  // namespace
