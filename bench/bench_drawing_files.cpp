// A whole-screen drawing file and its companion saved (written beside the old ones, flushed and
// renamed over them) and the drawing loaded back, and a block image of the largest block size
// captured and saved with its companion.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "files/drawing_files.h"
#include "machine/blocks.h"
#include "machine/screen.h"
#include "platform/memory_image_files.h"

namespace {

// A scratch directory made the current one for the whole run.
void EnterScratchDirectory() {
  static std::string dir;
  if (!dir.empty()) return;
  char pattern[] = "/tmp/sorvane-bench-XXXXXX";
  dir = mkdtemp(pattern);
  if (chdir(dir.c_str()) != 0) std::abort();
}

void BM_SaveScreenDrawing(benchmark::State& state) {
  EnterScratchDirectory();
  for (int i = 0; i < SCREEN_IMAGE_BYTES; ++i) screenBitmap[i] = static_cast<std::uint8_t>(i * 7);
  for (auto _ : state)
    SaveMemoryImagePair("BENCH.DRW", screenBitmap, SCREEN_IMAGE_BYTES, "BENCH.K",
                        PackBlockSpec(WHOLE_SCREEN_SPEC), false);
  state.SetBytesProcessed(state.iterations() * SCREEN_IMAGE_BYTES);
}
BENCHMARK(BM_SaveScreenDrawing)->Unit(benchmark::kMillisecond);

void BM_LoadScreenDrawing(benchmark::State& state) {
  EnterScratchDirectory();
  SaveMemoryImagePair("BENCH.DRW", screenBitmap, SCREEN_IMAGE_BYTES, "BENCH.K",
                      PackBlockSpec(WHOLE_SCREEN_SPEC), false);
  for (auto _ : state) LoadMemoryImage("BENCH.DRW", screenBitmap, SCREEN_IMAGE_BYTES);
  state.SetBytesProcessed(state.iterations() * SCREEN_IMAGE_BYTES);
}
BENCHMARK(BM_LoadScreenDrawing)->Unit(benchmark::kMicrosecond);

// 632 x 414 pixels: 32,710 bytes, the largest block save makes of a full-width rectangle.
void BM_CaptureAndSaveLargestBlock(benchmark::State& state) {
  EnterScratchDirectory();
  const BlockSpec corners{0, 631, 0, 413};
  for (auto _ : state) {
    ImageBuffer buffer = MakeImageBuffer(ImageSize(corners));
    CaptureBlock(corners.leftX, corners.topY, corners.rightX, corners.bottomY, buffer);
    SaveMemoryImagePair("BLOCK.DRW", buffer.data(), ImageSize(corners), "BLOCK.K",
                        PackBlockSpec(corners), false);
  }
}
BENCHMARK(BM_CaptureAndSaveLargestBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
