/*
 * Copies rectangles of the screen bitmap into a buffer and back, starting at any pixel column.
 * CaptureBlock writes a 4-byte header, width then height in pixels with the low byte first, and
 * then rows of whole bytes whose first pixel is bit 7. PutBlock reads the same layout and merges
 * it into the screen through Combine.
 */
#include "platform/blocks.h"

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "platform/screen.h"

ImageBuffer MakeImageBuffer(int highestIndex) {
  return ImageBuffer(2 * static_cast<std::size_t>(std::max(highestIndex, 0)), 0);
}

std::int16_t BlockArraySize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // x 0..9 and y 0..4 give floor(17 / 8) = 2 bytes a row, and 2 * 5 + 4 = 14. The corners are not
  // put in order here, as CaptureBlock does.
  const float size =
      std::floor(static_cast<float>(x2 - x1 + 8) / 8.0f) * static_cast<float>(y2 - y1 + 1) + 4.0f;
  return static_cast<std::int16_t>(std::lround(size));
}

namespace {

std::uint8_t ScreenByte(int row, int byteColumn) {
  // A shifted block at the right edge asks for one byte past the row; it reads as 0, not as the
  // start of the next row.
  return byteColumn < BYTES_PER_ROW ? screenBitmap[row * BYTES_PER_ROW + byteColumn] : 0;
}

void Combine(std::uint8_t& screen, std::uint8_t image, std::uint8_t mask, int action) {
  // With the bits outside the mask cleared, OR and XOR leave those screen pixels alone.
  image &= mask;
  switch (action) {
    case BLOCK_OR:
      screen |= image;
      break;
    case BLOCK_XOR:
      screen ^= image;
      break;
    default:  // BLOCK_REPLACE
      screen = static_cast<std::uint8_t>((screen & ~mask) | image);
      break;
  }
}

}  // namespace

void CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  const int x0 = std::min(x1, x2), y0 = std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  const int rowBytes = (width + 7) / 8;
  if (buffer.size() < 4 + static_cast<std::size_t>(rowBytes) * height) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  buffer[0] = width & 0xFF;
  buffer[1] = (width >> 8) & 0xFF;
  buffer[2] = height & 0xFF;
  buffer[3] = (height >> 8) & 0xFF;
  const int shift = x0 & 7;
  // Width 10 gives 0xC0, the two pixels used in the last byte; width 16 gives 0xFF.
  const std::uint8_t lastMask = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
  std::uint8_t* out = buffer.data() + 4;
  for (int y = y0; y < y0 + height; ++y) {
    const int first = x0 >> 3;
    for (int i = 0; i < rowBytes; ++i) {
      unsigned v = ScreenByte(y, first + i);
      // With a shift of 3, the low 5 bits of one byte join the top 3 of the next.
      if (shift) v = ((v << shift) | (ScreenByte(y, first + i + 1) >> (8 - shift))) & 0xFF;
      *out++ = static_cast<std::uint8_t>(v);
    }
    out[-1] &= lastMask;
  }
}

void PutBlock(int x, int y, std::span<const std::uint8_t> buffer, int action) {
  if (buffer.size() < 4) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  const int width = buffer[0] | (buffer[1] << 8);
  const int height = buffer[2] | (buffer[3] << 8);
  const int rowBytes = (width + 7) / 8;
  if (x < 0 || y < 0 || x + width > SCREEN_WIDTH || y + height > SCREEN_HEIGHT ||
      buffer.size() < 4 + static_cast<std::size_t>(rowBytes) * height) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  const int shift = x & 7;
  const std::uint8_t lastMask = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
  const std::uint8_t* in = buffer.data() + 4;
  for (int row = y; row < y + height; ++row) {
    std::uint8_t* screen = screenBitmap + row * BYTES_PER_ROW + (x >> 3);
    for (int i = 0; i < rowBytes; ++i) {
      const std::uint8_t mask = i == rowBytes - 1 ? lastMask : 0xFF;
      const std::uint8_t v = *in++;
      Combine(screen[i], static_cast<std::uint8_t>(v >> shift),
              static_cast<std::uint8_t>(mask >> shift), action);
      const std::uint8_t lowMask = static_cast<std::uint8_t>(mask << (8 - shift));
      // lowMask is 0 when the last pixels fit in screen[i]; the test then avoids touching a byte
      // past the row or the bitmap.
      if (shift && lowMask)
        Combine(screen[i + 1], static_cast<std::uint8_t>(v << (8 - shift)), lowMask, action);
    }
  }
}
