#include "app/error_handler.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "files/drawing_files.h"
#include "machine/faults.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "platform/host_files.h"
#include "platform/memory_image_files.h"
#include "platform/numbered_files.h"
#include "platform/process.h"

namespace {

constexpr const char* CANNOT_FIND_FONTS =
    "CAN NOT FIND THE  SV3  DIRECTORY containing the *.GLY files";

// What the handler does after its message.
enum class Ending {
  COMMON,             // any key, the work abandoned
  CLOSE_AND_RETRY,    // every file closed, the failed step tried again at once
  RETRY_OR_ABORT,     // R tries again, A abandons the work
  FATAL_AFTER_KEY,    // any key, then the fatal error screen
  RESTART_AFTER_KEY,  // any key, then sketch mode starts afresh with the drawing kept
};

struct ErrorRow {
  std::array<int, 4> numbers;  // the error numbers of the row; unused places are 0
  const char* message;
  Ending ending;
  bool Covers(int number) const {
    return number != 0 && std::find(numbers.begin(), numbers.end(), number) != numbers.end();
  }
};

// The errors of a file or directory that is not there; during start-up's probe they mean the
// fonts cannot be found.
constexpr ErrorRow DOES_NOT_EXIST_ROW = {
    {ERR_BAD_FILE_NUMBER, ERR_FILE_NOT_FOUND, ERR_BAD_FILE_MODE, ERR_PATH_NOT_FOUND},
    "** DOES NOT EXIST .. Press any key to re-select **",
    Ending::COMMON};

// The errors the handler answers on the status line; any other number is fatal.
constexpr ErrorRow ERROR_ROWS[] = {
    {{ERR_OUT_OF_MEMORY, ERR_OUT_OF_STRING_SPACE},
     " Must halt FILL..any key to go back to re-start FILL ",
     Ending::COMMON},
    {{ERR_FILE_ALREADY_OPEN}, "File already open ", Ending::CLOSE_AND_RETRY},
    {{ERR_DISK_NOT_READY}, "Disk NOT READY... (R)e-Entry... (A)bort", Ending::RETRY_OR_ABORT},
    DOES_NOT_EXIST_ROW,
    {{ERR_DISK_FULL},
     "** DISK FULL .. Change Data Disk .. Press any key when done ",
     Ending::COMMON},
    {{ERR_BAD_FILE_NAME}, "** BAD FILE NAME **   press any key to re-select ", Ending::COMMON},
    {{ERR_DEVICE_IO}, "** Device I/O ERROR **  press any key", Ending::FATAL_AFTER_KEY},
    {{ERR_DISK_MEDIA}, "** Physical flaw on disk **   press any key", Ending::FATAL_AFTER_KEY},
    {{ERR_PATH_ACCESS}, "** Path/File access error **   press any key", Ending::COMMON},
    // a slow printer must not cost the drawing
    {{ERR_DEVICE_TIMEOUT, ERR_DEVICE_FAULT},
     "** DEVICE NOT READY ** press any key **",
     Ending::RESTART_AFTER_KEY},
    {{ERR_OUT_OF_PAPER}, "** PRINTER NOT READY ** press any key **", Ending::RESTART_AFTER_KEY},
    {{ERR_DEVICE_UNAVAILABLE},
     "** DEVICE UNAVAILABLE ** press any key **",
     Ending::RESTART_AFTER_KEY},
};

const ErrorRow* RowOf(int number) {
  const auto row = std::find_if(std::begin(ERROR_ROWS), std::end(ERROR_ROWS),
                                [number](const ErrorRow& r) { return r.Covers(number); });
  return row == std::end(ERROR_ROWS) ? nullptr : row;
}

// The handler's own waits: the message stays shown while it waits.
Continuation CommonEnding() {
  WaitAnyKey();
  globals.errorFlag = 'E';
  ClearStatusLine();
  return Continuation::SKIP;
}

[[noreturn]] void AfterKeyFatal(int number) {
  WaitWholeKey();
  ShowFatalErrorScreen(number);
}

[[noreturn]] void AfterKeyRestart() {
  WaitWholeKey();
  globals.errorFlag = 'E';
  throw SketchRestart{};
}

// Closing every file clears a real "file already open" at once, so a step that still fails so
// after a few retries, with no key read in between, would loop for ever: it is given up as
// the common ending gives up a step.
constexpr int MAX_CLOSE_AND_RETRIES = 3;
bool RetriedTooOften() {
  static int retries = 0;
  static unsigned long readsAtLastRetry = 0;
  if (KeyboardReads() != readsAtLastRetry) retries = 0;
  readsAtLastRetry = KeyboardReads();
  if (retries == MAX_CLOSE_AND_RETRIES) {
    retries = 0;
    return true;
  }
  ++retries;
  return false;
}

bool endedOnMessage = false;

// During the rescue a failure is not shown: the rescue is given up and the fatal screen says
// nothing of it.
Continuation SkipQuietly(int) {
  return Continuation::SKIP;
}

// RESCUE, then RESCUE1 .. RESCUE9: the first base of which neither file exists is used, so that
// a rescue never replaces an earlier one.
constexpr int LAST_RESCUE_NUMBER = 9;
std::string rescuedDrawingName;

std::string FreeRescueBase() {
  for (int n = 0; n <= LAST_RESCUE_NUMBER; ++n) {
    const std::string base = n == 0 ? "RESCUE" : "RESCUE" + std::to_string(n);
    if (!FileExists(DrawingFileName(base)) && !FileExists(CompanionFileName(base))) return base;
  }
  return "";
}

}  // namespace

Continuation HandleProbeError(int number) {
  if (DOES_NOT_EXIST_ROW.Covers(number)) {
    ClearScreen();
    WriteLine(CANNOT_FIND_FONTS);
    endedOnMessage = true;
    EndProgram();
  }
  return HandleError(number);
}

Continuation HandleError(int number) {
  if (number == ERR_ILLEGAL_FUNCTION) ShowFatalErrorScreen(number);
  const ErrorRow* row = RowOf(number);
  ClearStatusLine();
  StatusPrompt();
  if (!row) ShowFatalErrorScreen(number);
  WriteText(row->message);
  switch (row->ending) {
    case Ending::COMMON:
      return CommonEnding();
    case Ending::CLOSE_AND_RETRY:
      if (RetriedTooOften()) return CommonEnding();
      CloseAllFiles();
      return Continuation::RETRY;
    case Ending::RETRY_OR_ABORT: {
      const int answer = WaitAnswer("RA", false);
      ClearStatusLine();
      if (answer == 'R') return Continuation::RETRY;
      globals.errorFlag = 'E';
      return Continuation::SKIP;
    }
    case Ending::FATAL_AFTER_KEY:
      AfterKeyFatal(number);
    case Ending::RESTART_AFTER_KEY:
      AfterKeyRestart();
  }
  ShowFatalErrorScreen(number);
}

const char* ErrorMessage(int number) {
  const ErrorRow* row = RowOf(number);
  return row ? row->message : nullptr;
}

bool RescueDrawing() {
  rescuedDrawingName.clear();
  const std::string base = FreeRescueBase();
  if (base.empty()) return false;
  InstallErrorHandler(SkipQuietly);
  // An injected open fault is meant for the work, not for the rescue's companion; an injected
  // save fault does reach the rescue, so that a failed rescue can be tested.
  SetOpenFaultService(nullptr);
  const bool saved =
      SaveMemoryImagePair(DrawingFileName(base), screenBitmap, SCREEN_IMAGE_BYTES,
                          CompanionFileName(base), PackBlockSpec(WHOLE_SCREEN_SPEC), true);
  InstallErrorHandler(HandleError);
  if (!saved) return false;
  rescuedDrawingName = DrawingFileName(base);
  return true;
}

const std::string& RescuedDrawingName() {
  return rescuedDrawingName;
}

void ShowFatalErrorScreen(int number) {
  const bool rescued = graphicsScreen && RescueDrawing();
  ClearScreen();
  RestoreTextScreen();
  ResetTextWindow();
  WriteText("ERROR = ");
  WriteNumber(number);
  WriteLine("");
  WriteLine("");
  WriteLine("If this error = 5 then you can not run Sorvane on your computer.");
  WriteLine("SORVANE requires MGCA or VGA capability.");
  WriteLine("");
  WriteLine("If this IS NOT ERROR 5 then it is an Unexpected Error:");
  WriteLine("");
  WriteLine("");
  WriteLine("Please record this error and contact me");
  WriteLine("");
  if (rescued) WriteLine("The drawing was kept in " + RescuedDrawingName());
  InstallErrorHandler(nullptr);  // nothing on the way out may fail into this screen again
  ChangeDirectory("\\");
  endedOnMessage = true;
  EndProgram();
}

bool EndedOnMessage() {
  return endedOnMessage;
}
