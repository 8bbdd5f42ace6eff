#include "platform/web_keys.h"

#include "machine/code_page.h"
#include "platform/pc_keys.h"

namespace {

struct NamedScanCodes {
  std::string_view key;
  const ScanCodes& codes;
};

// The cursor block, and the keypad with NumLock off, by the key's meaning.
const NamedScanCodes CURSOR_KEYS[] = {
    {"Home", HOME_CODES},      {"ArrowUp", UP_CODES},       {"PageUp", PGUP_CODES},
    {"ArrowLeft", LEFT_CODES}, {"ArrowRight", RIGHT_CODES}, {"End", END_CODES},
    {"ArrowDown", DOWN_CODES}, {"PageDown", PGDN_CODES},    {"Insert", INSERT_CODES},
    {"Delete", DELETE_CODES},
};

struct NamedEditingKey {
  std::string_view key;
  EditingKey editing;
};

constexpr NamedEditingKey EDITING_KEYS[] = {
    {"Enter", EditingKey::ENTER},
    {"Escape", EditingKey::ESCAPE},
    {"Backspace", EditingKey::BACKSPACE},
    {"Tab", EditingKey::TAB},
};

// A number of one or two decimal digits after the prefix, else -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
  if (code.substr(0, prefix.size()) != prefix) return -1;
  const std::string_view digits = code.substr(prefix.size());
  if (digits.empty() || digits.size() > 2) return -1;
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The letter 0..25 of "KeyA".."KeyZ" (its place, whatever the layout), else -1.
int Letter(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return code[3] - 'A';
  return -1;
}

// A key whose meaning is one typed character: its code-page-437 code, or -1.
int TypedCharacter(std::string_view key) {
  std::size_t i = 0;
  const int code = NextUtf8Cp437(key, i);
  if (i != key.size() || code < 32 || code == 127) return -1;
  return code;
}

}  // namespace

KeyToken WebKeyToken(std::string_view code, std::string_view key, WebModifiers modifiers) {
  // AltGr is no Alt and no Ctrl, though some systems report both with it.
  const bool altGraph = modifiers.altGraph;
  const PcModifiers m{.shift = modifiers.shift,
                      .ctrl = modifiers.ctrl && !altGraph,
                      .alt = modifiers.alt && !altGraph};
  if (const int n = NumberAfter(code, "F"); n >= 1 && n <= FUNCTION_KEY_COUNT)
    return ScanCodeToken(FUNCTION_KEY_CODES[static_cast<std::size_t>(n - 1)], m);
  if (code == "PrintScreen") return m.alt ? NO_KEY : KEY_PRINT_SCREEN;
  for (const NamedScanCodes& cursor : CURSOR_KEYS)
    if (key == cursor.key) return ScanCodeToken(cursor.codes, m);
  for (const NamedEditingKey& editing : EDITING_KEYS)
    if (key == editing.key) return EditingKeyToken(editing.editing, m);
  if (m.ctrl || m.alt) {
    const KeyToken letter = CtrlAltLetterToken(Letter(code), m);
    if (!letter.Empty()) return letter;
    const int digit = NumberAfter(code, "Digit");
    return digit <= 9 ? AltDigitToken(digit, m) : NO_KEY;
  }
  const int typed = TypedCharacter(key);
  return typed >= 0 ? CharKey(typed) : NO_KEY;
}
