// The error handler end to end, with faults injected into the services.
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

// Element i is expected on row i + 2, so the first blank line sits on row 2 and the request to
// record the error on row 9. ExpectFatalScreen wants row 10 blank, so a line added here also moves
// the rows it checks below.
const std::vector<std::string> FATAL_SCREEN_TAIL = {
    "",
    "If this error = 5 then you can not run Sorvane on your computer.",
    "SORVANE requires MGCA or VGA capability.",
    "",
    "If this IS NOT ERROR 5 then it is an Unexpected Error:",
    "",
    "",
    "Please record this error and contact me",
};

// Rows count from 1. The ASSERT on the row count leaves only this helper, not the calling test,
// and keeps the row checks from running on a screen of another height.
void ExpectFatalScreen(const HeadlessRun& run, const std::string& firstLine, bool rescued) {
  ASSERT_EQ(run.rows.size(), 25u);
  EXPECT_EQ(run.Row(1), firstLine);
  for (std::size_t i = 0; i < FATAL_SCREEN_TAIL.size(); ++i)
    EXPECT_EQ(run.Row(static_cast<int>(i) + 2), FATAL_SCREEN_TAIL[i]);
  EXPECT_EQ(run.Row(10), "");
  EXPECT_EQ(run.Row(11), rescued ? "The drawing was kept in RESCUE.DRW" : "");
  EXPECT_EQ(run.log.back(), "end program");
  EXPECT_EQ(run.Exists("RESCUE.DRW"), rescued);
}

TEST(ErrorHandler, NoDrawingScreenIsError5) {
  const HeadlessRun run = RunHeadless("C Space 1 F1", {"--fault", "graphics=5"});
  // The number follows two spaces whatever its length, as "ERROR =  57" below shows, so it is not
  // padded to a column.
  ExpectFatalScreen(run, "ERROR =  5", false);
}

TEST(ErrorHandler, ProbeErrorsThatMeanNoFontDirectory) {
  for (const char* number : {"52", "53", "54", "76"}) {
    const HeadlessRun run = RunHeadless("C Space 1", {"--fault", std::string("probe=") + number});
    EXPECT_EQ(run.Row(1), "CAN NOT FIND THE  SV3  DIRECTORY containing the *.GLY files") << number;
  }
}

// During the probe the text screen is shown; the handler talks on its bottom row.
TEST(ErrorHandler, DiskNotReadyDuringTheProbeRetriesOrAborts) {
  // Neither x nor Esc answers the question: the script runs out with it still on the screen.
  const HeadlessRun asking = RunHeadless("C x Esc", {"--fault", "probe=71"});
  EXPECT_EQ(asking.Row(25), "Disk NOT READY... (R)e-Entry... (A)bort");
  // r retries: the second try succeeds and start-up goes on to sketch mode.
  const HeadlessRun retry = RunHeadless("C x r Space 1", {"--fault", "probe=71"});
  EXPECT_EQ(retry.Row(60).substr(0, 11), "SKETCH MODE");
  // Every try fails: a skips the probe and start-up goes on.
  const HeadlessRun abort = RunHeadless("C r r a Space 1", {"--fault", "probe=71*"});
  // The * makes the fault strike on every try, so both r keys bring the question back and only a
  // gets past it. Without it, as in the retry run, the fault strikes once.
  EXPECT_EQ(abort.Row(60).substr(0, 11), "SKETCH MODE");
}

TEST(ErrorHandler, MessagesOfTheCommonEnding) {
  const struct {
    const char* number;
    const char* message;
  } cases[] = {{"61", "** DISK FULL .. Change Data Disk .. Press any key when done"},
               {"64", "** BAD FILE NAME **   press any key to re-select"},
               {"75", "** Path/File access error **   press any key"},
               {"7", " Must halt FILL..any key to go back to re-start FILL"}};
  for (const auto& c : cases) {
    // The script stops after C, so the message is still up when the screen is captured. The second
    // run adds Up as the key that dismisses it.
    const HeadlessRun waiting = RunHeadless("C", {"--fault", std::string("probe=") + c.number});
    EXPECT_EQ(waiting.Row(25), c.message) << c.number;
    // Any key, and start-up goes on.
    const HeadlessRun on =
        RunHeadless("C Up Space 1", {"--fault", std::string("probe=") + c.number});
    EXPECT_EQ(on.Row(60).substr(0, 11), "SKETCH MODE") << c.number;
  }
}

TEST(ErrorHandler, DeviceErrorsBeforeTheFatalScreen) {
  // With no key after C the message stays on row 25; the x in the next run dismisses it and brings
  // up the fatal screen.
  const HeadlessRun io = RunHeadless("C", {"--fault", "probe=57"});
  EXPECT_EQ(io.Row(25), "** Device I/O ERROR **  press any key");
  ExpectFatalScreen(RunHeadless("C x", {"--fault", "probe=57"}), "ERROR =  57", false);
  ExpectFatalScreen(RunHeadless("C x", {"--fault", "probe=72"}), "ERROR =  72", false);
}

TEST(ErrorHandler, AnUnexpectedNumberBeepsAndEnds) {
  const HeadlessRun run = RunHeadless("C", {"--fault", "probe=9"});
  ExpectFatalScreen(run, "ERROR =  9", false);
  // The whole log is compared, so one beep more or less fails. Unlike error 57, this one reaches
  // the fatal screen without a further key.
  EXPECT_EQ(run.log, (std::vector<std::string>{"beep", "beep", "end program"}));
}

}  // namespace
