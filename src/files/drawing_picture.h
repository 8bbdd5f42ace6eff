#pragma once
// A drawing pair's picture, and the pair of a picture: what the pixels of the .DRW and .K bytes
// are, and the bytes that save would write for a picture at the top left of the screen.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/drawing_files.h"

// A 1-bit picture: rows of ceil(width / 8) bytes, leftmost pixel in bit 7, a set bit colour 1,
// padding bits 0.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rows;
  int RowBytes() const { return (width + 7) / 8; }
  void ClearPadding();
};

// The picture of the drawing file read with its companion (empty when there is none), as
// retrieve reads it: a block drawing file gives the block, a screen drawing file the drawing
// area. A companion of zeros (or none) marks a version 1.0 file, a whole screen. Returns false
// with the reason in problem when the files are damaged or do not belong together.
bool PictureOfDrawing(std::span<const std::uint8_t> drawingFile,
                      std::span<const std::uint8_t> companionFile, Bitmap& picture,
                      std::string& problem);

struct DrawingPairBytes {
  std::vector<std::uint8_t> drawingFile;
  Record companion{};
  bool isBlock = false;
};

// The pair that save writes for the rectangle (0, 0)..(w - 1, h - 1) of a screen that shows the
// picture at its top left and nothing else: a block drawing file while the rectangle could be
// marked (at most 632 wide) and its image is small enough, else a screen drawing file. A
// screen drawing of a rectangle that save would not write as a screen (wider than it can mark,
// or a row too small to be read as a block) gets the companion of the whole screen, as the
// shell writes it, so that retrieve reads it as a screen. The picture is at most 640 x 472; the
// screen bitmap is used to compose it.
DrawingPairBytes DrawingOfPicture(const Bitmap& picture);
