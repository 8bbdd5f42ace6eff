#pragma once
// Key-script helpers for the tool tests: reaching a point in the positioning dialogue, and the
// picture that a run left with the cursor sprite taken off.
#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/headless.h"

// Keys that move the positioning dialogue (which starts in 8-pixel steps) from one point to
// another, away from the edges: fast steps, then Tab and single steps.
inline std::string PickKeys(int fromX, int fromY, int toX, int toY) {
  std::string keys;
  auto steps = [&keys](int distance, const char* minus, const char* plus, int unit) {
    const int n = std::abs(distance) / unit;
    if (n > 0) keys += std::string(distance < 0 ? minus : plus) + "*" + std::to_string(n) + " ";
    return distance - (distance < 0 ? -n : n) * unit;
  };
  const int restX = steps(toX - fromX, "Left", "Right", 8);
  const int restY = steps(toY - fromY, "Up", "Down", 8);
  if (restX != 0 || restY != 0) {
    keys += "Tab ";
    steps(restX, "Left", "Right", 1);
    steps(restY, "Up", "Down", 1);
  }
  return keys + "Enter ";
}

// The sketch cursor as the status line shows it at the end of the run.
struct Cursor {
  int x = -1, y = -1;
};
inline Cursor CursorOf(const HeadlessRun& run) {
  std::smatch match;
  const std::string status = run.StatusLine();
  static const std::regex pattern("X = *(\\d+) +Y = *(\\d+)");
  if (!std::regex_search(status, match, pattern)) return {};
  return {std::stoi(match[1]), std::stoi(match[2])};
}

// The drawing area (rows 0..471) with the sprite at the cursor put back to the picture.
inline std::vector<std::uint8_t> Picture(const HeadlessRun& run) {
  std::vector<std::uint8_t> picture = run.screen;
  if (picture.size() != 38400) return picture;
  const Cursor cursor = CursorOf(run);
  for (int y = cursor.y; y < cursor.y + 8; ++y)
    for (int x = cursor.x; x < cursor.x + 8; ++x) {
      const bool shown = run.Pixel(x, y) == 1;
      std::uint8_t& byte = picture[static_cast<std::size_t>(y * 80 + x / 8)];
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      byte = shown ? static_cast<std::uint8_t>(byte & ~bit) : static_cast<std::uint8_t>(byte | bit);
    }
  picture.resize(472 * 80);
  return picture;
}

inline int PictureBit(const std::vector<std::uint8_t>& picture, int x, int y) {
  if (x < 0 || x > 639 || y < 0 || y > 471) return 0;
  return (picture[static_cast<std::size_t>(y * 80 + x / 8)] >> (7 - x % 8)) & 1;
}

// The bounding box and the number of set pixels of a picture.
struct Extent {
  int left = 9999, right = -1, top = 9999, bottom = -1, count = 0;
};
inline Extent Measure(const std::vector<std::uint8_t>& picture) {
  Extent e;
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x)
      if (PictureBit(picture, x, y)) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
        ++e.count;
      }
  return e;
}
