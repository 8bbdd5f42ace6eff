#pragma once
// Runs the program headless from a key script in a scratch directory and reads back what it
// left: the screen bitmap, the screen's text, the event log and the files it wrote.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The keys that take start-up to sketch mode: drive C, any key at the notice screen, sound on.
inline constexpr const char* TO_SKETCH = "C Space 1\n";

struct HeadlessRun {
  int status = -1;                   // exit status of the program
  std::string errors;                // what it wrote on standard error
  std::vector<std::uint8_t> screen;  // the 38,400 bytes of the screen bitmap
  std::vector<std::string> rows;     // the text rows (60 or 25)
  std::vector<std::string> log;      // the event log, one entry per line
  std::filesystem::path dir;         // the scratch directory the program ran in

  int Pixel(int x, int y) const;
  int SetPixels() const;           // how many pixels of the whole screen are set
  std::string Row(int row) const;  // 1-based; "" beyond the last row
  std::string StatusLine() const { return Row(60); }
  std::vector<std::uint8_t> File(const std::string& name) const;
  bool Exists(const std::string& name) const;
  bool Logged(const std::string& line) const;
};

// A new empty directory under the system's temporary directory.
std::filesystem::path ScratchDirectory();
// Writes bytes to dir/name.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The bytes of a file; none when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

// What the program did when it was run with some arguments in a scratch directory.
struct ProgramRun {
  int status = -1;            // exit status
  std::string output;         // what it wrote on standard output (binary)
  std::string errors;         // what it wrote on standard error
  std::filesystem::path dir;  // the directory it ran in
};

// Runs the program with these arguments, standard input holding input (binary, or nothing).
// With an empty dir a new scratch directory is used.
ProgramRun RunProgram(const std::vector<std::string>& args, std::filesystem::path dir = {},
                      const std::string& input = "");

// Runs "sorvane --headless --keys ..." with extra arguments. With an empty dir a new scratch
// directory is used.
HeadlessRun RunHeadless(const std::string& script, const std::vector<std::string>& args = {},
                        std::filesystem::path dir = {});

// A bitmap of 38,400 bytes with the given pixels set, for comparisons.
inline void SetBit(std::vector<std::uint8_t>& bitmap, int x, int y) {
  bitmap[y * 80 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}
