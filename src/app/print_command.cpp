#include "app/print_command.h"

#include <CLI/CLI.hpp>
#include <iostream>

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

}  // namespace

int PrintCommand(int argc, char** argv) {
  CLI::App app{"Puts a saved printer stream on paper, as a 9-pin printer would print it",
               "sorvane print"};
  std::string in, out, paperName = PAPER_LETTER.name;
  int dpi = DEFAULT_PAPER_DPI;
  app.add_option("stream", in, "the printer bytes, such as LPT1.PRN")->required();
  app.add_option("-o,--output", out, "OUT.pdf (one page a sheet) or OUT.png (OUT-2.png, ...)")
      ->required();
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
    return 1;
  }
  // A file-size limit is a failed write like a full disk.
  IgnoreFileSizeLimitSignal();
  PaperFormat format;
  if (!PaperFormatOfName(out, format)) {
    std::cerr << "sorvane print: the output must be a .pdf or a .png file, not " << out << "\n";
    return 1;
  }
  std::vector<std::uint8_t> stream;
  std::string problem;
  if (!ReadHostFile(in, stream, problem)) {
    std::cerr << "sorvane print: cannot read " << in << ": " << problem << "\n";
    return 1;
  }
  const PaperSize& paper = paperName == PAPER_A4.name ? PAPER_A4 : PAPER_LETTER;
  // Each sheet is written as it comes off the printer, so that one sheet is held at a time.
  PaperFiles files(format, out, paper, dpi);
  int failure = 0;
  const EscpReport report = InterpretEscp(stream, paper, [&](const PaperSheet& sheet) {
    failure = files.Add(sheet);
    return failure == 0;
  });
  if (!failure && files.Pages() == 0) failure = files.Add({});  // blank paper all the same
  if (!failure) failure = files.Place();
  // The higher-numbered pages of an earlier print of the name would pass for part of this one.
  std::vector<std::string> removed;
  const int stale =
      !failure && format == PaperFormat::PNG ? RemovePagesAfter(out, files.Pages(), removed) : 0;
  if (failure == ERR_OUT_OF_MEMORY) {
    std::cerr << "sorvane print: out of memory\n";
    return 1;
  }
  if (failure) {
    std::cerr << "sorvane print: cannot write " << out << "\n";
    return 1;
  }
  const std::string skipped = DescribeEscpReport(report);
  if (!skipped.empty()) std::cerr << "sorvane print: " << in << ": " << skipped << "\n";
  std::cerr << "sorvane print: wrote " << Names(files.Written()) << " (" << files.Pages()
            << (files.Pages() == 1 ? " page)" : " pages)");
  if (!removed.empty()) std::cerr << "; removed " << Names(removed) << ", left by an earlier print";
  if (stale) {
    const int page = files.Pages() + static_cast<int>(removed.size()) + 1;
    std::cerr << "; cannot remove " << PngPagePath(out, page) << ", left by an earlier print";
  }
  std::cerr << "\n";
  return stale ? 1 : 0;
}
