// Writes a stroke font file of 94 records in the glyph layout: every glyph is a box outline
// 10 units high and 6 wide. It stands in until the fonts are built from a real source.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  auto word = [out](int v) {
    std::fputc(v & 0xFF, out);
    std::fputc((v >> 8) & 0xFF, out);
  };
  const int points[][2] = {{0, 0}, {0, 6}, {10, 6}, {10, 0}, {0, 0}};  // (y, x)
  for (int g = 0; g < 94; ++g) {
    word(2 * 5);
    word(10 | (6 << 8));
    for (const auto& p : points) word(p[0] | (p[1] << 8));
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
