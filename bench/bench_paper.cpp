// The virtual printer on a dump of the whole drawing area (632 x 472 pixels) in style 6 with
// option 7: the stream read onto a sheet, the sheet inked, and the page written as PNG and PDF
// at 360 dpi. Two pictures: a busy one (dots on every row of every band) and circles.
#include <benchmark/benchmark.h>

#include "busy_picture.h"
#include "dump_stream.h"
#include "machine/primitives.h"
#include "machine/screen.h"
#include "platform/paper.h"
#include "platform/paper_files.h"
#include "platform/paper_pdf.h"
#include "printer/escp_interpreter.h"

namespace {

void Circles() {
  for (int i = 0; i < SCREEN_IMAGE_BYTES; ++i) screenBitmap[i] = 0;
  for (int r = 20; r <= 230; r += 15) DrawCircle(316, 236, r, 1);
}

enum class Output { SHEET, INK, PNG, PDF };

void Render(benchmark::State& state, void (*picture)(), Output output) {
  const std::vector<std::uint8_t> stream = DumpStream(picture);
  std::size_t bytes = 0, strikes = 0;
  for (auto _ : state) {
    const EscpPrint print = InterpretEscp(stream, PAPER_LETTER);
    strikes = print.sheets.empty() ? 0 : print.sheets[0].strikes.size();
    if (output == Output::INK) {
      bytes = InkSheet(print.sheets[0], PAPER_LETTER, DEFAULT_PAPER_DPI).image.grey.size();
    } else if (output == Output::PNG) {
      bytes = SheetPng(print.sheets[0], PAPER_LETTER, DEFAULT_PAPER_DPI).size();
    } else if (output == Output::PDF) {
      PdfDocument pdf(PAPER_LETTER);
      for (const PaperSheet& sheet : print.sheets)
        pdf.AddPage(InkSheet(sheet, PAPER_LETTER, DEFAULT_PAPER_DPI));
      bytes = pdf.TakeNewBytes().size() + pdf.End().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["stream_bytes"] = static_cast<double>(stream.size());
  state.counters["strikes"] = static_cast<double>(strikes);
  state.counters["output_bytes"] = static_cast<double>(bytes);
}

void BM_BusySheet(benchmark::State& s) {
  Render(s, BusyPicture, Output::SHEET);
}
void BM_BusyInk(benchmark::State& s) {
  Render(s, BusyPicture, Output::INK);
}
void BM_BusyPng(benchmark::State& s) {
  Render(s, BusyPicture, Output::PNG);
}
void BM_BusyPdf(benchmark::State& s) {
  Render(s, BusyPicture, Output::PDF);
}
void BM_CirclesPng(benchmark::State& s) {
  Render(s, Circles, Output::PNG);
}
void BM_CirclesPdf(benchmark::State& s) {
  Render(s, Circles, Output::PDF);
}

}  // namespace

BENCHMARK(BM_BusySheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyInk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
