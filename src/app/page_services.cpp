#include "app/page_services.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "app/convert_image.h"
#include "app/error_handler.h"
#include "dialogue/globals.h"
#include "files/drawing_files.h"
#include "files/drawing_picture.h"
#include "machine/screen.h"
#include "platform/drives.h"
#include "platform/host_files.h"
#include "platform/memory_image_files.h"
#include "platform/replace_files.h"
#include "printer/escp_interpreter.h"

namespace {

constexpr int INK_THRESHOLD = 128;  // convert's default
constexpr std::size_t MAX_BASE_LENGTH = 8;
constexpr std::size_t SCREEN_DRAWING_FILE_BYTES = MEMORY_IMAGE_HEADER_BYTES + SCREEN_IMAGE_BYTES;

// Whether the bytes hold the drawing area as it stands, but for the cursor's cell.
bool SameDrawingArea(const std::uint8_t* area) {
  const int left = std::clamp(globals.cursorX, 0, SCREEN_WIDTH - 1) / 8;
  const int right = std::clamp(globals.cursorX + 7, 0, SCREEN_WIDTH - 1) / 8;
  for (int y = 0; y < STATUS_TOP; ++y) {
    const bool cursorRow = y >= globals.cursorY && y < globals.cursorY + 8;
    for (int k = 0; k < BYTES_PER_ROW; ++k) {
      if (cursorRow && k >= left && k <= right) continue;
      if (area[y * BYTES_PER_ROW + k] != screenBitmap[y * BYTES_PER_ROW + k]) return false;
    }
  }
  return true;
}

// Whether a whole-screen drawing file in the directory holds the drawing area.
bool KeptIn(const std::string& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".DRW" || !entry.is_regular_file(error) ||
        entry.file_size(error) != SCREEN_DRAWING_FILE_BYTES)
      continue;
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (ReadHostFile(entry.path().string(), bytes, problem) &&
        bytes.size() == SCREEN_DRAWING_FILE_BYTES &&
        SameDrawingArea(bytes.data() + MEMORY_IMAGE_HEADER_BYTES))
      return true;
  }
  return false;
}

// The drawing area blank, but for the cursor's cell.
bool BlankDrawingArea() {
  static const std::vector<std::uint8_t> blank(SCREEN_IMAGE_BYTES, 0);
  return SameDrawingArea(blank.data());
}

std::string PairBase(const std::string& name) {
  std::string base;
  for (const char c : std::filesystem::path(name).stem().string())
    if (std::isalnum(static_cast<unsigned char>(c)) && base.size() < MAX_BASE_LENGTH)
      base += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base.empty() ? "PICTURE" : base;
}

std::string WriteProblem(int number) {
  return number == ERR_DISK_FULL ? "the browser's storage is full"
                                 : "it could not be written (error " + std::to_string(number) + ")";
}

}  // namespace

bool DrawingUnsaved() {
  if (!graphicsScreen || BlankDrawingArea()) return false;
  std::string drive;
  HostPath("A:", drive);
  return !KeptIn(".") && (drive.empty() || !KeptIn(drive));
}

bool RescueUnsavedDrawing() {
  return DrawingUnsaved() && RescueDrawing();
}

GreyImage GreyOfRgba(int width, int height, std::span<const std::uint8_t> rgba) {
  GreyImage image;
  image.width = width;
  image.height = height;
  image.grey.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < image.grey.size() && 4 * i + 3 < rgba.size(); ++i) {
    const std::uint8_t* p = &rgba[4 * i];
    image.grey[i] = OverWhite(Luma(p[0], p[1], p[2]), p[3]);
  }
  return image;
}

std::string OpenPicture(const std::string& base, const GreyImage& picture, std::string& problem) {
  if (picture.width <= 0 || picture.height <= 0) {
    problem = "the picture is empty";
    return "";
  }
  const Bitmap ink =
      InkOfGrey(FitWithin(picture, SCREEN_WIDTH, STATUS_TOP), GreyToInk::THRESHOLD, INK_THRESHOLD);
  const DrawingPairBytes pair = DrawingOfPicture(ink);
  const std::string pairBase = PairBase(base);
  // The companion first and the drawing file last, as save writes the pair.
  const NewFile files[] = {
      {CompanionFileName(pairBase),
       std::vector<std::uint8_t>(pair.companion.begin(), pair.companion.end())},
      {DrawingFileName(pairBase), pair.drawingFile}};
  if (const int e = ReplaceFiles(files)) {
    problem = WriteProblem(e);
    return "";
  }
  return DrawingFileName(pairBase);
}

bool OpenDrawing(const std::string& drawingName, std::span<const std::uint8_t> drawing,
                 const std::string& companionName, std::span<const std::uint8_t> companion,
                 std::string& problem) {
  Bitmap picture;
  if (!PictureOfDrawing(drawing, companion, picture, problem)) return false;
  std::vector<NewFile> files;
  if (!companionName.empty())
    files.push_back({companionName, std::vector<std::uint8_t>(companion.begin(), companion.end())});
  files.push_back({drawingName, std::vector<std::uint8_t>(drawing.begin(), drawing.end())});
  if (const int e = ReplaceFiles(files)) {
    problem = WriteProblem(e);
    return false;
  }
  return true;
}

RgbaImage DrawingAreaRgba(bool paperColours) {
  std::uint8_t colour[2][RGBA_BYTES] = {{255, 255, 255, 255}, {0, 0, 0, 255}};
  if (!paperColours)
    for (int c = 0; c < 2; ++c) PaletteRgb(paletteColour[c], colour[c]);
  RgbaImage image;
  image.width = SCREEN_WIDTH;
  image.height = STATUS_TOP;
  image.pixels.resize(static_cast<std::size_t>(SCREEN_WIDTH) * STATUS_TOP * RGBA_BYTES);
  std::uint8_t* pixel = image.pixels.data();
  for (int y = 0; y < STATUS_TOP; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x, pixel += RGBA_BYTES)
      std::memcpy(pixel, colour[ReadPixel(x, y)], RGBA_BYTES);
  return image;
}

std::vector<InkedSheet> PrintedSheets(const std::string& path, std::size_t offset, int dpi) {
  std::vector<std::uint8_t> stream;
  std::string problem;
  if (!ReadHostFile(path, stream, problem) || stream.size() <= offset) return {};
  // Each sheet is inked as it comes off the printer, so that one sheet is held at a time.
  std::vector<InkedSheet> sheets;
  InterpretEscp(std::span<const std::uint8_t>(stream).subspan(offset), PAPER_LETTER,
                [&](const PaperSheet& sheet) {
                  sheets.push_back(InkSheet(sheet, PAPER_LETTER, dpi));
                  return true;
                });
  if (sheets.empty())
    sheets.push_back(InkSheet({}, PAPER_LETTER, dpi));  // blank paper all the same
  return sheets;
}
