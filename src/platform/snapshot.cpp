#include "platform/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "machine/code_page.h"
#include "machine/render.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "machine/view.h"
#include "platform/netpbm.h"
#include "platform/png_writer.h"

namespace {

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WritePbm(const std::string& path) {
  return WriteBytes(path, EncodePbm(SCREEN_WIDTH, SCREEN_HEIGHT, screenBitmap, BYTES_PER_ROW));
}

// RGB pixels of what the screen shows.
std::vector<std::uint8_t> RenderRgb(int& width, int& height) {
  std::vector<std::uint8_t> rgb;
  if (graphicsScreen) {
    width = SCREEN_WIDTH;
    height = SCREEN_HEIGHT;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        PaletteRgb(paletteColour[ReadPixel(x, y)],
                   &rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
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
  return !png.empty() && WriteBytes(path, png);
}

}  // namespace

bool WriteScreenImage(const std::string& path) {
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0) return WritePng(path);
  return WritePbm(path);
}

bool WriteViewImage(const std::string& path) {
  RgbaImage image;
  RenderView(image, false);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t i = 0, j = 0; j < rgb.size(); i += RGBA_BYTES, j += 3)
    std::copy_n(&image.pixels[i], 3, &rgb[j]);
  const std::vector<std::uint8_t> png =
      EncodePng(image.width, image.height, PngKind::RGB8, rgb.data(),
                static_cast<std::size_t>(image.width) * 3);
  return !png.empty() && WriteBytes(path, png);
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
