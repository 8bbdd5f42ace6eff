// sorvane print through standard input (-) and standard output (-o -, the kind named by --to):
// the same pages, byte for byte, as through files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A PDF with its creation time (cairo writes the second it was made) put to one value.
std::string Undated(const std::string& pdf) {
  static const std::regex date("/CreationDate \\(D:[0-9]+Z\\)");
  return std::regex_replace(pdf, date, "/CreationDate (D:0Z)");
}

ProgramRun Print(const fs::path& dir, const std::vector<std::string>& args,
                 const std::string& input = "") {
  std::vector<std::string> all = {"print"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(all, dir, input);
}

TEST(PrintStreams, StandardInputAndOutputHoldWhatFilesWould) {
  const fs::path dir = ScratchDirectory();
  // Pages in a directory of the program's own are gone again afterwards.
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  setenv("TMPDIR", tmp.c_str(), 1);
  // A bit-image line of 8 columns (ESC K, 8, 0, the columns), carriage return, line feed.
  static constexpr char LINE[] = "\033K\010\000\377\201\201\201\201\201\201\377\r\n";
  const std::string line(LINE, sizeof LINE - 1);
  const std::string onePage = line + line, twoPages = line + "\f" + line;
  WriteFileBytes(dir / "ONE.PRN", {onePage.begin(), onePage.end()});
  WriteFileBytes(dir / "TWO.PRN", {twoPages.begin(), twoPages.end()});
  for (const char* stream : {"ONE.PRN", "TWO.PRN"}) {
    const std::string bytes = Text(ReadFileBytes(dir / stream));
    ASSERT_EQ(Print(dir, {stream, "-o", "file.pdf", "--dpi", "72"}).status, 0);
    const std::string pdf = Undated(Text(ReadFileBytes(dir / "file.pdf")));
    const ProgramRun both = Print(dir, {"-", "-o", "-", "--to", "pdf", "--dpi", "72"}, bytes);
    ASSERT_EQ(both.status, 0) << both.errors;
    EXPECT_TRUE(Undated(both.output) == pdf) << stream;
    const ProgramRun in = Print(dir, {"-", "-o", "in.pdf", "--dpi", "72"}, bytes);
    ASSERT_EQ(in.status, 0) << in.errors;
    EXPECT_TRUE(Undated(Text(ReadFileBytes(dir / "in.pdf"))) == pdf) << stream;
  }
  ASSERT_EQ(Print(dir, {"ONE.PRN", "-o", "file.png", "--dpi", "72"}).status, 0);
  const ProgramRun png = Print(dir, {"ONE.PRN", "-o", "-", "--to", "png", "--dpi", "72"});
  ASSERT_EQ(png.status, 0) << png.errors;
  EXPECT_TRUE(png.output == Text(ReadFileBytes(dir / "file.png")));
  const ProgramRun agreed = Print(dir, {"-", "-o", "agreed.png", "--to", "png", "--dpi", "72"},
                                  Text(ReadFileBytes(dir / "ONE.PRN")));
  ASSERT_EQ(agreed.status, 0) << agreed.errors;
  EXPECT_EQ(ReadFileBytes(dir / "agreed.png"), ReadFileBytes(dir / "file.png"));

  // Standard output takes one file: PNG pages only one at a time.
  const ProgramRun two = Print(dir, {"TWO.PRN", "-o", "-", "--to", "png"});
  EXPECT_EQ(two.status, 1);
  EXPECT_TRUE(two.output.empty());
  EXPECT_EQ(two.errors,
            "sorvane print: TWO.PRN prints 2 pages, and standard output takes one PNG page (--to "
            "pdf takes them all)\n");
  EXPECT_TRUE(fs::is_empty(tmp));
  unsetenv("TMPDIR");
}

// Mistakes of -o - and --to are mistaken command lines, said in one line.
TEST(PrintStreams, OutputKindsThatCannotBeTaken) {
  const fs::path dir = ScratchDirectory();
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"ONE.PRN", "-o", "-"}, "needs --to pdf or --to png"},
      {{"ONE.PRN", "-o", "out.png", "--to", "pdf"}, "--to pdf does not agree with out.png"},
      {{"ONE.PRN", "-o", "-", "--to", "drw"}, "--to"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Print(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
}

}  // namespace
