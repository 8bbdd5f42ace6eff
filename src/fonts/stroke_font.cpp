/*
 * Turns a font file into a table of 16-bit words plus the start of each record, and draws glyphs
 * from it as line segments. LoadStrokeFont reads the bytes and BuildStrokeFont checks and indexes
 * them. DrawStrokeGlyph then finds a record through glyphStart, and draws nothing while the tables
 * are empty.
 */
#include "fonts/stroke_font.h"

#include "machine/primitives.h"
#include "platform/numbered_files.h"

std::vector<std::int16_t> glyphWords;
std::array<std::int32_t, GLYPH_COUNT + 1> glyphStart{};
int glyphWidth = 0;
int glyphHeight = 0;

namespace {

// The k-th word of the file (k from 1); bytes past the end read as zero.
std::int16_t FileWord(std::span<const std::uint8_t> bytes, std::size_t k) {
  // Word 3, for example, is made of bytes 4 and 5.
  const std::size_t low = 2 * k - 2, high = 2 * k - 1;
  const unsigned value =
      (low < bytes.size() ? bytes[low] : 0u) | (high < bytes.size() ? bytes[high] : 0u) << 8;
  return static_cast<std::int16_t>(value);
}

void SetGlyphSize(std::int16_t sizeWord) {
  const GlyphPart size = DecodeGlyphWord(sizeWord);
  glyphWidth = size.high;
  glyphHeight = size.low;
}

}  // namespace

// Works in local tables and hands them over only after the last record passes, so a refusal leaves
// the tables empty.
bool BuildStrokeFont(std::span<const std::uint8_t> bytes) {
  ReleaseStrokeFont();
  const std::size_t n = bytes.size();
  if (n == 0 || n > MAX_FONT_FILE_BYTES) return false;
  std::vector<std::int16_t> words(n + 1, 0);
  std::array<std::int32_t, GLYPH_COUNT + 1> starts{};
  std::size_t k = 0;  // the last slot filled
  for (int g = 1; g <= GLYPH_COUNT; ++g) {
    // The position is in bytes: after 12 words it is 25, and 25 / 2 + 1 gives back slot 13.
    starts[g] = static_cast<std::int32_t>(2 * k + 1);
    if (k + 2 > n) return false;
    words[k + 1] = FileWord(bytes, k + 1);
    words[k + 2] = FileWord(bytes, k + 2);
    // Both decoded parts take the sign of the word, so one test covers width and height.
    if (words[k + 2] < 0) return false;  // a negative width or height
    // The length word counts bytes, so half of it is the number of point words.
    const int m = words[k + 1] / 2;
    k += 2;
    if (m <= 0) continue;
    if (k + m > n) return false;
    for (int i = 1; i <= m; ++i) words[k + i] = FileWord(bytes, k + i);
    k += m;
  }
  glyphWords = std::move(words);
  glyphStart = starts;
  // Gives the pen a usable size before any glyph has been drawn.
  SetGlyphSize(glyphWords[glyphStart[GLYPH_COUNT] / 2 + 2]);
  return true;
}

bool LoadStrokeFont(int fileNumber) {
  const std::int32_t length = FileLength(fileNumber);
  if (length <= 0 || length > MAX_FONT_FILE_BYTES) {
    ReleaseStrokeFont();
    return false;
  }
  std::vector<std::uint8_t> bytes(length, 0);  // what a failed read lacks stays zero
  ReadBytes(fileNumber, bytes.data(), length);
  return BuildStrokeFont(bytes);
}

void ReleaseStrokeFont() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<std::int16_t>().swap(glyphWords);
  glyphStart.fill(0);
}

void DrawStrokeGlyph(int code, int penX, int penY, int xScale, int yScale) {
  if (code < FIRST_GLYPH_CODE || code > LAST_GLYPH_CODE || glyphWords.empty()) return;
  // Slot s holds the length and s + 1 the size, so point i lies in slot s + 1 + i.
  const std::size_t s = glyphStart[code - FIRST_GLYPH_CODE + 1] / 2 + 1;
  SetGlyphSize(glyphWords[s + 1]);
  const int m = glyphWords[s] / 2;
  if (m < 2) return;
  struct ScreenPoint {
    int x, y;
    bool penUp;
  };
  auto point = [&](int i) {
    const GlyphPart p = DecodeGlyphWord(glyphWords[s + 1 + i]);
    return ScreenPoint{penX + xScale * p.high, penY + yScale * p.low, yScale * p.low < 0};
  };
  ScreenPoint from = point(1), to = point(2);
  DrawLine(from.x, from.y, to.x, to.y, 1);  // the first line is drawn whatever its ends are
  // A pen-up point suppresses both the line into it and the line out of it.
  for (int i = 2; i < m; ++i) {
    from = to;
    to = point(i + 1);
    if (!from.penUp && !to.penUp) DrawLine(from.x, from.y, to.x, to.y, 1);
  }
}
