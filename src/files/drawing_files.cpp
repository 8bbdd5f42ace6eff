/*
 * Turns a drawing's corner rectangle into its companion record and back, and tells from the
 * corners alone whether a pair is a block, a screen or damaged. Save packs the corners it marked;
 * retrieve unpacks them into the shared blockSpec and runs these tests before it changes the
 * picture.
 */
#include "files/drawing_files.h"

#include <cmath>

#include "dialogue/status_line.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"

BlockSpec blockSpec;

std::string DrawingFileName(const std::string& base) {
  return base + ".DRW";
}
std::string CompanionFileName(const std::string& base) {
  return base + ".K";
}

namespace {

void PackWord(Record& record, int offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  record[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  record[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t UnpackWord(const Record& record, int offset) {
  // The cast restores the sign: FF FF gives 65535, then -1, so a negative corner survives the
  // round trip.
  return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

}  // namespace

Record PackBlockSpec(const BlockSpec& corners) {
  Record record{};
  PackWord(record, 0, corners.leftX);
  PackWord(record, 2, corners.rightX);
  PackWord(record, 4, corners.topY);
  PackWord(record, 6, corners.bottomY);
  return record;
}

BlockSpec UnpackBlockSpec(const Record& record) {
  return BlockSpec{UnpackWord(record, 0), UnpackWord(record, 2), UnpackWord(record, 4),
                   UnpackWord(record, 6)};
}

// Corners 0..8 by 0..1 give floor(16 / 8) = 2 bytes x 2 rows + 4 = 8.
std::int32_t ImageSize(const BlockSpec& corners) {
  // Every 16-bit record gives a size well inside 32 bits (at most 8,193 x 65,536 + 4).
  const float rowBytes = std::floor(static_cast<float>(corners.rightX - corners.leftX + 8) / 8.0f);
  const float rows = static_cast<float>(corners.bottomY - corners.topY + 1);
  return static_cast<std::int32_t>(std::lround(rowBytes * rows + 4.0f));
}

bool IsBlockImageSize(std::int32_t imageSize) {
  // 5 is a single row at most 8 pixels wide.
  return imageSize > 5 && imageSize < BLOCK_SIZE_LIMIT;
}

bool MarksVersion1File(const BlockSpec& corners) {
  // The sum wraps: 20000 + 20000 becomes -25536 and counts as marked.
  const auto sum =
      static_cast<std::int16_t>(corners.leftX + corners.topY + corners.rightX + corners.bottomY);
  return sum < 1;
}

bool OnScreenInOrder(const BlockSpec& corners) {
  return corners.leftX >= 0 && corners.leftX <= corners.rightX && corners.rightX < SCREEN_WIDTH &&
         corners.topY >= 0 && corners.topY <= corners.bottomY && corners.bottomY < SCREEN_HEIGHT;
}

bool CompanionIsDamaged(const BlockSpec& corners) {
  const bool isBlock = IsBlockImageSize(ImageSize(corners));
  // With leftX -1 and the rest 0, the size is 5 and the sum -1, so the record passes although it
  // is off the screen.
  return (isBlock || !MarksVersion1File(corners)) && !OnScreenInOrder(corners);
}

bool BlockHeaderMatches(const BlockSpec& corners, std::span<const std::uint8_t> image) {
  // Size alone cannot tell widths 9 and 16 apart, as both take 2 bytes a row.
  const int width = image[0] | (image[1] << 8);
  const int height = image[2] | (image[3] << 8);
  return width == corners.rightX - corners.leftX + 1 &&
         height == corners.bottomY - corners.topY + 1;
}

int AskFileQuestion(std::string_view question) {
  ClearStatusLine();
  SetTextWindow(STATUS_ROW, STATUS_ROW);
  StatusPrompt();
  WriteText(question);
  return WaitAnswer("YN");
}
