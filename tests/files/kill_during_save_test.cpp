// The program killed (SIGKILL) at random moments while it saves one name over and over with F1,
// and while F5 saves DRAW_Z, each kill followed by F2 of that name: F2 always finds a pair that
// one save wrote whole, and what a killed save left is gone after the next save (F1) or at the
// next start in that directory (F5). The moment of each kill is drawn from the program's own
// steps: the kill follows the k-th change in the directory, k at random.
//
// SORVANE_KILL_ROUNDS sets the number of kills of each kind (default 10); bench/kill_saves runs
// 300 and reports the figures this test prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "support/drawing_scripts.h"

namespace fs = std::filesystem;

namespace {

constexpr int SAVES = 8;  // of one run of the program
// What one killed save can leave: the temporary files of both files and both backups, the
// journal and its temporary file, and the second names of the four old files.
constexpr int MOST_LEFT_BY_ONE_SAVE = 10;

int Rounds() {
  const char* rounds = std::getenv("SORVANE_KILL_ROUNDS");
  return rounds ? std::max(1, std::atoi(rounds)) : 10;
}

// A line of 10 + 3i pixels at row 2i: every drawing of a run differs from the one before.
std::string Stroke(int i) {
  std::string keys = "Ctrl-Home Tab ";
  if (i > 0) keys += "Down*" + std::to_string(2 * i) + " ";
  return keys + "Insert Right*" + std::to_string(10 + 3 * i) + " F12 Tab ";
}

// F1 of the drawing so far under the name: a block of the strokes for an even i, the screen for
// an odd one.
std::string Save(int i, const std::string& name) {
  if (i % 2 == 0) return SaveKeys(name, 0, 0, 63, 2 * i + 1) + "Space ";
  return "F1 y " + TypeName(name) + "Ctrl-Home Enter Ctrl-End Enter Space ";
}

// F2 of the name that takes either kind: Y at the screen's question (a block's corner prompt
// passes over it), the corner (0, 0) of a block and Overwrite (sketch mode passes over them).
std::string RetrieveKeys(const std::string& name) {
  return std::string(TO_SKETCH) + "F2 y " + TypeName(name) + "y Ctrl-Home Enter w Idle\n";
}

std::vector<std::string> Leftovers(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".sorvane-") != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

struct Figures {
  int kills = 0;          // runs ended by the kill (the others had finished first)
  int unreadable = 0;     // F2 found no pair that a save wrote whole
  int oldPairs = 0;       // F2 found the pair of the save before the one killed
  int withLeftovers = 0;  // kills that left files of a save on its way
  int mostLeftovers = 0;  // the most such files at once
  int leftAfterSave = 0;  // rounds after which the next save or start left any of them
};

// Starts the program on the key script in dir and kills it after the k-th change in watched
// (never when it ends first); changes counts them. True when the kill ended it.
bool RunKilled(const std::string& keys, const fs::path& dir, const fs::path& watched, long k,
               long& changes) {
  const fs::path keyFile = dir / ".keys";
  std::ofstream(keyFile) << keys;
  const int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, watched.c_str(),
                    IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
  int ended[2];
  EXPECT_EQ(pipe2(ended, O_CLOEXEC), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Standard output is the pipe, which the parent sees closed when the program ends.
    dup2(ended[1], 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(SORVANE_BINARY, SORVANE_BINARY, "--headless", "--keys", keyFile.c_str(), nullptr);
    _exit(127);
  }
  close(ended[1]);
  changes = 0;
  bool killed = false;
  pollfd fds[2] = {{watch, POLLIN, 0}, {ended[0], POLLIN, 0}};
  while (!killed) {
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[0].revents & POLLIN) {
      char events[4096];
      for (ssize_t n = read(watch, events, sizeof events), at = 0; n > 0 && at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (++changes == k) {
          kill(child, SIGKILL);
          killed = true;
        }
      }
    } else if (fds[1].revents) {
      break;  // the program ended by itself
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(watch);
  close(ended[0]);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The drawing area that F2 of the name shows in dir.
std::vector<std::uint8_t> Retrieved(const std::string& name, const fs::path& dir) {
  return ShownArea(RunHeadless(RetrieveKeys(name), {}, dir));
}

void Report(const char* what, int rounds, const Figures& f) {
  std::cout << what << ": " << rounds << " rounds, " << f.kills << " killed during the run, "
            << f.unreadable << " unreadable pairs, " << f.oldPairs << " times the old pair, "
            << f.kills - f.oldPairs << " times the new, " << f.withLeftovers
            << " kills left files on the way (at most " << f.mostLeftovers << "), "
            << f.leftAfterSave << " left after the next save or start\n";
}

// Kills runs of keys that save name (found in watched, a directory of dir) over and over; the
// reference drawings are what F2 shows of each save, in order.
// nextSave, when not empty, is a run that saves the name once more, after which nothing of a
// killed save may be left; without it the next start in dir removes it.
Figures KillRounds(const std::string& keys, const std::string& name, const fs::path& dir,
                   const fs::path& watched, const std::vector<std::vector<std::uint8_t>>& saves,
                   const std::string& nextSave) {
  long changes = 0;  // of a whole run
  EXPECT_FALSE(RunKilled(keys, dir, watched, -1, changes));
  EXPECT_GT(changes, SAVES);
  std::mt19937 random(static_cast<unsigned>(std::random_device{}()));
  Figures f;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    // The pair the last round left, as F2 shows it: the old pair of this round.
    const std::vector<std::uint8_t> before = Retrieved(name, dir);
    long seen = 0;
    const bool killed = RunKilled(keys, dir, watched,
                                  std::uniform_int_distribution<long>(1, changes)(random), seen);
    f.kills += killed;
    const auto left = Leftovers(watched);
    f.withLeftovers += !left.empty();
    f.mostLeftovers = std::max(f.mostLeftovers, static_cast<int>(left.size()));
    EXPECT_LE(left.size(), static_cast<std::size_t>(MOST_LEFT_BY_ONE_SAVE));
    const std::vector<std::uint8_t> found = Retrieved(name, dir);
    const bool whole =
        found == before || std::find(saves.begin(), saves.end(), found) != saves.end();
    f.unreadable += !whole;
    f.oldPairs += killed && found == before;
    EXPECT_TRUE(whole) << "round " << round;
    // F2 started the program in dir once more.
    if (!nextSave.empty()) RunHeadless(nextSave, {}, dir);
    f.leftAfterSave += !Leftovers(watched).empty();
  }
  EXPECT_EQ(f.leftAfterSave, 0);
  return f;
}

TEST(KillDuringSave, F1OfOneNameLeavesTheOldPairOrTheNew) {
  const fs::path dir = ScratchDirectory();
  fs::create_directory(dir / "PICS");
  const std::string name = "PICS\\\\KILL";
  std::string keys = TO_SKETCH;
  for (int i = 0; i < SAVES; ++i) keys += Stroke(i) + Save(i, name);
  // What F2 shows of each save: the saves under names of their own.
  std::string references = TO_SKETCH;
  for (int i = 0; i < SAVES; ++i)
    references += Stroke(i) + Save(i, "PICS\\\\REF" + std::to_string(i));
  ASSERT_EQ(RunHeadless(references, {}, dir).status, 0);
  std::vector<std::vector<std::uint8_t>> saves;
  for (int i = 0; i < SAVES; ++i) {
    saves.push_back(Retrieved("PICS\\\\REF" + std::to_string(i), dir));
    EXPECT_NE(std::count(saves.back().begin(), saves.back().end(), 0), AREA_BYTES) << i;
  }
  ASSERT_EQ(RunHeadless(keys, {}, dir).status, 0);
  ASSERT_EQ(Retrieved(name, dir), saves.back());
  Report("F1 saves of PICS\\KILL", Rounds(),
         KillRounds(keys, name, dir, dir / "PICS", saves,
                    std::string(TO_SKETCH) + Stroke(0) + Save(0, name)));
}

TEST(KillDuringSave, F5LeavesTheOldShellPairOrTheNew) {
  const fs::path dir = ScratchDirectory();
  std::string keys = TO_SKETCH;
  std::vector<std::vector<std::uint8_t>> saves;
  for (int i = 0; i < SAVES; ++i) {
    keys += Stroke(i) + "F5 y Space ";
    ASSERT_EQ(RunHeadless(keys, {}, dir).status, 0);
    saves.push_back(Retrieved("DRAW_Z", dir));
  }
  Report("F5 saves of DRAW_Z", Rounds(), KillRounds(keys, "DRAW_Z", dir, dir, saves, ""));
}

}  // namespace
