// sorvane in the browser: the program on the page's canvas. The page (web/app.js) mounts the
// directories kept in the browser before this runs; C: is the data directory packed with the
// page.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/error_handler.h"
#include "app/startup.h"
#include "machine/errors.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/web_host.h"

namespace {

// Where the page keeps its directories; web/app.js mounts the same names.
constexpr const char* DATA_DIRECTORY = "/data";
constexpr const char* DRIVE_A_DIRECTORY = "/a";
constexpr const char* DRAWING_DIRECTORY = "/drawings";

}  // namespace

int main() {
  // The browser's file system starts with no permission for anyone.
  umask(022);
  MapDrive('C', DATA_DIRECTORY);
  MapDrive('A', DRIVE_A_DIRECTORY);
  chdir(DRAWING_DIRECTORY);
  SetPrinterDestination(std::string(DRAWING_DIRECTORY) + "/LPT1.PRN");
  const std::unique_ptr<Host> page = MakeWebHost();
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
