#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/globals.h"
#include "dialogue/kept_drawing.h"
#include "files/drawing_files.h"
#include "files/drawing_picture.h"
#include "files/file_procedures.h"
#include "machine/blocks.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "platform/drives.h"
#include "platform/host_files.h"

namespace {

constexpr std::size_t NAME_FIELD_LENGTH = 50;

// The name by which the name field can give the file back: from the current directory when the
// file is below it, else from the root, with backslashes; "" when the field could not hold it
// (too long, a blank or a character it cannot show, a "." before the extension).
std::string FieldName(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path name = file.lexically_relative(std::filesystem::current_path(error));
  if (error || name.empty() || *name.begin() == "..") name = file;
  std::string text = name.string();
  for (char& c : text) {
    if (c <= ' ' || c >= 127) return "";
    if (c == '/') c = '\\';
  }
  const std::size_t dot = text.find('.', text.rfind('\\') + 1);
  if (text.size() > NAME_FIELD_LENGTH || dot != text.rfind('.')) return "";
  return text;
}

// A failure that leaves the picture empty: said on standard error, then by the handler.
void Refuse(const std::string& line, int number) {
  std::fprintf(stderr, "sorvane: %s\n", line.c_str());
  ReportError(number);
  globals.errorFlag = ' ';
}

}  // namespace

void RetrieveNamedDrawing(const std::string& path) {
  // The names are matched whatever their case, as F2 matches them.
  std::error_code error;
  const std::string drawingName = std::filesystem::absolute(path, error).lexically_normal();
  const std::string companionName = drawingName.substr(0, drawingName.rfind('.')) + ".K";
  std::string drawingPath, companionPath;
  if (HostPath(drawingName, drawingPath) != 0 || !HostFileExists(drawingPath)) {
    NoteMissingFile("drawing", drawingName);
    ReportError(ERR_FILE_NOT_FOUND);
    globals.errorFlag = ' ';
    return;
  }
  HostPath(companionName, companionPath);
  std::vector<std::uint8_t> drawing, companion;
  std::string problem;
  if (!ReadHostFile(drawingPath, drawing, problem))
    return Refuse(drawingPath + ": " + problem, ERR_PATH_ACCESS);
  if (HostFileExists(companionPath) && !ReadHostFile(companionPath, companion, problem))
    return Refuse(companionPath + ": " + problem, ERR_PATH_ACCESS);
  Bitmap picture;
  if (!PictureOfDrawing(drawing, companion, picture, problem))
    return Refuse(drawingPath + ": " + problem, ERR_BAD_FILE_MODE);

  // A screen fills the drawing area; a block stands where its companion says it came from.
  Record record{};
  std::copy_n(companion.begin(), std::min(companion.size(), record.size()), record.begin());
  const BlockSpec corners = UnpackBlockSpec(record);
  if (IsBlockImageSize(ImageSize(corners))) {
    ImageBuffer block = {static_cast<std::uint8_t>(picture.width & 0xFF),
                         static_cast<std::uint8_t>(picture.width >> 8),
                         static_cast<std::uint8_t>(picture.height & 0xFF),
                         static_cast<std::uint8_t>(picture.height >> 8)};
    block.insert(block.end(), picture.rows.begin(), picture.rows.end());
    PutBlock(corners.leftX, corners.topY, block, BLOCK_OR);
    KeepBlockFile(drawingPath, corners.leftX, corners.topY, block);
  } else {
    std::copy(picture.rows.begin(), picture.rows.end(), screenBitmap);
    MarkScreenChanged();
    KeepScreenFile(drawingPath);
  }
  globals.lastDrawingName = FieldName(drawingPath);
}
