#include "platform/process.h"

#include <unistd.h>

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "platform/drives.h"
#include "platform/numbered_files.h"
#include "platform/printer.h"

void ChangeDirectory(const std::string& path) {
  RunStep([&]() -> int {
    std::string hostPath;
    if (const int e = HostPath(path, hostPath)) return e;
    return chdir(hostPath.c_str()) == 0 ? 0 : ERR_PATH_NOT_FOUND;
  });
}

void EndProgram() {
  CloseAllFiles();
  EndPrinterJob();
  throw ProgramEnd{"end program"};
}

void RunCommandInterpreter(const std::string& command) {
  RunStep([&]() -> int {
    if (const int fault = TakeFault("shell")) return fault;
    host->Log("shell");
    return host->RunShell(command);
  });
}
