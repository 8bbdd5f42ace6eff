// sorvane in the browser: the program on the page's canvas. Before this runs the page (web/app.js)
// makes the directories it keeps in the browser and fills them from the browser's store; C: is
// the data directory packed with the page.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/error_handler.h"
#include "app/page_services.h"
#include "app/startup.h"
#include "machine/drawing_status.h"
#include "machine/errors.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "platform/drives.h"
#include "platform/netpbm.h"
#include "platform/numbered_files.h"
#include "platform/printer.h"
#include "platform/web_host.h"

namespace {

// Where the page keeps its directories; web/app.js names the same.
constexpr const char* DATA_DIRECTORY = "/data";
constexpr const char* DRIVE_A_DIRECTORY = "/a";
constexpr const char* DRAWING_DIRECTORY = "/drawings";
constexpr const char* PRINTER_FILE = "/drawings/LPT1.PRN";

// What the last call below made, held for the page to read: a message, a picture, sheets.
std::string answer;
RgbaImage picture;
std::vector<InkedSheet> sheets;

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

std::span<const std::uint8_t> Bytes(const std::uint8_t* bytes, int size) {
  return {bytes, static_cast<std::size_t>(size > 0 ? size : 0)};
}

}  // namespace

// The page's calls (web/app.js); each answers at once, between two keys of the program.
extern "C" {

// Whether the drawing has changes not saved.
int sorvane_unsaved() {
  return CurrentDrawingStatus().unsaved;
}

// The title of the page: the drawing's file, with a * while it has changes not saved.
const char* sorvane_title() {
  return Answer(DrawingTitle(CurrentDrawingStatus()));
}

// The name of the rescue drawing file written, or "".
const char* sorvane_rescue() {
  return Answer(RescueUnsavedDrawing() ? RescuedDrawingName() : "");
}

// A PNG decoded by the page (RGBA pixels), or the bytes of a PBM, PGM or PPM file (width 0), as
// a drawing pair: "" with the name written in sorvane_answer, else the reason.
const char* sorvane_open_picture(const char* name, const std::uint8_t* bytes, int size, int width,
                                 int height) {
  GreyImage grey;
  std::string problem;
  if (width > 0)
    grey = GreyOfRgba(width, height, Bytes(bytes, size));
  else if (!DecodeNetpbm(Bytes(bytes, size), grey, problem))
    return Answer(problem);
  const std::string written = OpenPicture(name, grey, problem);
  if (written.empty()) return Answer(problem);
  answer = written;
  return "";
}

const char* sorvane_answer() {
  return answer.c_str();
}

// A drawing file and its companion (companionName "" for none): "" when both are in place, else
// the reason.
const char* sorvane_open_drawing(const char* drawingName, const std::uint8_t* drawing,
                                 int drawingSize, const char* companionName,
                                 const std::uint8_t* companion, int companionSize) {
  std::string problem;
  if (OpenDrawing(drawingName, Bytes(drawing, drawingSize), companionName,
                  Bytes(companion, companionSize), problem))
    return "";
  return Answer(problem);
}

// The drawing area as RGBA pixels, 640 x 472.
const std::uint8_t* sorvane_drawing_area(int paperColours) {
  picture = DrawingAreaRgba(paperColours != 0);
  return picture.pixels.data();
}

// The sheets of the printer bytes written since byte offset of LPT1.PRN; their count.
int sorvane_print_sheets(int offset, int dpi) {
  sheets = PrintedSheets(PRINTER_FILE, static_cast<std::size_t>(offset), dpi);
  return static_cast<int>(sheets.size());
}
// Sheet n's grey pixels (255 white), sorvane_sheet_width x sorvane_sheet_height.
const std::uint8_t* sorvane_sheet(int n) {
  return sheets.at(n).image.grey.data();
}
int sorvane_sheet_width(int n) {
  return sheets.at(n).image.width;
}
int sorvane_sheet_height(int n) {
  return sheets.at(n).image.height;
}

}  // extern "C"

int main() {
  const std::unique_ptr<Host> page = MakeWebHost(DRAWING_DIRECTORY);
  MapDrive('C', DATA_DIRECTORY);
  MapDrive('A', DRIVE_A_DIRECTORY);
  SetPrinterDestination(PRINTER_FILE);
  host = page.get();
  RestoreTextScreen();
  try {
    RunStartup();
  } catch (const ProgramEnd&) {
  } catch (const SketchRestart&) {
  }
  CloseAllFiles();
  EndPrinterJob();
  return 0;
}
