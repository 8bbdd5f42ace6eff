// sorvane FILE.DRW: the drawing named on the command line is on the screen when sketch mode is
// reached (a screen in the drawing area, a block at the corner its companion records), and the
// name field offers it; a missing or damaged file gives the handler's message and an empty
// picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/drawing_scripts.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::uint8_t> EMPTY_AREA(AREA_BYTES, 0);

// The area with only the block of the other area's rectangle.
std::vector<std::uint8_t> OnlyBlock(const std::vector<std::uint8_t>& area, int x1, int y1, int x2,
                                    int y2) {
  std::vector<std::uint8_t> only(AREA_BYTES, 0);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (AreaPixel(area, x, y)) SetBit(only, x, y);
  return only;
}

TEST(NamedDrawing, ScreensAndBlocksAreThereWhenSketchModeIsReached) {
  const fs::path dir = ScratchDirectory();
  const auto screen = RandomArea(40), other = RandomArea(41);
  WriteFileBytes(dir / "scr.drw", ScreenDrawing(screen));  // a version 1.0 file
  fs::create_directories(dir / "pics");
  WriteFileBytes(dir / "pics" / "Blk.Drw", MemoryImage(0, BlockImage(other, 100, 50, 163, 69)));
  WriteFileBytes(dir / "pics" / "blk.k", CompanionRecord(100, 163, 50, 69));
  const struct {
    std::string argument;
    std::vector<std::uint8_t> area;
    const char* offered;  // by the name field of F1
  } cases[] = {
      {"scr.drw", screen, "scr.drw"},
      {"SCR.DRW", screen, "scr.drw"},  // the name the directory holds
      {(dir / "pics" / "BLK.DRW").string(), OnlyBlock(other, 100, 50, 163, 69), "pics\\Blk.Drw"},
  };
  for (const auto& c : cases) {
    // Ctrl-Z finds nothing to undo: the drawing is where the history starts.
    HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "Ctrl-Z Idle", {c.argument}, dir);
    EXPECT_EQ(run.status, 0) << c.argument << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << c.argument;
    EXPECT_TRUE(DrawingArea(run, 320, 239) == c.area) << c.argument;
    run = RunHeadless(std::string(TO_SKETCH) + "F1 y Idle", {c.argument}, dir);
    EXPECT_EQ(run.StatusLine(), std::string(" SAVE Specs: ") + c.offered) << c.argument;
  }
}

TEST(NamedDrawing, MissingAndDamagedFilesLeaveThePictureEmpty) {
  const fs::path dir = ScratchDirectory();
  auto shortScreen = ScreenDrawing(RandomArea(42));
  shortScreen.resize(shortScreen.size() - 1);
  WriteFileBytes(dir / "SHORT.DRW", shortScreen);
  WriteFileBytes(dir / "BLK.DRW", MemoryImage(0, BlockImage(RandomArea(43), 0, 0, 15, 9)));
  WriteFileBytes(dir / "BLK.K", CompanionRecord(0, 31, 0, 9));
  fs::create_directories(dir / "DIR.DRW");
  const struct {
    const char* argument;
    const char* message;  // on the status line
    std::string says;     // on standard error
  } cases[] = {
      {"NONE.DRW", "** DOES NOT EXIST .. Press any key to re-select **",
       "sorvane: drawing " + (dir / "NONE.DRW").string() + " not found, in any case\n"},
      {"SHORT.DRW", "** DOES NOT EXIST .. Press any key to re-select **",
       "SHORT.DRW: the drawing file is cut short"},
      {"BLK.DRW", "** DOES NOT EXIST .. Press any key to re-select **",
       "BLK.DRW: the companion describes a 32 x 10 block"},
      {"DIR.DRW", "** Path/File access error **   press any key", "DIR.DRW: Is a directory"},
  };
  for (const auto& c : cases) {
    HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "Idle", {c.argument}, dir);
    EXPECT_EQ(run.StatusLine(), c.message) << c.argument;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    run = RunHeadless(std::string(TO_SKETCH) + "x Idle", {c.argument}, dir);
    EXPECT_TRUE(DrawingArea(run, 320, 239) == EMPTY_AREA) << c.argument;
    run = RunHeadless(std::string(TO_SKETCH) + "x F1 y Idle", {c.argument}, dir);
    EXPECT_EQ(run.StatusLine(), " SAVE Specs:") << c.argument;  // nothing offered
  }
  EXPECT_TRUE(RunHeadless(std::string(TO_SKETCH), {"NONE.DRW"}, dir)
                  .Logged("missing " + (dir / "NONE.DRW").string()));
  // Anything but a drawing's name is a mistaken command line.
  const ProgramRun mistaken = RunProgram({"--headless", "--keys", "-", "picture.png"}, dir);
  EXPECT_EQ(mistaken.status, 2);
  EXPECT_NE(mistaken.errors.find("picture.png"), std::string::npos) << mistaken.errors;
}

}  // namespace
