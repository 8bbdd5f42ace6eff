// Cuts the program's icon out of a screen that the headless runner wrote as a raw PBM, and
// writes it as PNG files magnified by whole factors, so that every size keeps its pixels sharp.
//
//   icon_png SCREEN.pbm X Y SIDE OUT.png FACTOR [OUT.png FACTOR]...
//
// The square SIDE x SIDE at (X, Y) is the icon; a set screen pixel is white, as in the window.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/screen.h"
#include "platform/png_writer.h"

namespace {

const std::string PBM_HEADER = "P4\n640 480\n";

int Fail(const std::string& what) {
  std::fprintf(stderr, "icon_png: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7 || (argc - 5) % 2 != 0)
    return Fail("usage: icon_png SCREEN.pbm X Y SIDE OUT.png FACTOR [OUT.png FACTOR]...");
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pbm(std::istreambuf_iterator<char>(in), {});
  if (pbm.size() != PBM_HEADER.size() + SCREEN_BYTES ||
      pbm.compare(0, PBM_HEADER.size(), PBM_HEADER) != 0)
    return Fail(std::string(argv[1]) + " is not a 640x480 screen");
  std::memcpy(screenBitmap, pbm.data() + PBM_HEADER.size(), SCREEN_BYTES);
  const int x0 = std::stoi(argv[2]), y0 = std::stoi(argv[3]), side = std::stoi(argv[4]);
  if (x0 < 0 || y0 < 0 || side < 1 || x0 + side > SCREEN_WIDTH || y0 + side > SCREEN_HEIGHT)
    return Fail("the icon's square is not on the screen");
  for (int a = 5; a < argc; a += 2) {
    const int factor = std::stoi(argv[a + 1]);
    if (factor < 1 || factor > 64) return Fail("a factor is 1 to 64");
    const int size = side * factor;
    const std::size_t stride = (static_cast<std::size_t>(size) + 7) / 8;
    std::vector<std::uint8_t> rows(stride * size, 0);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        if (ReadPixel(x0 + x / factor, y0 + y / factor) == 1)
          rows[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    const std::vector<std::uint8_t> png =
        EncodePng(size, size, PngKind::GREY1, rows.data(), stride);
    std::ofstream out(argv[a], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out) return Fail(std::string("could not write ") + argv[a]);
  }
  return 0;
}
