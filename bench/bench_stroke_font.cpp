// Loading the shipped font A and setting a word of it at the largest factors.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/stroke_font.h"

namespace {

// The benchmark runs from build/bench; the generated fonts are in build/data.
std::vector<std::uint8_t> WireFont() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir(exe, n > 0 ? static_cast<std::size_t>(n) : 0);
  dir.resize(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
  std::ifstream in(dir + "/../data/SV3/WIRE.GLY", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void BM_BuildStrokeFont(benchmark::State& state) {
  const auto bytes = WireFont();
  if (bytes.empty()) state.SkipWithError("no WIRE.GLY");
  for (auto _ : state) benchmark::DoNotOptimize(BuildStrokeFont(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_BuildStrokeFont);

void BM_DrawStrokeGlyphs(benchmark::State& state) {
  if (!BuildStrokeFont(WireFont())) state.SkipWithError("no WIRE.GLY");
  const int scale = static_cast<int>(state.range(0));
  for (auto _ : state) {
    int x = 0;
    for (const char c : std::string("Sorvane")) {
      DrawStrokeGlyph(c, x, 0, scale, scale);
      x += scale * glyphWidth + 1;
    }
  }
}
BENCHMARK(BM_DrawStrokeGlyphs)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
