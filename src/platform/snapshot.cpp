/*
 * Saves the screen as a picture or as text; each picture is complete in memory before its file is
 * opened.
 */
#include "platform/snapshot.h"

#include <fstream>
#include <vector>

#include "machine/render.h"
#include "machine/screen.h"
#include "machine/view.h"
#include "platform/netpbm.h"
#include "platform/png_writer.h"

namespace {

// A path that cannot be opened leaves the stream failed, so the write does nothing and the result
// is false.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WritePbm(const std::string& path) {
  return WriteBytes(path, EncodePbm(SCREEN_WIDTH, SCREEN_HEIGHT, screenBitmap, BYTES_PER_ROW));
}

// A rendered picture as an RGB PNG (the alpha is always opaque).
bool WritePng(const std::string& path, const RgbaImage& image) {
  const std::vector<std::uint8_t> png =
      EncodePng(image.width, image.height, PngKind::RGBA8_OPAQUE, image.pixels.data(),
                static_cast<std::size_t>(image.width) * RGBA_BYTES);
  // An empty encoding counts as failure before the file is opened, so a file already at path keeps
  // its contents.
  return !png.empty() && WriteBytes(path, png);
}

}  // namespace

bool WriteScreenImage(const std::string& path) {
  // The length test comes first because size() - 4 would wrap around on a shorter path. Case
  // counts: "a.png" gives a PNG, "a.PNG" a PBM.
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) return WritePbm(path);
  RgbaImage image;
  RenderScreen(image, false);
  return WritePng(path, image);
}

bool WriteViewImage(const std::string& path) {
  RgbaImage image;
  RenderView(image, false);
  return WritePng(path, image);
}

bool WriteScreenText(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << ScreenText();
  return static_cast<bool>(out);
}
