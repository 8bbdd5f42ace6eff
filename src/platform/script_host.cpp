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
    {"Shift-Tab", KEY_SHIFT_TAB},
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

// A function key F1..F12, plain or with Shift, Ctrl or Alt ("F4", "Shift-F4").
bool FunctionKey(const std::string& word, KeyToken& key) {
  struct Modifier {
    const char* prefix;
    std::uint8_t ScanCodes::*code;
  };
  // The plain key last: its prefix begins the others' rests.
  constexpr Modifier MODIFIERS[] = {{"Shift-F", &ScanCodes::shift},
                                    {"Ctrl-F", &ScanCodes::ctrl},
                                    {"Alt-F", &ScanCodes::alt},
                                    {"F", &ScanCodes::plain}};
  for (const Modifier& modifier : MODIFIERS) {
    std::string digits;
    int n;
    if (!StartsWithNoCase(word, modifier.prefix, digits)) continue;
    if (!ParseNumber(digits, n) || n < 1 || n > FUNCTION_KEY_COUNT) return false;
    key = FunctionKeyToken(n, modifier.code);
    return true;
  }
  return false;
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
  if (FunctionKey(word, key)) {
    out.push_back({key});
    return true;
  }
  if (StartsWithNoCase(word, "Ctrl-", rest) && rest.size() == 1 &&
      std::isalpha(static_cast<unsigned char>(rest[0]))) {
    out.push_back({CharKey(std::toupper(static_cast<unsigned char>(rest[0])) - 'A' + 1)});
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

// Where a key script is being read, and the line that is on, for messages.
struct ScriptCursor {
  const std::string& text;
  std::size_t at;
  int line;
  std::size_t lineStart;

  bool AtEnd() const { return at >= text.size(); }
  bool AtBlank() const { return std::isspace(static_cast<unsigned char>(text[at])); }
};

// Passes over blanks, line ends and comments (# to the end of the line) up to the next token or
// the end of the script.
void SkipToToken(ScriptCursor& s) {
  while (!s.AtEnd()) {
    if (s.text[s.at] == '\n') {
      ++s.line;
      s.lineStart = ++s.at;
    } else if (s.AtBlank()) {
      ++s.at;
    } else if (s.text[s.at] == '#') {
      while (!s.AtEnd() && s.text[s.at] != '\n') ++s.at;
    } else {
      return;
    }
  }
}

// The characters up to the next blank or the end.
std::string ReadWord(ScriptCursor& s) {
  const std::size_t start = s.at;
  while (!s.AtEnd() && !s.AtBlank()) ++s.at;
  return s.text.substr(start, s.at - start);
}

// A string from its opening double quote to the closing one on the same line: one key for each
// character (code page 437), with \" and \\ standing for " and \. False with the problem set.
bool ReadString(ScriptCursor& s, std::vector<ScriptKey>& token, std::string& problem) {
  const std::string& text = s.text;
  for (++s.at; !s.AtEnd() && text[s.at] != '\n';) {
    if (text[s.at] == '"') {
      ++s.at;
      return true;
    }
    if (text[s.at] == '\\' && s.at + 1 < text.size() &&
        (text[s.at + 1] == '"' || text[s.at + 1] == '\\'))
      ++s.at;
    const int code = NextUtf8Cp437(text, s.at);
    if (code < 0) {
      problem = "a character of the string has no code-page-437 code";
      return false;
    }
    token.push_back({CharKey(code)});
  }
  problem = "unterminated string";
  return false;
}

// One token, a string or a named key, and the count of a trailing *N that repeats it (1 without
// one). False with the problem set.
bool ReadToken(ScriptCursor& s, std::vector<ScriptKey>& token, int& repeat, std::string& problem) {
  const bool quoted = s.text[s.at] == '"';
  if (quoted && !ReadString(s, token, problem)) return false;
  const std::string word = ReadWord(s);  // of a string, what follows its closing quote
  std::string name = word;
  int n;
  if (quoted) {
    if (word.empty()) return true;
    if (word[0] == '*' && ParseRepeat(word.substr(1), n)) {
      repeat = n;
      return true;
    }
  } else if (const auto star = word.rfind('*');
             star != std::string::npos && star > 0 && ParseRepeat(word.substr(star + 1), n)) {
    repeat = n;
    name = word.substr(0, star);
  }
  if (!quoted && NamedToken(name, token)) return true;
  problem = "unknown token " + word;
  return false;
}

// Appends the token repeat times, never past maxKeys keys in all.
void AppendRepeated(std::vector<ScriptKey>& keys, const std::vector<ScriptKey>& token, int repeat,
                    std::size_t maxKeys) {
  for (int r = 0; r < repeat && keys.size() < maxKeys; ++r) {
    const std::size_t room = std::min(token.size(), maxKeys - keys.size());
    keys.insert(keys.end(), token.begin(), token.begin() + static_cast<long>(room));
  }
}

}  // namespace

bool ParseKeyScript(const std::string& text, std::vector<ScriptKey>& keys, std::string& error,
                    std::size_t maxKeys) {
  // A UTF-8 byte-order mark, as some editors write, is not part of the first line.
  const std::size_t begin = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  ScriptCursor s{text, begin, 1, begin};
  for (SkipToToken(s); !s.AtEnd(); SkipToToken(s)) {
    const std::size_t start = s.at;
    std::vector<ScriptKey> token;
    int repeat = 1;
    std::string problem;
    if (!ReadToken(s, token, repeat, problem)) {
      error = "line " + std::to_string(s.line) + ", column " +
              std::to_string(start - s.lineStart + 1) + ": " + problem;
      return false;
    }
    AppendRepeated(keys, token, repeat, maxKeys);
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
  // Once an ending signal has come, a wait on the printer is given up: the next key read obeys
  // the signal, and the printer command is ended at once on the way out.
  return !EndingSignalCame();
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
