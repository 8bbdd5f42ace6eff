#include "platform/web_keys.h"

#include <array>

#include "machine/code_page.h"

namespace {

// Scan codes of a key plain, with Shift, with Ctrl and with Alt; 0 where the PC gives nothing.
struct ScanCodes {
  int plain, shift, ctrl, alt;
};

struct NamedCursorKey {
  std::string_view key;
  ScanCodes codes;
};

// The cursor block, and the keypad with NumLock off, by the key's meaning.
constexpr NamedCursorKey CURSOR_KEYS[] = {
    {"Home", {71, 71, 119, 151}},       {"ArrowUp", {72, 72, 141, 152}},
    {"PageUp", {73, 73, 132, 153}},     {"ArrowLeft", {75, 75, 115, 155}},
    {"ArrowRight", {77, 77, 116, 157}}, {"End", {79, 79, 117, 159}},
    {"ArrowDown", {80, 80, 145, 154}},  {"PageDown", {81, 81, 118, 161}},
    {"Insert", {82, 82, 146, 162}},     {"Delete", {83, 83, 147, 163}},
};

// Alt with a letter gives the letter key's own scan code.
constexpr std::array<int, 26> ALT_LETTER = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

KeyToken Extended(const ScanCodes& codes, WebModifiers m) {
  int scan = codes.plain;
  if (m.alt)
    scan = codes.alt;
  else if (m.ctrl)
    scan = codes.ctrl;
  else if (m.shift)
    scan = codes.shift;
  return scan == 0 ? NO_KEY : ExtendedKey(scan);
}

// F1..F12: 59..68, 133, 134; Shift 84..93, 135, 136; Ctrl 94..103, 137, 138; Alt 104..113,
// 139, 140.
KeyToken FunctionKey(int n, WebModifiers m) {
  if (n <= 10) return Extended({58 + n, 83 + n, 93 + n, 103 + n}, m);
  return Extended({122 + n, 124 + n, 126 + n, 128 + n}, m);
}

// The n of "F<n>", 1..12, else 0.
int FunctionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

// The letter 0..25 of "KeyA".."KeyZ" (its place, whatever the layout), else -1.
int Letter(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return code[3] - 'A';
  return -1;
}

// The digit 0..9 of "Digit0".."Digit9", else -1.
int Digit(std::string_view code) {
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5] - '0';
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

KeyToken WebKeyToken(std::string_view code, std::string_view key, WebModifiers m) {
  // AltGr is no Alt and no Ctrl, though some systems report both with it.
  if (m.altGraph) m.alt = m.ctrl = false;
  if (const int n = FunctionKeyNumber(code)) return FunctionKey(n, m);
  if (code == "PrintScreen") return m.alt ? NO_KEY : KEY_PRINT_SCREEN;
  for (const NamedCursorKey& cursor : CURSOR_KEYS)
    if (key == cursor.key) return Extended(cursor.codes, m);
  if (key == "Enter") return m.alt ? NO_KEY : CharKey(m.ctrl ? 10 : 13);
  if (key == "Escape") return m.alt ? NO_KEY : KEY_ESC;
  if (key == "Backspace") return m.alt ? ExtendedKey(14) : CharKey(m.ctrl ? 127 : 8);
  if (key == "Tab") {
    if (m.alt) return NO_KEY;
    if (m.ctrl) return ExtendedKey(148);
    return m.shift ? ExtendedKey(15) : KEY_TAB;
  }
  const int letter = Letter(code);
  if (m.ctrl && !m.alt) return letter >= 0 ? CharKey(letter + 1) : NO_KEY;
  if (m.alt && !m.ctrl) {
    if (letter >= 0) return ExtendedKey(ALT_LETTER[letter]);
    if (const int digit = Digit(code); digit >= 0)
      return ExtendedKey(digit == 0 ? 129 : 119 + digit);
    return NO_KEY;
  }
  if (m.alt || m.ctrl) return NO_KEY;
  const int typed = TypedCharacter(key);
  return typed >= 0 ? CharKey(typed) : NO_KEY;
}
