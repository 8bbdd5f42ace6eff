// A stroke font loaded and text drawn with it at several magnifications. The input is the font
// file, put in place of both WIRE.GLY (font A) and BOLD.GLY (font B).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> font(data, size);
  FuzzDirectory();
  for (const char* name : {"WIRE.GLY", "BOLD.GLY"}) {
    std::ofstream out(FuzzDrive() / "SV3" / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Every glyph at magnifications 1x1, 4x3 and 10x10, then Backspace, Enter and the edges.
  std::string glyphs;
  for (int code = 33; code <= 126; ++code) glyphs += static_cast<char>(code);
  std::vector<ScriptKey> keys = ScriptKeys("C Space 0");
  for (const char* choice : {"A 0 0", "B 3 2", "A 9 9"}) {
    const std::vector<ScriptKey> start =
        ScriptKeys(std::string("Ctrl-F7 ") + choice + " Ctrl-Home Tab Right*3 Down*2 Tab");
    keys.insert(keys.end(), start.begin(), start.end());
    AppendTyped(keys, glyphs);
    const std::vector<ScriptKey> end =
        ScriptKeys("Backspace*3 Space Enter Ctrl-End W PgUp Home M Esc");
    keys.insert(keys.end(), end.begin(), end.end());
  }
  RunFuzzKeys(keys);
  return 0;
}
