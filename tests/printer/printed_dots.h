#pragma once
// The dots that the virtual printer lays, as the printer tests write them down: bit-image lines,
// the screen font's characters and the strikes of a sheet, as (head position from the line's
// start, paper position) in 1/720 and 1/216 inch.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "machine/text.h"
#include "platform/paper.h"
#include "support/dump_keys.h"

constexpr std::uint8_t ESC = 27;

using DotList = std::vector<std::pair<int, int>>;

// The strikes of a sheet, sorted.
inline DotList Dots(const PaperSheet& sheet) {
  DotList dots;
  for (const DotStrike& s : sheet.strikes) dots.push_back({s.x - LINE_START, s.y});
  std::sort(dots.begin(), dots.end());
  return dots;
}

// ESC * m with its columns.
inline Bytes BitImage(int mode, const Bytes& columns) {
  const auto n = columns.size();
  return Cat({{ESC, '*', static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(n & 255),
               static_cast<std::uint8_t>(n >> 8)},
              columns});
}

// The dots of a character of the screen font at (x, y): its 8 columns spread over a column of
// the pitch, each struck `widening` times side by side.
inline DotList GlyphDots(int code, int x, int y, int column, int widening = 1) {
  DotList dots;
  for (int row = 0; row < 8; ++row)
    for (int k = 0; k < 8 * widening; ++k)
      if ((SCREEN_FONT_8X8[code][row] >> (7 - k / widening)) & 1)
        dots.push_back({x + k * column / 8, y + 3 * row});
  return dots;
}

inline DotList Shifted(const DotList& dots, int across, int down) {
  DotList moved;
  for (const auto& [x, y] : dots) moved.push_back({x + across, y + down});
  return moved;
}

// The dots of all the parts, sorted.
inline DotList Joined(std::initializer_list<DotList> parts) {
  DotList all;
  for (const DotList& part : parts) all.insert(all.end(), part.begin(), part.end());
  std::sort(all.begin(), all.end());
  return all;
}
