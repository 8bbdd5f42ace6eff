#include "app/convert_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/convert_image.h"
#include "dialogue/colours.h"
#include "files/drawing_picture.h"
#include "machine/errors.h"
#include "machine/render.h"
#include "machine/screen.h"
#include "platform/host_errors.h"
#include "platform/host_files.h"
#include "platform/memory_image_files.h"
#include "platform/netpbm.h"
#include "platform/png_reader.h"
#include "platform/png_writer.h"
#include "platform/replace_files.h"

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

// What bytes read from standard input are, by how they begin.
FileType TypeOfBytes(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof PNG_SIGNATURE &&
      std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin()))
    return FileType::PNG;
  if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
    return FileType::NETPBM;
  if (!bytes.empty() && bytes[0] == MEMORY_IMAGE_MARKER) return FileType::DRAWING;
  return FileType::NONE;
}

// The companion of the drawing file stem + extension: stem.K or stem.k, or one whose name differs
// from them only in case, whichever is there (a drawing has one companion); a new one takes the
// case of the drawing file's extension.
std::string CompanionPath(const std::string& stem, const std::string& extension) {
  const auto slash = stem.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : stem.substr(0, slash);
  const std::string found = (slash == std::string::npos ? "" : directory + "/") +
                            NameWhateverCase(directory, stem.substr(slash + 1) + ".K");
  if (HostFileExists(found)) return found;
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

// "-", standard input, as messages name it.
std::string Named(const std::string& path) {
  return path == "-" ? "standard input" : path;
}

std::vector<std::uint8_t> ReadInput(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string problem;
  const bool read =
      path == "-" ? ReadStandardInput(bytes, problem) : ReadHostFile(path, bytes, problem);
  if (!read) Fail(Named(path), problem);
  if (bytes.empty()) Fail(Named(path), path == "-" ? "it is empty" : "the file is empty");
  return bytes;
}

// Writes the files as one, each keeping the file it replaces under its backup path (if any);
// what names them in a failure is the name the user gave.
void Write(const std::vector<NewFile>& files, const std::string& name,
           const std::vector<std::string>& backups = {}) {
  if (const int e = ReplaceFiles(files, Replacing::ANY, backups)) Fail(name, WriteProblem(e));
}

// An output that is one of the inputs (the same file after links) is refused before anything is
// written.
void RefuseInputAsOutput(const std::string& out, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs)
    if (SameFile(out, input)) Fail(out, "is the input " + input + "; nothing was written");
}

// The drawing file and its companion as the last save of the pair left them; companion empty
// when there is none.
void ReadDrawing(const std::string& in, const std::string& companionPath,
                 std::vector<std::uint8_t>& drawing, std::vector<std::uint8_t>& companion) {
  ReplacedFile files[2];
  files[0].path = companionPath;
  files[1].path = in;
  if (ReadReplacedFiles(files, MEMORY_IMAGE_HEADER_BYTES + 0xFFFF) != 0 || !files[1].found) {
    // Why, in the words of a plain read of the file that failed.
    ReadInput(in);
    std::string problem;
    if (!ReadHostFile(companionPath, companion, problem)) Fail(companionPath, problem);
    Fail(in, "could not be read");
  }
  if (files[1].bytes.empty()) Fail(in, "the file is empty");
  drawing = std::move(files[1].bytes);
  companion = std::move(files[0].bytes);
}

// Writes the picture to OUT, or to standard output for "-".
void WritePicture(const std::string& out, std::vector<std::uint8_t> bytes) {
  if (out != "-") return Write({NewFile{out, std::move(bytes)}}, out);
  if (const int e = WriteStandardOutput(bytes)) Fail("standard output", WriteProblem(e));
}

struct Options {
  bool screenColours = false;
  bool invert = false;
  int scale = 1;
  GreyToInk method = GreyToInk::THRESHOLD;
  int threshold = 128;
  bool fit = false;
};

// The drawing read from in, with its companion read from companionPath ("" for standard input,
// which brings none).
void DrawingToPicture(const std::vector<std::uint8_t>& drawing,
                      const std::vector<std::uint8_t>& companion, const std::string& in,
                      const std::string& companionPath, const std::string& out, FileType outType,
                      const Options& options) {
  std::string problem;
  const bool companionThere = !companionPath.empty() && HostFileExists(companionPath);
  Bitmap picture;
  if (!PictureOfDrawing(drawing, companion, picture, problem)) {
    if (companionPath.empty())
      problem += " (standard input brings no companion)";
    else if (companion.empty())
      problem += companionThere ? " (its companion " + companionPath + " is empty)"
                                : " (there is no companion " + companionPath + ")";
    Fail(Named(in), problem);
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
    // The two colours as the screen shows them.
    std::uint8_t palette[6];
    PaletteRgb(DefaultBackgroundColour(), palette);
    PaletteRgb(WHITE, palette + 3);
    bytes = EncodePng(picture.width, picture.height, PngKind::PALETTE1, picture.rows.data(),
                      picture.RowBytes(), {.pixelsPerInch = 0, .fast = false, .palette = palette});
  } else {
    bytes = EncodePng(picture.width, picture.height, PngKind::GREY1, picture.rows.data(),
                      picture.RowBytes());
  }
  if (bytes.empty()) Fail(out == "-" ? "standard output" : out, "the picture could not be encoded");
  WritePicture(out, std::move(bytes));
}

void PictureToDrawing(const std::vector<std::uint8_t>& bytes, const std::string& in,
                      FileType inType, const std::string& out, const std::string& outStem,
                      const std::string& outExtension, const Options& options) {
  const std::string companionPath = CompanionPath(outStem, outExtension);
  RefuseInputAsOutput(out, {in});
  RefuseInputAsOutput(companionPath, {in});
  GreyImage image;
  std::string problem;
  const bool read = inType == FileType::PNG ? DecodePng(bytes, image, problem)
                                            : DecodeNetpbm(bytes, image, problem);
  if (!read) Fail(Named(in), problem);
  if (image.width > SCREEN_WIDTH || image.height > STATUS_TOP) {
    if (!options.fit)
      Fail(Named(in), "the picture is " + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + ", larger than the " +
                          std::to_string(SCREEN_WIDTH) + " x " + std::to_string(STATUS_TOP) +
                          " drawing area (--fit scales it down)");
    image = FitWithin(image, SCREEN_WIDTH, STATUS_TOP);
  }
  Bitmap picture = InkOfGrey(image, options.method, options.threshold);
  if (options.invert) Invert(picture);
  const DrawingPairBytes pair = DrawingOfPicture(picture);
  // The companion first and the drawing file last, as save writes the pair, and the replaced
  // pair kept as its backup.
  Write({NewFile{companionPath,
                 std::vector<std::uint8_t>(pair.companion.begin(), pair.companion.end())},
         NewFile{out, pair.drawingFile}},
        out + " and " + companionPath, {companionPath + BACKUP_SUFFIX, out + BACKUP_SUFFIX});
}

// The kind of OUT: told by its extension, or for "-" (standard output) by --to, which must
// agree with a named OUT. A drawing pair cannot go to standard output.
FileType OutputType(const std::string& out, const std::string& to, std::string& outStem,
                    std::string& outExtension) {
  const FileType named = out == "-" ? FileType::NONE : TypeOf(out, outStem, outExtension);
  if (to.empty()) {
    if (out == "-") Misused("OUT - (standard output) needs --to png or --to pbm");
    return named;
  }
  const FileType wanted = to == "png"   ? FileType::PNG
                          : to == "pbm" ? FileType::NETPBM
                                        : FileType::DRAWING;
  if (out == "-" && wanted == FileType::DRAWING)
    Misused("a drawing pair cannot go to standard output; OUT - takes --to png or --to pbm");
  if (out != "-" && named != wanted) Misused("--to " + to + " does not agree with " + out);
  return wanted;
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
  std::string to;
  app.add_option("IN", in, "the drawing or picture to read (- reads standard input)")->required();
  app.add_option("OUT", out, "the picture or drawing to write (- writes standard output)")
      ->required();
  app.add_option("--to", to, "the kind of OUT: png, pbm or drw (needed when OUT is -)")
      ->check(CLI::IsMember({"png", "pbm", "drw"}));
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
  try {
    const FileType outType = OutputType(out, to, outStem, outExtension);
    FileType inType = TypeOf(in, inStem, inExtension);
    std::vector<std::uint8_t> input;
    if (in == "-") {
      input = ReadInput(in);
      inType = TypeOfBytes(input);
      if (inType == FileType::NONE)
        Fail(Named(in), "it is neither a drawing nor a PNG, PBM, PGM or PPM picture");
    }
    if (inType == FileType::DRAWING && (outType == FileType::PNG || outType == FileType::NETPBM)) {
      if (thresholdOption->count() || ditherOption->count() || fitOption->count())
        Misused("--threshold, --dither and --fit are for a drawing made of a picture");
      if (coloursOption->count() && outType != FileType::PNG)
        Misused("--colours is for a PNG picture");
      const std::string companionPath = in == "-" ? "" : CompanionPath(inStem, inExtension);
      std::vector<std::uint8_t> companion;
      if (in != "-") {
        RefuseInputAsOutput(out, {in, companionPath});
        ReadDrawing(in, companionPath, input, companion);
      }
      DrawingToPicture(input, companion, in, companionPath, out, outType, options);
    } else if ((inType == FileType::PNG || inType == FileType::NETPBM) &&
               outType == FileType::DRAWING) {
      if (coloursOption->count() || scaleOption->count())
        Misused("--colours and --scale are for a picture made of a drawing");
      if (in != "-") input = ReadInput(in);
      PictureToDrawing(input, in, inType, out, outStem, outExtension, options);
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
