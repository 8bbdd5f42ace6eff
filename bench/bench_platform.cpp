// The platform work of the sketch loop: the status line rewritten on every pass, the cursor
// sprite put twice per step, and a large block captured and put back. And the window's part of
// a key poll: learning whether to repaint, once by comparing a copy of the screen bitmap and the
// palette, now by a look at the screen generation; and the repaint, the picture rendered as
// RGBA pixels.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/blocks.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/render.h"
#include "machine/screen.h"
#include "machine/text.h"

namespace {

// A keyboard on which no key is ever waiting.
class IdleHost : public Host {
 public:
  KeyToken NextKey(bool) override { return NO_KEY; }
  int RunShell(const std::string&) override { return 0; }
};

IdleHost idleHost;

// The drawing screen and the 8x8 cursor sprite, as start-up leaves them.
void EnterSketchScreen() {
  host = &idleHost;
  EnterGraphicsScreen();
  MoveTextCursor(1, 1);
  WriteText("\xDB");
  globals.cursorSprite = MakeImageBuffer(BlockArraySize(0, 0, 7, 7));
  CaptureBlock(0, 0, 7, 7, globals.cursorSprite);
  ClearScreen();
  for (int i = 0; i < SCREEN_BYTES; i += 7) screenBitmap[i] = static_cast<std::uint8_t>(i * 37);
}

void BM_SketchLoopPass(benchmark::State& state) {
  EnterSketchScreen();
  int x = 320;
  for (auto _ : state) {
    MoveTextCursor(STATUS_ROW, 1);
    WriteText("SKETCH MODE .. Tab toggles speed           ");
    ShowCursorStatus(x, 239, PEN_SAFE, 1);
    benchmark::DoNotOptimize(PollKey());
    x = x == 631 ? 0 : x + 1;
  }
  benchmark::DoNotOptimize(screenBitmap);
}
BENCHMARK(BM_SketchLoopPass);

void BM_CursorStep(benchmark::State& state) {
  EnterSketchScreen();
  int x = 320;
  for (auto _ : state) {
    PutSprite(x, 239);
    x = x == CURSOR_MAX_X ? 0 : x + 1;
    PutSprite(x, 239);
  }
  benchmark::DoNotOptimize(screenBitmap);
}
BENCHMARK(BM_CursorStep);

void BM_CaptureAndPutBlock(benchmark::State& state) {
  EnterSketchScreen();
  constexpr int WIDTH = 632, HEIGHT = 414;
  ImageBuffer block = MakeImageBuffer(BlockArraySize(0, 0, WIDTH - 1, HEIGHT - 1));
  for (auto _ : state) {
    CaptureBlock(3, 5, 3 + WIDTH - 1, 5 + HEIGHT - 1, block);
    PutBlock(5, 50, block, BLOCK_REPLACE);
  }
  benchmark::DoNotOptimize(screenBitmap);
  state.SetBytesProcessed(state.iterations() * 2 * (WIDTH + 7) / 8 * HEIGHT);
}
BENCHMARK(BM_CaptureAndPutBlock);

// The decision as the window took it on the drawing screen: the same screen, palette and
// bitmap as the copy last shown (the case of every idle poll, where all 38,400 bytes are read).
void BM_RepaintDecisionByCopy(benchmark::State& state) {
  EnterSketchScreen();
  static std::array<std::uint8_t, SCREEN_BYTES> shown;
  std::memcpy(shown.data(), screenBitmap, shown.size());
  const std::array<std::int32_t, 2> palette = {paletteColour[0], paletteColour[1]};
  const bool graphics = graphicsScreen;
  for (auto _ : state) {
    benchmark::DoNotOptimize(shown.data());
    const bool same = graphics == graphicsScreen && palette[0] == paletteColour[0] &&
                      palette[1] == paletteColour[1] &&
                      std::memcmp(shown.data(), screenBitmap, shown.size()) == 0;
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_RepaintDecisionByCopy);

void BM_RepaintDecisionByGeneration(benchmark::State& state) {
  EnterSketchScreen();
  const std::uint64_t shown = screenGeneration;
  for (auto _ : state) {
    benchmark::DoNotOptimize(screenGeneration);
    const bool same = screenGeneration == shown;
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_RepaintDecisionByGeneration);

void BM_RenderDrawingScreen(benchmark::State& state) {
  EnterSketchScreen();
  RgbaImage image;
  for (auto _ : state) {
    RenderScreen(image, true);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderDrawingScreen);

void BM_RenderTextScreen(benchmark::State& state) {
  host = &idleHost;
  RestoreTextScreen();
  for (int i = 0; i < TEXT_SCREEN_ROWS * TEXT_COLUMNS - 1; ++i) {
    const char c = static_cast<char>(33 + i % 90);
    WriteText(std::string_view(&c, 1));
  }
  RgbaImage image;
  for (auto _ : state) {
    RenderScreen(image, true);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderTextScreen);

}  // namespace

BENCHMARK_MAIN();
