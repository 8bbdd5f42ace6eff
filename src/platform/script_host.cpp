#include "platform/script_host.h"

#include <strings.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "machine/code_page.h"
#include "machine/errors.h"
#include "platform/signals.h"

namespace {

struct NamedKey {
  const char* name;
  KeyToken key;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"Up", KEY_UP},
    {"Down", KEY_DOWN},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"Home", KEY_HOME},
    {"End", KEY_END},
    {"PgUp", KEY_PGUP},
    {"PgDn", KEY_PGDN},
    {"Ctrl-Home", KEY_CTRL_HOME},
    {"Ctrl-End", KEY_CTRL_END},
    {"Ctrl-PgUp", ExtendedKey(132)},
    {"Ctrl-PgDn", ExtendedKey(118)},
    {"Insert", KEY_INSERT},
    {"Delete", KEY_DELETE},
    {"Enter", KEY_ENTER},
    {"Esc", KEY_ESC},
    {"Tab", KEY_TAB},
    {"Backspace", KEY_BACKSPACE},
    {"Space", CharKey(' ')},
    {"Print", KEY_PRINT_SCREEN},
};

// A number of decimal digits only, 0 to maximum, written with no more digits than maximum has
// (leading zeros included).
bool ParseBounded(const std::string& s, int maximum, int& value) {
  const std::size_t digits = std::to_string(maximum).size();
  if (s.empty() || s.size() > digits || s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value <= maximum;
}

// A character code, a scan code or the number of a function key.
bool ParseNumber(const std::string& s, int& value) {
  return ParseBounded(s, 255, value);
}

// A repeat count.
constexpr int MAX_REPEAT = 1000000;
bool ParseRepeat(const std::string& s, int& value) {
  return ParseBounded(s, MAX_REPEAT, value);
}

bool StartsWithNoCase(const std::string& s, const char* prefix, std::string& rest) {
  const std::size_t n = std::char_traits<char>::length(prefix);
  if (s.size() <= n || strncasecmp(s.c_str(), prefix, n) != 0) return false;
  rest = s.substr(n);
  return true;
}

// A function key: F1..F10 are scan codes 59..68, F11 and F12 133 and 134; with Ctrl 94..103,
// 137 and 138.
bool FunctionKey(const std::string& digits, bool ctrl, KeyToken& key) {
  int n;
  if (!ParseNumber(digits, n) || n < 1 || n > 12) return false;
  if (n <= 10)
    key = ExtendedKey((ctrl ? 93 : 58) + n);
  else
    key = ExtendedKey((ctrl ? 126 : 122) + n);
  return true;
}

bool NamedToken(const std::string& word, std::vector<ScriptKey>& out) {
  if (word.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(word[0]);
    if (c < 33 || c > 126) return false;
    out.push_back({CharKey(c)});
    return true;
  }
  if (strcasecmp(word.c_str(), "Idle") == 0) {
    out.push_back({NO_KEY, true});
    return true;
  }
  for (const NamedKey& k : NAMED_KEYS) {
    if (strcasecmp(word.c_str(), k.name) == 0) {
      out.push_back({k.key});
      return true;
    }
  }
  std::string rest;
  KeyToken key;
  int n;
  if (StartsWithNoCase(word, "Ctrl-F", rest) && FunctionKey(rest, true, key)) {
    out.push_back({key});
    return true;
  }
  if (StartsWithNoCase(word, "Ctrl-", rest) && rest.size() == 1 &&
      std::isalpha(static_cast<unsigned char>(rest[0]))) {
    out.push_back({CharKey(std::toupper(static_cast<unsigned char>(rest[0])) - 'A' + 1)});
    return true;
  }
  if (StartsWithNoCase(word, "F", rest) && FunctionKey(rest, false, key)) {
    out.push_back({key});
    return true;
  }
  if (StartsWithNoCase(word, "Code-", rest) && ParseNumber(rest, n)) {
    out.push_back({CharKey(n)});
    return true;
  }
  if (StartsWithNoCase(word, "Scan-", rest) && ParseNumber(rest, n)) {
    out.push_back({ExtendedKey(n)});
    return true;
  }
  return false;
}

}  // namespace

bool ParseKeyScript(const std::string& text, std::vector<ScriptKey>& keys, std::string& error,
                    std::size_t maxKeys) {
  int line = 1;
  // A UTF-8 byte-order mark, as some editors write, is not part of the first line.
  std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::size_t lineStart = i;
  auto fail = [&](std::size_t at, const std::string& what) {
    error = "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
            ": " + what;
    return false;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    const std::size_t start = i;
    std::vector<ScriptKey> token;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < text.size() && text[i] != '\n') {
        if (text[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
          ++i;
        const int code = NextUtf8Cp437(text, i);
        if (code < 0) return fail(start, "a character of the string has no code-page-437 code");
        token.push_back({CharKey(code)});
      }
      if (!closed) return fail(start, "unterminated string");
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
        word += text[i++];
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
        word += text[i++];
    }
    // A trailing *N repeats the token.
    int repeat = 1;
    std::string name = word;
    if (c == '"') {
      name.clear();
      if (!word.empty()) {
        int n;
        if (word[0] != '*' || !ParseRepeat(word.substr(1), n))
          return fail(start, "unknown token " + word);
        repeat = n;
      }
    } else if (const auto star = word.rfind('*'); star != std::string::npos && star > 0) {
      int n;
      if (ParseRepeat(word.substr(star + 1), n)) {
        repeat = n;
        name = word.substr(0, star);
      }
    }
    if (c != '"' && !NamedToken(name, token)) return fail(start, "unknown token " + word);
    for (int r = 0; r < repeat && keys.size() < maxKeys; ++r) {
      const std::size_t room = std::min(token.size(), maxKeys - keys.size());
      keys.insert(keys.end(), token.begin(), token.begin() + static_cast<long>(room));
    }
  }
  return true;
}

ScriptHost::ScriptHost(std::vector<ScriptKey> keys, std::string shellCommand)
    : keys_(std::move(keys)), shellCommand_(std::move(shellCommand)) {}

KeyToken ScriptHost::NextKey(bool wait) {
  ObeyEndingSignal();
  for (;;) {
    if (next_ >= keys_.size()) throw ProgramEnd{"end keys"};
    const ScriptKey& k = keys_[next_++];
    if (!k.idle) return k.key;
    if (!wait) return NO_KEY;
  }
}

bool ScriptHost::KeepAnswering() {
  // An ending signal gives up a wait on the printer; the next key read obeys it.
  return !EndingSignalPending();
}

void ScriptHost::Beep() {
  log_.push_back("beep");
}

void ScriptHost::PaletteChanged(int colourNumber, std::int32_t value) {
  log_.push_back("palette " + std::to_string(colourNumber) + " " + std::to_string(value));
}

int ScriptHost::RunShell(const std::string& command) {
  const std::string& run = command.empty() ? shellCommand_ : command;
  if (run.empty()) return 0;  // as if EXIT had been typed at once
  const int status = std::system(run.c_str());
  return status == -1 || (WIFEXITED(status) && WEXITSTATUS(status) == 127) ? ERR_FILE_NOT_FOUND : 0;
}

void ScriptHost::Log(const std::string& line) {
  log_.push_back(line);
}
