#pragma once
// Key scripts and byte streams for the screen dump tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Bytes put together from pieces.
inline Bytes Cat(std::initializer_list<Bytes> pieces) {
  Bytes all;
  for (const Bytes& p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}
inline Bytes Repeat(const Bytes& piece, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// "Right*3 " and the like; nothing for a count of 0.
inline std::string Keys(const char* key, int count) {
  return count > 0 ? std::string(key) + "*" + std::to_string(count) + " " : "";
}

// From sketch mode: sets the pixels one after the other with 1-pixel steps, starting from
// (0, 0), and leaves the pen in Safety. Insert and a step set the pixel under the cursor.
inline std::string SetPixelsKeys(const std::vector<std::pair<int, int>>& pixels) {
  std::string keys = "Ctrl-Home Tab ";
  int x = 0, y = 0;
  for (const auto& [px, py] : pixels) {
    keys += px >= x ? Keys("Right", px - x) : Keys("Left", x - px);
    keys += py >= y ? Keys("Down", py - y) : Keys("Up", y - py);
    keys += "Insert Right F12 ";
    x = px < 631 ? px + 1 : px;
    y = py;
  }
  return keys + "\n";
}

// F3 with the answers (for example "n 1 8") and the corner marked at (x, y).
inline std::string DumpKeys(const std::string& answers, int x, int y) {
  return "F3 " + answers + " Ctrl-Home Tab " + Keys("Right", x) + Keys("Down", y) + "Enter\n";
}
