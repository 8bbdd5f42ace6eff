// The platform work of the sketch loop: the status line rewritten on every pass, the cursor
// sprite put twice per step, and a large block captured and put back.
#include <benchmark/benchmark.h>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/blocks.h"
#include "machine/host.h"
#include "machine/keyboard.h"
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

}  // namespace

BENCHMARK_MAIN();
