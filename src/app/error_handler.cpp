#include "app/error_handler.h"

#include <array>

#include "dialogue/globals.h"
#include "dialogue/status_line.h"
#include "machine/faults.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "platform/files.h"

namespace {

constexpr const char* CANNOT_FIND_FONTS =
    "CAN NOT FIND THE  SV3  DIRECTORY containing the *.GLY files";

// The handler's own waits: the message stays shown while it waits.
Continuation CommonEnding() {
  WaitAnyKey();
  errorFlag = 'E';
  ClearStatusLine();
  return Continuation::SKIP;
}

// One key, an extended key whole, so that its scan code does not reach the next dialogue.
void WaitWholeKey() {
  if (WaitKey() == 0) WaitKey();
}

[[noreturn]] void AfterKeyFatal(int number) {
  WaitWholeKey();
  ShowFatalErrorScreen(number);
}

[[noreturn]] void AfterKeyRestart() {
  WaitWholeKey();
  errorFlag = 'E';
  throw SketchRestart{};
}

bool rescueFailed = false;
Continuation NoteRescueFailure(int) {
  rescueFailed = true;
  return Continuation::SKIP;
}

}  // namespace

Continuation HandleProbeError(int number) {
  if (number == ERR_BAD_FILE_NUMBER || number == ERR_FILE_NOT_FOUND ||
      number == ERR_BAD_FILE_MODE || number == ERR_PATH_NOT_FOUND) {
    ClearScreen();
    WriteLine(CANNOT_FIND_FONTS);
    EndProgram();
  }
  return HandleError(number);
}

Continuation HandleError(int number) {
  if (number == ERR_ILLEGAL_FUNCTION) ShowFatalErrorScreen(number);
  ClearStatusLine();
  StatusPrompt();
  switch (number) {
    case ERR_OUT_OF_MEMORY:
    case ERR_OUT_OF_STRING_SPACE:
      WriteText(" Must halt FILL..any key to go back to re-start FILL ");
      return CommonEnding();
    case ERR_FILE_ALREADY_OPEN:
      WriteText("File already open ");
      CloseAllFiles();
      return Continuation::RETRY;
    case ERR_DISK_NOT_READY: {
      WriteText("Disk NOT READY... (R)e-Entry... (A)bort");
      const int answer = WaitAnswer("RA", false);
      ClearStatusLine();
      if (answer == 'R') return Continuation::RETRY;
      errorFlag = 'E';
      return Continuation::SKIP;
    }
    case ERR_BAD_FILE_NUMBER:
    case ERR_FILE_NOT_FOUND:
    case ERR_BAD_FILE_MODE:
    case ERR_PATH_NOT_FOUND:
      WriteText("** DOES NOT EXIST .. Press any key to re-select **");
      return CommonEnding();
    case ERR_DISK_FULL:
      WriteText("** DISK FULL .. Change Data Disk .. Press any key when done ");
      return CommonEnding();
    case ERR_BAD_FILE_NAME:
      WriteText("** BAD FILE NAME **   press any key to re-select ");
      return CommonEnding();
    case ERR_DEVICE_IO:
      WriteText("** Device I/O ERROR **  press any key");
      AfterKeyFatal(number);
    case ERR_DISK_MEDIA:
      WriteText("** Physical flaw on disk **   press any key");
      AfterKeyFatal(number);
    case ERR_PATH_ACCESS:
      WriteText("** Path/File access error **   press any key");
      return CommonEnding();
    case ERR_DEVICE_TIMEOUT:  // a slow printer must not cost the drawing
    case ERR_DEVICE_FAULT:
      WriteText("** DEVICE NOT READY ** press any key **");
      AfterKeyRestart();
    case ERR_OUT_OF_PAPER:
      WriteText("** PRINTER NOT READY ** press any key **");
      AfterKeyRestart();
    case ERR_DEVICE_UNAVAILABLE:
      WriteText("** DEVICE UNAVAILABLE ** press any key **");
      AfterKeyRestart();
    default:
      ShowFatalErrorScreen(number);
  }
}

bool RescueDrawing() {
  rescueFailed = false;
  InstallErrorHandler(NoteRescueFailure);
  SetOpenFaultService(nullptr);  // an injected fault is meant for the work, not for the rescue
  SaveMemoryImage("RESCUE.DRW", screenBitmap, SCREEN_IMAGE_BYTES);
  if (!rescueFailed) {
    // The record of a whole-screen pair: (0, 639, 0, 472).
    static constexpr Record SCREEN_RECORD = {0x00, 0x00, 0x7F, 0x02, 0x00, 0x00, 0xD8, 0x01};
    const int number = FreeFileNumber();
    OpenFile("RESCUE.K", number, MODE_RANDOM, RECORD_BYTES);
    if (!rescueFailed) WriteRecord(number, 1, SCREEN_RECORD);
    CloseFile(number);
  }
  InstallErrorHandler(HandleError);
  return !rescueFailed;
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
  if (rescued) WriteLine("The drawing was kept in RESCUE.DRW");
  InstallErrorHandler(nullptr);  // nothing on the way out may fail into this screen again
  ChangeDirectory("\\");
  EndProgram();
}
