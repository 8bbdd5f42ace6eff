/*
 * Turns the current screen into RGBA pixels or UTF-8 text, with graphicsScreen choosing between
 * the drawing bitmap and the text cells. RenderScreen sizes the image, writes eight pixels per
 * byte of bits, and lays the cursor over them last, since the cursor swaps the colours of the
 * pixels it finds. ScreenText reads the same screens cell by cell.
 */
#include "machine/render.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/code_page.h"
#include "machine/screen.h"
#include "machine/text.h"

namespace {

constexpr std::uint8_t TEXT_GREY = 170;
constexpr int GRID_CELL_HEIGHT = 8;  // the 80x60 grid over the drawing screen

using Rgba = std::array<std::uint8_t, RGBA_BYTES>;

Rgba PaletteRgba(std::int32_t colour) {
  // PaletteRgb writes three bytes only, so the opaque alpha is set here.
  Rgba rgba{0, 0, 0, 255};
  PaletteRgb(colour, rgba.data());
  return rgba;
}

void Resize(RgbaImage& image, int width, int height) {
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * RGBA_BYTES);
}

std::uint8_t* PixelAt(RgbaImage& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * RGBA_BYTES];
}

// Bit 7 is the leftmost pixel: 0x80 puts colour[1] at x and colour[0] in the seven pixels after
// it.
void RenderBits(RgbaImage& image, int y, int x, unsigned bits, const Rgba (&colour)[2]) {
  std::uint8_t* pixel = PixelAt(image, x, y);
  for (int bit = 0; bit < 8; ++bit, pixel += RGBA_BYTES)
    std::memcpy(pixel, colour[(bits >> (7 - bit)) & 1].data(), RGBA_BYTES);
}

// The text cursor: its cell's bottom two pixel rows, each pixel in the other colour.
void RenderTextCursor(RgbaImage& image, int cellHeight, const Rgba (&colour)[2]) {
  if (!TextCursorShown()) return;
  // Rows count from 1, so row 3 of 8-pixel cells gives bottom 24, and the cursor takes pixel rows
  // 22 and 23.
  const int bottom = TextCursorRow() * cellHeight;
  const int left = (TextCursorColumn() - 1) * 8;
  if (bottom > image.height || left < 0 || bottom < 2) return;
  for (int y = bottom - 2; y < bottom; ++y)
    for (int x = left; x < left + 8; ++x) {
      std::uint8_t* pixel = PixelAt(image, x, y);
      const bool ink = std::memcmp(pixel, colour[1].data(), RGBA_BYTES) == 0;
      std::memcpy(pixel, colour[ink ? 0 : 1].data(), RGBA_BYTES);
    }
}

}  // namespace

std::uint8_t PaletteLevelByte(int level) {
  // Adding 31, about half of 63, rounds to the nearest byte: level 32 gives 8191 / 63 = 130, and
  // 63 gives 255.
  return static_cast<std::uint8_t>((std::clamp(level, 0, 63) * 255 + 31) / 63);
}

void PaletteRgb(std::int32_t colour, std::uint8_t* rgb) {
  // Red comes from the lowest byte: 0x00003F gives 255, 0, 0.
  for (int i = 0; i < 3; ++i) rgb[i] = PaletteLevelByte((colour >> (8 * i)) & 0xFF);
}

void RenderScreen(RgbaImage& image, bool textCursorLit) {
  if (graphicsScreen) {
    const Rgba colour[2] = {PaletteRgba(paletteColour[0]), PaletteRgba(paletteColour[1])};
    Resize(image, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int k = 0; k < BYTES_PER_ROW; ++k)
        RenderBits(image, y, k * 8, screenBitmap[y * BYTES_PER_ROW + k], colour);
    if (textCursorLit) RenderTextCursor(image, GRID_CELL_HEIGHT, colour);
    return;
  }
  const Rgba colour[2] = {Rgba{0, 0, 0, 255}, Rgba{TEXT_GREY, TEXT_GREY, TEXT_GREY, 255}};
  Resize(image, SCREEN_WIDTH, TEXT_SCREEN_HEIGHT);
  for (int y = 0; y < TEXT_SCREEN_HEIGHT; ++y)
    for (int column = 0; column < TEXT_COLUMNS; ++column)
      RenderBits(image, y, column * 8,
                 TEXT_FONT_8X16[textScreen[y / TEXT_CELL_HEIGHT][column]][y % TEXT_CELL_HEIGHT],
                 colour);
  if (textCursorLit) RenderTextCursor(image, TEXT_CELL_HEIGHT, colour);
}

bool TextCursorShown() {
  return textCursorVisible && TextCursorColumn() <= TEXT_COLUMNS;
}

std::string ScreenText() {
  std::string text;
  const int rows = TextRows();
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    // The line's length in bytes, not columns, up to its last non-blank character, as one
    // character can take several UTF-8 bytes. Cutting there drops trailing blanks; a blank row
    // leaves just its newline.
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
