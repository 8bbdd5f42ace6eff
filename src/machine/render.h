#pragma once
// What a person sees of the machine, as RGBA pixels: the one picture that the window, the
// browser page and the screen snapshots show. Pure: it reads the screen bitmap, the palette,
// the text screen and the text cursor, and writes only the image it is given.
#include <cstdint>
#include <string>
#include <vector>

constexpr int TEXT_CELL_HEIGHT = 16;  // a cell of the 80x25 text screen is 8 x 16 pixels
constexpr int TEXT_SCREEN_HEIGHT = 400;
constexpr int RGBA_BYTES = 4;

struct RgbaImage {
  int width = 0;
  int height = 0;
  // Rows top to bottom, 4 bytes a pixel: red, green, blue, alpha (always 255).
  std::vector<std::uint8_t> pixels;
};

// The 8-bit channel of a palette level 0..63, rounded to the nearest (levels above 63 are 63).
std::uint8_t PaletteLevelByte(int level);
// The 8-bit red, green and blue of a packed palette colour.
void PaletteRgb(std::int32_t colour, std::uint8_t* rgb);

// Renders the screen as it stands: the drawing screen (640x480, each pixel in its palette
// colour) or the text screen (640x400, grey on black). With textCursorLit, a text cursor that is
// shown is drawn over its cell's bottom two pixel rows in the other colour; the blink is the
// host's.
void RenderScreen(RgbaImage& image, bool textCursorLit);
// Whether the screen shows a text cursor, which a host blinks by rendering with textCursorLit
// on and off in turn.
bool TextCursorShown();

// The characters the screen shows, one line per row (60 or 25), trailing blanks removed, as
// UTF-8; a drawing-screen cell that is no character of the screen font reads as a blank.
std::string ScreenText();
