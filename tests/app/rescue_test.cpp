// The drawing kept by the fatal error screen: each rescue under a name of its own, never over an
// earlier rescue, and never through a link planted in the directory.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/drawing_scripts.h"

namespace fs = std::filesystem;

namespace {

class Rescue : public ::testing::Test {
 protected:
  void SetUp() override { dir = ScratchDirectory(); }
  // Retrieves a picture, then a save fails with a device error: after one key the fatal error
  // screen keeps the drawing area, which save has cleared right of x = 631.
  HeadlessRun FailWith(const std::vector<std::uint8_t>& area) {
    WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(area));
    return RunHeadless(std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + "F1 y " +
                           TypeName("H") + "Ctrl-Home Enter Ctrl-End Enter Space",
                       {"--fault", "save=57"}, dir);
  }
  std::vector<std::uint8_t> File(const std::string& name) { return ReadFileBytes(dir / name); }
  fs::path dir;
};

const std::vector<std::uint8_t> WHOLE_SCREEN_RECORD = CompanionRecord(0, 639, 0, 472);

std::string RescueName(int n) {
  return n == 0 ? "RESCUE" : "RESCUE" + std::to_string(n);
}

TEST_F(Rescue, EachRescueTakesTheFirstFreeName) {
  const auto first = RandomArea(61), second = RandomArea(62), third = RandomArea(63);
  HeadlessRun run = FailWith(first);
  EXPECT_EQ(run.Row(1), "ERROR =  57");
  EXPECT_EQ(run.Row(11), "The drawing was kept in RESCUE.DRW");
  run = FailWith(second);
  EXPECT_EQ(run.Row(11), "The drawing was kept in RESCUE1.DRW");
  // A name of which only the companion is left is not free either.
  const std::vector<std::uint8_t> stale = {9, 9, 9};
  WriteFileBytes(dir / "RESCUE2.K", stale);
  run = FailWith(third);
  EXPECT_EQ(run.Row(11), "The drawing was kept in RESCUE3.DRW");

  EXPECT_EQ(File("RESCUE.DRW"), ScreenDrawing(WithoutMargin(first)));
  EXPECT_EQ(File("RESCUE1.DRW"), ScreenDrawing(WithoutMargin(second)));
  EXPECT_EQ(File("RESCUE3.DRW"), ScreenDrawing(WithoutMargin(third)));
  for (const char* name : {"RESCUE.K", "RESCUE1.K", "RESCUE3.K"})
    EXPECT_EQ(File(name), WHOLE_SCREEN_RECORD) << name;
  EXPECT_EQ(File("RESCUE2.K"), stale);
  EXPECT_FALSE(fs::exists(dir / "RESCUE2.DRW"));
}

// A link planted under a rescue name takes that name; what it points to is left alone, or not
// made.
TEST_F(Rescue, PlantedLinksAreNotFollowed) {
  const fs::path outside = ScratchDirectory();
  const auto victim = ScreenDrawing(RandomArea(64));
  WriteFileBytes(outside / "IMAGE", victim);
  fs::create_symlink(outside / "IMAGE", dir / "RESCUE.DRW");
  fs::create_symlink(outside / "RECORD", dir / "RESCUE1.K");
  const auto area = RandomArea(65);
  const HeadlessRun run = FailWith(area);
  EXPECT_EQ(run.Row(11), "The drawing was kept in RESCUE2.DRW");
  EXPECT_EQ(File("RESCUE2.DRW"), ScreenDrawing(WithoutMargin(area)));
  EXPECT_EQ(File("RESCUE2.K"), WHOLE_SCREEN_RECORD);
  EXPECT_TRUE(fs::is_symlink(dir / "RESCUE.DRW"));
  EXPECT_TRUE(fs::is_symlink(dir / "RESCUE1.K"));
  EXPECT_FALSE(fs::exists(dir / "RESCUE.K"));
  EXPECT_FALSE(fs::exists(dir / "RESCUE1.DRW"));
  EXPECT_EQ(ReadFileBytes(outside / "IMAGE"), victim);
  EXPECT_FALSE(fs::exists(outside / "RECORD"));
}

// With RESCUE and RESCUE1 .. RESCUE9 taken the eleventh rescue numbers on, and replaces
// nothing; with only RESCUE9 free it takes RESCUE9.
TEST_F(Rescue, NumbersOnPastTheTakenNames) {
  for (int n = 0; n <= 9; ++n)
    WriteFileBytes(dir / (RescueName(n) + ".DRW"), {static_cast<std::uint8_t>(n)});
  const auto area = RandomArea(66);
  HeadlessRun run = FailWith(area);
  EXPECT_EQ(run.Row(1), "ERROR =  57");
  EXPECT_EQ(run.Row(11), "The drawing was kept in RESCUE10.DRW");
  EXPECT_EQ(File("RESCUE10.DRW"), ScreenDrawing(WithoutMargin(area)));
  EXPECT_EQ(File("RESCUE10.K"), WHOLE_SCREEN_RECORD);
  for (int n = 0; n <= 9; ++n) {
    EXPECT_EQ(File(RescueName(n) + ".DRW"),
              std::vector<std::uint8_t>{static_cast<std::uint8_t>(n)});
    EXPECT_FALSE(fs::exists(dir / (RescueName(n) + ".K"))) << n;
  }
  run = FailWith(RandomArea(67));
  EXPECT_EQ(run.Row(11), "The drawing was kept in RESCUE11.DRW");

  fs::remove(dir / "RESCUE9.DRW");
  run = FailWith(area);
  EXPECT_EQ(run.Row(11), "The drawing was kept in RESCUE9.DRW");
  EXPECT_EQ(File("RESCUE9.DRW"), ScreenDrawing(WithoutMargin(area)));
  EXPECT_FALSE(fs::exists(dir / "RESCUE12.DRW"));
}

// Two copies of the program hit the fatal screen at the same moment in one directory: each
// rescue takes a name of its own, and both drawings are kept.
TEST(RescueRace, TwoCopiesRescuingAtOnceKeepBoth) {
  constexpr int ROUNDS = 40;
  const auto first = RandomArea(71), second = RandomArea(72);
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path dir = ScratchDirectory();
    std::vector<std::string> keyFiles;
    for (const auto& [name, area] : {std::pair{"A", first}, std::pair{"B", second}}) {
      WriteFileBytes(dir / (std::string(name) + ".DRW"), ScreenDrawing(area));
      keyFiles.push_back((dir / (std::string(name) + ".keys")).string());
      std::ofstream(keyFiles.back()) << TO_SKETCH << RetrieveVersion1Keys(name) << "F1 y "
                                     << TypeName("H") << "Ctrl-Home Enter Ctrl-End Enter Space\n";
    }
    std::vector<std::thread> copies;
    for (const std::string& keys : keyFiles)
      copies.emplace_back([&dir, keys] {
        RunProgram({"--headless", "--keys", keys, "--fault", "save=57"}, dir);
      });
    for (std::thread& copy : copies) copy.join();
    std::vector<std::vector<std::uint8_t>> kept;
    for (const char* base : {"RESCUE", "RESCUE1"}) {
      kept.push_back(ReadFileBytes(dir / (std::string(base) + ".DRW")));
      EXPECT_EQ(ReadFileBytes(dir / (std::string(base) + ".K")), WHOLE_SCREEN_RECORD) << base;
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::vector<std::uint8_t>> drawn = {ScreenDrawing(WithoutMargin(first)),
                                                    ScreenDrawing(WithoutMargin(second))};
    std::sort(drawn.begin(), drawn.end());
    ASSERT_EQ(kept, drawn);
    EXPECT_FALSE(fs::exists(dir / "RESCUE2.DRW"));
  }
}

// Whether the process has ended (gone, or a zombie nobody waits for).
bool Ended(const std::string& pid) {
  std::string stat;
  std::ifstream in("/proc/" + pid + "/stat");
  std::getline(in, stat);
  const auto close = stat.rfind(')');
  return !in || close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

// SIGTERM, SIGHUP and SIGINT to the headless runner, here sent by a printer command of a dump
// that then goes on running: the drawing (without the cursor) is kept as a rescue pair, the
// printer command is ended, nothing is left half written, and the program ends by the signal.
TEST_F(Rescue, EndingSignalsToTheHeadlessRunnerKeepTheDrawing) {
  const std::string drawn = std::string(TO_SKETCH) + "Insert Down*4 Right*4 F12 ";
  RunHeadless(drawn + "F5 y", {}, dir);
  const auto drawing = File("DRAW_Z.DRW");
  ASSERT_EQ(drawing.size(), 37767u);
  for (const auto& [name, number] :
       {std::pair{"TERM", SIGTERM}, std::pair{"HUP", SIGHUP}, std::pair{"INT", SIGINT}}) {
    SCOPED_TRACE(name);
    const fs::path here = ScratchDirectory();
    const std::string command =
        std::string("|echo $$ > command.pid; kill -") + name + " $PPID; exec sleep 100";
    const HeadlessRun run =
        RunHeadless(drawn + "F3 n 1 8 Enter Space*3", {"--printer", command}, here);
    EXPECT_EQ(run.status, 128 + number);
    EXPECT_NE(run.errors.find(std::string("ended by SIG") + name + "; the drawing was kept as"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadFileBytes(here / "RESCUE.DRW"), drawing);
    EXPECT_EQ(ReadFileBytes(here / "RESCUE.K"), WHOLE_SCREEN_RECORD);
    for (const auto& entry : fs::directory_iterator(here))
      EXPECT_EQ(entry.path().filename().string().find(".sorvane-"), std::string::npos)
          << entry.path();
    std::string pid;
    std::ifstream(here / "command.pid") >> pid;
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(Ended(pid)) << "the printer command " << pid << " still runs";
  }
}

}  // namespace
