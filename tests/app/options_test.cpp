// The command line as a user meets it: --version, --help, mistaken options, drive mappings
// that point nowhere, key scripts saved by editors that write a byte-order mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

const std::string SKETCH_STATUS =
    "SKETCH MODE .. Tab toggles speed           X = 320    Y = 239   Safety   S= 8";

std::set<std::string> OptionNames(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*[a-z]");
  std::set<std::string> names;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), option); m != std::sregex_iterator();
       ++m)
    names.insert(m->str());
  return names;
}

TEST(Options, VersionIsOneLineOnStandardOutput) {
  const ProgramRun run = RunProgram({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::regex_match(run.output, std::regex("sorvane [0-9]+\\.[0-9]+\n"))) << run.output;
  EXPECT_EQ(run.errors, "");
}

TEST(Options, HelpAndReadmeNameTheSameOptions) {
  // Every option the program takes is in --help, and the README (the source of the manual
  // page) explains every one of them, and no option that the program does not take.
  const ProgramRun run = RunProgram({"--help"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::ifstream in(fs::path(SORVANE_SOURCE_DIR) / "README.md");
  std::string readme;
  for (std::string line; std::getline(in, line);)
    if (line.find("cmake ") == std::string::npos) readme += line + "\n";  // not cmake's options
  std::set<std::string> help = OptionNames(run.output);
  EXPECT_TRUE(help.contains("--headless") && help.contains("--version")) << run.output;
  // A subcommand lists its own options in its own help.
  const std::size_t subcommands = run.output.find("\nSubcommands:\n");
  if (subcommands != std::string::npos) {
    std::istringstream lines(run.output.substr(subcommands + 14));
    for (std::string line, name; std::getline(lines, line) && line.starts_with("  ");) {
      std::istringstream(line) >> name;
      const ProgramRun sub = RunProgram({name, "--help"});
      EXPECT_EQ(sub.status, 0) << name;
      help.merge(OptionNames(sub.output));
    }
  }
  EXPECT_EQ(OptionNames(readme), help);
}

TEST(Options, AMistakenCommandLineIsRefusedWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--scale", "0"}, "--scale"},
      {{"--drive", "Z=/tmp"}, "--drive"},
      {{"--headless", "--keys", "-", "--screen", "out.jpg"}, "out.jpg"},
      {{"--headless", "--keys", "-", "--screen", "out"}, ".pbm or .png"},
      {{"--headless", "--keys", "-", "--screen", "out.PNG"}, "out.PNG"},
      // The subcommands alike, before any file is read or written.
      {{"convert"}, "sorvane convert: IN is required"},
      {{"convert", "pic.png", "OLD.DRW", "--dither", "random"}, "--dither"},
      {{"convert", "pic.png", "OLD.DRW", "--scale", "2"}, "--scale"},
      {{"convert", "pic.png", "out.pbm"}, ".DRW"},
      {{"print", "IN.PRN"}, "sorvane print: "},
      {{"print", "IN.PRN", "-o", "out.txt"}, "must be a .pdf or a .png file"},
      {{"print", "IN.PRN", "-o", "out.png", "--dpi", "71"}, "sorvane print: "},
      {{"print", "IN.PRN", "-o", "out.png", "--dpi", "721"}, "sorvane print: "},
      {{"print", "IN.PRN", "-o", "out.png", "--paper", "legal"}, "sorvane print: "},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.args);
    EXPECT_EQ(run.status, 2) << c.args.back();
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    if (c.args[0] == "convert" || c.args[0] == "print") {
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
    EXPECT_EQ(run.output, "") << c.args.back();
    // Nothing but the runner's own directory is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(run.dir), fs::directory_iterator()), 1)
        << c.args.back();
  }
}

// The helps of the program and of its subcommands name it sorvane, however it was started, and
// word their own flag alike.
TEST(Options, EveryHelpNamesTheProgramSorvane) {
  for (const char* command : {"", "convert", "print"}) {
    std::vector<std::string> args = {"--help"};
    if (*command) args.insert(args.begin(), command);
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.status, 0) << command;
    const std::string usage = "Usage: sorvane" + std::string(*command ? " " : "") + command + " ";
    EXPECT_NE(run.output.find("\n" + usage), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(SORVANE_BINARY), std::string::npos) << run.output;
    EXPECT_TRUE(
        std::regex_search(run.output, std::regex("\n  -h,--help +print this help and exit\n")))
        << run.output;
  }
}

TEST(Options, KeyScriptsAndFaultsThatCannotBeTakenAreRefusedInOneLine) {
  const fs::path dir = ScratchDirectory();
  const std::string keys = (dir / "keys.txt").string();
  std::ofstream(keys) << TO_SKETCH;
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--headless", "--keys", dir.string()}, "key script"},
      {{"--headless", "--keys", keys, "--fault", "save=61x2147483648"}, "2147483648"},
      {{"--headless", "--keys", keys, "--fault", "save=61x99999999999999999999"}, "too large"},
      {{"--headless", "--keys", keys, "--fault", "nosuch=5"}, "nosuch"},
      {{"--headless", "--keys", keys, "--fault", "save=0"}, "save=0"},
      {{"--headless", "--keys", keys, "--fault", "save"}, "SERVICE=NUMBER"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.args);
    const std::string shown = c.args.back();
    EXPECT_EQ(run.status, 2) << shown << ": " << run.errors;
    EXPECT_EQ(run.errors.rfind("sorvane: ", 0), 0u) << shown << ": " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
  // The largest count and every service are taken.
  for (const char* fault : {"save=61x2147483647", "graphics=5x0", "load=57*", "open=53",
                            "printer=27", "probe=53", "shell=53"}) {
    const ProgramRun run = RunProgram({"--headless", "--keys", keys, "--fault", fault});
    EXPECT_EQ(run.status, 0) << fault << ": " << run.errors;
  }
}

TEST(Options, ADriveOnAMissingDirectoryWarnsOnceAndRuns) {
  const fs::path missing = ScratchDirectory() / "gone";
  const HeadlessRun run = RunHeadless("C Space 1", {"--drive", "D=" + missing.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.StatusLine(), SKETCH_STATUS);
  EXPECT_EQ(run.errors,
            "sorvane: warning: --drive D=" + missing.string() + ": there is no such directory\n");
  // A directory that is there is used without a word.
  const HeadlessRun present = RunHeadless("C Space 1", {"--drive", "D=" + run.dir.string()});
  EXPECT_EQ(present.errors, "");
}

TEST(Options, AnUnmappedDriveDoesNotExist) {
  // A drive that could be mapped says how; a letter past H says that there is no such drive.
  const std::pair<const char*, const char*> cases[] = {
      {"D", "sorvane: drive D: is not mapped; map it with --drive D=DIR\n"},
      {"Q", "sorvane: drive Q: does not exist; the drives are A to H\n"},
  };
  for (const auto& [letter, says] : cases) {
    const HeadlessRun run =
        RunHeadless(std::string(TO_SKETCH) + "F2 y \"" + letter + ":HOUSE\" Enter");
    EXPECT_EQ(run.StatusLine(), "** DOES NOT EXIST .. Press any key to re-select **") << letter;
    EXPECT_EQ(run.errors, says);
  }
}

TEST(Options, AKeyScriptMayStartWithAByteOrderMark) {
  const HeadlessRun run = RunHeadless("\xEF\xBB\xBF" + std::string(TO_SKETCH));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.StatusLine(), SKETCH_STATUS);
}

}  // namespace
