// FillRegion against a plain per-pixel 4-connected stack fill, with memset of the whole
// bitmap as the floor. Each iteration times the fill alone; the picture is set up untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "machine/fill_region.h"
#include "machine/primitives.h"
#include "machine/screen.h"
#include "tools/fill_tiles.h"

namespace {

using Bitmap = std::vector<std::uint8_t>;

// The baseline: one pixel at a time, a stack of pixels, a byte per pixel to mark the visited.
void PixelFill(int x, int y, std::span<const std::uint8_t> tile) {
  static std::vector<std::uint8_t> seen(SCREEN_WIDTH * SCREEN_HEIGHT);
  static std::vector<std::pair<int, int>> stack;
  std::fill(seen.begin(), seen.end(), 0);
  stack.clear();
  if (ReadPixel(x, y) != 0) return;
  Bitmap before(screenBitmap, screenBitmap + SCREEN_BYTES);
  stack.push_back({x, y});
  seen[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] = 1;
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    if ((tile[static_cast<std::size_t>(py) % tile.size()] >> (7 - px % 8)) & 1) SetPixel(px, py);
    for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
      if (!OnScreen(nx, ny)) continue;
      std::uint8_t& s = seen[static_cast<std::size_t>(ny * SCREEN_WIDTH + nx)];
      if (s || ((before[static_cast<std::size_t>(ny * 80 + nx / 8)] >> (7 - nx % 8)) & 1)) continue;
      s = 1;
      stack.push_back({nx, ny});
    }
  }
}

// A perfect maze of one-pixel corridors over rows 0..471: cells at even x and y, carved by a
// depth-first walk; the status rows are walled off.
Bitmap Maze() {
  Bitmap maze(SCREEN_BYTES, 0xFF);
  auto clear = [&maze](int x, int y) {
    maze[static_cast<std::size_t>(y * 80 + x / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
  };
  constexpr int COLUMNS = 320, ROWS = 236;
  std::vector<bool> visited(COLUMNS * ROWS);
  std::vector<std::pair<int, int>> path = {{0, 0}};
  std::mt19937 random(2024);
  visited[0] = true;
  clear(0, 0);
  while (!path.empty()) {
    const auto [cx, cy] = path.back();
    std::pair<int, int> options[4];
    int n = 0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = cx + dx, ny = cy + dy;
      if (nx >= 0 && nx < COLUMNS && ny >= 0 && ny < ROWS &&
          !visited[static_cast<std::size_t>(ny * COLUMNS + nx)])
        options[n++] = {nx, ny};
    }
    if (n == 0) {
      path.pop_back();
      continue;
    }
    const auto [nx, ny] = options[random() % static_cast<unsigned>(n)];
    visited[static_cast<std::size_t>(ny * COLUMNS + nx)] = true;
    clear(cx + nx, cy + ny);  // the wall between the two cells
    clear(2 * nx, 2 * ny);
    path.push_back({nx, ny});
  }
  return maze;
}

// One-pixel vertical corridors over rows 0..471, joined at alternate ends: a single path that
// turns 320 times, the classic worst case for the pending work of a fill.
Bitmap Comb() {
  Bitmap comb(SCREEN_BYTES, 0);
  std::memcpy(screenBitmap, comb.data(), SCREEN_BYTES);
  for (int x = 1; x < SCREEN_WIDTH; x += 2)
    DrawLine(x, x % 4 == 1 ? 1 : 0, x, x % 4 == 1 ? 471 : 470, 1);
  DrawLine(0, 472, 639, 472, 1);
  comb.assign(screenBitmap, screenBitmap + SCREEN_BYTES);
  return comb;
}

template <class FillFunction>
void TimeFill(benchmark::State& state, const Bitmap& picture, int x, int y,
              std::span<const std::uint8_t> tile, FillFunction fill) {
  for (auto _ : state) {
    std::memcpy(screenBitmap, picture.data(), SCREEN_BYTES);
    const auto start = std::chrono::steady_clock::now();
    fill(x, y, tile);
    benchmark::ClobberMemory();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

const Bitmap EMPTY(SCREEN_BYTES, 0);

void BM_MemsetFloor(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::memset(screenBitmap, 0xFF, SCREEN_BYTES);
    benchmark::ClobberMemory();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_MemsetFloor)->UseManualTime();

void BM_FillEmptyScreenTile0(benchmark::State& state) {
  TimeFill(state, EMPTY, 320, 239, FILL_TILES[0], FillRegion);
}
void BM_PixelFillEmptyScreenTile0(benchmark::State& state) {
  TimeFill(state, EMPTY, 320, 239, FILL_TILES[0], PixelFill);
}
void BM_FillEmptyScreenTile8(benchmark::State& state) {
  TimeFill(state, EMPTY, 320, 239, FILL_TILES[8], FillRegion);
}
void BM_PixelFillEmptyScreenTile8(benchmark::State& state) {
  TimeFill(state, EMPTY, 320, 239, FILL_TILES[8], PixelFill);
}
void BM_FillMaze(benchmark::State& state) {
  TimeFill(state, Maze(), 0, 0, FILL_TILES[0], FillRegion);
}
void BM_PixelFillMaze(benchmark::State& state) {
  TimeFill(state, Maze(), 0, 0, FILL_TILES[0], PixelFill);
}
void BM_FillComb(benchmark::State& state) {
  TimeFill(state, Comb(), 0, 0, FILL_TILES[0], FillRegion);
}
void BM_PixelFillComb(benchmark::State& state) {
  TimeFill(state, Comb(), 0, 0, FILL_TILES[0], PixelFill);
}
BENCHMARK(BM_FillEmptyScreenTile0)->UseManualTime();
BENCHMARK(BM_PixelFillEmptyScreenTile0)->UseManualTime();
BENCHMARK(BM_FillEmptyScreenTile8)->UseManualTime();
BENCHMARK(BM_PixelFillEmptyScreenTile8)->UseManualTime();
BENCHMARK(BM_FillMaze)->UseManualTime();
BENCHMARK(BM_PixelFillMaze)->UseManualTime();
BENCHMARK(BM_FillComb)->UseManualTime();
BENCHMARK(BM_PixelFillComb)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
