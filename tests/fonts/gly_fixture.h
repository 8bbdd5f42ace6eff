#pragma once
// Hand-made stroke font files for the tests: 94 records, every glyph not given an empty record.
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "support/headless.h"

constexpr std::uint16_t PEN_UP = 0xFFFF;

// A point word: y in the low byte, x in the high byte.
constexpr std::uint16_t P(int x, int y) {
  return static_cast<std::uint16_t>((y & 0xFF) | ((x & 0xFF) << 8));
}

struct FixtureGlyph {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> points;
};

inline void PushWord(std::vector<std::uint8_t>& bytes, std::uint16_t w) {
  bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(w >> 8));
}

inline std::vector<std::uint8_t> MakeFont(const std::map<char, FixtureGlyph>& glyphs) {
  std::vector<std::uint8_t> bytes;
  for (int code = 33; code <= 126; ++code) {
    const auto it = glyphs.find(static_cast<char>(code));
    const FixtureGlyph g = it == glyphs.end() ? FixtureGlyph{} : it->second;
    PushWord(bytes, static_cast<std::uint16_t>(2 * g.points.size()));
    PushWord(bytes, P(g.width, g.height));
    for (const std::uint16_t p : g.points) PushWord(bytes, p);
  }
  return bytes;
}

// A scratch directory that serves as drive D with the given WIRE.GLY.
inline std::filesystem::path FontDrive(const std::vector<std::uint8_t>& wire) {
  const std::filesystem::path dir = ScratchDirectory();
  std::filesystem::create_directories(dir / "SV3");
  WriteFileBytes(dir / "SV3" / "WIRE.GLY", wire);
  return dir;
}
