// One frame of the view on a busy picture: the screen alone, with a rectangle being marked, and
// with the magnifier pane at each magnification.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "machine/screen.h"
#include "machine/view.h"

namespace {

// Times RenderView over the global screen and view state. Each benchmark fills the bitmap with
// noise, resets the view and sets up its own case before RenderFrames enters the timed loop, so
// the setup is not measured.
void BusyScreen() {
  // The fixed seed gives the same noise in every run, which keeps timings comparable.
  std::mt19937 random(7);
  for (std::uint8_t& byte : screenBitmap) byte = static_cast<std::uint8_t>(random());
  graphicsScreen = true;
  paletteColour[0] = 0;
  paletteColour[1] = WHITE;
}

void RenderFrames(benchmark::State& state) {
  RgbaImage image;
  for (auto _ : state) {
    RenderView(image, false);
    // Nothing reads the pixels, so these two calls keep the compiler from dropping the writes to
    // them.
    benchmark::DoNotOptimize(image.pixels.data());
    benchmark::ClobberMemory();
  }
}

void BM_RenderScreenOnly(benchmark::State& state) {
  BusyScreen();
  view = ViewState{};
  RenderFrames(state);
}

void BM_RenderMarkedRectangle(benchmark::State& state) {
  BusyScreen();
  view = ViewState{};
  SetViewFocus(600, 400);
  MarkFromAnchor(MarkShape::RECTANGLE, 10, 10);
  RenderFrames(state);
}

void BM_RenderMagnifierPane(benchmark::State& state) {
  BusyScreen();
  // The view outlives a benchmark; without this reset, marks or magnification from an earlier one
  // would carry over.
  view = ViewState{};
  SetViewFocus(300, 200);
  MarkFromAnchor(MarkShape::RECTANGLE, 10, 10);
  SetMagnifier(true);
  // Takes 4, 8 or 16, one per Arg in the registration below.
  SetMagnification(static_cast<int>(state.range(0)));
  RenderFrames(state);
}

}  // namespace

BENCHMARK(BM_RenderScreenOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderMarkedRectangle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderMagnifierPane)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
