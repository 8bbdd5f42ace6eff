// sorvane: the desktop program, and with --headless the key-script runner.
#include <CLI/CLI.hpp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "app/convert_command.h"
#include "app/error_handler.h"
#include "app/print_command.h"
#include "app/startup.h"
#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "platform/files.h"
#include "platform/paper_printer.h"
#include "platform/printer.h"
#include "platform/replace_files.h"
#include "platform/script_host.h"
#include "platform/signals.h"
#include "platform/snapshot.h"
#include "platform/window_host.h"
#include "printer/escp_interpreter.h"

namespace {

// The commands that run instead of the program: sorvane NAME ARGS...
struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* summary;
};
constexpr Subcommand SUBCOMMANDS[] = {
    {"convert", ConvertCommand, "a drawing to a PNG or PBM picture, or a picture to a drawing"},
    {"print", PrintCommand, "render a saved printer stream as paper: PDF or PNG pages"},
};

// The end of --help: where the rest is described, and the subcommands.
std::string HelpFooter() {
  std::string footer =
      "Without --headless the program opens its window. The key script, the outputs and the\n"
      "keys of the program are described in sorvane(1) and in README.DOC in the data directory.\n"
      "\nSubcommands:\n";
  for (const Subcommand& c : SUBCOMMANDS)
    footer += std::string("  ") + c.name + "  " + c.summary + " (sorvane " + c.name + " --help)\n";
  return footer;
}

std::string Absolute(const std::string& path) {
  return path.empty() || path == "-" ? path : std::filesystem::absolute(path).string();
}

bool ReadAll(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  // A directory opens as a stream, and a read that fails throws.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  try {
    text.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return true;
}

// The picture kinds that --screen writes, told by the file name.
bool HasImageExtension(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return extension == ".pbm" || extension == ".png";
}

// Before an end that nobody asked for in the program (the display lost, kill, a logout): the
// drawing is kept as the fatal error screen keeps it.
void KeepDrawing(const std::string& why) {
  if (graphicsScreen && RescueDrawing())
    std::cerr << "sorvane: " << why << "; the drawing was kept as "
              << (std::filesystem::current_path() / RescuedDrawingName()).string() << "\n";
  else if (graphicsScreen)
    std::cerr << "sorvane: " << why << "; the drawing could not be kept: " << RescueProblem()
              << "\n";
  else
    std::cerr << "sorvane: " << why << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  for (const Subcommand& c : SUBCOMMANDS)
    if (argc > 1 && std::string(argv[1]) == c.name) return c.run(argc - 1, argv + 1);
  CLI::App app{"SORVANE: a keyboard-driven drawing program for one 640x480 screen"};
  bool headless = false;
  std::string keysPath, screenOut, textOut, logOut, printer, shellCommand;
  std::vector<std::string> drives, faults;
  double printerTimeout = DEFAULT_PRINTER_TIMEOUT;
  WindowOptions window;
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", "sorvane " SORVANE_VERSION, "print the version and exit");
  app.footer(HelpFooter());
  app.add_flag("--headless", headless, "run without a window, from a key script");
  app.add_option("--keys", keysPath, "key script for --headless (- reads standard input)")
      ->type_name("FILE");
  app.add_option("--screen", screenOut, "write the final screen: .pbm bitmap or .png picture")
      ->type_name("FILE");
  app.add_option("--text", textOut, "write the characters the final screen shows")
      ->type_name("FILE");
  app.add_option("--log", logOut, "write the event log")->type_name("FILE");
  app.add_option("--drive", drives, "map a drive letter to a directory: X=DIR (repeatable)")
      ->type_name("X=DIR");
  app.add_option("--printer", printer,
                 "where printer bytes go: a device, a file (appended), |COMMAND, or pdf:FILE or"
                 " png:FILE for paper")
      ->type_name("DEST");
  app.add_option("--printer-timeout", printerTimeout,
                 "seconds the printer may take no byte, or a command run on after a dump"
                 " (default 30)")
      ->type_name("S")
      ->check(CLI::Range(MIN_PRINTER_TIMEOUT, MAX_PRINTER_TIMEOUT).description(""));
  app.add_option("--fault", faults, "fail a service: SERVICE=NUMBER[xK|*] (headless tests)")
      ->type_name("SERVICE=FAULT");
  app.add_option("--shell", shellCommand, "command that the headless shell runs")->type_name("CMD");
  app.add_option("--scale", window.scale,
                 "whole window scale factor, 1 to 16 (default: the largest that fits)")
      ->type_name("N")
      ->check(CLI::Range(1, 16).description(""));
  app.add_flag("--fullscreen", window.fullscreen, "fill the desktop");
  app.add_option("--renderer", window.renderer,
                 "SDL render driver for the window (default software; e.g. opengl)")
      ->type_name("NAME");
  window.displayLost = [] { KeepDrawing("the display was lost"); };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with 0, a mistaken command line with 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (!screenOut.empty() && !HasImageExtension(screenOut)) {
    std::cerr << "sorvane: --screen takes a file name ending in .pbm or .png, not " << screenOut
              << "\n";
    return 2;
  }

  IgnoreFileSizeLimitSignal();
  // A save here that a kill cut short (the shell's pair, a rescue) is finished first.
  FinishInterruptedReplaces(".");
  MapDrive('C', DefaultDataDirectory());
  for (const std::string& d : drives) {
    if (d.size() < 3 || d[1] != '=' || !MapDrive(d[0], Absolute(d.substr(2)))) {
      std::cerr << "sorvane: --drive takes X=DIR with X one of A..H, not " << d << "\n";
      return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(d.substr(2), error))
      std::cerr << "sorvane: warning: --drive " << d << ": there is no such directory\n";
  }
  for (const std::string& f : faults) {
    if (std::string problem; !AddFault(f, &problem)) {
      std::cerr << "sorvane: --fault " << problem << "\n";
      return 2;
    }
  }
  if (!printer.empty() && printer[0] != '|' && !IsPaperDestination(printer))
    printer = Absolute(printer);
  SetPaperJobReader(EscpSheets);
  SetPrinterDestination(printer.empty() ? Absolute("LPT1.PRN") : printer);
  SetPrinterTimeout(printerTimeout);
  screenOut = Absolute(screenOut);
  textOut = Absolute(textOut);
  logOut = Absolute(logOut);

  std::unique_ptr<Host> owned;
  ScriptHost* script = nullptr;
  if (headless) {
    std::string text, error;
    if (keysPath.empty() || !ReadAll(keysPath, text)) {
      std::cerr << "sorvane: --headless needs a readable key script (--keys FILE)\n";
      return 2;
    }
    std::vector<ScriptKey> keys;
    if (!ParseKeyScript(text, keys, error)) {
      std::cerr << "sorvane: " << keysPath << ": " << error << "\n";
      return 2;
    }
    auto s = std::make_unique<ScriptHost>(std::move(keys), shellCommand);
    // SIGTERM, SIGHUP and SIGINT end the run as they end the window: with the rescue pair.
    CatchEndingSignals();
    script = s.get();
    owned = std::move(s);
  } else {
    std::string error;
    owned = MakeWindowHost(window, error);
    if (!owned) {
      std::cerr << "sorvane: " << error << "\n";
      return 1;
    }
  }
  host = owned.get();

  RestoreTextScreen();
  std::string reason = "end program";
  int endingSignal = 0;
  try {
    RunStartup();
  } catch (const ProgramEnd& end) {
    reason = end.reason;
  } catch (const SketchRestart&) {
  } catch (const EndingSignal& signal) {
    endingSignal = signal.number;
    KeepDrawing(std::string("ended by SIG") + sigabbrev_np(endingSignal));
  }
  CloseAllFiles();
  EndPrinterJob();
  if (endingSignal) EndBySignal(endingSignal);
  if (!script && EndedOnMessage()) HoldEndedScreen(*owned);

  if (script) {
    script->Log(reason);
    bool ok = true;
    if (!screenOut.empty()) ok = WriteScreenImage(screenOut) && ok;
    if (!textOut.empty()) ok = WriteScreenText(textOut) && ok;
    if (!logOut.empty()) {
      std::ofstream out(logOut);
      for (const std::string& line : script->LogLines()) out << line << "\n";
      ok = static_cast<bool>(out) && ok;
    }
    if (!ok) {
      std::cerr << "sorvane: could not write the outputs\n";
      return 1;
    }
  }
  return 0;
}
