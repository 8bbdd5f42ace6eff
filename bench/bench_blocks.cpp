// Relocate, copy, mirror and turn of a block of the whole drawing area (632 x 472 pixels), on a
// picture with about half of its pixels set.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "machine/screen.h"
#include "tools/block_tools.h"

namespace {

// Both corners belong to the block, so its width is X2 + 1 = 632 and its height Y2 + 1 = 472.
constexpr int X2 = 631, Y2 = 471;  // the block (0, 0)-(631, 471)

std::uint8_t picture[SCREEN_BYTES];

// The fixed seed gives the same bytes on every run, so figures from different runs compare the
// same work.
void FillPicture() {
  std::mt19937 random(5);
  for (std::uint8_t& byte : picture) byte = static_cast<std::uint8_t>(random());
}

template <class Action>
void RunOnPicture(benchmark::State& state, Action action) {
  FillPicture();
  for (auto _ : state) {
    // The picture is copied back with the clock stopped, so each pass starts from the same pixels
    // rather than from what the last action left, and the copy stays out of the figure.
    state.PauseTiming();
    std::memcpy(screenBitmap, picture, SCREEN_BYTES);
    state.ResumeTiming();
    action();
    benchmark::DoNotOptimize(screenBitmap);
    benchmark::ClobberMemory();
  }
  // An item is one pixel of the block, 632 * 472 = 298,304 for each pass.
  state.SetItemsProcessed(state.iterations() * (X2 + 1) * (Y2 + 1));
}

void BM_RelocateDrawingArea(benchmark::State& state) {
  RunOnPicture(state, [] { ShiftBlock(0, 0, X2, Y2, 2, 3, true); });
}
void BM_CopyDrawingArea(benchmark::State& state) {
  RunOnPicture(state, [] { ShiftBlock(0, 0, X2, Y2, 2, 3, false); });
}
void BM_MirrorDrawingArea(benchmark::State& state) {
  RunOnPicture(state, [] { MirrorBlock(0, 0, X2, Y2, 0, 0); });
}
void BM_TurnDrawingArea(benchmark::State& state) {
  const int direction = static_cast<int>(state.range(0));
  RunOnPicture(state, [=] { TurnBlock(0, 0, X2, Y2, 0, 0, true, direction); });
}

}  // namespace

BENCHMARK(BM_RelocateDrawingArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDrawingArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirrorDrawingArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnDrawingArea)
    ->Arg(TURN_BOTTOM_TO_TOP)
    ->Arg(TURN_TOP_TO_BOTTOM)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
