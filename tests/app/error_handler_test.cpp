// The error handler end to end, with faults injected into the services.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/headless.h"

namespace {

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
  const HeadlessRun asking = RunHeadless("C x Esc", {"--fault", "probe=71"});
  EXPECT_EQ(asking.Row(25), "Disk NOT READY... (R)e-Entry... (A)bort");
  // r retries: the second try succeeds and start-up goes on to sketch mode.
  const HeadlessRun retry = RunHeadless("C x r Space 1", {"--fault", "probe=71"});
  EXPECT_EQ(retry.Row(60).substr(0, 11), "SKETCH MODE");
  // Every try fails: a skips the probe and start-up goes on.
  const HeadlessRun abort = RunHeadless("C r r a Space 1", {"--fault", "probe=71*"});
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
    const HeadlessRun waiting = RunHeadless("C", {"--fault", std::string("probe=") + c.number});
    EXPECT_EQ(waiting.Row(25), c.message) << c.number;
    // Any key, and start-up goes on.
    const HeadlessRun on =
        RunHeadless("C Up Space 1", {"--fault", std::string("probe=") + c.number});
    EXPECT_EQ(on.Row(60).substr(0, 11), "SKETCH MODE") << c.number;
  }
}

TEST(ErrorHandler, DeviceErrorsBeforeTheFatalScreen) {
  const HeadlessRun io = RunHeadless("C", {"--fault", "probe=57"});
  EXPECT_EQ(io.Row(25), "** Device I/O ERROR **  press any key");
  ExpectFatalScreen(RunHeadless("C x", {"--fault", "probe=57"}), "ERROR =  57", false);
  ExpectFatalScreen(RunHeadless("C x", {"--fault", "probe=72"}), "ERROR =  72", false);
}

TEST(ErrorHandler, AnUnexpectedNumberBeepsAndEnds) {
  const HeadlessRun run = RunHeadless("C", {"--fault", "probe=9"});
  ExpectFatalScreen(run, "ERROR =  9", false);
  EXPECT_EQ(run.log, (std::vector<std::string>{"beep", "beep", "end program"}));
}

// F2 with a name whose existence test is the first file opened in sketch mode.
const std::string RETRIEVE_X = std::string(TO_SKETCH) + "F2 y \"X\" Enter ";
const std::string SKETCH_AT_START =
    "SKETCH MODE .. Tab toggles speed           X = 320    Y = 239   Safety   S= 8";

TEST(ErrorHandler, SkippedStepsInSketchMode) {
  const struct {
    const char* number;
    const char* message;
  } cases[] = {{"52", "** DOES NOT EXIST .. Press any key to re-select **"},
               {"53", "** DOES NOT EXIST .. Press any key to re-select **"},
               {"54", "** DOES NOT EXIST .. Press any key to re-select **"},
               {"76", "** DOES NOT EXIST .. Press any key to re-select **"},
               {"61", "** DISK FULL .. Change Data Disk .. Press any key when done"},
               {"64", "** BAD FILE NAME **   press any key to re-select"},
               {"75", "** Path/File access error **   press any key"},
               {"14", " Must halt FILL..any key to go back to re-start FILL"}};
  for (const auto& c : cases) {
    const std::vector<std::string> fault = {"--fault", std::string("open=") + c.number};
    EXPECT_EQ(RunHeadless(RETRIEVE_X, fault).StatusLine(), c.message) << c.number;
    // Any key (an arrow too): the retrieve gives up and sketch mode goes on where it was.
    const HeadlessRun after = RunHeadless(RETRIEVE_X + "Up", fault);
    EXPECT_EQ(after.StatusLine(), SKETCH_AT_START) << c.number;
    EXPECT_FALSE(after.Exists("X.K")) << c.number;
  }
}

TEST(ErrorHandler, FileAlreadyOpenClosesAllFilesAndRetriesWithoutAsking) {
  const std::filesystem::path dir = ScratchDirectory();
  std::vector<std::uint8_t> drawing(7 + 37760, 0);
  const std::uint8_t header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x80, 0x93};
  std::copy(header, header + 7, drawing.begin());
  WriteFileBytes(dir / "X.DRW", drawing);
  const HeadlessRun run = RunHeadless(RETRIEVE_X, {"--fault", "open=55"}, dir);
  EXPECT_EQ(run.StatusLine(), " Version 1.0 file ? ...unpredictable results if not..  y / n ?");
}

TEST(ErrorHandler, FileAlreadyOpenThatNeverClearsIsGivenUp) {
  const std::filesystem::path dir = ScratchDirectory();
  WriteFileBytes(dir / "X.DRW", std::vector<std::uint8_t>(7 + 37760, 0));
  const std::string versionQuestion =
      " Version 1.0 file ? ...unpredictable results if not..  y / n ?";
  // A few retries in a row are taken; one more and the step is given up with the message
  // shown until a key, as the common ending gives up.
  const struct {
    const char* fault;
    const char* status;
  } cases[] = {{"open=55x3", versionQuestion.c_str()},
               {"open=55x4", "File already open"},
               {"open=55*", "File already open"}};
  for (const auto& c : cases) {
    const HeadlessRun run = RunHeadless(RETRIEVE_X, {"--fault", c.fault}, dir);
    EXPECT_EQ(run.StatusLine(), c.status) << c.fault;
    EXPECT_EQ(run.log.back(), "end keys") << c.fault;
  }
  // Any key: the retrieve has given up and sketch mode goes on; the next F2 retries afresh.
  const HeadlessRun after = RunHeadless(RETRIEVE_X + "Up", {"--fault", "open=55*"}, dir);
  EXPECT_EQ(after.StatusLine(), SKETCH_AT_START);
  const HeadlessRun again =
      RunHeadless(RETRIEVE_X + "Up F2 y \"X\" Enter", {"--fault", "open=55x7"}, dir);
  EXPECT_EQ(again.StatusLine(), versionQuestion);
}

TEST(ErrorHandler, DiskNotReadyInSketchMode) {
  const std::vector<std::string> fault = {"--fault", "open=71"};
  const HeadlessRun asking = RunHeadless(RETRIEVE_X + "x Enter F1", fault);
  EXPECT_EQ(asking.StatusLine(), "Disk NOT READY... (R)e-Entry... (A)bort");
  // R: the open is tried again and finds no file this time either.
  EXPECT_EQ(RunHeadless(RETRIEVE_X + "R", fault).StatusLine(),
            "** DOES NOT EXIST .. Press any key to re-select **");
  // A: the step is skipped with the flag raised; the retrieve gives up.
  EXPECT_EQ(RunHeadless(RETRIEVE_X + "a", fault).StatusLine(), SKETCH_AT_START);
}

TEST(ErrorHandler, PrinterTimeOutRestartsSketchModeLikeADeviceFault) {
  const std::vector<std::string> args = {"--fault", "printer=24", "--printer", "out.prn"};
  const std::string keys = std::string(TO_SKETCH) + "Insert Down Down F3";
  EXPECT_EQ(RunHeadless(keys, args).StatusLine(), "** DEVICE NOT READY ** press any key **");
  const HeadlessRun after = RunHeadless(keys + " Space", args);
  EXPECT_EQ(after.StatusLine(), SKETCH_AT_START);
  EXPECT_EQ(after.Pixel(320, 247), 1);  // the drawing is still there
}

// The drawing area as the program left it, read from a run's screen: pixel rows 0..471.
std::vector<std::uint8_t> AreaWithSprite(const HeadlessRun& run) {
  return std::vector<std::uint8_t>(run.screen.begin(), run.screen.begin() + 37760);
}

TEST(ErrorHandler, AnUnexpectedErrorKeepsTheDrawingInRescueFiles) {
  const std::string drawn = std::string(TO_SKETCH) + "Insert Down Right Down Ctrl-F1 ";
  const HeadlessRun before = RunHeadless(drawn);
  for (const char* number : {"9", "57"}) {
    const HeadlessRun run =
        RunHeadless(drawn + "F2 y \"X\" Enter Space", {"--fault", std::string("open=") + number});
    ExpectFatalScreen(run, std::string("ERROR =  ") + number, true);
    const std::vector<std::uint8_t> rescued = run.File("RESCUE.DRW");
    ASSERT_EQ(rescued.size(), 37767u);
    EXPECT_EQ(std::vector<std::uint8_t>(rescued.begin(), rescued.begin() + 7),
              (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x80, 0x93}));
    // The drawing, with the sprite hidden by the retrieve as it was when the error came.
    std::vector<std::uint8_t> expected = AreaWithSprite(before);
    const int x = 328, y = 255;
    for (int dy = 0; dy < 8; ++dy) expected[(y + dy) * 80 + x / 8] ^= 0xFF;
    EXPECT_EQ(std::vector<std::uint8_t>(rescued.begin() + 7, rescued.end()), expected) << number;
    EXPECT_EQ(run.File("RESCUE.K"),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x7F, 0x02, 0x00, 0x00, 0xD8, 0x01}));
  }
}

// A rescue that cannot be written claims none: the fatal screen and standard error say that the
// drawing could not be kept, and why.
TEST(ErrorHandler, AFailedRescueKeepsTheOlderPairAndSaysSo) {
  const std::filesystem::path dir = ScratchDirectory();
  WriteFileBytes(dir / "RESCUE.DRW", {1, 2, 3});
  const HeadlessRun run =
      RunHeadless(RETRIEVE_X, {"--fault", "open=9", "--fault", "save=61*"}, dir);
  EXPECT_EQ(run.Row(1), "ERROR =  9");
  const std::string problem = "The drawing could not be kept: RESCUE1.DRW: the disk is full";
  EXPECT_EQ(run.Row(11), problem);
  EXPECT_NE(
      run.errors.find("sorvane: the drawing could not be kept: RESCUE1.DRW: the disk is full"),
      std::string::npos)
      << run.errors;
  EXPECT_EQ(run.File("RESCUE.DRW"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(run.Exists("RESCUE1.DRW"));
}

}  // namespace
