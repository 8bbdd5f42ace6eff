/*
 * Remembers the drawing area as the last saved or retrieved file gives it back, and compares the
 * screen with it to find unsaved changes. Both Keep functions replace the area and the name
 * together, and KeptDrawingStatus only reads them. The comparison is by content, so a drawing
 * brought back to its kept pixels counts as saved again.
 */
#include "dialogue/kept_drawing.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dialogue/drawing_name.h"
#include "dialogue/globals.h"
#include "machine/screen.h"

namespace {

using Area = std::array<std::uint8_t, SCREEN_IMAGE_BYTES>;

Area kept{};
std::string keptName;

// Exclusive-or of the 8x8 sprite at (x, y), within the drawing area.
void XorSprite(Area& area, int x, int y) {
  for (int row = std::max(y, 0); row < y + 8 && row < STATUS_TOP; ++row)
    for (int column = std::max(x, 0); column < x + 8 && column < SCREEN_WIDTH; ++column)
      area[row * BYTES_PER_ROW + column / 8] ^= static_cast<std::uint8_t>(0x80 >> (column % 8));
}

}  // namespace

void KeepScreenFile(const std::string& fileName) {
  std::memcpy(kept.data(), screenBitmap, kept.size());
  keptName = fileName.substr(LastPartStart(fileName));
}

void KeepBlockFile(const std::string& fileName, int x, int y, std::span<const std::uint8_t> image) {
  kept.fill(0);
  keptName = fileName.substr(LastPartStart(fileName));
  // An image too short for its 4-byte header leaves the kept area blank under the new name.
  if (image.size() < 4) return;
  const int width = image[0] | (image[1] << 8);
  const int height = image[2] | (image[3] << 8);
  // Rows are padded to whole bytes: a width of 10 takes 2 bytes.
  const int rowBytes = (width + 7) / 8;
  for (int row = 0; row < height && y + row < STATUS_TOP; ++row)
    for (int column = 0; column < width && x + column < SCREEN_WIDTH; ++column) {
      const std::size_t at = 4 + static_cast<std::size_t>(row * rowBytes + column / 8);
      if (at < image.size() && (image[at] >> (7 - column % 8)) & 1)
        kept[(y + row) * BYTES_PER_ROW + (x + column) / 8] |=
            static_cast<std::uint8_t>(0x80 >> ((x + column) % 8));
    }
}

DrawingStatus KeptDrawingStatus() {
  DrawingStatus status{keptName, false};
  // This match covers a screen without the sprite; otherwise the sprite is taken off a copy below,
  // so the screen is not touched.
  if (!graphicsScreen || std::memcmp(kept.data(), screenBitmap, kept.size()) == 0) return status;
  // The sprite stands at the cursor whenever sketch mode or a tool waits for a key.
  static Area shown;
  std::memcpy(shown.data(), screenBitmap, shown.size());
  XorSprite(shown, globals.cursorX, globals.cursorY);
  status.unsaved = shown != kept;
  return status;
}
