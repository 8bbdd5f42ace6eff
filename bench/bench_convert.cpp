// A full screen drawing to PNG and back: the steps of "sorvane convert" in memory, and the whole
// command with its files (each written durably, so the disk's flush is part of the figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include "app/convert_command.h"
#include "app/convert_image.h"
#include "files/drawing_picture.h"
#include "machine/screen.h"
#include "platform/memory_image_files.h"
#include "platform/numbered_files.h"
#include "platform/png_reader.h"
#include "platform/png_writer.h"

namespace {

// A screen drawing file of a busy picture: stripes, diagonals and noise.
std::vector<std::uint8_t> ScreenDrawingFile() {
  std::vector<std::uint8_t> area(SCREEN_IMAGE_BYTES);
  unsigned seed = 1;
  for (int i = 0; i < SCREEN_IMAGE_BYTES; ++i) {
    // Unsigned arithmetic wraps without undefined behaviour. The noise is taken from bit 16 up
    // because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245 + 12345;
    // With 80 bytes to a row, i / 80 is the row. Rows 0, 3, 6 and so on are noise; the others
    // repeat a byte with one bit set, which moves right with the row: 0x40 in row 1, 0x20 in row
    // 2, 0x08 in row 4.
    area[i] = (i / 80) % 3 == 0 ? static_cast<std::uint8_t>(seed >> 16)
                                : static_cast<std::uint8_t>(0x80 >> (i / 80 % 8));
  }
  return MemoryImageBytes(area.data(), SCREEN_IMAGE_BYTES);
}

const Record WHOLE_SCREEN = PackBlockSpec(WHOLE_SCREEN_SPEC);

std::vector<std::uint8_t> PngOf(const std::vector<std::uint8_t>& drawing) {
  Bitmap picture;
  std::string problem;
  if (!PictureOfDrawing(drawing, WHOLE_SCREEN, picture, problem)) std::abort();
  // In a one-bit grey PNG 0 is black and 1 is white, so the bits are flipped for set pixels to
  // come out black.
  Invert(picture);
  return EncodePng(picture.width, picture.height, PngKind::GREY1, picture.rows.data(),
                   picture.RowBytes());
}

void BM_ScreenDrawingToPng(benchmark::State& state) {
  const auto drawing = ScreenDrawingFile();
  std::size_t size = 0;
  for (auto _ : state) size = PngOf(drawing).size();
  state.counters["png_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ScreenDrawingToPng)->Unit(benchmark::kMillisecond);

void BM_PngToScreenDrawing(benchmark::State& state) {
  // The PNG is made once, ahead of the loop, so only decoding and the way back to a drawing are
  // timed.
  const auto png = PngOf(ScreenDrawingFile());
  for (auto _ : state) {
    GreyImage image;
    std::string problem;
    if (!DecodePng(png, image, problem)) std::abort();
    const DrawingPairBytes pair = DrawingOfPicture(InkOfGrey(image, GreyToInk::THRESHOLD, 128));
    benchmark::DoNotOptimize(pair.drawingFile.data());
  }
}
BENCHMARK(BM_PngToScreenDrawing)->Unit(benchmark::kMillisecond);

// The grey-to-ink steps of a photograph-sized picture scaled down to the drawing area.
void BM_FitAndDither(benchmark::State& state) {
  GreyImage photo;
  photo.width = 3000;
  photo.height = 2000;
  photo.grey.resize(3000 * 2000);
  // Each row is the same ramp from left to right: column 0 gives 0 and column 2999 gives 2999 / 12
  // = 249, which fits a byte.
  for (int i = 0; i < 3000 * 2000; ++i) photo.grey[i] = static_cast<std::uint8_t>(i % 3000 / 12);
  const auto method = static_cast<GreyToInk>(state.range(0));
  for (auto _ : state) {
    // The scaling is repeated inside the loop, so its cost is part of the figure for each of the
    // three methods.
    const Bitmap picture = InkOfGrey(FitWithin(photo, SCREEN_WIDTH, STATUS_TOP), method, 128);
    benchmark::DoNotOptimize(picture.rows.data());
  }
}
BENCHMARK(BM_FitAndDither)
    ->Arg(static_cast<int>(GreyToInk::THRESHOLD))
    ->Arg(static_cast<int>(GreyToInk::FLOYD))
    ->Arg(static_cast<int>(GreyToInk::ORDERED))
    ->Unit(benchmark::kMillisecond);

// The two commands, DRW to PNG and PNG to DRW, in a scratch directory.
void BM_ConvertCommandsThereAndBack(benchmark::State& state) {
  const std::filesystem::path home = std::filesystem::current_path();
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/sorvane-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  if (chdir(dir.c_str()) != 0) std::abort();
  const auto drawing = ScreenDrawingFile();
  // Viewing both as spans gives the two pairs one type, which a braced list in a range-for needs.
  for (const auto& [name, bytes] :
       {std::pair{"PIC.DRW", std::span<const std::uint8_t>(drawing)},
        std::pair{"PIC.K", std::span<const std::uint8_t>(WHOLE_SCREEN)}}) {
    FILE* out = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  std::string there[] = {"convert", "PIC.DRW", "pic.png"};
  std::string back[] = {"convert", "pic.png", "OUT.DRW"};
  // These pointers lead into the strings above, which must stay alive and unresized while the loop
  // runs.
  char* thereArgs[] = {there[0].data(), there[1].data(), there[2].data()};
  char* backArgs[] = {back[0].data(), back[1].data(), back[2].data()};
  for (auto _ : state) {
    // The second command reads the pic.png that the first has just written, so the order matters.
    if (ConvertCommand(3, thereArgs) != 0 || ConvertCommand(3, backArgs) != 0) std::abort();
  }
  // The old directory is restored before the scratch one is removed; otherwise later benchmarks in
  // this process would run in a deleted directory.
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConvertCommandsThereAndBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
