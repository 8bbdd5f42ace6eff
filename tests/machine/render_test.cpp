// What a person sees: the palette levels as bytes, the two screens and the text cursor as RGBA
// pixels, and the screen generation that tells a host when to render again.
#include "machine/render.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "machine/blocks.h"
#include "machine/fill_region.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "support/quiet_host.h"

namespace {

QuietHost quietHost;

using Rgba = std::array<int, 4>;

Rgba PixelOf(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba BACKGROUND = {121, 121, 162, 255};  // the start-up colour 0: levels 30, 30, 40
constexpr Rgba WHITE_PIXEL = {255, 255, 255, 255};
constexpr Rgba GREY = {170, 170, 170, 255};
constexpr Rgba BLACK = {0, 0, 0, 255};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = &quietHost;
    ShowTextCursor(false);
  }
  void TearDown() override { ShowTextCursor(false); }
  void EnterDrawingScreen() {
    EnterGraphicsScreen();
    SetPaletteColour(0, ColourValue(30, 30, 40));
  }
  RgbaImage image;
};

TEST_F(RenderTest, PaletteLevelsAreRoundedToTheNearestByte) {
  struct Case {
    int level, byte;
  };
  for (const Case c : {Case{0, 0}, Case{1, 4}, Case{20, 81}, Case{30, 121}, Case{39, 158},
                       Case{40, 162}, Case{62, 251}, Case{63, 255}, Case{64, 255}, Case{255, 255}})
    EXPECT_EQ(PaletteLevelByte(c.level), c.byte) << "level " << c.level;
  std::uint8_t rgb[3];
  PaletteRgb(ColourValue(30, 30, 40), rgb);
  EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}), (std::array<int, 3>{121, 121, 162}));
  PaletteRgb(ColourValue(0, 20, 63), rgb);
  EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}), (std::array<int, 3>{0, 81, 255}));
}

TEST_F(RenderTest, DrawingScreenShowsEachPixelInItsPaletteColour) {
  EnterDrawingScreen();
  SetPixel(0, 0);
  SetPixel(9, 3);
  SetPixel(639, 479);
  RenderScreen(image, true);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  ASSERT_EQ(image.pixels.size(), 640u * 480 * 4);
  int white = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const Rgba pixel = PixelOf(image, x, y);
      ASSERT_EQ(pixel, ReadPixel(x, y) ? WHITE_PIXEL : BACKGROUND) << x << "," << y;
      white += pixel == WHITE_PIXEL;
    }
  EXPECT_EQ(white, 3);
  // A new colour 0 changes every background pixel and no pixel of the bitmap.
  SetPaletteColour(0, ColourValue(0, 0, 63));
  RenderScreen(image, false);
  EXPECT_EQ(PixelOf(image, 1, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelOf(image, 9, 3), WHITE_PIXEL);
}

TEST_F(RenderTest, TextScreenShowsTheTextFontGreyOnBlack) {
  RestoreTextScreen();
  MoveTextCursor(2, 3);
  WriteText("A\xDB");  // a letter and the full block
  RenderScreen(image, true);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 32; ++x) {
      const unsigned char code = x < 24 ? 'A' : 0xDB;
      const bool ink = (TEXT_FONT_8X16[code][y - 16] >> (7 - x % 8)) & 1;
      ASSERT_EQ(PixelOf(image, x, y), ink ? GREY : BLACK) << x << "," << y;
    }
  EXPECT_EQ(PixelOf(image, 0, 0), BLACK);
  EXPECT_EQ(PixelOf(image, 639, 399), BLACK);
}

// The cursor takes the bottom two pixel rows of its cell, each pixel in the other colour; only
// while it is shown and lit, and not once its row is full (column 81).
TEST_F(RenderTest, TextCursorTurnsTheBottomOfItsCell) {
  struct Screen {
    const char* name;
    bool drawing;
    int cellHeight;
    Rgba paper, ink;
  };
  for (const Screen s : {Screen{"drawing", true, 8, BACKGROUND, WHITE_PIXEL},
                         Screen{"text", false, 16, BLACK, GREY}}) {
    SCOPED_TRACE(s.name);
    if (s.drawing)
      EnterDrawingScreen();
    else
      RestoreTextScreen();
    MoveTextCursor(3, 5);
    WriteText("\xDB");  // the cell at column 5 all ink; the cursor stands at column 6
    RenderScreen(image, true);
    const RgbaImage unlit = image;
    ShowTextCursor(true);
    ASSERT_TRUE(TextCursorShown());
    RenderScreen(image, false);
    EXPECT_EQ(image.pixels, unlit.pixels) << "a cursor in its dark half shows nothing";
    RenderScreen(image, true);
    const int bottom = 3 * s.cellHeight;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool under = y >= bottom - 2 && y < bottom && x >= 40 && x < 48;
        const Rgba before = PixelOf(unlit, x, y);
        const Rgba expected = !under ? before : before == s.ink ? s.paper : s.ink;
        ASSERT_EQ(PixelOf(image, x, y), expected) << x << "," << y;
      }
    // Under the full block at column 5 the ink turns to paper.
    MoveTextCursor(3, 5);
    RenderScreen(image, true);
    EXPECT_EQ(PixelOf(image, 32, bottom - 1), s.paper);
    EXPECT_EQ(PixelOf(image, 32, bottom - 3), s.ink);
    MoveTextCursor(3, 80);
    WriteText("x");
    EXPECT_FALSE(TextCursorShown());
    ShowTextCursor(false);
    MoveTextCursor(3, 5);
    EXPECT_FALSE(TextCursorShown());
  }
}

// Every kind of write of what a person sees moves the generation on; writing what is there
// already, or moving a cursor that is not shown, does not (the polling loops do that on every
// pass).
TEST_F(RenderTest, GenerationCountsTheChangesOfThePicture) {
  const std::vector<std::uint8_t> sprite = {8,    0,    8,    0,    0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t solid[] = {0xFF};
  struct Case {
    const char* write;
    std::function<void()> run;
    bool changes;
  };
  const Case cases[] = {
      {"a pixel set", [] { SetPixel(3, 3); }, true},
      {"a pixel cleared", [] { ClearPixel(3, 3); }, true},
      {"a block put", [&] { PutBlock(16, 16, sprite, BLOCK_XOR); }, true},
      {"a fill", [&] { FillRegion(300, 300, solid); }, true},
      {"the screen cleared", [] { ClearScreen(); }, true},
      {"new text", [] { WriteText("AB"); }, true},
      {"the same text again",
       [] {
         MoveTextCursor(1, 1);
         WriteText("AB");
       },
       false},
      {"a scroll",
       [] {
         MoveTextCursor(60, 1);
         WriteLine("");
       },
       true},
      {"a new colour 0", [] { SetPaletteColour(0, ColourValue(1, 2, 3)); }, true},
      {"the same colour 0", [] { SetPaletteColour(0, ColourValue(1, 2, 3)); }, false},
      {"a hidden cursor moved", [] { MoveTextCursor(5, 5); }, false},
      {"the cursor shown", [] { ShowTextCursor(true); }, true},
      {"the cursor shown again", [] { ShowTextCursor(true); }, false},
      {"a shown cursor moved", [] { MoveTextCursor(6, 6); }, true},
      {"a shown cursor moved where it is", [] { MoveTextCursor(6, 6); }, false},
      {"a shown cursor moved by text", [] { WriteText(" "); }, true},
      {"the cursor hidden", [] { ShowTextCursor(false); }, true},
      {"the text screen", [] { RestoreTextScreen(); }, true},
      {"text on the text screen", [] { WriteText("AB"); }, true},
      {"the same text on the text screen",
       [] {
         MoveTextCursor(1, 1);
         WriteText("AB");
       },
       false},
      {"the text screen cleared", [] { ClearScreen(); }, true},
      {"the drawing screen", [] { EnterGraphicsScreen(); }, true},
  };
  EnterDrawingScreen();
  for (const Case& c : cases) {
    const std::uint64_t before = screenGeneration;
    c.run();
    EXPECT_EQ(screenGeneration != before, c.changes) << c.write;
  }
}

}  // namespace
