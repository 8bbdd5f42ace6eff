// Converts a Hershey stroke font (.jhf) into a SORVANE font file (.GLY).
//
// A .jhf glyph is a 5-character number, a 3-character vertex count and that many pairs of
// characters, each coordinate being (character - 'R'); the first pair holds the left and right
// bounds and the pair " R" lifts the pen. A glyph may continue over several physical lines.
// The glyphs appear in ASCII order from the space.
//
// The .GLY file holds 94 records for "!" to "~": the length word (bytes of the point list),
// the size word (low byte the line height, high byte the advance width) and the points as
// (y, x) bytes from the glyph's top-left, the pen-up point being the word 0xFFFF. Hershey units
// are scaled by UNITS_PER_PIXEL, which makes a capital letter about 10 pixels high at 1 x 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int GLYPH_COUNT = 94;
constexpr double UNITS_PER_PIXEL = 2.0;
constexpr int PEN_UP_WORD = 0xFFFF;

struct Vertex {
  int x = 0;
  int y = 0;
  bool penUp = false;
};

struct HersheyGlyph {
  int left = 0;
  int right = 0;
  std::vector<Vertex> vertices;
};

// Reads all glyphs, joining physical lines until a glyph has its announced vertex count.
bool ReadJhf(const char* path, std::vector<HersheyGlyph>& glyphs) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line, record;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    record += line;
    if (record.size() < 8) continue;
    const int count = std::stoi(record.substr(5, 3));
    if (static_cast<int>(record.size()) < 8 + 2 * count) continue;
    HersheyGlyph glyph;
    for (int i = 0; i < count; ++i) {
      const char cx = record[8 + 2 * i], cy = record[9 + 2 * i];
      if (i == 0) {
        glyph.left = cx - 'R';
        glyph.right = cy - 'R';
      } else if (cx == ' ' && cy == 'R') {
        glyph.vertices.push_back({0, 0, true});
      } else {
        glyph.vertices.push_back({cx - 'R', cy - 'R', false});
      }
    }
    glyphs.push_back(glyph);
    record.clear();
  }
  return record.empty();
}

int ToGrid(int units) {
  return static_cast<int>(std::floor(units / UNITS_PER_PIXEL + 0.5));
}

// The strokes of one glyph on the grid: consecutive equal points are merged, and a stroke that
// shrinks to one point keeps it twice so that it still draws a dot.
std::vector<int> PointWords(const HersheyGlyph& glyph, int top) {
  std::vector<int> words;
  std::vector<int> stroke;
  auto endStroke = [&] {
    if (stroke.size() == 1) stroke.push_back(stroke.front());
    if (!stroke.empty()) {
      if (!words.empty()) words.push_back(PEN_UP_WORD);
      words.insert(words.end(), stroke.begin(), stroke.end());
    }
    stroke.clear();
  };
  for (const Vertex& v : glyph.vertices) {
    if (v.penUp) {
      endStroke();
      continue;
    }
    const int x = ToGrid(v.x - glyph.left), y = ToGrid(v.y - top);
    const int word = y | (x << 8);
    if (stroke.empty() || stroke.back() != word) stroke.push_back(word);
  }
  endStroke();
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: hershey_gly FONT.jhf OUT.GLY\n";
    return 2;
  }
  std::vector<HersheyGlyph> glyphs;
  if (!ReadJhf(argv[1], glyphs) || glyphs.size() < GLYPH_COUNT + 1) {
    std::cerr << "hershey_gly: " << argv[1] << " does not hold the glyphs from space to ~\n";
    return 1;
  }
  // Record g is glyph g of the file: glyph 0 is the space, which has no record.
  int top = 0, bottom = 0;
  for (int g = 1; g <= GLYPH_COUNT; ++g)
    for (const Vertex& v : glyphs[g].vertices)
      if (!v.penUp) {
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
  const int lineHeight = ToGrid(bottom - top);

  std::vector<unsigned char> bytes;
  auto word = [&bytes](int v) {
    bytes.push_back(static_cast<unsigned char>(v & 0xFF));
    bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
  };
  for (int g = 1; g <= GLYPH_COUNT; ++g) {
    const std::vector<int> points = PointWords(glyphs[g], top);
    const int width = ToGrid(glyphs[g].right - glyphs[g].left);
    word(2 * static_cast<int>(points.size()));
    word(lineHeight | (width << 8));
    for (const int p : points) word(p);
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
