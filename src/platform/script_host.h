#pragma once
// The headless host: keys come from a key script, events go to a log, nothing is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host.h"

struct ScriptKey {
  KeyToken key;
  bool idle = false;  // one poll that finds no key
};

// Parses a key script. On an unknown token returns false and sets error to a message naming
// its line and column. Keys past the first maxKeys are dropped; the whole text is still checked.
bool ParseKeyScript(const std::string& text, std::vector<ScriptKey>& keys, std::string& error,
                    std::size_t maxKeys = SIZE_MAX);

class ScriptHost : public Host {
 public:
  ScriptHost(std::vector<ScriptKey> keys, std::string shellCommand);
  // Obeys an ending signal first (see signals.h).
  KeyToken NextKey(bool wait) override;
  bool KeepAnswering() override;
  void Beep() override;
  void PaletteChanged(int colourNumber, std::int32_t value) override;
  int RunShell(const std::string& command) override;
  void Log(const std::string& line) override;
  const std::vector<std::string>& LogLines() const { return log_; }

 private:
  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  std::string shellCommand_;
  std::vector<std::string> log_;
};
