/*
 * Converts between the bytes of a drawing pair and a 1-bit picture. Reading checks the
 * memory-image header first, then the companion's rectangle, then that the two agree, and fills
 * the picture only once all have passed. Writing goes through the shared screenBitmap: the picture
 * is laid out there, and either a block is captured from it or the whole drawing area is taken.
 * Both directions choose block or screen by the same size rule, so a written pair reads back as
 * the kind it was written as.
 */
#include "files/drawing_picture.h"

#include <algorithm>
#include <cstring>

#include "machine/blocks.h"
#include "machine/screen.h"
#include "platform/memory_image_files.h"

namespace {

int Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

std::string Size(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Copies rows of ceil(width / 8) bytes that lie stride bytes apart.
void TakeRows(const std::uint8_t* rows, std::size_t stride, Bitmap& picture) {
  const int rowBytes = picture.RowBytes();
  // Width and height must be set before the call, since the row size and the allocation come from
  // them.
  picture.rows.assign(static_cast<std::size_t>(rowBytes) * picture.height, 0);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(&picture.rows[static_cast<std::size_t>(y) * rowBytes],
                rows + static_cast<std::size_t>(y) * stride, rowBytes);
  picture.ClearPadding();
}

}  // namespace

void Bitmap::ClearPadding() {
  // Width 9 shifts by 7 and keeps 0x80, the one used pixel. Width 16 shifts by 0 and keeps the
  // whole byte; without the outer % 8 it would shift by 8 and wipe it.
  const auto keep = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y + 1) * RowBytes() - 1] &= keep;
}

bool PictureOfDrawing(std::span<const std::uint8_t> drawingFile,
                      std::span<const std::uint8_t> companionFile, Bitmap& picture,
                      std::string& problem) {
  // The size test comes first, so the marker byte is read only when a full header is there.
  if (drawingFile.size() < MEMORY_IMAGE_HEADER_BYTES || drawingFile[0] != MEMORY_IMAGE_MARKER) {
    problem = "not a drawing file (no memory-image header)";
    return false;
  }
  const int length = MemoryImageLength(drawingFile.first<MEMORY_IMAGE_HEADER_BYTES>());
  const std::span<const std::uint8_t> data = drawingFile.subspan(MEMORY_IMAGE_HEADER_BYTES);
  // Only too little data is refused; bytes after the stated length are ignored.
  if (data.size() < static_cast<std::size_t>(length)) {
    problem = "the drawing file is cut short: its header says " + std::to_string(length) +
              " bytes, it holds " + std::to_string(data.size());
    return false;
  }
  // Bytes beyond the end of the companion read as 0, as in a record read.
  Record record{};
  std::copy_n(companionFile.begin(), std::min(companionFile.size(), record.size()), record.begin());
  const BlockSpec corners = UnpackBlockSpec(record);
  // An empty companion passes: four zeros give image size 5, which is no block, and sum 0, which
  // marks version 1.0. The file is then held to the screen length below.
  if (CompanionIsDamaged(corners)) {
    problem = "the companion holds no rectangle of the screen (" + std::to_string(corners.leftX) +
              ", " + std::to_string(corners.rightX) + ", " + std::to_string(corners.topY) + ", " +
              std::to_string(corners.bottomY) + ")";
    return false;
  }

  const std::int32_t imageSize = ImageSize(corners);
  if (IsBlockImageSize(imageSize)) {
    const int width = corners.rightX - corners.leftX + 1;
    const int height = corners.bottomY - corners.topY + 1;
    // The length is compared first: once it equals a block size it is at least 6, so the header
    // words that BlockHeaderMatches reads are present.
    if (length != imageSize || !BlockHeaderMatches(corners, data)) {
      problem = "the companion describes a " + Size(width, height) + " block of " +
                std::to_string(imageSize) + " bytes; the drawing file holds " +
                (length >= 4 ? "a " + Size(Word(data, 0), Word(data, 2)) + " block of " : "") +
                std::to_string(length) + " bytes";
      return false;
    }
    picture.width = width;
    picture.height = height;
    // Pixels start after the two size words, and block rows lie without gaps, so the stride is the
    // row size itself.
    TakeRows(data.data() + 4, static_cast<std::size_t>(picture.RowBytes()), picture);
    return true;
  }
  if (length != SCREEN_IMAGE_BYTES) {
    problem = std::string(MarksVersion1File(corners)
                              ? "without a companion record the drawing file must hold "
                              : "the companion describes a screen drawing of ") +
              std::to_string(SCREEN_IMAGE_BYTES) + " bytes; the drawing file holds " +
              std::to_string(length);
    return false;
  }
  picture.width = SCREEN_WIDTH;
  // The status line's first row, which WHOLE_SCREEN_SPEC includes, is left out of the picture.
  picture.height = STATUS_TOP;
  TakeRows(data.data(), BYTES_PER_ROW, picture);
  return true;
}

DrawingPairBytes DrawingOfPicture(const Bitmap& picture) {
  // This overwrites whatever drawing the screen held. Clearing first keeps old pixels out of a
  // screen drawing saved from a smaller picture.
  std::fill(std::begin(screenBitmap), std::end(screenBitmap), 0);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(&screenBitmap[y * BYTES_PER_ROW],
                &picture.rows[static_cast<std::size_t>(y) * picture.RowBytes()],
                picture.RowBytes());
  MarkScreenChanged();
  const BlockSpec marked{0, static_cast<std::int16_t>(picture.width - 1), 0,
                         static_cast<std::int16_t>(picture.height - 1)};
  const std::int32_t imageSize = ImageSize(marked);
  DrawingPairBytes pair;
  // At width 632, 414 rows give 79 x 414 + 4 = 32710 and a block; 415 rows give 32789 and a
  // screen.
  if (picture.width <= CURSOR_MAX_X + 1 && IsBlockImageSize(imageSize)) {
    ImageBuffer buffer = MakeImageBuffer(imageSize);
    CaptureBlock(0, 0, picture.width - 1, picture.height - 1, buffer);
    pair.drawingFile = MemoryImageBytes(buffer.data(), imageSize);
    pair.companion = PackBlockSpec(marked);
    pair.isBlock = true;
  } else {
    pair.drawingFile = MemoryImageBytes(screenBitmap, SCREEN_IMAGE_BYTES);
    // Save writes the marked corners when its rectangle is too large for a block; a rectangle it
    // cannot mark, or one too small to be read as a block, gets the whole screen's.
    const bool markable = picture.width <= CURSOR_MAX_X + 1 && imageSize >= BLOCK_SIZE_LIMIT;
    // A 640 x 100 picture shows the need: its own corners give 8004 bytes, which would be read as
    // a block although the file holds a screen.
    pair.companion = PackBlockSpec(markable ? marked : WHOLE_SCREEN_SPEC);
  }
  return pair;
}
