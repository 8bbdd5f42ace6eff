// A drawing pair retrieved onto a picture. The input is a byte of answers, the length of the
// companion FUZZ.K (255: no companion file), its bytes, and the bytes of the drawing FUZZ.DRW.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t answers = data[0];
  const bool companion = data[1] != 255;
  const std::size_t companionBytes = companion ? std::min<std::size_t>(data[1], size - 2) : 0;
  std::vector<std::string> keep = {"FUZZ.DRW"};
  if (companion) {
    WriteFuzzFile("FUZZ.K", {data + 2, companionBytes});
    keep.push_back("FUZZ.K");
  }
  WriteFuzzFile("FUZZ.DRW", {data + 2 + companionBytes, size - 2 - companionBytes});
  // A small picture, then F2 with the name. Then the answers, whichever questions come: the
  // version 1.0 question (bit 0), the overwrite question, the place of a block (bits 1..6,
  // in fast steps) and overlay or overwrite (bit 7).
  std::string script = "C Space 0 Insert Down*3 Right*3 F12 Tab Right Down Tab ";
  script += "F2 y Backspace*60 \"FUZZ\" Enter ";
  script += answers & 1 ? "y y " : "n y ";
  script += "Right*" + std::to_string(((answers >> 1) & 7) * 11) + " ";
  script += "Down*" + std::to_string(((answers >> 4) & 7) * 9) + " Enter ";
  script += answers & 0x80 ? "L " : "W ";
  script += "Space Space F2 y Enter Esc";
  RunFuzzKeys(ScriptKeys(script), keep);
  return 0;
}
