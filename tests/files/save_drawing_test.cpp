// F1: the drawing file and its companion, byte for byte, the block/screen boundary, the marking
// dialogue's ways out, and a failed save that keeps the previous drawing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "support/drawing_scripts.h"
#include "support/unprivileged.h"

namespace {

// A run in a directory holding PIC.DRW (a random picture without companion), which the script
// first retrieves; then the keys.
HeadlessRun RunOnPicture(const std::vector<std::uint8_t>& area, const std::string& keys,
                         const std::vector<std::string>& args = {},
                         std::filesystem::path dir = {}) {
  if (dir.empty()) dir = ScratchDirectory();
  WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(area));
  return RunHeadless(std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + keys, args, dir);
}

std::vector<std::uint8_t> Header(const std::vector<std::uint8_t>& file, std::size_t n) {
  return {file.begin(), file.begin() + static_cast<long>(std::min(n, file.size()))};
}

TEST(SaveDrawing, BlockFileAndCompanionByteForByte) {
  const auto area = RandomArea(1);
  const HeadlessRun run = RunOnPicture(area, SaveKeys("house.drw", 8, 8, 23, 9));
  EXPECT_EQ(run.StatusLine(), "HOUSE.DRW BLOCK SAVED..any key");
  const auto file = run.File("HOUSE.DRW");
  ASSERT_EQ(file.size(), 15u);
  EXPECT_EQ(file[0], 0xFD);
  EXPECT_EQ(file[5], 0x08);
  EXPECT_EQ(file[6], 0x00);
  const std::vector<std::uint8_t> image(file.begin() + 7, file.end());
  EXPECT_EQ(image, BlockImage(area, 8, 8, 23, 9));
  EXPECT_EQ(Header(image, 4), (std::vector<std::uint8_t>{0x10, 0x00, 0x02, 0x00}));
  EXPECT_EQ(run.File("HOUSE.K"), CompanionRecord(8, 23, 8, 9));
  EXPECT_EQ(run.File("HOUSE.K"),
            (std::vector<std::uint8_t>{0x08, 0x00, 0x17, 0x00, 0x08, 0x00, 0x09, 0x00}));
}

TEST(SaveDrawing, WholeRectangleSavesTheScreenWithTheMarkedCorners) {
  const auto area = RandomArea(2);
  const HeadlessRun run =
      RunOnPicture(area, "F1 y " + TypeName("PIC") + "Ctrl-Home Enter Ctrl-End Enter");
  EXPECT_EQ(run.StatusLine(), "PIC.DRW SCREEN SAVED..any key");
  const auto file = run.File("PIC.DRW");
  ASSERT_EQ(file.size(), 37767u);
  EXPECT_EQ(Header(file, 7), (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x80, 0x93}));
  EXPECT_EQ(file, ScreenDrawing(WithoutMargin(area)));
  EXPECT_EQ(run.File("PIC.K"), CompanionRecord(0, 631, 0, 472));
}

// A save onto a name whose pair exists keeps that pair, byte for byte, as NAME.DRW~ and NAME.K~:
// one generation, replaced at the next save. A save to a new name makes no backup. Bringing the
// backup back is a rename of both files.
TEST(SaveDrawing, ASaveOverAPairKeepsItAsTheBackup) {
  const std::filesystem::path dir = ScratchDirectory();
  const auto area = RandomArea(4);
  HeadlessRun run = RunOnPicture(area, SaveKeys("HOUSE", 8, 8, 23, 9), {}, dir);
  ASSERT_EQ(run.StatusLine(), "HOUSE.DRW BLOCK SAVED..any key");
  EXPECT_FALSE(run.Exists("HOUSE.DRW~"));
  EXPECT_FALSE(run.Exists("HOUSE.K~"));
  const auto blockDrawing = run.File("HOUSE.DRW"), blockCompanion = run.File("HOUSE.K");

  run = RunOnPicture(area, "F1 y " + TypeName("HOUSE") + "Ctrl-Home Enter Ctrl-End Enter", {}, dir);
  ASSERT_EQ(run.StatusLine(), "HOUSE.DRW SCREEN SAVED..any key");
  EXPECT_EQ(run.File("HOUSE.DRW~"), blockDrawing);
  EXPECT_EQ(run.File("HOUSE.K~"), blockCompanion);
  const auto screenDrawing = run.File("HOUSE.DRW"), screenCompanion = run.File("HOUSE.K");

  run = RunOnPicture(area, SaveKeys("HOUSE", 0, 0, 15, 3), {}, dir);
  ASSERT_EQ(run.StatusLine(), "HOUSE.DRW BLOCK SAVED..any key");
  EXPECT_EQ(run.File("HOUSE.DRW~"), screenDrawing);
  EXPECT_EQ(run.File("HOUSE.K~"), screenCompanion);

  std::filesystem::rename(dir / "HOUSE.DRW~", dir / "HOUSE.DRW");
  std::filesystem::rename(dir / "HOUSE.K~", dir / "HOUSE.K");
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("HOUSE") + "y Idle", {}, dir);
  EXPECT_EQ(DrawingArea(run, 320, 239), WithoutMargin(area));
}

// 79 bytes a row: 414 rows are a block of 32,710 bytes, 415 rows the whole screen.
TEST(SaveDrawing, BlockOrScreenBySize) {
  const auto area = RandomArea(3);
  struct Case {
    int bottomY;
    std::size_t fileSize;
    const char* message;
  };
  for (const Case c : {Case{413, 7 + 32710, "B.DRW BLOCK SAVED..any key"},
                       Case{414, 37767, "B.DRW SCREEN SAVED..any key"}}) {
    const HeadlessRun run = RunOnPicture(area, SaveKeys("B", 0, 0, 631, c.bottomY));
    EXPECT_EQ(run.StatusLine(), c.message) << c.bottomY;
    EXPECT_EQ(run.File("B.DRW").size(), c.fileSize) << c.bottomY;
    EXPECT_EQ(run.File("B.K"), CompanionRecord(0, 631, 0, c.bottomY));
    if (c.fileSize < 37767) {
      const auto file = run.File("B.DRW");
      EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 7, file.end()),
                BlockImage(area, 0, 0, 631, c.bottomY));
    }
  }
}

TEST(SaveDrawing, CornersNotToTheLowerRightAreRefused) {
  for (const auto& [x2, y2] : {std::pair{107, 100}, std::pair{100, 108}, std::pair{90, 90}}) {
    const HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + SaveKeys("R", 100, 100, x2, y2));
    EXPECT_EQ(run.StatusLine(), "Coordinates reversed...ABORTING..press any key") << x2;
    EXPECT_FALSE(run.Exists("R.DRW"));
    EXPECT_FALSE(run.Exists("R.K"));
  }
}

// Every way out before the save leaves no file; the margin is cleared in any case, and Esc while
// marking leaves the sketch cursor where the marking cursor was.
TEST(SaveDrawing, WaysOutWriteNothing) {
  auto area = RandomArea(4);
  for (int y = 0; y < 472; ++y) area[y * 80 + 79] = 0xFF;
  const KeysAndCursor cases[] = {
      {"F1 Esc", 320, 239},
      {"F1 n", 320, 239},
      {"F1 y " + std::string("Backspace*60 \"ESC\" Esc"), 320, 239},
      {"F1 y " + TypeName("ESC") + "Right*2 Esc", 336, 239},
      {"F1 y " + TypeName("ESC") + "Enter Down Tab Down Esc", 320, 248},
      {"F1 y " + TypeName("-1"), 320, 239},
  };
  for (const KeysAndCursor& c : cases) {
    const HeadlessRun run = RunOnPicture(area, c.keys);
    EXPECT_FALSE(run.Exists("ESC.DRW")) << c.keys;
    EXPECT_FALSE(run.Exists("ESC.K")) << c.keys;
    EXPECT_FALSE(run.Exists("-1.DRW")) << c.keys;
    EXPECT_TRUE(CursorAt(run, c.x, c.y)) << c.keys;
    EXPECT_EQ(DrawingArea(run, c.x, c.y), WithoutMargin(area)) << c.keys;
  }
}

TEST(SaveDrawing, SpriteIsNotSavedAndCursorEndsAtTheLowerRightCorner) {
  const auto area = RandomArea(5);
  const HeadlessRun run = RunOnPicture(area, SaveKeys("S", 40, 30, 200, 120) + "Space");
  EXPECT_EQ(run.File("S.DRW"), MemoryImage(0, BlockImage(area, 40, 30, 200, 120)));
  EXPECT_TRUE(CursorAt(run, 200, 120));
  EXPECT_EQ(DrawingArea(run, 200, 120), WithoutMargin(area));
}

// The name field offers the last drawing file's name; Enter at once saves under it again.
TEST(SaveDrawing, OffersTheLastName) {
  const auto area = RandomArea(6);
  const std::string first = SaveKeys("HOUSE", 8, 8, 23, 9) + "Space ";
  HeadlessRun run = RunOnPicture(area, first + "F1 y");
  EXPECT_EQ(run.StatusLine().substr(0, 22), " SAVE Specs: HOUSE.DRW");
  run =
      RunOnPicture(area, first + "F1 y Enter " + KeysTo(0, 0) + "Enter " + KeysTo(15, 1) + "Enter");
  EXPECT_EQ(run.StatusLine(), "HOUSE.DRW BLOCK SAVED..any key");
  EXPECT_EQ(run.File("HOUSE.K"), CompanionRecord(0, 15, 0, 1));
}

class FailedSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchDirectory();
    old = ScreenDrawing(RandomArea(7));
    WriteFileBytes(dir / "HOUSE.DRW", old);
    WriteFileBytes(dir / "HOUSE.K", CompanionRecord(0, 631, 0, 472));
  }
  // Nothing but the old pair (and what the run itself writes) is left in the directory.
  void ExpectOldPairOnly(const HeadlessRun& run) {
    EXPECT_EQ(run.File("HOUSE.DRW"), old);
    EXPECT_EQ(run.File("HOUSE.K"), CompanionRecord(0, 631, 0, 472));
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "HOUSE.DRW" || name == "HOUSE.K" || name == "PIC.DRW" ||
                  name == "PIC.K" || name == ".run" || name.rfind("RESCUE.", 0) == 0)
          << name;
    }
  }
  std::filesystem::path dir;
  std::vector<std::uint8_t> old;
};

TEST_F(FailedSave, DiskFullKeepsTheOldDrawing) {
  for (const char* keys : {"Ctrl-Home Enter Ctrl-End Enter", "Enter Right Down Enter"}) {
    const HeadlessRun run = RunOnPicture(RandomArea(8), "F1 y " + TypeName("HOUSE") + keys,
                                         {"--fault", "save=61"}, dir);
    EXPECT_EQ(run.StatusLine(), "** DISK FULL .. Change Data Disk .. Press any key when done");
    ExpectOldPairOnly(run);
  }
}

TEST_F(FailedSave, DeviceErrorKeepsTheOldDrawing) {
  const HeadlessRun run = RunOnPicture(
      RandomArea(9), "F1 y " + TypeName("HOUSE") + "Ctrl-Home Enter Ctrl-End Enter Space",
      {"--fault", "save=57"}, dir);
  EXPECT_EQ(run.Row(1), "ERROR =  57");
  ExpectOldPairOnly(run);
}

// A companion that cannot be opened: the pair is written as one, so neither file is replaced,
// nor is SAVED shown.
TEST_F(FailedSave, CompanionNotOpenedKeepsTheOldPair) {
  const HeadlessRun run =
      RunOnPicture(RandomArea(12), "F1 y " + TypeName("HOUSE") + "Ctrl-Home Enter Ctrl-End Enter a",
                   {"--fault", "open=71"}, dir);
  EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos);
  ExpectOldPairOnly(run);
}

// A file of the pair that may not be written: neither is replaced, no temporary file is left,
// SAVED is not shown, and the picture stays.
TEST_F(FailedSave, ReadOnlyFileOfThePairKeepsTheOldPair) {
  const auto area = RandomArea(13);
  for (const char* readOnly : {"HOUSE.K", "HOUSE.DRW"}) {
    RunUnprivileged(dir, [&] {
      std::filesystem::permissions(dir / readOnly, std::filesystem::perms::owner_read);
      const std::string keys = "F1 y " + TypeName("HOUSE") + "Ctrl-Home Enter Ctrl-End Enter";
      HeadlessRun run = RunOnPicture(area, keys, {}, dir);
      EXPECT_EQ(run.StatusLine(), "** Path/File access error **   press any key") << readOnly;
      run = RunOnPicture(area, keys + " Space", {}, dir);
      EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos) << readOnly;
      EXPECT_EQ(DrawingArea(run, 631, 472), WithoutMargin(area)) << readOnly;
      ExpectOldPairOnly(run);
      std::filesystem::permissions(dir / readOnly, std::filesystem::perms::owner_all);
    });
  }
}

// A real short write: the file size limit stops the new file part way.
TEST_F(FailedSave, WriteStoppedPartWayKeepsTheOldDrawing) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 20000;
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(RandomArea(10)));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const HeadlessRun run =
      RunHeadless(std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + "F1 y " +
                      TypeName("HOUSE") + "Ctrl-Home Enter Ctrl-End Enter",
                  {}, dir);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(run.StatusLine(), "** DISK FULL .. Change Data Disk .. Press any key when done");
  ExpectOldPairOnly(run);
}

// The program itself ignores the signal of the file size limit: the save fails as on a full
// disk, and the picture is still there to be saved in two smaller blocks.
TEST_F(FailedSave, FileSizeLimitIsAFullDisk) {
  const auto area = RandomArea(14);
  WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(area));
  const std::string keys = std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + "F1 y " +
                           TypeName("HOUSE") + "Ctrl-Home Enter Ctrl-End Enter";
  const std::string halves =
      " Space " + SaveKeys("TOP", 0, 0, 631, 235) + "Space " + SaveKeys("BOTTOM", 0, 236, 631, 471);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 20000;  // a screen drawing file is 37,767 bytes, each half 18,655
  auto* previous = signal(SIGXFSZ, SIG_DFL);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const HeadlessRun failed = RunHeadless(keys, {}, dir);
  const HeadlessRun run = RunHeadless(keys + halves, {}, dir);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_NE(failed.status, 128 + SIGXFSZ);
  EXPECT_EQ(failed.StatusLine(), "** DISK FULL .. Change Data Disk .. Press any key when done");
  EXPECT_EQ(run.StatusLine(), "BOTTOM.DRW BLOCK SAVED..any key");
  EXPECT_EQ(run.File("HOUSE.DRW"), old);
  EXPECT_EQ(run.File("HOUSE.K"), CompanionRecord(0, 631, 0, 472));
  EXPECT_EQ(run.File("TOP.DRW"), MemoryImage(0, BlockImage(area, 0, 0, 631, 235)));
  EXPECT_EQ(run.File("BOTTOM.DRW"), MemoryImage(0, BlockImage(area, 0, 236, 631, 471)));
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.find("sorvane") == std::string::npos) << name;  // no temporary file
  }
}

TEST(SaveDrawing, MissingDirectoryIsReportedAndNothingIsWritten) {
  const HeadlessRun run = RunOnPicture(RandomArea(11), SaveKeys("NODIR\\HOUSE", 8, 8, 23, 9));
  EXPECT_EQ(run.StatusLine(), "** DOES NOT EXIST .. Press any key to re-select **");
  EXPECT_FALSE(std::filesystem::exists(run.dir / "NODIR"));
  const HeadlessRun after =
      RunOnPicture(RandomArea(11), SaveKeys("NODIR\\HOUSE", 8, 8, 23, 9) + "Space");
  EXPECT_NE(after.StatusLine().find("SKETCH MODE"), std::string::npos);
}

}  // namespace
