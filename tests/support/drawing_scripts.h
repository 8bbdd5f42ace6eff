#pragma once
// Key scripts and fixture files for the drawing-file tests: reaching a point with the cursor
// keys, typing a name into the field, memory-image files built byte by byte, random pictures,
// and the drawing area of a finished run with the cursor sprite taken off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/headless.h"

constexpr int AREA_BYTES = 37760;  // pixel rows 0..471

// From anywhere to (x, y) in PickPoint or the marking loop of save: Ctrl-Home, fast steps of 8,
// then single steps; both loops start fast and are left fast.
inline std::string KeysTo(int x, int y) {
  std::string keys = "Ctrl-Home ";
  auto axis = [&keys](int v, const char* key) {
    if (v / 8) keys += std::string(key) + "*" + std::to_string(v / 8) + " ";
    if (v % 8) keys += std::string("Tab ") + key + "*" + std::to_string(v % 8) + " Tab ";
  };
  axis(x, "Right");
  axis(y, "Down");
  return keys;
}

// Clears whatever the field offers and types the name.
inline std::string TypeName(const std::string& name) {
  return "Backspace*60 \"" + name + "\" Enter ";
}

// F1 up to the SAVED message for the rectangle (x1, y1)-(x2, y2).
inline std::string SaveKeys(const std::string& name, int x1, int y1, int x2, int y2) {
  return "F1 y " + TypeName(name) + KeysTo(x1, y1) + "Enter " + KeysTo(x2, y2) + "Enter ";
}

// F2 of a screen drawing file without a companion: the version 1.0 question, then the overwrite
// question, both answered Y.
inline std::string RetrieveVersion1Keys(const std::string& name) {
  return "F2 y " + TypeName(name) + "y y ";
}

// F2 of a block drawing file placed at (x, y) with the answer L or W.
inline std::string RetrieveBlockKeys(const std::string& name, int x, int y, char action) {
  return "F2 y " + TypeName(name) + KeysTo(x, y) + "Enter " + std::string(1, action) + " ";
}

inline std::vector<std::uint8_t> MemoryImage(int segment, const std::vector<std::uint8_t>& data,
                                             int lengthField = -1) {
  const int length = lengthField < 0 ? static_cast<int>(data.size()) : lengthField;
  std::vector<std::uint8_t> file(7 + data.size());
  file[0] = 0xFD;
  file[1] = static_cast<std::uint8_t>(segment & 0xFF);
  file[2] = static_cast<std::uint8_t>(segment >> 8);
  file[5] = static_cast<std::uint8_t>(length & 0xFF);
  file[6] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
  std::copy(data.begin(), data.end(), file.begin() + 7);
  return file;
}

inline std::vector<std::uint8_t> ScreenDrawing(const std::vector<std::uint8_t>& area) {
  return MemoryImage(0xA000, area);
}

inline std::vector<std::uint8_t> CompanionRecord(int leftX, int rightX, int topY, int bottomY) {
  std::vector<std::uint8_t> record;
  for (const int v : {leftX, rightX, topY, bottomY}) {
    record.push_back(static_cast<std::uint8_t>(v & 0xFF));
    record.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  return record;
}

inline std::vector<std::uint8_t> RandomArea(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> area(AREA_BYTES);
  for (std::uint8_t& b : area) b = static_cast<std::uint8_t>(random());
  return area;
}

inline int AreaPixel(const std::vector<std::uint8_t>& area, int x, int y) {
  return (area[y * 80 + x / 8] >> (7 - x % 8)) & 1;
}

// The drawing area with the margin right of x = 631 cleared, as save leaves it.
inline std::vector<std::uint8_t> WithoutMargin(std::vector<std::uint8_t> area) {
  for (int y = 0; y < 472; ++y) area[y * 80 + 79] = 0;
  return area;
}

// The block image of the rectangle, packed pixel by pixel.
inline std::vector<std::uint8_t> BlockImage(const std::vector<std::uint8_t>& area, int x1, int y1,
                                            int x2, int y2) {
  const int w = x2 - x1 + 1, h = y2 - y1 + 1, rowBytes = (w + 7) / 8;
  std::vector<std::uint8_t> image = {
      static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8),
      static_cast<std::uint8_t>(h & 0xFF), static_cast<std::uint8_t>(h >> 8)};
  for (int y = y1; y <= y2; ++y) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int x = x1; x <= x2; ++x)
      if (y < 472 && AreaPixel(area, x, y))
        row[(x - x1) / 8] |= static_cast<std::uint8_t>(0x80 >> ((x - x1) % 8));
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

// The drawing area as the run left it.
inline std::vector<std::uint8_t> ShownArea(const HeadlessRun& run) {
  return {run.screen.begin(), run.screen.begin() + AREA_BYTES};
}

// The drawing area that the run left, with the 8x8 cursor sprite at (x, y) put back off it.
inline std::vector<std::uint8_t> DrawingArea(const HeadlessRun& run, int x, int y) {
  std::vector<std::uint8_t> area = ShownArea(run);
  for (int row = y; row < y + 8 && row < 472; ++row)
    for (int column = x; column < x + 8; ++column)
      area[row * 80 + column / 8] ^= static_cast<std::uint8_t>(0x80 >> (column % 8));
  return area;
}

// Whether the cursor read-out of the status line ("X = nnn    Y = nnn" from column 44) shows
// (x, y).
inline ::testing::AssertionResult CursorAt(const HeadlessRun& run, int x, int y) {
  const std::string line = run.StatusLine();
  const auto xAt = line.find("X = ");
  const auto yAt = line.find("Y = ");
  if (xAt == std::string::npos || yAt == std::string::npos)
    return ::testing::AssertionFailure() << "no cursor read-out in \"" << line << "\"";
  const int shownX = std::stoi(line.substr(xAt + 4, 3)),
            shownY = std::stoi(line.substr(yAt + 4, 3));
  if (shownX == x && shownY == y) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the cursor is at (" << shownX << ", " << shownY << ")";
}

// A key script and where it leaves the sketch cursor.
struct KeysAndCursor {
  std::string keys;
  int x, y;
};
