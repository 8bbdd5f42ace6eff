// The band loop of the screen dump over the whole drawing area (632 x 472 pixels), the bytes
// going to /dev/null or appended to a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "busy_picture.h"
#include "platform/printer.h"
#include "printer/band_printing.h"

namespace {

constexpr int DATA_CHANNEL = 1;

void DumpWholeDrawing(benchmark::State& state, char printStyle, char printOption,
                      const std::string& destination) {
  BusyPicture();
  SetPrinterDestination(destination);
  for (auto _ : state) {
    // 631 and 471 are the last column and row, not the size.
    PrintScreenBands(631, 471, printStyle, printOption, DATA_CHANNEL);
    // Ending the job is inside the timed part, so whatever it costs counts towards the dump.
    EndPrinterJob();
    // The file is removed with the clock stopped, so that each pass starts a new one instead of
    // appending to an ever longer one. The null device is left out, since unlink could delete it
    // for a privileged user.
    if (destination != "/dev/null") {
      state.PauseTiming();
      unlink(destination.c_str());
      state.ResumeTiming();
    }
  }
  // The destination outlives this call, so it is set back.
  SetPrinterDestination("/dev/null");
}

void BM_DumpStyle6Option7(benchmark::State& state) {
  DumpWholeDrawing(state, '6', '7', "/dev/null");
}
void BM_DumpStyle1Option8(benchmark::State& state) {
  DumpWholeDrawing(state, '1', '8', "/dev/null");
}
void BM_DumpStyle4Option7(benchmark::State& state) {
  DumpWholeDrawing(state, '4', '7', "/dev/null");
}
void BM_DumpStyle6Option7ToFile(benchmark::State& state) {
  // The process id keeps two simultaneous runs from sharing a file.
  DumpWholeDrawing(state, '6', '7', "/tmp/sorvane-bench-dump-" + std::to_string(getpid()));
}

}  // namespace

BENCHMARK(BM_DumpStyle6Option7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpStyle1Option8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpStyle4Option7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpStyle6Option7ToFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
