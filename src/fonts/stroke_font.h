#pragma once
// The stroke fonts WIRE.GLY (font A) and BOLD.GLY (font B): a file of 94 glyph records for "!"
// to "~", each a length word, a size word and point words, all 16-bit, low byte first. The font
// is loaded into one table of words and drawn glyph by glyph with straight lines.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr int GLYPH_COUNT = 94;
constexpr int FIRST_GLYPH_CODE = 33;  // "!": record g belongs to the code 32 + g
constexpr int LAST_GLYPH_CODE = FIRST_GLYPH_CODE + GLYPH_COUNT - 1;
constexpr int MAX_FONT_FILE_BYTES = 32767;

// Slot k (k >= 1) holds the file's k-th word; one slot per byte of the file, slot 0 unused.
extern std::vector<std::int16_t> glyphWords;
// Slot g (1..94): the 1-based byte position in the file at which record g begins.
extern std::array<std::int32_t, GLYPH_COUNT + 1> glyphStart;
// The width and height fields of the record decoded last.
extern int glyphWidth;
extern int glyphHeight;

struct GlyphPart {
  int high = 0;  // x of a point, width of a size word
  int low = 0;   // y of a point, height of a size word; negative marks a pen-up point
};

// The high part is value / 256 truncated toward zero, the low part the remainder, which has the
// sign of the value: 0x00FF gives (0, 255), 0xFF00 gives (-1, 0), 0xFFFF gives (0, -1).
constexpr GlyphPart DecodeGlyphWord(std::int16_t value) {
  const int high = value / 256;
  return {high, value - 256 * high};
}

// Builds the tables from the bytes of a font file. Words that the file lacks read as zero. A
// file that is empty, longer than MAX_FONT_FILE_BYTES, whose records would reach past the table
// or that gives a glyph a negative width or height is refused: the result is false and the
// tables stay empty.
bool BuildStrokeFont(std::span<const std::uint8_t> bytes);
// Reads the font file opened for binary reading under the file number from its first byte and
// builds the tables; false when the file is refused (see BuildStrokeFont).
bool LoadStrokeFont(int fileNumber);
// Frees the tables when new-fonts mode ends.
void ReleaseStrokeFont();

// Draws the glyph of a code 33..126 with its top-left grid point at (penX, penY), magnified by
// xScale and yScale, and sets glyphWidth / glyphHeight from its record. A record of fewer than
// two points draws nothing.
void DrawStrokeGlyph(int code, int penX, int penY, int xScale, int yScale);
