/*
 * Copies rectangles between the packed one-bit screen and byte buffers. CaptureBlock shifts screen
 * rows left so that the image starts at bit 7. PutBlock shifts them right again to the target
 * column and combines them through a mask, which keeps the pixels beside the block unchanged. Both
 * report an error and change nothing when the buffer is too small.
 */
#include "machine/blocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "machine/errors.h"
#include "machine/screen.h"

// A negative index counts as 0 and gives an empty buffer.
ImageBuffer MakeImageBuffer(int highestIndex) {
  return ImageBuffer(2 * static_cast<std::size_t>(std::max(highestIndex, 0)), 0);
}

std::int16_t BlockArraySize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // Corners (0, 0) and (15, 7) give floor(23 / 8) = 2 bytes per row, times 8 rows, plus 4 for the
  // header: 20.
  const float size =
      std::floor(static_cast<float>(x2 - x1 + 8) / 8.0f) * static_cast<float>(y2 - y1 + 1) + 4.0f;
  return static_cast<std::int16_t>(std::lround(size));
}

namespace {

// Combines the prepared bytes of one screen row: only the bits of mask change.
template <int ACTION>
void CombineRow(std::uint8_t* screen, const std::uint8_t* image, const std::uint8_t* mask, int n) {
  for (int j = 0; j < n; ++j) {
    const std::uint8_t bits = image[j] & mask[j];
    if constexpr (ACTION == BLOCK_OR)
      screen[j] |= bits;
    else if constexpr (ACTION == BLOCK_XOR)
      screen[j] ^= bits;
    else
      screen[j] = static_cast<std::uint8_t>((screen[j] & ~mask[j]) | bits);
  }
}

// Shifts a row of the image right by shift bits into the screen's byte grid: n bytes.
void ShiftRow(const std::uint8_t* in, int rowBytes, int shift, std::uint8_t* out, int n) {
  // With shift 3, output byte j takes the upper five bits of input byte j and the lower three of
  // byte j - 1. Past the end of the input zeros move in, so n may be one more than rowBytes.
  for (int j = 0; j < n; ++j) {
    const unsigned high = j < rowBytes ? in[j] : 0;
    const unsigned low = j > 0 && shift ? in[j - 1] : 0;
    out[j] = static_cast<std::uint8_t>((high >> shift) | (shift ? low << (8 - shift) : 0));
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
  // Clears the padding bits: width 13 gives 0xF8, and width 16 keeps the whole byte with 0xFF.
  const std::uint8_t lastMask = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
  std::uint8_t* out = buffer.data() + 4;
  // The spare zero byte is needed because from[i + 1] can lie one past the row when the rectangle
  // touches the right edge.
  std::uint8_t row[BYTES_PER_ROW + 1];
  row[BYTES_PER_ROW] = 0;  // beyond the right edge
  for (int y = y0; y < y0 + height; ++y) {
    std::memcpy(row, screenBitmap + y * BYTES_PER_ROW, BYTES_PER_ROW);
    const std::uint8_t* from = row + (x0 >> 3);
    for (int i = 0; i < rowBytes; ++i)
      out[i] = static_cast<std::uint8_t>((from[i] << shift) | (from[i + 1] >> (8 - shift)));
    out[rowBytes - 1] &= lastMask;
    out += rowBytes;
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
  // Must come before the mask is built, since a zero width would make the index rowBytes - 1
  // negative.
  if (width == 0 || height == 0) return;
  const int shift = x & 7;
  // A width of 15 at x = 5 touches (5 + 15 + 7) / 8 = 3 bytes, although the image row has only 2.
  const int n = (shift + width + 7) / 8;  // screen bytes touched in each row
  std::uint8_t ones[BYTES_PER_ROW], mask[BYTES_PER_ROW + 1], line[BYTES_PER_ROW + 1];
  std::memset(ones, 0xFF, sizeof ones);
  ones[rowBytes - 1] = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
  // The mask goes through the same shift as the image rows, so its set bits cover exactly the
  // block's pixels.
  ShiftRow(ones, rowBytes, shift, mask, n);
  const std::uint8_t* in = buffer.data() + 4;
  for (int row = y; row < y + height; ++row, in += rowBytes) {
    std::uint8_t* screen = screenBitmap + row * BYTES_PER_ROW + (x >> 3);
    ShiftRow(in, rowBytes, shift, line, n);
    // Any action other than OR and XOR replaces the pixels.
    if (action == BLOCK_OR)
      CombineRow<BLOCK_OR>(screen, line, mask, n);
    else if (action == BLOCK_XOR)
      CombineRow<BLOCK_XOR>(screen, line, mask, n);
    else
      CombineRow<BLOCK_REPLACE>(screen, line, mask, n);
  }
  MarkScreenChanged();
}
