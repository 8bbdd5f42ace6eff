/*
 * Runs the program under test as a child process and gathers what it leaves behind for the tests
 * to check. RunHeadless writes the key script into a .run subdirectory, names the capture files
 * there as options and passes the command to RunProgram, which forks, redirects the standard
 * streams, executes and waits. The captures are read only after the child has ended. Screen, rows
 * and log are then held in memory, while File and Exists look at the run's directory when called.
 * Scratch directories are registered as they are made and removed when the test process exits.
 */
#include "support/headless.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a program that died early yields empty
// captures, not an exception.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Blank lines are kept, but a final newline adds no element: "a\n\nb\n" gives three lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The scratch directories of this test process, removed when it ends (not by a forked child)
// unless SORVANE_KEEP_TEST_DIRS is set, so that a failure can be looked at.
class ScratchDirectories {
 public:
  void Add(const fs::path& dir) {
    const std::lock_guard<std::mutex> lock(mutex_);
    dirs_.push_back(dir);
  }
  ~ScratchDirectories() {
    if (getpid() != owner_ || std::getenv("SORVANE_KEEP_TEST_DIRS")) return;
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    for (const fs::path& dir : dirs_) fs::remove_all(dir, ignored);
  }

 private:
  std::mutex mutex_;
  std::vector<fs::path> dirs_;
  pid_t owner_ = getpid();
};
ScratchDirectories scratchDirectories;

}  // namespace

int HeadlessRun::Pixel(int x, int y) const {
  if (screen.size() != 38400 || x < 0 || x > 639 || y < 0 || y > 479) return -1;
  // The leftmost pixel is the highest bit: x = 10 lies in byte 1 of its row and is shifted down by
  // 5.
  return (screen[y * 80 + x / 8] >> (7 - x % 8)) & 1;
}

int HeadlessRun::SetPixels() const {
  int n = 0;
  for (const std::uint8_t b : screen) n += __builtin_popcount(b);
  return n;
}

std::string HeadlessRun::Row(int row) const {
  // Rows count from 1. A row outside the capture gives "", the same as a blank one, so check
  // rows.size() where the difference matters.
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
}

std::vector<std::uint8_t> HeadlessRun::File(const std::string& name) const {
  return ReadFileBytes(dir / name);
}

bool HeadlessRun::Exists(const std::string& name) const {
  return fs::exists(dir / name);
}

bool HeadlessRun::Logged(const std::string& line) const {
  for (const std::string& l : log)
    if (l == line) return true;
  return false;
}

fs::path ScratchDirectory() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running at once, the counter separates calls within
  // one. A directory left by an earlier process with the same id is cleared first.
  const fs::path dir = fs::temp_directory_path() / ("sorvane-test-" + std::to_string(getpid()) +
                                                    "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  scratchDirectories.Add(dir);
  return dir;
}

void WriteFileBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

constexpr unsigned RUN_TIME_LIMIT_SECONDS = 120;

ProgramRun RunProgram(const std::vector<std::string>& args, fs::path dir,
                      const std::string& input) {
  ProgramRun run;
  // A directory passed in is not registered for removal here, and its files stay, so a test can
  // prepare input or run twice in one place.
  run.dir = dir.empty() ? ScratchDirectory() : dir;
  const fs::path out = run.dir / ".run";
  fs::create_directories(out);
  // The temporary stream is closed at the end of this statement, so the input is on disk before
  // the fork.
  std::ofstream(out / "stdin", std::ios::binary) << input;
  std::vector<std::string> argv = {SORVANE_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leaves through _exit, which skips static destructors and the flushing of buffers
    // copied from the parent. Status 126 means the directory change failed, 127 that the program
    // could not be started.
    if (chdir(run.dir.c_str()) != 0) _exit(126);
    const int in = open((out / "stdin").c_str(), O_RDONLY);
    const int output = open((out / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((out / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(output, 1);
    dup2(err, 2);
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    // A run that hangs is ended (the alarm outlives exec), so a test fails instead of waiting.
    alarm(RUN_TIME_LIMIT_SECONDS);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by signal is reported as 128 plus its number, so a run stopped by the alarm (SIGALRM,
  // 14) gives 142.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = ReadText(out / "stdout.txt");
  run.errors = ReadText(out / "stderr.txt");
  return run;
}

HeadlessRun RunHeadless(const std::string& script, const std::vector<std::string>& args,
                        fs::path dir) {
  HeadlessRun run;
  run.dir = dir.empty() ? ScratchDirectory() : dir;
  const fs::path out = run.dir / ".run";
  fs::create_directories(out);
  {
    // The inner scope closes the stream, so the whole script is written before the program opens
    // it.
    std::ofstream keys(out / "keys.txt");
    keys << script;
  }
  std::vector<std::string> argv = {"--headless",
                                   "--keys",
                                   (out / "keys.txt").string(),
                                   "--screen",
                                   (out / "screen.pbm").string(),
                                   "--text",
                                   (out / "text.txt").string(),
                                   "--log",
                                   (out / "log.txt").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProgramRun program = RunProgram(argv, run.dir);
  run.status = program.status;
  run.errors = program.errors;
  const std::string pbm = ReadText(out / "screen.pbm");
  const std::string header = "P4\n640 480\n";
  // A full 640 x 480 bitmap is 80 * 480 = 38400 bytes after the header. Anything else leaves
  // screen empty, and Pixel then returns -1.
  if (pbm.size() == header.size() + 38400 && pbm.compare(0, header.size(), header) == 0)
    run.screen.assign(pbm.begin() + static_cast<long>(header.size()), pbm.end());
  run.rows = Lines(ReadText(out / "text.txt"));
  run.log = Lines(ReadText(out / "log.txt"));
  return run;
}
