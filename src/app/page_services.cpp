/*
 * Carries pictures between byte buffers and the program's files, screen and printer stream. An
 * RGBA picture goes through GreyOfRgba and OpenPicture to become a new drawing pair; a ready
 * drawing is checked by OpenDrawing and written byte for byte. The other way, the drawing area
 * becomes RGBA pixels and a printer stream becomes inked sheets. A failed opening is told by an
 * empty name or false, with the reason in problem.
 */
#include "app/page_services.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "app/convert_image.h"
#include "app/error_handler.h"
#include "files/drawing_files.h"
#include "files/drawing_picture.h"
#include "machine/drawing_status.h"
#include "machine/screen.h"
#include "platform/host_files.h"
#include "platform/replace_files.h"
#include "printer/escp_interpreter.h"

namespace {

constexpr int INK_THRESHOLD = 128;  // convert's default
constexpr std::size_t MAX_BASE_LENGTH = 8;
// Keeps the first eight letters and digits of the stem, in capitals: "my holiday-photo.png" gives
// MYHOLIDA. Names that agree in those eight share one pair of files.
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

bool RescueUnsavedDrawing() {
  // The rescue stands last because it writes files. False means either that there was nothing to
  // keep or that keeping it failed.
  return graphicsScreen && CurrentDrawingStatus().unsaved && RescueDrawing();
}

GreyImage GreyOfRgba(int width, int height, std::span<const std::uint8_t> rgba) {
  GreyImage image;
  image.width = width;
  image.height = height;
  image.grey.resize(static_cast<std::size_t>(width) * height);
  // A buffer that is too short ends the loop early, and the remaining pixels keep the 0 from
  // resize, which is black. For two pixels and 7 bytes, 3 < 7 admits the first and 7 < 7 stops the
  // second.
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
  // Decoded only as a check and then dropped: a drawing that cannot be read must not replace files
  // already there.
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
  // Indexed by pixel value: 0 is paper, 1 is ink.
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
  // An empty result means that the stream could not be read or holds nothing past offset. With
  // offset 500, a file of 500 bytes gives no sheet, while one of 501 gives at least one.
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
