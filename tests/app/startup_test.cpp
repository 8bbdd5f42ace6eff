// Start-up end to end: the drive prompt, the probe, the information screens, the drawing screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

const std::string SKETCH_STATUS =
    "SKETCH MODE .. Tab toggles speed           X = 320    Y = 239   Safety   S= 8";

// The screen as start-up leaves it: blank but for the cursor sprite at (320, 239).
std::vector<std::uint8_t> SpriteOnlyAboveTheStatusLine(const HeadlessRun& run) {
  std::vector<std::uint8_t> drawing(run.screen.begin(), run.screen.begin() + 472 * 80);
  return drawing;
}

TEST(Startup, ReachesSketchModeOnABlankScreen) {
  const HeadlessRun run = RunHeadless("C Space 1");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.StatusLine(), SKETCH_STATUS);
  std::vector<std::uint8_t> expected(472 * 80, 0);
  for (int y = 239; y < 247; ++y) expected[y * 80 + 40] = 0xFF;  // the sprite
  EXPECT_EQ(SpriteOnlyAboveTheStatusLine(run), expected);
  EXPECT_EQ(run.log, (std::vector<std::string>{"beep", "palette 0 2629150", "end keys"}));
}

TEST(Startup, PromptsIgnoreWhatTheyDoNotAsk) {
  // Lower case selects a drive; I, digits and Enter are ignored; any key leaves the notice
  // screen; the sound question takes only 0 or 1.
  const HeadlessRun run = RunHeadless("I 5 Enter F10 c Up Esc Enter x Scan-48 0");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.StatusLine(), SKETCH_STATUS);
  // The prompt beep of start-up sounds even though sound was then switched off.
  EXPECT_EQ(run.log.front(), "beep");
}

TEST(Startup, SoundChoiceDecidesThePromptBeeps) {
  for (const char* sound : {"0", "1"}) {
    const HeadlessRun run = RunHeadless(std::string("C Space ") + sound + " F6");
    int beeps = 0;
    for (const std::string& line : run.log) beeps += line == "beep";
    EXPECT_EQ(beeps, sound[0] == '1' ? 2 : 1) << sound;
  }
}

TEST(Startup, EscAtTheDrivePromptEndsWithTheTextShown) {
  const HeadlessRun run = RunHeadless("Esc F1");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.Row(2), "        SORVANE WILL ONLY RECOGNIZE FILES CONTAINING .DRW EXTENSIONS");
  EXPECT_EQ(run.Row(12), "           What Drive Contains the \\SV3 directory ? (ABCDEFGH)");
  EXPECT_EQ(run.log.back(), "end program");
}

TEST(Startup, AMissingFontDirectoryEndsWithOneLine) {
  const fs::path empty = ScratchDirectory();
  for (const std::string keys : {"C Space 1", "D Space 1"}) {
    const HeadlessRun run = RunHeadless(keys, {"--drive", "C=" + empty.string()});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.rows.size(), 25u);
    EXPECT_EQ(run.Row(1), "CAN NOT FIND THE  SV3  DIRECTORY containing the *.GLY files");
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.Row(row), "") << row;
    EXPECT_EQ(run.log.back(), "end program");
    if (keys[0] == 'D') {
      EXPECT_NE(run.errors.find("--drive D=DIR"), std::string::npos);
    }
  }
}

TEST(Startup, AnEmptyFontFilePassesTheProbe) {
  const fs::path drive = ScratchDirectory();
  fs::create_directories(drive / "SV3");
  WriteFileBytes(drive / "SV3" / "WIRE.GLY", {});
  const HeadlessRun run = RunHeadless("E Space 1", {"--drive", "E=" + drive.string()});
  EXPECT_EQ(run.StatusLine(), SKETCH_STATUS);
}

TEST(Startup, TheNoticeAndHelpScreens) {
  const HeadlessRun notice = RunHeadless("C");
  EXPECT_EQ(notice.Row(24), " PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(notice.Row(19),
            " Sorvane permits regular text, to be intermingled with both fonts AND graphics.");
  const HeadlessRun help = RunHeadless("C F10");
  EXPECT_EQ(help.Row(1),
            " THERE ARE 3 MODES TO SORVANE:  SKETCH (default), FONTS=F7, NEWFONTS=Ctrl-F7.");
  EXPECT_EQ(help.Row(24), "");
  EXPECT_EQ(help.Row(25), " SOUND:  1=ON  0=OFF  Press 1 or 0  to enter SORVANE's SKETCH MODE.");
}

}  // namespace
