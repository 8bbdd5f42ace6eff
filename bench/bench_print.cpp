// The memory and time of long printing:
// - `sorvane print` of a 16 MiB stream (busy whole-area dumps one after the other) to PNG pages
//   and to a PDF at 360 dpi: the peak resident memory of the process and its time;
// - 20 dumps of a session to the pdf: and png: destinations: the time of the 1st and of the 20th
//   dump, and the resident memory of the process after the 1st and after the 20th (medians of
//   five sessions).
// The program run is SORVANE_BINARY, or the one that the environment variable SORVANE names.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "busy_picture.h"
#include "dump_stream.h"
#include "platform/paper_printer.h"
#include "platform/printer.h"
#include "printer/escp_interpreter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path ScratchDirectory() {
  const fs::path dir =
      fs::temp_directory_path() / ("sorvane-bench-print-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The resident memory of this process now, in MiB.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void PrintLongStream(benchmark::State& state, const char* output) {
  const fs::path dir = ScratchDirectory();
  const std::vector<std::uint8_t> dump = DumpStream(BusyPicture);
  const fs::path stream = dir / "LONG.PRN";
  std::size_t bytes = 0;
  {
    std::ofstream out(stream, std::ios::binary);
    for (; bytes < (std::size_t{16} << 20); bytes += dump.size())
      out.write(reinterpret_cast<const char*>(dump.data()),
                static_cast<std::streamsize>(dump.size()));
  }
  const char* binary = std::getenv("SORVANE") ? std::getenv("SORVANE") : SORVANE_BINARY;
  const std::string out = (dir / output).string();
  double peak = 0, seconds = 0, cpu = 0;
  int status = 0;
  for (auto _ : state) {
    std::vector<std::string> args = {binary, "print", stream.string(), "-o", out};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, binary, &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot run sorvane");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    seconds = Seconds(Clock::now() - start);
    peak = static_cast<double>(usage.ru_maxrss) / 1024;  // KiB
    cpu = Seconds(std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
    state.SetIterationTime(seconds);
  }
  state.counters["stream_MiB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["peak_rss_MiB"] = peak;
  state.counters["seconds"] = seconds;
  state.counters["cpu_seconds"] = cpu;
  state.counters["status"] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::uintmax_t written = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("long", 0) == 0) written += entry.file_size();
  state.counters["output_MiB"] = static_cast<double>(written) / (1 << 20);
  fs::remove_all(dir);
}

void BM_PrintLongStreamToPng(benchmark::State& s) {
  PrintLongStream(s, "long.png");
}
void BM_PrintLongStreamToPdf(benchmark::State& s) {
  PrintLongStream(s, "long.pdf");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// kind is "pdf" or "png". Each iteration is a session of its own; the medians are reported.
void Dumps(benchmark::State& state, const std::string& kind) {
  const fs::path dir = ScratchDirectory();
  const std::vector<std::uint8_t> dump = DumpStream(BusyPicture);
  SetPaperJobReader(EscpSheets);
  constexpr int DUMPS = 20;
  std::vector<double> first, last, afterFirst, afterLast;
  for (auto _ : state) {
    SetPrinterDestination(kind + ":" + (dir / ("out." + kind)).string());
    for (int n = 1; n <= DUMPS; ++n) {
      const Clock::time_point start = Clock::now();
      PrinterSend(dump);
      EndPrinterJob();
      const double seconds = Seconds(Clock::now() - start);
      if (n == 1) {
        first.push_back(seconds);
        afterFirst.push_back(ResidentMiB());
      }
      if (n == DUMPS) {
        last.push_back(seconds);
        afterLast.push_back(ResidentMiB());
      }
    }
    SetPrinterDestination("/dev/null");
  }
  state.counters["dump_1_s"] = Median(first);
  state.counters["dump_20_s"] = Median(last);
  state.counters["rss_after_1_MiB"] = Median(afterFirst);
  state.counters["rss_after_20_MiB"] = Median(afterLast);
  fs::remove_all(dir);
}

void BM_TwentyDumpsToPdf(benchmark::State& s) {
  Dumps(s, "pdf");
}
void BM_TwentyDumpsToPng(benchmark::State& s) {
  Dumps(s, "png");
}

}  // namespace

BENCHMARK(BM_PrintLongStreamToPng)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PrintLongStreamToPdf)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TwentyDumpsToPdf)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(BM_TwentyDumpsToPng)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
