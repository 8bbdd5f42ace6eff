/*
 * Runs the whole program in this process on a prepared list of keys. The first call of
 * FuzzDirectory makes a scratch tree with a work directory beside a copy of the data, and maps
 * drive C to that copy. Each run then empties the work directory, resets the globals and handlers,
 * and plays the keys through a ScriptHost until an exception ends the program or startup returns.
 */
#include "fuzz/fuzz_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/startup.h"
#include "dialogue/globals.h"
#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "platform/drives.h"
#include "platform/numbered_files.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeScratch() {
  std::string pattern = (fs::temp_directory_path() / "sorvane-fuzz-XXXXXX").string();
  // mkdtemp puts the unique name into pattern in place, so the returned string is the directory
  // that was made.
  if (!mkdtemp(pattern.data())) {
    std::perror("sorvane fuzz: mkdtemp");
    std::abort();
  }
  return pattern;
}

// The program's state as it is when the program starts.
void ResetProgram() {
  globals = Globals{};
  InstallErrorHandler(nullptr);
  SetOpenFaultService(nullptr);
}

}  // namespace

const fs::path& FuzzDirectory() {
  static const fs::path dir = [] {
    // A static of its own, so the exit handler can name it without a capture; it is finished
    // before the handler is registered and so outlives it.
    static const fs::path scratch = MakeScratch();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratch, ignored);
    });
    fs::create_directories(scratch / "work");
    fs::copy(SORVANE_DATA_DIR, scratch / "drive", fs::copy_options::recursive);
    MapDrive('C', (scratch / "drive").string());
    SetPrinterDestination("/dev/null");
    return scratch / "work";
  }();
  return dir;
}

const fs::path& FuzzDrive() {
  static const fs::path drive = FuzzDirectory().parent_path() / "drive";
  return drive;
}

std::vector<ScriptKey> ScriptKeys(const std::string& script) {
  std::vector<ScriptKey> keys;
  std::string error;
  if (!ParseKeyScript(script, keys, error)) {
    std::fprintf(stderr, "sorvane fuzz: bad built-in script: %s\n", error.c_str());
    std::abort();
  }
  return keys;
}

void AppendTyped(std::vector<ScriptKey>& keys, const std::string& text) {
  for (const char c : text) keys.push_back({CharKey(static_cast<unsigned char>(c))});
}

void WriteFuzzFile(const std::string& name, std::span<const std::uint8_t> bytes) {
  std::ofstream out(FuzzDirectory() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string RunFuzzKeys(std::vector<ScriptKey> keys, const std::vector<std::string>& keep) {
  const fs::path& dir = FuzzDirectory();
  // The fatal screen and the exit change to the root directory.
  if (chdir(dir.c_str()) != 0) std::abort();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (std::find(keep.begin(), keep.end(), entry.path().filename()) == keep.end())
      fs::remove_all(entry.path(), error);
  ResetProgram();
  ScriptHost script(std::move(keys), "");
  host = &script;
  // As main runs the program, without a window, signals or an end screen.
  RestoreTextScreen();
  std::string reason = "end program";
  try {
    RunStartup();
  } catch (const ProgramEnd& end) {
    reason = end.reason;
  } catch (const SketchRestart&) {
  }
  // Reached after a return and after both exceptions, before the next run starts. A SketchRestart
  // leaves the reason at its default.
  CloseAllFiles();
  EndPrinterJob();
  // script is a local, so the global pointer must not outlast this call.
  host = nullptr;
  return reason;
}
