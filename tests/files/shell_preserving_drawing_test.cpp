// F5: DRAW_Z.DRW and DRAW_Z.K, the shell, and the drawing restored or cleared afterwards.
#include <gtest/gtest.h>

#include "support/drawing_scripts.h"

namespace {

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchDirectory();
    picture = RandomArea(51);
    WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(picture));
  }
  HeadlessRun Run(const std::string& keys, const std::vector<std::string>& args = {}) {
    return RunHeadless(std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + keys, args, dir);
  }
  std::filesystem::path dir;
  std::vector<std::uint8_t> picture;
};

TEST_F(Shell, YesSavesRunsTheShellAndRestoresTheDrawing) {
  HeadlessRun run = Run("F5 y", {"--shell", "echo ran > SHELL.OUT"});
  EXPECT_TRUE(run.Logged("shell"));
  EXPECT_TRUE(run.Exists("SHELL.OUT"));
  EXPECT_EQ(run.StatusLine(), "Press any key to restore drawing");
  EXPECT_EQ(run.File("DRAW_Z.DRW"), ScreenDrawing(picture));
  EXPECT_EQ(run.File("DRAW_Z.K"),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x7F, 0x02, 0x00, 0x00, 0xD8, 0x01}));

  run = Run("F5 y Space");
  EXPECT_EQ(DrawingArea(run, 320, 239), picture);
  EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos);
  // DRAW_Z is an ordinary screen pair.
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("DRAW_Z"), {}, dir);
  EXPECT_EQ(run.StatusLine(), "OVERWRITE SCR   y/n ?");
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("DRAW_Z") + "y", {}, dir);
  EXPECT_EQ(DrawingArea(run, 320, 239), picture);
}

// F5 with Y over an earlier DRAW_Z pair keeps it as DRAW_Z.DRW~ and DRAW_Z.K~.
TEST_F(Shell, ASecondShellKeepsTheFirstPairAsTheBackup) {
  HeadlessRun run = Run("F5 y Space");
  EXPECT_FALSE(run.Exists("DRAW_Z.DRW~"));
  const auto first = run.File("DRAW_Z.DRW");
  run = Run("F5 y Space Insert Down*4 F5 y Space");
  EXPECT_EQ(run.File("DRAW_Z.DRW~"), first);
  EXPECT_EQ(run.File("DRAW_Z.K~"), CompanionRecord(0, 639, 0, 472));
  EXPECT_NE(run.File("DRAW_Z.DRW"), first);
}

// The message after the shell is written past the end of the bottom row: what the screen showed
// scrolls up by one row, so the shell's banner in row 1 is gone.
TEST_F(Shell, MessageScrollsTheShellScreen) {
  const HeadlessRun run = Run("F5 n");
  EXPECT_EQ(run.Row(1), "");
  EXPECT_EQ(run.Row(59), "");
  EXPECT_EQ(run.StatusLine(), "Press any key to clear screen");
  EXPECT_FALSE(run.Exists("DRAW_Z.DRW"));
  EXPECT_FALSE(run.Exists("DRAW_Z.K"));
}

TEST_F(Shell, NoClearsTheScreenAndEscDoesNothing) {
  HeadlessRun run = Run("F5 n Space");
  EXPECT_EQ(DrawingArea(run, 320, 239), std::vector<std::uint8_t>(AREA_BYTES, 0));
  EXPECT_TRUE(run.Logged("shell"));
  EXPECT_FALSE(run.Exists("DRAW_Z.DRW"));

  run = Run("F5 Esc");
  EXPECT_EQ(DrawingArea(run, 320, 239), picture);
  EXPECT_FALSE(run.Logged("shell"));
  EXPECT_FALSE(run.Exists("DRAW_Z.DRW"));
  EXPECT_FALSE(run.Exists("DRAW_Z.K"));
}

TEST_F(Shell, FailedSaveRunsNoShellAndKeepsTheOldPair) {
  const auto old = ScreenDrawing(RandomArea(52));
  WriteFileBytes(dir / "DRAW_Z.DRW", old);
  HeadlessRun run = Run("F5 y Space", {"--fault", "save=61"});
  EXPECT_EQ(run.StatusLine(), "Must re-select..press any key");
  run = Run("F5 y Space Space", {"--fault", "save=61"});
  EXPECT_FALSE(run.Logged("shell"));
  EXPECT_EQ(run.File("DRAW_Z.DRW"), old);
  EXPECT_FALSE(run.Exists("DRAW_Z.K"));
  EXPECT_EQ(DrawingArea(run, 320, 239), picture);
}

// The interpreter cannot be started (no such program, or no terminal window for it): after the
// handler's message the drawing is restored all the same; a companion that cannot be opened
// stops before the shell and writes neither file.
TEST_F(Shell, ShellOrCompanionFailing) {
  const struct {
    const char* fault;
    const char* message;
  } failures[] = {
      {"shell=53", "** DOES NOT EXIST .. Press any key to re-select **"},
      {"shell=68", "** DEVICE UNAVAILABLE ** press any key **"},
  };
  HeadlessRun run;
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.fault);
    run = Run("F5 y", {"--fault", failure.fault});
    EXPECT_EQ(run.StatusLine(), failure.message);
    run = Run("F5 y Space", {"--fault", failure.fault});
    EXPECT_EQ(run.StatusLine(), "Press any key to restore drawing");
    run = Run("F5 y Space Space", {"--fault", failure.fault});
    EXPECT_EQ(DrawingArea(run, 320, 239), picture);
    EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos);
  }

  // The first file opened is DRAW_Z.K, so the picture is drawn with the pen here.
  const std::string drawing = std::string(TO_SKETCH) + "Insert Right*5 Down*3 F12 ";
  const HeadlessRun drawn = RunHeadless(drawing);
  ASSERT_NE(DrawingArea(drawn, 360, 263), std::vector<std::uint8_t>(AREA_BYTES, 0));
  run = RunHeadless(drawing + "F5 y a Space", {"--fault", "open=71"});
  EXPECT_FALSE(run.Logged("shell"));
  EXPECT_FALSE(run.Exists("DRAW_Z.DRW"));
  EXPECT_FALSE(run.Exists("DRAW_Z.K"));
  EXPECT_EQ(run.screen, drawn.screen);
}

// DRAW_Z.DRW and DRAW_Z.K are fixed names in a directory that may be shared: a symbolic link
// planted there is replaced by the new file, and what it points to is left alone (or not made).
TEST_F(Shell, PlantedLinksAreReplacedNotFollowed) {
  const std::filesystem::path outside = ScratchDirectory();
  const auto victim = ScreenDrawing(RandomArea(53));
  const std::vector<std::uint8_t> victimRecord = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const bool dangling : {false, true}) {
    for (const char* name : {"DRAW_Z.DRW", "DRAW_Z.K"}) std::filesystem::remove(dir / name);
    std::filesystem::remove(outside / "IMAGE");
    std::filesystem::remove(outside / "RECORD");
    if (!dangling) {
      WriteFileBytes(outside / "IMAGE", victim);
      WriteFileBytes(outside / "RECORD", victimRecord);
    }
    std::filesystem::create_symlink(outside / "IMAGE", dir / "DRAW_Z.DRW");
    std::filesystem::create_symlink(outside / "RECORD", dir / "DRAW_Z.K");

    const HeadlessRun run = Run("F5 y Space");
    EXPECT_EQ(DrawingArea(run, 320, 239), picture) << dangling;
    for (const char* name : {"DRAW_Z.DRW", "DRAW_Z.K"})
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name)))
          << name;
    EXPECT_EQ(run.File("DRAW_Z.DRW"), ScreenDrawing(picture));
    EXPECT_EQ(run.File("DRAW_Z.K"), CompanionRecord(0, 639, 0, 472));
    if (dangling) {
      EXPECT_FALSE(std::filesystem::exists(outside / "IMAGE"));
      EXPECT_FALSE(std::filesystem::exists(outside / "RECORD"));
    } else {
      EXPECT_EQ(run.File("../" + outside.filename().string() + "/IMAGE"), victim);
      EXPECT_EQ(run.File("../" + outside.filename().string() + "/RECORD"), victimRecord);
    }
  }
}

// The picture is kept in memory while the shell runs. A DRAW_Z.DRW that the shell removed or
// damaged gives way to it, and the status line says so; a whole screen drawing put there from
// the shell is loaded.
TEST_F(Shell, TheDrawingOutlivesItsFile) {
  const auto other = RandomArea(54);
  WriteFileBytes(dir / "OTHER.DRW", ScreenDrawing(other));
  const char* RESTORED = "DRAW_Z.DRW unreadable..drawing restored from memory..any key";
  const char* MISSING = "** DOES NOT EXIST .. Press any key to re-select **";
  const struct {
    const char* command;
    const char* handlerMessage;  // before the restore's own, if any
    const char* message;
    const std::vector<std::uint8_t>& shown;
  } cases[] = {
      {"rm DRAW_Z.DRW", MISSING, RESTORED, picture},
      {"truncate -s 20000 DRAW_Z.DRW", MISSING, RESTORED, picture},
      {"printf '\\375\\0\\240\\0\\0\\350\\3' > DRAW_Z.DRW; head -c 1000 OTHER.DRW >> DRAW_Z.DRW",
       nullptr, RESTORED, picture},
      {"rm DRAW_Z.DRW; mkfifo DRAW_Z.DRW", "** Path/File access error **   press any key", RESTORED,
       picture},
      {"cp OTHER.DRW DRAW_Z.DRW", nullptr, nullptr, other},
  };
  for (const auto& c : cases) {
    const auto run = [&](const std::string& keys) {
      std::filesystem::remove(dir / "DRAW_Z.DRW");
      return Run(keys, {"--shell", c.command});
    };
    std::string keys = "F5 y Space";
    if (c.handlerMessage) {
      EXPECT_EQ(run(keys).StatusLine(), c.handlerMessage) << c.command;
      keys += " Space";
    }
    if (c.message) {
      const HeadlessRun shown = run(keys);
      EXPECT_EQ(shown.StatusLine(), c.message) << c.command;
      EXPECT_EQ(ShownArea(shown), c.shown) << c.command;
      keys += " Space";
    }
    const HeadlessRun after = run(keys);
    EXPECT_NE(after.StatusLine().find("SKETCH MODE"), std::string::npos) << c.command;
    EXPECT_EQ(DrawingArea(after, 320, 239), c.shown) << c.command;
    EXPECT_EQ(after.File("DRAW_Z.K"), CompanionRecord(0, 639, 0, 472)) << c.command;
    EXPECT_EQ(after.File("OTHER.DRW"), ScreenDrawing(other)) << c.command;
  }
}

}  // namespace
