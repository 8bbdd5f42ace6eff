#pragma once
// Reads back the printed pages: an 8-bit grey PNG with the resolution it records, and what
// pdfinfo says of a PDF.
// A test that includes this links PNG::PNG.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct GreyPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom
  int pixelsPerInch = 0;             // from the pHYs chunk, 0 without one

  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline bool ReadGreyPng(const std::filesystem::path& path, GreyPng& out) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_GRAY;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return false;
  // pHYs: pixels per metre across and down, and the unit (1 = metre).
  const std::size_t at = bytes.find("pHYs");
  out.pixelsPerInch = 0;
  if (at != std::string::npos && at + 13 <= bytes.size() && bytes[at + 12] == 1) {
    std::uint32_t perMetre = 0;
    for (int i = 0; i < 4; ++i)
      perMetre = perMetre * 256 + static_cast<std::uint8_t>(bytes[at + 4 + i]);
    out.pixelsPerInch = static_cast<int>(perMetre * 0.0254 + 0.5);
  }
  return true;
}

// What pdfinfo says of a PDF: its page count and the size of its first page in points, or
// false when pdfinfo is not there or does not read the file.
inline bool PdfPages(const std::filesystem::path& path, int& pages, std::string& size) {
  const std::string command = "pdfinfo '" + path.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  const int status = pclose(pipe);
  if (status != 0) return false;
  const std::size_t p = text.find("Pages:");
  const std::size_t s = text.find("Page size:");
  if (p == std::string::npos || s == std::string::npos) return false;
  pages = std::stoi(text.substr(p + 6));
  size = text.substr(s + 10, text.find('\n', s) - s - 10);
  size.erase(0, size.find_first_not_of(' '));
  return true;
}

inline bool HavePdfinfo() {
  return std::system("pdfinfo -v >/dev/null 2>&1") == 0;
}
