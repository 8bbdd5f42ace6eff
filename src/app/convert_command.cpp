#include "app/convert_command.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/convert_image.h"
#include "dialogue/colours.h"
#include "files/drawing_picture.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "platform/host_files.h"
#include "platform/netpbm.h"
#include "platform/png_reader.h"
#include "platform/png_writer.h"
#include "platform/replace_files.h"
#include "platform/snapshot.h"

namespace {

enum class FileType { NONE, DRAWING, PNG, NETPBM };

// What a file is, by the extension of its name in any case.
FileType TypeOf(const std::string& path, std::string& stem, std::string& extension) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return FileType::NONE;
  stem = path.substr(0, dot);
  extension = path.substr(dot);
  std::string lower;
  for (const char c : extension)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == ".drw") return FileType::DRAWING;
  if (lower == ".png") return FileType::PNG;
  if (lower == ".pbm" || lower == ".pgm" || lower == ".ppm" || lower == ".pnm")
    return FileType::NETPBM;
  return FileType::NONE;
}

// The companion of the drawing file stem + extension: stem.K or stem.k, whichever is there;
// a new one takes the case of the drawing file's extension.
std::string CompanionPath(const std::string& stem, const std::string& extension) {
  for (const char* k : {".K", ".k"})
    if (HostFileExists(stem + k)) return stem + k;
  return stem + (extension == ".drw" ? ".k" : ".K");
}

struct Failure {
  std::string line;
  int status = 1;
};

// A mistaken command line: the kinds of IN and OUT, or options that do not go with them.
[[noreturn]] void Misused(const std::string& line) {
  throw Failure{line, EXIT_USAGE};
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw Failure{path + ": " + reason};
}

std::vector<std::uint8_t> ReadInput(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string problem;
  if (!ReadHostFile(path, bytes, problem)) Fail(path, problem);
  if (bytes.empty()) Fail(path, "the file is empty");
  return bytes;
}

std::string WriteProblem(int number) {
  switch (number) {
    case ERR_PATH_ACCESS:
      return "may not be written (a directory, or no permission)";
    case ERR_PATH_NOT_FOUND:
    case ERR_FILE_NOT_FOUND:
      return "its directory does not exist";
    case ERR_DISK_FULL:
      return "the disk is full";
    default:
      return "could not be written (error " + std::to_string(number) + ")";
  }
}

// Writes the files as one; what names them in a failure is the name the user gave.
void Write(const std::vector<NewFile>& files, const std::string& name) {
  if (const int e = ReplaceFiles(files)) Fail(name, WriteProblem(e));
}

struct Options {
  bool screenColours = false;
  bool invert = false;
  int scale = 1;
  GreyToInk method = GreyToInk::THRESHOLD;
  int threshold = 128;
  bool fit = false;
};

void DrawingToPicture(const std::string& in, const std::string& inStem,
                      const std::string& inExtension, const std::string& out, FileType outType,
                      const Options& options) {
  const std::vector<std::uint8_t> drawing = ReadInput(in);
  const std::string companionPath = CompanionPath(inStem, inExtension);
  std::vector<std::uint8_t> companion;
  std::string problem;
  if (HostFileExists(companionPath) && !ReadHostFile(companionPath, companion, problem))
    Fail(companionPath, problem);
  Bitmap picture;
  if (!PictureOfDrawing(drawing, companion, picture, problem)) {
    if (companion.empty())
      problem += HostFileExists(companionPath) ? " (its companion " + companionPath + " is empty)"
                                               : " (there is no companion " + companionPath + ")";
    Fail(in, problem);
  }
  // Ink is black on white paper, and a PNG grey bit of 1 is white: a paper PNG is the drawing
  // inverted, and --invert undoes that.
  const bool paperPng = outType == FileType::PNG && !options.screenColours;
  if (options.invert != paperPng) Invert(picture);
  picture = Enlarge(picture, options.scale);
  std::vector<std::uint8_t> bytes;
  if (outType == FileType::NETPBM) {
    bytes = EncodePbm(picture.width, picture.height, picture.rows.data(), picture.RowBytes());
  } else if (options.screenColours) {
    std::uint8_t palette[6];
    PaletteRgb(DefaultBackgroundColour(), palette);
    PaletteRgb(WHITE, palette + 3);
    bytes = EncodePng(picture.width, picture.height, PngKind::PALETTE1, picture.rows.data(),
                      picture.RowBytes(), {.pixelsPerInch = 0, .fast = false, .palette = palette});
  } else {
    bytes = EncodePng(picture.width, picture.height, PngKind::GREY1, picture.rows.data(),
                      picture.RowBytes());
  }
  if (bytes.empty()) Fail(out, "the picture could not be encoded");
  Write({NewFile{out, std::move(bytes)}}, out);
}

void PictureToDrawing(const std::string& in, FileType inType, const std::string& out,
                      const std::string& outStem, const std::string& outExtension,
                      const Options& options) {
  const std::vector<std::uint8_t> bytes = ReadInput(in);
  GreyImage image;
  std::string problem;
  const bool read = inType == FileType::PNG ? DecodePng(bytes, image, problem)
                                            : DecodeNetpbm(bytes, image, problem);
  if (!read) Fail(in, problem);
  if (image.width > SCREEN_WIDTH || image.height > STATUS_TOP) {
    if (!options.fit)
      Fail(in, "the picture is " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + ", larger than the " +
                   std::to_string(SCREEN_WIDTH) + " x " + std::to_string(STATUS_TOP) +
                   " drawing area (--fit scales it down)");
    image = FitWithin(image, SCREEN_WIDTH, STATUS_TOP);
  }
  Bitmap picture = InkOfGrey(image, options.method, options.threshold);
  if (options.invert) Invert(picture);
  const DrawingPairBytes pair = DrawingOfPicture(picture);
  // The companion first and the drawing file last, as save writes the pair.
  const std::string companionPath = CompanionPath(outStem, outExtension);
  Write({NewFile{companionPath,
                 std::vector<std::uint8_t>(pair.companion.begin(), pair.companion.end())},
         NewFile{out, pair.drawingFile}},
        out + " and " + companionPath);
}

}  // namespace

int ConvertCommand(int argc, char** argv) {
  IgnoreFileSizeLimitSignal();
  CLI::App app{
      "Makes a PNG or PBM picture of a drawing (NAME.DRW with its companion NAME.K), or a "
      "drawing pair of a PNG, PBM, PGM or PPM picture.",
      "sorvane convert"};
  app.set_help_flag("-h,--help", HELP_FLAG_TEXT);
  std::string in, out, colours = "paper", dither;
  Options options;
  app.add_option("IN", in, "the drawing or picture to read")->required();
  app.add_option("OUT", out, "the picture or drawing to write")->required();
  auto* coloursOption =
      app.add_option(
             "--colours", colours,
             "PNG of a drawing: paper (black ink on white) or screen (the program's colours)")
          ->check(CLI::IsMember({"paper", "screen"}));
  app.add_flag("--invert", options.invert, "swap ink and paper");
  auto* scaleOption =
      app.add_option("--scale", options.scale, "picture of a drawing: enlarge each pixel N times")
          ->check(CLI::Range(1, 16));
  auto* thresholdOption =
      app.add_option("--threshold", options.threshold,
                     "drawing of a picture: a grey below N (0..255) is ink, default 128")
          ->check(CLI::Range(0, 255));
  auto* ditherOption =
      app.add_option("--dither", dither,
                     "drawing of a picture: floyd (error diffusion) or ordered (8x8 Bayer)")
          ->check(CLI::IsMember({"floyd", "ordered"}))
          ->excludes(thresholdOption);
  auto* fitOption =
      app.add_flag("--fit", options.fit,
                   "drawing of a picture: scale a larger picture down to the drawing area");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "sorvane convert: " << e.what() << "\n";
    return EXIT_USAGE;
  }
  options.screenColours = colours == "screen";
  if (dither == "floyd") options.method = GreyToInk::FLOYD;
  if (dither == "ordered") options.method = GreyToInk::ORDERED;

  std::string inStem, inExtension, outStem, outExtension;
  const FileType inType = TypeOf(in, inStem, inExtension);
  const FileType outType = TypeOf(out, outStem, outExtension);
  try {
    if (inType == FileType::DRAWING && (outType == FileType::PNG || outType == FileType::NETPBM)) {
      if (thresholdOption->count() || ditherOption->count() || fitOption->count())
        Misused("--threshold, --dither and --fit are for a drawing made of a picture");
      if (coloursOption->count() && outType != FileType::PNG)
        Misused("--colours is for a PNG picture");
      DrawingToPicture(in, inStem, inExtension, out, outType, options);
    } else if ((inType == FileType::PNG || inType == FileType::NETPBM) &&
               outType == FileType::DRAWING) {
      if (coloursOption->count() || scaleOption->count())
        Misused("--colours and --scale are for a picture made of a drawing");
      PictureToDrawing(in, inType, out, outStem, outExtension, options);
    } else {
      Misused(
          "converts a .DRW drawing to a .png or .pbm picture, or a .png, .pbm, .pgm or .ppm "
          "picture to a .DRW drawing");
    }
  } catch (const Failure& failure) {
    std::cerr << "sorvane convert: " << failure.line << "\n";
    return failure.status;
  }
  return 0;
}
