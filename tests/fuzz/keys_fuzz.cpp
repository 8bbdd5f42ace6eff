// A key script parsed and run headless, for at most MAX_KEYS keys. Characters that could name a
// file outside the scratch directory (a drive, the root, a directory) are left out, as are
// extended keys whose scan code reads as one of them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_run.h"

namespace {

constexpr std::size_t MAX_KEYS = 4000;

bool NamesAPath(KeyToken key) {
  return !key.Empty() && (key.code == '\\' || key.code == '/' || key.code == ':');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptKey> keys;
  std::string error;
  if (!ParseKeyScript(text, keys, error, MAX_KEYS)) return 0;
  std::erase_if(keys, [](const ScriptKey& k) { return NamesAPath(k.key); });
  RunFuzzKeys(std::move(keys));
  return 0;
}
