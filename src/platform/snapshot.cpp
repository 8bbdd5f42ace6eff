#include "platform/snapshot.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "machine/code_page.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "platform/png_writer.h"

namespace {

bool WritePbm(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << SCREEN_WIDTH << " " << SCREEN_HEIGHT << "\n";
  out.write(reinterpret_cast<const char*>(screenBitmap), SCREEN_BYTES);
  return static_cast<bool>(out);
}

// RGB pixels of what the screen shows.
std::vector<std::uint8_t> RenderRgb(int& width, int& height) {
  std::vector<std::uint8_t> rgb;
  auto level = [](int v) { return static_cast<std::uint8_t>(v * 255 / 63); };
  if (graphicsScreen) {
    width = SCREEN_WIDTH;
    height = SCREEN_HEIGHT;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::int32_t c = paletteColour[ReadPixel(x, y)];
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = level(c & 63);
        p[1] = level((c >> 8) & 63);
        p[2] = level((c >> 16) & 63);
      }
    return rgb;
  }
  width = TEXT_COLUMNS * 8;
  height = TEXT_SCREEN_ROWS * 16;
  rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  for (int row = 0; row < TEXT_SCREEN_ROWS; ++row)
    for (int col = 0; col < TEXT_COLUMNS; ++col)
      for (int r = 0; r < 16; ++r) {
        const unsigned char bits = TEXT_FONT_8X16[textScreen[row][col]][r];
        for (int b = 0; b < 8; ++b)
          if (bits & (0x80 >> b)) {
            std::uint8_t* p =
                &rgb[((static_cast<std::size_t>(row) * 16 + r) * width + col * 8 + b) * 3];
            p[0] = p[1] = p[2] = 170;  // grey on black
          }
      }
  return rgb;
}

bool WritePng(const std::string& path) {
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = RenderRgb(width, height);
  const std::vector<std::uint8_t> png =
      EncodePng(width, height, PngKind::RGB8, rgb.data(), static_cast<std::size_t>(width) * 3);
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace

bool WriteScreenImage(const std::string& path) {
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0) return WritePng(path);
  return WritePbm(path);
}

std::string ScreenText() {
  std::string text;
  const int rows = TextRows();
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    std::size_t kept = 0;
    for (int col = 1; col <= TEXT_COLUMNS; ++col) {
      const int code = graphicsScreen ? ReadTextCell(row, col) : textScreen[row - 1][col - 1];
      const bool blank = code == 0 || code == 32 || code == 255;
      AppendUtf8(line, blank ? ' ' : (code >= 32 && code < 127) ? code : CP437_UNICODE[code]);
      if (!blank) kept = line.size();
    }
    line.resize(kept);
    text += line;
    text += '\n';
  }
  return text;
}

bool WriteScreenText(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << ScreenText();
  return static_cast<bool>(out);
}
