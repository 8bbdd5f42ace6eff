// DrawCircle of radius 200, and the circle tool's area erase of a radius-200 circle.
#include <benchmark/benchmark.h>

#include <cstring>

#include "machine/primitives.h"
#include "machine/screen.h"

namespace {

void BM_DrawCircle200(benchmark::State& state) {
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  for (auto _ : state) {
    DrawCircle(320, 240, 200, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCircle200);

void BM_AreaErase200(benchmark::State& state) {
  std::memset(screenBitmap, 0xFF, SCREEN_BYTES);
  for (auto _ : state) {
    for (int r = 0; r <= 200; ++r) DrawCircle(320, 240, r, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AreaErase200);

}  // namespace

BENCHMARK_MAIN();
