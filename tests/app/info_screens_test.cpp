// The help screen seen again from sketch mode (F11), and the Print Screen key, which prints the
// text screen and does nothing on the drawing screen.
#include <gtest/gtest.h>

#include <string>

#include "support/figure_script.h"
#include "support/headless.h"

namespace {

const std::string RETURN_ROW = " Press any key to return to SORVANE's SKETCH MODE.";

TEST(HelpAgain, ShowsTheHelpRowsAndReturnsToTheDrawingAsItWas) {
  const HeadlessRun start = RunHeadless("C Space");
  const std::string drawn = std::string(TO_SKETCH) + "Insert Down*3 Right*2 F12 Tab Ctrl-F1 Up ";
  const HeadlessRun before = RunHeadless(drawn);
  const HeadlessRun help = RunHeadless(drawn + "F11");
  ASSERT_EQ(help.rows.size(), 25u);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(help.Row(row), start.Row(row)) << row;
  EXPECT_EQ(help.Row(12),
            " Ctrl-F2=Draw Ellipses ... Ctrl-F3=Draw Arcs    Ctrl-Z = Undo  Ctrl-Y = Redo");
  EXPECT_EQ(help.Row(17),
            " F10 = Circle/Erase    F12 = Move safely    F11 = Help   F4 = Magnifier");
  EXPECT_EQ(help.Row(25), RETURN_ROW);
  // Any key returns, an extended key whole: F1 does not start a save.
  for (const char* key : {"x", "F1", "Esc"}) {
    const HeadlessRun back = RunHeadless(drawn + "F11 " + key + " Idle");
    EXPECT_EQ(back.screen, before.screen) << key;
    EXPECT_EQ(back.StatusLine(), before.StatusLine()) << key;
    ASSERT_FALSE(back.log.empty());
    EXPECT_EQ(back.log[back.log.size() - 2], before.log[before.log.size() - 2]) << key;
  }
}

std::string Printout(const HeadlessRun& run) {
  const std::vector<std::uint8_t> bytes = run.File("PRN.OUT");
  return std::string(bytes.begin(), bytes.end());
}

TEST(PrintScreen, PrintsTheHelpScreenAsText) {
  const HeadlessRun run = RunHeadless("C Space Print", {"--printer", "PRN.OUT"});
  std::string expected;
  for (int row = 1; row <= 25; ++row) expected += run.Row(row) + "\r\n";
  expected += "\f";
  EXPECT_EQ(Printout(run), expected);
  EXPECT_EQ(Printout(run).substr(0, 33), " THERE ARE 3 MODES TO SORVANE:  S");
  EXPECT_NE(Printout(run).find("printer\r\n\r\n SOUND:"), std::string::npos);
  // The key is not an answer: the question still waits, and 1 answers it.
  const HeadlessRun on = RunHeadless("C Space Print Print 1", {"--printer", "PRN.OUT"});
  EXPECT_EQ(Printout(on), expected + expected);
  EXPECT_NE(on.StatusLine().find("SKETCH MODE"), std::string::npos);
}

TEST(PrintScreen, DoesNothingOnTheDrawingScreen) {
  const std::string drawn = std::string(TO_SKETCH) + "Insert Down F12 ";
  const HeadlessRun before = RunHeadless(drawn);
  // In sketch mode and in the name field.
  const HeadlessRun run =
      RunHeadless(drawn + "Print F1 y Print \"ab\" Print", {"--printer", "PRN.OUT"});
  EXPECT_FALSE(run.Exists("PRN.OUT"));
  EXPECT_EQ(run.StatusLine(), " SAVE Specs: ab");
  EXPECT_EQ(Picture(RunHeadless(drawn + "Print Idle")), Picture(before));
}

// A printer that is not there is named on the bottom row until a key; then the screen is as it
// was and the program goes on.
TEST(PrintScreen, AMissingPrinterIsReportedAndNothingIsLost) {
  const std::vector<std::string> missing = {"--printer", "/dev/sorvane-no-printer"};
  const HeadlessRun shown = RunHeadless("C Space Print", missing);
  EXPECT_EQ(shown.Row(25), "** DEVICE UNAVAILABLE ** press any key **");
  EXPECT_EQ(shown.Row(1), RunHeadless("C Space").Row(1));
  const HeadlessRun after = RunHeadless("C Space Print F1", missing);
  EXPECT_EQ(after.rows, RunHeadless("C Space").rows);
  EXPECT_NE(RunHeadless("C Space Print F1 0", missing).StatusLine().find("SKETCH MODE"),
            std::string::npos);
}

}  // namespace
