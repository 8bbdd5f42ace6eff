// Decoding, loading and drawing of stroke font files, straight on the screen bitmap.
#include "fonts/stroke_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "fonts/gly_fixture.h"
#include "machine/primitives.h"
#include "machine/screen.h"

namespace {

std::vector<std::uint8_t> Screen() {
  return {screenBitmap, screenBitmap + SCREEN_BYTES};
}
void ClearBitmap() {
  std::memset(screenBitmap, 0, SCREEN_BYTES);
}

// The pixels that DrawLine gives for the lines, each (x1, y1, x2, y2).
std::vector<std::uint8_t> Lines(const std::vector<std::array<int, 4>>& lines) {
  ClearBitmap();
  for (const auto& l : lines) DrawLine(l[0], l[1], l[2], l[3], 1);
  std::vector<std::uint8_t> s = Screen();
  ClearBitmap();
  return s;
}

std::vector<std::uint8_t> Drawn(const std::vector<std::uint8_t>& font, char c, int x, int y,
                                int xScale = 1, int yScale = 1) {
  EXPECT_TRUE(BuildStrokeFont(font));
  ClearBitmap();
  DrawStrokeGlyph(c, x, y, xScale, yScale);
  std::vector<std::uint8_t> s = Screen();
  ClearBitmap();
  return s;
}

std::vector<std::uint8_t> ReadData(const char* name) {
  std::ifstream in(std::string(SORVANE_DATA_DIR) + "/SV3/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(StrokeFont, DecodesWordsWithSignedHalves) {
  struct Case {
    std::uint16_t word;
    int high, low;
  };
  for (const Case c :
       {Case{0x0000, 0, 0}, Case{0xFFFF, 0, -1}, Case{0xFF00, -1, 0}, Case{0x00FF, 0, 255},
        Case{0x7F05, 127, 5}, Case{0xFEFF, -1, -1}, Case{0x8000, -128, 0}}) {
    const GlyphPart p = DecodeGlyphWord(static_cast<std::int16_t>(c.word));
    EXPECT_EQ(p.high, c.high) << std::hex << c.word;
    EXPECT_EQ(p.low, c.low) << std::hex << c.word;
  }
}

TEST(StrokeFont, PenUpSplitsAGlyphAndTheFirstLineIsNotTested) {
  const auto font = MakeFont({
      {'A', {6, 9, {P(0, 0), P(4, 0), PEN_UP, P(0, 3), P(4, 3)}}},
      {'B', {6, 9, {PEN_UP, P(4, 2), P(4, 6)}}},   // pen-up first: drawn anyway
      {'C', {6, 9, {P(5, 5), 0xFF00, P(5, 0)}}},   // bytes 00 FF: (x = -1, y = 0)
      {'D', {6, 9, {P(3, 4), P(3, 4)}}},           // a dot
      {'E', {6, 9, {P(0, 0), P(1, 1), P(2, 0)}}},  // three points, two lines
  });
  EXPECT_EQ(Drawn(font, 'A', 10, 20), Lines({{10, 20, 14, 20}, {10, 23, 14, 23}}));
  EXPECT_EQ(Drawn(font, 'B', 10, 20), Lines({{10, 19, 14, 22}, {14, 22, 14, 26}}));
  EXPECT_EQ(Drawn(font, 'C', 10, 20), Lines({{15, 25, 9, 20}, {9, 20, 15, 20}}));
  EXPECT_EQ(Drawn(font, 'D', 10, 20, 10, 1), Lines({{40, 24, 40, 24}}));
  EXPECT_EQ(Drawn(font, 'E', 0, 0, 3, 2), Lines({{0, 0, 3, 2}, {3, 2, 6, 0}}));
}

TEST(StrokeFont, SizesComeFromTheRecordDecodedLast) {
  const auto font = MakeFont({{'A', {6, 9, {P(0, 0), P(1, 1)}}}, {'~', {11, 7, {}}}});
  ASSERT_TRUE(BuildStrokeFont(font));
  EXPECT_EQ(glyphWidth, 11);  // "~" right after loading
  EXPECT_EQ(glyphHeight, 7);
  DrawStrokeGlyph('A', 0, 0, 1, 1);
  EXPECT_EQ(glyphWidth, 6);
  EXPECT_EQ(glyphHeight, 9);
  ClearBitmap();
  DrawStrokeGlyph('B', 0, 0, 1, 1);  // an empty record: sizes 0, nothing drawn
  EXPECT_EQ(glyphWidth, 0);
  EXPECT_EQ(glyphHeight, 0);
  EXPECT_EQ(Screen(), std::vector<std::uint8_t>(SCREEN_BYTES, 0));
}

TEST(StrokeFont, BytesAfterTheLastRecordAreNeverRead) {
  const auto font = MakeFont({{'A', {6, 9, {P(0, 0), P(4, 4), P(0, 8)}}}});
  auto longer = font;
  for (int i = 0; i < 100; ++i) longer.push_back(static_cast<std::uint8_t>(i * 37));
  EXPECT_EQ(Drawn(font, 'A', 3, 3), Drawn(longer, 'A', 3, 3));
}

TEST(StrokeFont, AShortFileReadsTheMissingWordsAsZero) {
  // Record 48 ("P") begins at byte 189; the file ends in the high byte of its second point, so
  // that point reads as (0, 5) and the third as (0, 0). Every later record is empty, and every
  // word read still has its slot in the table.
  auto bytes = MakeFont({{'P', {6, 9, {P(4, 2), P(3, 5), P(7, 7)}}}, {'~', {11, 7, {}}}});
  bytes.resize(195);
  ASSERT_TRUE(BuildStrokeFont(bytes));
  EXPECT_EQ(glyphStart['P' - 32], 189);
  EXPECT_EQ(glyphWidth, 0);  // "~" lies past the end
  EXPECT_EQ(glyphHeight, 0);
  ClearBitmap();
  DrawStrokeGlyph('P', 0, 0, 1, 1);
  EXPECT_EQ(glyphWidth, 6);
  const auto drawn = Screen();
  EXPECT_EQ(drawn, Lines({{4, 2, 0, 5}, {0, 5, 0, 0}}));
  bytes.resize(190);  // 190 slots cannot hold the 191 words that the records claim
  EXPECT_FALSE(BuildStrokeFont(bytes));
}

TEST(StrokeFont, RefusesFilesThatWouldRunPastTheTable) {
  std::vector<std::uint8_t> claims(30000, 0);  // two records that claim 30,000 points
  claims[0] = 28000 & 0xFF, claims[1] = 28000 >> 8;
  claims[4 + 2 * 14000] = 32000 & 0xFF, claims[5 + 2 * 14000] = 32000 >> 8;
  auto negative = MakeFont({{'A', {6, 9, {P(0, 0), P(1, 1)}}}});
  negative[3] = 0x80;  // record 1's size word is negative
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},     {7},     std::vector<std::uint8_t>(40000, 0), std::vector<std::uint8_t>(32768, 0),
      claims, negative};
  for (const auto& file : bad) {
    EXPECT_FALSE(BuildStrokeFont(file)) << file.size() << " bytes";
    EXPECT_TRUE(glyphWords.empty());
  }
  EXPECT_TRUE(BuildStrokeFont(std::vector<std::uint8_t>(MAX_FONT_FILE_BYTES, 0)));
  ReleaseStrokeFont();
}

TEST(StrokeFont, ShippedFontsHaveEveryGlyphAndCapitalsAboutTenPixelsHigh) {
  for (const char* name : {"WIRE.GLY", "BOLD.GLY"}) {
    const auto bytes = ReadData(name);
    ASSERT_TRUE(BuildStrokeFont(bytes)) << name;
    for (int code = FIRST_GLYPH_CODE; code <= LAST_GLYPH_CODE; ++code) {
      const int s = glyphStart[code - 32] / 2 + 1;
      EXPECT_GE(glyphWords[s] / 2, 2) << name << " " << static_cast<char>(code);
    }
    ClearBitmap();
    DrawStrokeGlyph('H', 100, 100, 1, 1);
    int top = 480, bottom = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (ReadPixel(x, y) == 1) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(bottom - top + 1, 10) << name;
    EXPECT_LE(bottom - top + 1, 12) << name;
    EXPECT_GT(glyphWidth, 5);
    EXPECT_EQ(glyphHeight, 16);
    ClearBitmap();
  }
  ReleaseStrokeFont();
}
