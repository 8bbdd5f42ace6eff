// What one step of the undo history costs: finding the bytes a step changed in the drawing area
// (37,760 bytes) and applying them, and the memory that 100 such steps hold. A pen run changes a
// few bytes; a fill or a clear of a busy picture changes nearly all of them. Last, the heap that
// the history of sketch mode really holds after 100 steps that each change the whole area, next
// to the 3.78 MB of 100 copies of it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <cmath>
#include <random>

#include "app/undo.h"
#include "machine/screen.h"

namespace {

using Area = std::array<std::uint8_t, SCREEN_IMAGE_BYTES>;

Area RandomArea(unsigned seed) {
  Area area;
  std::mt19937 random(seed);
  for (std::uint8_t& byte : area) byte = static_cast<std::uint8_t>(random());
  return area;
}

// The area after a step of the given kind.
Area After(const Area& before, int kind) {
  Area after = before;
  if (kind == 0)  // a pen run: 40 pixels down one column
    for (int y = 100; y < 140; ++y) after[y * BYTES_PER_ROW + 20] ^= 0x10;
  if (kind == 1)  // a circle of radius 100
    for (int a = 0; a < 628; ++a) {
      const int x = 320 + static_cast<int>(100 * std::cos(a / 100.0));
      const int y = 236 + static_cast<int>(100 * std::sin(a / 100.0));
      after[y * BYTES_PER_ROW + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  if (kind == 2) after.fill(0);  // a clear of a busy picture
  if (kind == 3)                 // every other byte changed: the worst case for the runs
    for (std::size_t i = 0; i < after.size(); i += 2) after[i] ^= 0xFF;
  return after;
}

const char* KIND_NAMES[] = {"pen run", "circle", "clear", "every other byte"};

void BM_RecordStep(benchmark::State& state) {
  const Area before = RandomArea(3);
  const Area after = After(before, static_cast<int>(state.range(0)));
  AreaDifference step;
  for (auto _ : state) {
    step = DifferenceOf(before.data(), after.data());
    benchmark::DoNotOptimize(step.data());
  }
  state.SetLabel(KIND_NAMES[state.range(0)]);
  state.counters["step bytes"] = static_cast<double>(step.size());
  state.counters["100 steps MB"] = 100.0 * static_cast<double>(step.size()) / 1e6;
}

void BM_UndoStep(benchmark::State& state) {
  Area area = RandomArea(3);
  const AreaDifference step =
      DifferenceOf(area.data(), After(area, static_cast<int>(state.range(0))).data());
  for (auto _ : state) {
    ApplyDifference(step, area.data());
    benchmark::DoNotOptimize(area.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(KIND_NAMES[state.range(0)]);
}

// The bytes the heap has handed out and not taken back.
double HeapInUse() {
  return static_cast<double>(mallinfo2().uordblks);
}

// 100 steps of sketch mode, each inverting the whole drawing area, recorded by the history
// itself (BeginKeyWork settles the step before it).
void BM_HundredWholeAreaSteps(benchmark::State& state) {
  double held = 0;
  for (auto _ : state) {
    for (int i = 0; i < SCREEN_IMAGE_BYTES; ++i) screenBitmap[i] = static_cast<std::uint8_t>(i);
    const double before = HeapInUse();
    BeginKeyWork(StepKind::STEP);
    for (int step = 0; step < UNDO_STEPS; ++step) {
      for (int i = 0; i < SCREEN_IMAGE_BYTES; ++i) screenBitmap[i] ^= 0xFF;
      BeginKeyWork(StepKind::STEP);
    }
    held = HeapInUse() - before;
    // Undone and redone: the steps move between the two lists and are held as before.
    for (int step = 0; step < UNDO_STEPS; ++step) UndoStep();
    for (int step = 0; step < UNDO_STEPS; ++step) RedoStep();
    state.counters["after undo and redo MB"] = (HeapInUse() - before) / 1e6;
  }
  state.counters["100 steps held MB"] = held / 1e6;
  state.counters["100 area copies MB"] = 100.0 * SCREEN_IMAGE_BYTES / 1e6;
}

}  // namespace

BENCHMARK(BM_HundredWholeAreaSteps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordStep)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoStep)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
