// sorvane: the desktop program, and with --headless the key-script runner.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/convert_command.h"
#include "app/error_handler.h"
#include "app/print_command.h"
#include "app/startup.h"
#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "machine/view.h"
#include "platform/drives.h"
#include "platform/host_files.h"
#include "platform/numbered_files.h"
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

// A subcommand that runs out of memory says so in one line and fails.
int RunSubcommand(const Subcommand& c, int argc, char** argv) {
  try {
    return c.run(argc - 1, argv + 1);
  } catch (const std::bad_alloc&) {
    std::cerr << "sorvane " << c.name << ": out of memory\n";
    return 1;
  }
}

std::string Absolute(const std::string& path) {
  return path.empty() || path == "-" ? path : std::filesystem::absolute(path).string();
}

// The whole text of a file, or of standard input for "-"; false when it cannot be read.
bool ReadText(const std::string& path, std::string& text) {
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

// A drawing file's name: .DRW in any case.
bool HasDrawingExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension == ".DRW";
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

// What the command line of the program asks for.
struct Options {
  bool headless = false;
  std::string keysPath, screenOut, textOut, viewOut, logOut, printer, shellCommand;
  bool magnifier = false;
  int magnification = DEFAULT_MAGNIFICATION;
  std::vector<std::string> drives, faults;
  std::string namedDrawing;  // retrieved when sketch mode is reached, or ""
  double printerTimeout = DEFAULT_PRINTER_TIMEOUT;
  WindowOptions window;
};

void DeclareOptions(CLI::App& app, Options& o) {
  app.set_help_flag("-h,--help", HELP_FLAG_TEXT);
  app.set_version_flag("--version", "sorvane " SORVANE_VERSION, "print the version and exit");
  app.footer(HelpFooter());
  app.add_option("FILE", o.namedDrawing, "a drawing to retrieve when sketch mode is reached")
      ->type_name("NAME.DRW");
  app.add_flag("--headless", o.headless, "run without a window, from a key script");
  app.add_option("--keys", o.keysPath, "key script for --headless (- reads standard input)")
      ->type_name("FILE");
  app.add_option("--screen", o.screenOut, "write the final screen: .pbm bitmap or .png picture")
      ->type_name("FILE");
  app.add_option("--text", o.textOut, "write the characters the final screen shows")
      ->type_name("FILE");
  app.add_option("--view", o.viewOut,
                 "write what the window would show at scale 1: the screen, the marks and the"
                 " magnifier (.png)")
      ->type_name("FILE");
  app.add_option("--log", o.logOut, "write the event log")->type_name("FILE");
  app.add_option("--drive", o.drives, "map a drive letter to a directory: X=DIR (repeatable)")
      ->type_name("X=DIR");
  app.add_option("--printer", o.printer,
                 "where printer bytes go: a device, a file (appended), |COMMAND, or pdf:FILE or"
                 " png:FILE for paper")
      ->type_name("DEST");
  app.add_option("--printer-timeout", o.printerTimeout,
                 "seconds the printer may take no byte, or a command run on after a dump"
                 " (default 30)")
      ->type_name("S")
      ->check(CLI::Range(MIN_PRINTER_TIMEOUT, MAX_PRINTER_TIMEOUT).description(""));
  app.add_option("--fault", o.faults, "fail a service: SERVICE=NUMBER[xK|*] (headless tests)")
      ->type_name("SERVICE=FAULT");
  app.add_option("--shell", o.shellCommand, "command that the headless shell runs")
      ->type_name("CMD");
  app.add_option("--scale", o.window.scale,
                 "whole window scale factor, 1 to 16 (default: the largest that fits)")
      ->type_name("N")
      ->check(CLI::Range(1, 16).description(""));
  app.add_flag("--fullscreen", o.window.fullscreen, "fill the desktop");
  app.add_flag("--magnifier", o.magnifier, "start with the magnifier on (F4)");
  app.add_option("--magnify", o.magnification, "the magnifier's factor: 4, 8 or 16 (default 8)")
      ->type_name("N")
      ->check(CLI::IsMember({4, 8, 16}).description(""));
  app.add_option("--renderer", o.window.renderer,
                 "SDL render driver for the window (default software; e.g. opengl)")
      ->type_name("NAME");
}

// Reads the command line into options. Returns the exit status when the program ends at once:
// 0 after --help or --version, EXIT_USAGE for a mistaken command line (said on standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
  // Named so, not by the path it was started by.
  CLI::App app{"SORVANE: a keyboard-driven drawing program for one 640x480 screen", "sorvane"};
  DeclareOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : EXIT_USAGE;
  }
  if (!options.screenOut.empty() && !HasImageExtension(options.screenOut)) {
    std::cerr << "sorvane: --screen takes a file name ending in .pbm or .png, not "
              << options.screenOut << "\n";
    return EXIT_USAGE;
  }
  if (!options.namedDrawing.empty() && !HasDrawingExtension(options.namedDrawing)) {
    std::cerr << "sorvane: the drawing to retrieve is a file NAME.DRW, not " << options.namedDrawing
              << "\n";
    return EXIT_USAGE;
  }
  if (!options.viewOut.empty() &&
      std::filesystem::path(options.viewOut).extension().string() != ".png") {
    std::cerr << "sorvane: --view takes a file name ending in .png, not " << options.viewOut
              << "\n";
    return 2;
  }
  return std::nullopt;
}

// Drive C is the data directory unless a --drive says otherwise. False (said on standard error)
// for a mapping that cannot be taken; a directory that is not there is only warned of.
bool MapDrives(const std::vector<std::string>& drives) {
  MapDrive('C', DefaultDataDirectory());
  for (const std::string& d : drives) {
    if (d.size() < 3 || d[1] != '=' || !MapDrive(d[0], Absolute(d.substr(2)))) {
      std::cerr << "sorvane: --drive takes X=DIR with X one of A..H, not " << d << "\n";
      return false;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(d.substr(2), error))
      std::cerr << "sorvane: warning: --drive " << d << ": there is no such directory\n";
  }
  return true;
}

bool AddFaults(const std::vector<std::string>& faults) {
  for (const std::string& f : faults) {
    if (std::string problem; !AddFault(f, &problem)) {
      std::cerr << "sorvane: --fault " << problem << "\n";
      return false;
    }
  }
  return true;
}

// A file destination is fixed to the directory the program started in; without one the bytes
// go to LPT1.PRN there.
void SetUpPrinter(const std::string& printer, double timeout) {
  SetPaperJobReader(EscpSheets);
  if (printer.empty())
    SetPrinterDestination(Absolute("LPT1.PRN"));
  else
    SetPrinterDestination(printer[0] == '|' || IsPaperDestination(printer) ? printer
                                                                           : Absolute(printer));
  SetPrinterTimeout(timeout);
}

// Sets up the files, the faults and the printer as the options say, and fixes the output paths
// to the directory the program started in. False when an option cannot be taken.
bool TakeOptions(Options& options) {
  IgnoreFileSizeLimitSignal();
  // A save here that a kill cut short (the shell's pair, a rescue) is finished first.
  FinishInterruptedReplaces(".");
  if (!MapDrives(options.drives) || !AddFaults(options.faults)) return false;
  SetUpPrinter(options.printer, options.printerTimeout);
  options.screenOut = Absolute(options.screenOut);
  options.textOut = Absolute(options.textOut);
  options.viewOut = Absolute(options.viewOut);
  SetMagnification(options.magnification);
  SetMagnifier(options.magnifier);
  options.logOut = Absolute(options.logOut);
  return true;
}

// The headless host of the key script; nullptr (said on standard error) when the script cannot
// be read or parsed.
std::unique_ptr<ScriptHost> MakeScriptHost(const Options& options) {
  std::string text, error;
  if (options.keysPath.empty() || !ReadText(options.keysPath, text)) {
    std::cerr << "sorvane: --headless needs a readable key script (--keys FILE)\n";
    return nullptr;
  }
  std::vector<ScriptKey> keys;
  if (!ParseKeyScript(text, keys, error)) {
    std::cerr << "sorvane: " << options.keysPath << ": " << error << "\n";
    return nullptr;
  }
  return std::make_unique<ScriptHost>(std::move(keys), options.shellCommand);
}

// Runs the program on the host in force from the text screen until it ends (retrieving the named
// drawing, if any, when sketch mode is reached), then closes the files and the printer job.
// Returns the last line of the headless log. An ending signal ends the process here, as the
// signal would have, once the drawing is kept.
std::string RunUntilEnd(const std::string& namedDrawing) {
  RestoreTextScreen();
  std::string reason = "end program";
  int endingSignal = 0;
  try {
    RunStartup(namedDrawing);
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
  return reason;
}

// The outputs a headless run was asked for: the final screen, its text, the event log ending in
// reason. False when one could not be written.
bool WriteHeadlessOutputs(const Options& options, ScriptHost& script, const std::string& reason) {
  script.Log(reason);
  bool ok = true;
  if (!options.screenOut.empty()) ok = WriteScreenImage(options.screenOut) && ok;
  if (!options.textOut.empty()) ok = WriteScreenText(options.textOut) && ok;
  if (!options.viewOut.empty()) ok = WriteViewImage(options.viewOut) && ok;
  if (!options.logOut.empty()) {
    std::ofstream out(options.logOut);
    for (const std::string& line : script.LogLines()) out << line << "\n";
    ok = static_cast<bool>(out) && ok;
  }
  return ok;
}

int RunHeadless(const Options& options) {
  const std::unique_ptr<ScriptHost> script = MakeScriptHost(options);
  if (!script) return EXIT_USAGE;
  host = script.get();
  // SIGTERM, SIGHUP and SIGINT end the run as they end the window: with the rescue pair.
  CatchEndingSignals();
  const std::string reason = RunUntilEnd(options.namedDrawing);
  if (!WriteHeadlessOutputs(options, *script, reason)) {
    std::cerr << "sorvane: could not write the outputs\n";
    return 1;
  }
  return 0;
}

int RunInWindow(Options& options) {
  options.window.displayLost = [] { KeepDrawing("the display was lost"); };
  std::string error;
  const std::unique_ptr<Host> window = MakeWindowHost(options.window, error);
  if (!window) {
    std::cerr << "sorvane: " << error << "\n";
    return 1;
  }
  host = window.get();
  RunUntilEnd(options.namedDrawing);
  if (EndedOnMessage()) HoldEndedScreen(*window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Subcommand& c : SUBCOMMANDS)
    if (argc > 1 && std::string(argv[1]) == c.name) return RunSubcommand(c, argc, argv);
  Options options;
  if (const std::optional<int> status = ParseCommandLine(argc, argv, options)) return *status;
  if (!TakeOptions(options)) return EXIT_USAGE;
  return options.headless ? RunHeadless(options) : RunInWindow(options);
}
