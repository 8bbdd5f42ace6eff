#include "app/print_command.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/command_line.h"
#include "platform/host_files.h"
#include "platform/paper.h"
#include "printer/escp_interpreter.h"

int PrintCommand(int argc, char** argv) {
  CLI::App app{"Puts a saved printer stream on paper, as a 9-pin printer would print it",
               "sorvane print"};
  app.set_help_flag("-h,--help", HELP_FLAG_TEXT);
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
    return EXIT_USAGE;
  }
  PaperFormat format;
  if (!PaperFormatOfName(out, format)) {
    std::cerr << "sorvane print: the output must be a .pdf or a .png file, not " << out << "\n";
    return EXIT_USAGE;
  }
  std::vector<std::uint8_t> stream;
  std::string problem;
  if (!ReadHostFile(in, stream, problem)) {
    std::cerr << "sorvane print: cannot read " << in << ": " << problem << "\n";
    return 1;
  }
  const PaperSize& paper = paperName == PAPER_A4.name ? PAPER_A4 : PAPER_LETTER;
  EscpPrint print = InterpretEscp(stream, paper);
  if (print.sheets.empty()) print.sheets.resize(1);  // blank paper comes out all the same
  if (WritePaperFiles(format, out, print.sheets, paper, dpi) != 0) {
    std::cerr << "sorvane print: cannot write " << out << "\n";
    return 1;
  }
  const std::string skipped = DescribeEscpReport(print.report);
  if (!skipped.empty()) std::cerr << "sorvane print: " << in << ": " << skipped << "\n";
  return 0;
}
