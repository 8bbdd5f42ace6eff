#pragma once
// Block images: a rectangle of the screen packed as width word, height word, then rows of
// ceil(width / 8) bytes, leftmost pixel in bit 7, padding bits 0. An image buffer holds 16-bit
// words with indices from 1; byte 0 of the image is the low byte of word 1.
#include <cstdint>
#include <span>
#include <vector>

constexpr int BLOCK_OR = 0;
constexpr int BLOCK_REPLACE = 3;
constexpr int BLOCK_XOR = 4;

using ImageBuffer = std::vector<std::uint8_t>;

// A zeroed buffer of words 1..highestIndex (2 x highestIndex bytes).
ImageBuffer MakeImageBuffer(int highestIndex);

// floor((x2 - x1 + 8) / 8) x (y2 - y1 + 1) + 4: the byte size of the rectangle's image.
std::int16_t BlockArraySize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

// Copies the rectangle (corners in either order) into the buffer; error 5 when it is too small.
void CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
// Draws the image with its top-left pixel at (x, y); error 5 unless it lies wholly on the screen.
void PutBlock(int x, int y, std::span<const std::uint8_t> buffer, int action);

// Only cursor sprites are put by exclusive-or, and each is taken away again by a second put at
// the same place; the puts not yet taken away are noted. ToggleShownSprites puts each of them
// once more: the screen then shows the picture as drawn, and after a second call the sprites
// again.
void ToggleShownSprites();
// The sprites shown so far stay on the screen as part of the picture (the sprites of a
// procedure abandoned by a restart of sketch mode).
void ForgetSprites();
