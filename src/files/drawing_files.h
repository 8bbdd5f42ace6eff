#pragma once
// The drawing file pair: base + ".DRW", a memory-image file of the drawing area (a screen
// drawing file) or of a block image (a block drawing file), and base + ".K", the companion file
// whose record 1 holds the rectangle the pixels came from.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/screen.h"
#include "platform/numbered_files.h"

// A block image of this many bytes or more is saved, and read back, as the whole screen.
constexpr std::int32_t BLOCK_SIZE_LIMIT = 32768;

// The companion record: the corners of the rectangle, in the field order x, x, y, y.
struct BlockSpec {
  std::int16_t leftX = 0;
  std::int16_t rightX = 0;
  std::int16_t topY = 0;
  std::int16_t bottomY = 0;
};

// The rectangle of a screen drawing file: the drawing area and the status line's first row.
constexpr BlockSpec WHOLE_SCREEN_SPEC{0, SCREEN_WIDTH - 1, 0, STATUS_TOP};

extern BlockSpec blockSpec;
std::string DrawingFileName(const std::string& base);
std::string CompanionFileName(const std::string& base);

// Least significant byte first, leftX, rightX, topY, bottomY.
Record PackBlockSpec(const BlockSpec& corners);
BlockSpec UnpackBlockSpec(const Record& record);

// floor((rightX - leftX + 8) / 8) x (bottomY - topY + 1) + 4 in single precision, rounded: the
// byte size of the block image of the rectangle.
std::int32_t ImageSize(const BlockSpec& corners);
// The kind rule: 6 .. BLOCK_SIZE_LIMIT - 1 is a block drawing file, anything else the screen.
bool IsBlockImageSize(std::int32_t imageSize);
// A record whose fields add up (in 16-bit arithmetic) to 0 or less marks a drawing file without
// a companion: a version 1.0 file, which holds the whole drawing area.
bool MarksVersion1File(const BlockSpec& corners);
// Whether the rectangle has its corners in order (upper-left, lower-right) and on the screen.
bool OnScreenInOrder(const BlockSpec& corners);
// A damaged companion (corners reversed or off the screen) loads nothing. A block needs a sound
// rectangle even when its record marks a version 1.0 file; a version 1.0 screen needs none.
bool CompanionIsDamaged(const BlockSpec& corners);
// Whether the width and height words that begin a block image (at least 4 bytes) are those of
// the rectangle.
bool BlockHeaderMatches(const BlockSpec& corners, std::span<const std::uint8_t> image);

// The first question of save and retrieve, asked with the text window confined to the status
// line (the caller resets it): Y, N or Esc.
int AskFileQuestion(std::string_view question);
