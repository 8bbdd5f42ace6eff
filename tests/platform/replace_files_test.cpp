// Files replaced as one: the order of the steps, a kill at every one of them, the backups, the
// sets that may only be new, what interrupted replaces leave, and two copies of the program
// replacing and reading one pair at once.
#include "platform/replace_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/errors.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The contents of a drawing pair: the companion first, the drawing file last.
struct Pair {
  Bytes companion;
  Bytes drawing;
  bool operator==(const Pair&) const = default;
};

const Pair OLDER{{1, 1}, {1, 1, 1}};
const Pair OLD{{2, 2}, {2, 2, 2, 2}};
const Pair NEW{{3, 3, 3}, {3, 3, 3, 3, 3, 3}};

class ReplaceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = ScratchDirectory(); }
  void TearDown() override { replaceStepWatcher = nullptr; }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const Bytes& bytes) const {
    WriteFileBytes(dir / name, bytes);
  }
  Bytes Read(const std::string& name) const { return ReadFileBytes(dir / name); }
  // HOUSE.K and HOUSE.DRW, and their backups HOUSE.K~ and HOUSE.DRW~.
  int ReplacePair(const Pair& pair, Replacing how = Replacing::ANY) const {
    const NewFile files[] = {{Path("HOUSE.K"), pair.companion}, {Path("HOUSE.DRW"), pair.drawing}};
    const std::string backups[] = {Path("HOUSE.K~"), Path("HOUSE.DRW~")};
    return ReplaceFiles(files, how,
                        how == Replacing::ANY ? std::span<const std::string>(backups)
                                              : std::span<const std::string>());
  }
  // The pair as a reader finds it; companion and drawing empty where a file is missing.
  Pair ReadPair() const {
    ReplacedFile files[2];
    files[0].path = Path("HOUSE.K");
    files[1].path = Path("HOUSE.DRW");
    EXPECT_EQ(ReadReplacedFiles(files, 1 << 20), 0);
    return {files[0].bytes, files[1].bytes};
  }
  Pair Backup() const { return {Read("HOUSE.K~"), Read("HOUSE.DRW~")}; }
  void WriteOldPairs() const {
    Write("HOUSE.K~", OLDER.companion);
    Write("HOUSE.DRW~", OLDER.drawing);
    Write("HOUSE.K", OLD.companion);
    Write("HOUSE.DRW", OLD.drawing);
  }
  // The names in the directory that a replace makes on its way.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().find(".sorvane-") != std::string::npos)
        names.push_back(entry.path().filename().string());
    return names;
  }
  fs::path dir;
};

// The steps as names without the directory, a temporary file as NAME.tmp.
std::vector<std::string> recordedSteps;
std::string Short(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  const auto mark = name.rfind(".sorvane-");
  if (mark != std::string::npos && name.compare(mark, std::string::npos, ".sorvane-set") != 0)
    name = name.substr(0, mark) + ".tmp";
  return name;
}
void RecordStep(ReplaceStep step, const std::string& path, const std::string& to) {
  const char* names[] = {"write", "sync", "rename", "remove", "sync directory"};
  std::string line = std::string(names[static_cast<int>(step)]) + " " + Short(path);
  if (!to.empty()) line += " -> " + Short(to);
  recordedSteps.push_back(line);
}

// Every new file and backup is complete and durable before the journal, the journal before any
// rename; the backups are renamed first and the drawing file, the set's last, last of all.
TEST_F(ReplaceFilesTest, TheStepsOfAReplaceInTheirOrder) {
  WriteOldPairs();
  recordedSteps.clear();
  replaceStepWatcher = RecordStep;
  ASSERT_EQ(ReplacePair(NEW), 0);
  const std::vector<std::string> expected = {
      "write HOUSE.K.tmp",
      "write HOUSE.DRW.tmp",
      "sync HOUSE.K.tmp",
      "sync HOUSE.DRW.tmp",
      "write HOUSE.K~.tmp",
      "sync HOUSE.K~.tmp",
      "write HOUSE.DRW~.tmp",
      "sync HOUSE.DRW~.tmp",
      "write HOUSE.DRW.sorvane-set.tmp",
      "sync HOUSE.DRW.sorvane-set.tmp",
      "rename HOUSE.DRW.sorvane-set.tmp -> HOUSE.DRW.sorvane-set",
      "sync directory " + dir.filename().string(),
      "rename HOUSE.K~.tmp -> HOUSE.K~",
      "rename HOUSE.DRW~.tmp -> HOUSE.DRW~",
      "rename HOUSE.K.tmp -> HOUSE.K",
      "rename HOUSE.DRW.tmp -> HOUSE.DRW",
      "sync directory " + dir.filename().string(),
      "remove HOUSE.DRW.sorvane-set",
      "sync directory " + dir.filename().string(),
  };
  EXPECT_EQ(recordedSteps, expected);
  EXPECT_EQ(ReadPair(), NEW);
  EXPECT_EQ(Backup(), OLD);
  EXPECT_TRUE(Leftovers().empty());
}

// The program killed before any step of a replace: a reader finds the old pair with the older
// backup, or the new pair; the next replace finishes what was cut short, with the old pair as
// the backup, and removes everything the killed one left.
TEST_F(ReplaceFilesTest, AKillAtEveryStepLeavesTheOldPairOrTheNew) {
  WriteOldPairs();
  recordedSteps.clear();
  replaceStepWatcher = RecordStep;
  ASSERT_EQ(ReplacePair(NEW), 0);
  replaceStepWatcher = nullptr;
  const std::size_t steps = recordedSteps.size();
  int oldSeen = 0, newSeen = 0;
  for (std::size_t kill = 0; kill <= steps; ++kill) {
    SCOPED_TRACE("killed before step " + std::to_string(kill));
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteOldPairs();
    const pid_t child = fork();
    if (child == 0) {
      static std::size_t count, at;
      count = 0;
      at = kill;
      replaceStepWatcher = [](ReplaceStep, const std::string&, const std::string&) {
        if (count++ == at) _exit(9);
      };
      ReplacePair(NEW);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kill == steps ? 0 : 9);
    const Pair found = ReadPair();
    ASSERT_TRUE(found == OLD || found == NEW);
    const bool isNew = found == NEW;
    (isNew ? newSeen : oldSeen)++;
    // The start of the next program in that directory finishes the replace.
    FinishInterruptedReplaces(dir.string());
    EXPECT_EQ(ReadPair(), found);
    EXPECT_EQ(Backup(), isNew ? OLD : OLDER);
    EXPECT_TRUE(Leftovers().empty());
    // So does the next replace of the pair, killed or not.
    ASSERT_EQ(ReplacePair(Pair{{4}, {4, 4}}), 0);
    EXPECT_EQ(Backup(), found);
    EXPECT_TRUE(Leftovers().empty());
  }
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
}

TEST_F(ReplaceFilesTest, TheNextReplaceOfTheSetRemovesWhatAKillLeft) {
  WriteOldPairs();
  // Files of a process that has ended (and of earlier versions), and one of a process still
  // running (this one's parent), which is left alone.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string gone = std::to_string(ended), running = std::to_string(getppid());
  const std::string live = "HOUSE.DRW.sorvane-" + running + "-r2d2c3";
  for (const std::string& name :
       {"HOUSE.K.sorvane-" + gone + "-a1B2c3", "HOUSE.DRW.sorvane-" + gone + "-ZZ9zz9",
        "HOUSE.DRW.sorvane-set.sorvane-" + gone + "-q1w2e3",
        std::string("HOUSE.DRW~.sorvane-x0x0x0"), std::string("HOUSE.K.sorvane-old-ZZ9zz9"),
        std::string("BARN.DRW.sorvane-a1B2c3"), live})
    Write(name, {7});
  ASSERT_EQ(ReplacePair(NEW), 0);
  std::vector<std::string> left = Leftovers();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"BARN.DRW.sorvane-a1B2c3", live}));
  EXPECT_EQ(ReadPair(), NEW);
}

// A journal planted beside the pair that would rename other files is not followed.
TEST_F(ReplaceFilesTest, AJournalOfOtherFilesIsNotFollowed) {
  WriteOldPairs();
  Write("OTHER", {5});
  Write("VICTIM", {6});
  Bytes journal;
  for (const std::string& field :
       {std::string("sorvane set 1"), std::string("any"), std::string("0"), std::string("2"),
        Path("OTHER"), Path("HOUSE.K"), Path("VICTIM"), Path("HOUSE.DRW"), std::string("end")}) {
    journal.insert(journal.end(), field.begin(), field.end());
    journal.push_back(0);
  }
  Write("HOUSE.DRW.sorvane-set", journal);
  EXPECT_EQ(ReadPair(), OLD);
  ASSERT_EQ(ReplacePair(NEW), 0);
  EXPECT_EQ(Read("OTHER"), Bytes{5});
  EXPECT_EQ(Read("VICTIM"), Bytes{6});
  EXPECT_EQ(Backup(), OLD);
}

// The backup pair is one generation: the pair each replace replaced, as it was. A pair that was
// not there leaves the backup alone; a drawing without a companion is kept without one.
TEST_F(ReplaceFilesTest, TheBackupIsThePairReplaced) {
  ASSERT_EQ(ReplacePair(OLD), 0);
  EXPECT_FALSE(fs::exists(dir / "HOUSE.DRW~"));
  EXPECT_FALSE(fs::exists(dir / "HOUSE.K~"));
  fs::permissions(dir / "HOUSE.DRW", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(ReplacePair(NEW), 0);
  EXPECT_EQ(Backup(), OLD);
  EXPECT_EQ(fs::status(dir / "HOUSE.DRW~").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(ReplacePair(OLDER), 0);
  EXPECT_EQ(Backup(), NEW);

  fs::remove(dir / "HOUSE.DRW");
  ASSERT_EQ(ReplacePair(OLD), 0);
  EXPECT_EQ(Backup(), NEW);
  fs::remove(dir / "HOUSE.K");
  ASSERT_EQ(ReplacePair(NEW), 0);
  EXPECT_EQ(Read("HOUSE.DRW~"), OLD.drawing);
  EXPECT_FALSE(fs::exists(dir / "HOUSE.K~"));
}

// A set that may only be new is refused when any of its names is taken, by a file or a link,
// and nothing is written.
TEST_F(ReplaceFilesTest, OnlyNewRefusesATakenName) {
  Write("HOUSE.K", {9});
  EXPECT_EQ(ReplacePair(NEW, Replacing::ONLY_NEW), ERR_FILE_ALREADY_EXISTS);
  EXPECT_EQ(Read("HOUSE.K"), Bytes{9});
  EXPECT_FALSE(fs::exists(dir / "HOUSE.DRW"));
  fs::remove(dir / "HOUSE.K");
  fs::create_symlink(dir / "ELSEWHERE", dir / "HOUSE.DRW");
  EXPECT_EQ(ReplacePair(NEW, Replacing::ONLY_NEW), ERR_FILE_ALREADY_EXISTS);
  EXPECT_FALSE(fs::exists(dir / "HOUSE.K"));
  EXPECT_FALSE(fs::exists(dir / "ELSEWHERE"));
  fs::remove(dir / "HOUSE.DRW");
  EXPECT_EQ(ReplacePair(NEW, Replacing::ONLY_NEW), 0);
  EXPECT_EQ(ReadPair(), NEW);
  EXPECT_TRUE(Leftovers().empty());
}

// Two copies of the program replace one pair over and over while a third reads it: every read
// finds the two files of one replace, and the pair at the end is whole.
TEST_F(ReplaceFilesTest, CopiesReplacingAndReadingAtOnceSeeWholePairs) {
  constexpr int REPLACES = 150;
  const auto pairOf = [](int writer, int n) {
    const auto tag = static_cast<std::uint8_t>(writer * 100 + n % 100);
    return Pair{Bytes(8, tag), Bytes(37767, tag)};
  };
  ASSERT_EQ(ReplacePair(pairOf(1, 0)), 0);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    if (writers[w] == 0) {
      for (int n = 0; n < REPLACES; ++n)
        if (ReplacePair(pairOf(w + 1, n)) != 0) _exit(1);
      _exit(0);
    }
  }
  int mismatched = 0, reads = 0, running = 2;
  int status[2] = {-1, -1};
  while (running > 0) {
    const Pair found = ReadPair();
    ++reads;
    if (found.companion.empty() || found.drawing.size() != 37767 ||
        found.companion[0] != found.drawing[0] || found.drawing.back() != found.drawing[0])
      ++mismatched;
    for (int w = 0; w < 2; ++w)
      if (status[w] == -1 && waitpid(writers[w], &status[w], WNOHANG) == writers[w]) --running;
  }
  for (const int s : status) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0);
  EXPECT_EQ(mismatched, 0) << "of " << reads << " reads";
  const Pair last = ReadPair();
  EXPECT_TRUE(last == pairOf(1, REPLACES - 1) || last == pairOf(2, REPLACES - 1));
  EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
