#include "app/print_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "machine/errors.h"
#include "platform/host_files.h"
#include "platform/paper_files.h"
#include "printer/escp_interpreter.h"

namespace {

// A list of files in one line: all of them when they are few, else the first and the last.
std::string Names(const std::vector<std::string>& names) {
  if (names.size() > 3) return names.front() + " ... " + names.back();
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The kind of the pages: told by the extension of OUT, or for "-" (standard output) by --to,
// which must agree with a named OUT. Returns "" or the mistake.
std::string OutputFormat(const std::string& out, const std::string& to, PaperFormat& format) {
  if (out == "-") {
    if (to.empty()) return "-o - (standard output) needs --to pdf or --to png";
    format = to == "pdf" ? PaperFormat::PDF : PaperFormat::PNG;
    return "";
  }
  if (!PaperFormatOfName(out, format))
    return "the output must be a .pdf or a .png file, not " + out;
  if (!to.empty() && format != (to == "pdf" ? PaperFormat::PDF : PaperFormat::PNG))
    return "--to " + to + " does not agree with " + out;
  return "";
}

// Pages bound for standard output: written to a directory of the program's own, then copied
// out whole, and the directory removed.
struct StandardOutputPages {
  std::string directory;
  ~StandardOutputPages() {
    std::error_code ignored;
    if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
  }
  // The file to write the pages to; "" with the reason in problem.
  std::string Path(PaperFormat format, std::string& problem) {
    directory = MakeTemporaryDirectory(problem);
    return directory.empty() ? ""
                             : directory + (format == PaperFormat::PDF ? "/out.pdf" : "/out.png");
  }
  // Copies the pages written to path; false with the reason in problem.
  static bool CopyOut(const std::string& path, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    if (!ReadHostFile(path, bytes, problem)) return false;
    if (const int e = WriteStandardOutput(bytes)) problem = "error " + std::to_string(e);
    return problem.empty();
  }
};

}  // namespace

int PrintCommand(int argc, char** argv) {
  CLI::App app{"Puts a saved printer stream on paper, as a 9-pin printer would print it",
               "sorvane print"};
  app.set_help_flag("-h,--help", HELP_FLAG_TEXT);
  std::string in, out, to, paperName = PAPER_LETTER.name;
  int dpi = DEFAULT_PAPER_DPI;
  app.add_option("stream", in, "the printer bytes, such as LPT1.PRN (- reads standard input)")
      ->required();
  app.add_option("-o,--output", out,
                 "OUT.pdf (one page a sheet) or OUT.png (OUT-2.png, ...); - writes standard output")
      ->required();
  app.add_option("--to", to, "the kind of the pages: pdf or png (needed when OUT is -)")
      ->check(CLI::IsMember({"pdf", "png"}));
  app.add_option("--paper", paperName, "letter (8.5 x 11 inch fanfold) or a4")
      ->check(CLI::IsMember({PAPER_LETTER.name, PAPER_A4.name}));
  app.add_option("--dpi", dpi, "pixels per inch of the pages")
      ->check(CLI::Range(MIN_PAPER_DPI, MAX_PAPER_DPI));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "sorvane print: " << e.what() << "\n";
    return EXIT_USAGE;
  }
  // A file-size limit is a failed write like a full disk.
  IgnoreFileSizeLimitSignal();
  PaperFormat format;
  if (const std::string mistake = OutputFormat(out, to, format); !mistake.empty()) {
    std::cerr << "sorvane print: " << mistake << "\n";
    return EXIT_USAGE;
  }
  std::vector<std::uint8_t> stream;
  std::string problem;
  const std::string inName = in == "-" ? "standard input" : in;
  if (!(in == "-" ? ReadStandardInput(stream, problem) : ReadHostFile(in, stream, problem))) {
    std::cerr << "sorvane print: cannot read " << inName << ": " << problem << "\n";
    return 1;
  }
  StandardOutputPages standardOutput;
  const std::string outName = out == "-" ? "standard output" : out;
  const std::string target = out == "-" ? standardOutput.Path(format, problem) : out;
  if (target.empty()) {
    std::cerr << "sorvane print: cannot write standard output: " << problem << "\n";
    return 1;
  }
  const PaperSize& paper = paperName == PAPER_A4.name ? PAPER_A4 : PAPER_LETTER;
  // Each sheet is written as it comes off the printer, so that one sheet is held at a time.
  PaperFiles files(format, target, paper, dpi);
  int failure = 0;
  const EscpReport report = InterpretEscp(stream, paper, [&](const PaperSheet& sheet) {
    failure = files.Add(sheet);
    return failure == 0;
  });
  if (!failure && files.Pages() == 0) failure = files.Add({});  // blank paper all the same
  if (!failure) failure = files.Place();
  // Standard output takes one file: one PNG page, or every page in one PDF.
  if (!failure && out == "-" && format == PaperFormat::PNG && files.Pages() > 1) {
    std::cerr << "sorvane print: " << inName << " prints " << files.Pages()
              << " pages, and standard output takes one PNG page (--to pdf takes them all)\n";
    return 1;
  }
  if (!failure && out == "-" && !StandardOutputPages::CopyOut(target, problem))
    failure = ERR_DEVICE_IO;
  // The higher-numbered pages of an earlier print of the name would pass for part of this one.
  std::vector<std::string> removed;
  const int stale = !failure && out != "-" && format == PaperFormat::PNG
                        ? RemovePagesAfter(out, files.Pages(), removed)
                        : 0;
  if (failure == ERR_OUT_OF_MEMORY) {
    std::cerr << "sorvane print: out of memory\n";
    return 1;
  }
  if (failure) {
    std::cerr << "sorvane print: cannot write " << outName << "\n";
    return 1;
  }
  const std::string skipped = DescribeEscpReport(report);
  if (!skipped.empty()) std::cerr << "sorvane print: " << inName << ": " << skipped << "\n";
  std::cerr << "sorvane print: wrote " << (out == "-" ? outName : Names(files.Written())) << " ("
            << files.Pages() << (files.Pages() == 1 ? " page)" : " pages)");
  if (!removed.empty()) std::cerr << "; removed " << Names(removed) << ", left by an earlier print";
  if (stale) {
    const int page = files.Pages() + static_cast<int>(removed.size()) + 1;
    std::cerr << "; cannot remove " << PngPagePath(out, page) << ", left by an earlier print";
  }
  std::cerr << "\n";
  return stale ? 1 : 0;
}
