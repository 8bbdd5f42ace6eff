#pragma once
// The drawing screen: 640x480 pixels in two colours, held in the screen bitmap of 38,400 bytes.
// Pixel row y occupies bytes 80y..80y+79; bit 7 of byte 80y+k is pixel x = 8k; a set bit is
// colour 1. The bitmap is the picture itself and the layout of the drawing files.
#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int BYTES_PER_ROW = 80;
constexpr int SCREEN_BYTES = 38400;
constexpr int STATUS_TOP = 472;  // the first pixel row of the status line
constexpr int SCREEN_IMAGE_BYTES =
    BYTES_PER_ROW * STATUS_TOP;  // pixel rows 0..471, the drawing area
// The farthest the 8x8 cursor goes: it stays on the screen and above the status line.
constexpr int CURSOR_MAX_X = SCREEN_WIDTH - 9;
constexpr int CURSOR_MAX_Y = STATUS_TOP - 1;
constexpr int SCREEN_SEGMENT = 0xA000;

// The palette colour of colour 1, packed as ColourValue packs it.
constexpr std::int32_t WHITE = 63 + 256 * 63 + 65536 * 63;

extern std::uint8_t screenBitmap[SCREEN_BYTES];
extern std::int32_t paletteColour[2];  // packed red + 256 green + 65536 blue, levels 0..63
extern bool graphicsScreen;            // true while the drawing screen is shown

// Counts the changes of what a person sees: every write of the screen bitmap, the palette, the
// text screen, the screen switch, and the text cursor's cell or showing calls MarkScreenChanged
// (a writer that puts back what was there may skip it). An unchanged count is an unchanged
// picture, so a host shows the picture again only when the count differs from the one it showed.
extern std::uint64_t screenGeneration;
inline void MarkScreenChanged() {
  ++screenGeneration;
}

inline bool OnScreen(int x, int y) {
  return static_cast<unsigned>(x) < SCREEN_WIDTH && static_cast<unsigned>(y) < SCREEN_HEIGHT;
}
inline void SetPixel(int x, int y) {
  if (!OnScreen(x, y)) return;
  screenBitmap[y * BYTES_PER_ROW + (x >> 3)] |= 0x80 >> (x & 7);
  MarkScreenChanged();
}
inline void ClearPixel(int x, int y) {
  if (!OnScreen(x, y)) return;
  screenBitmap[y * BYTES_PER_ROW + (x >> 3)] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
  MarkScreenChanged();
}
// Colour 0 or 1; -1 for a point off the screen.
inline int ReadPixel(int x, int y) {
  if (!OnScreen(x, y)) return -1;
  return (screenBitmap[y * BYTES_PER_ROW + (x >> 3)] >> (7 - (x & 7))) & 1;
}

// Switches to the drawing screen: all pixels colour 0, black and white, text grid 80x60.
void EnterGraphicsScreen();
// Switches back to the 80x25 text screen, grey on black, cleared.
void RestoreTextScreen();
// Drawing screen: every pixel colour 0. Text screen: the rows of the text window are blanked.
// The text cursor goes to column 1 of the window's top row.
void ClearScreen();

void SetPaletteColour(int colourNumber, std::int32_t value);
std::int32_t ColourValue(std::int32_t red, std::int32_t green, std::int32_t blue);
int ReadScreenByte(std::int32_t offset);
