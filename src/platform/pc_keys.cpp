/*
 * Turns a key and its modifiers into the program's key token, or NO_KEY where the combination
 * gives none. The functions keep no state and do not call one another; each serves one kind of
 * key.
 */
#include "platform/pc_keys.h"

#include <array>

namespace {

// Alt with a letter gives the letter key's own scan code.
constexpr std::array<int, 26> ALT_LETTER = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

KeyToken ScanCodeToken(const ScanCodes& codes, PcModifiers m) {
  int scan = codes.plain;
  if (m.alt)
    scan = codes.alt;
  else if (m.ctrl)
    scan = codes.ctrl;
  else if (m.shift)
    scan = codes.shift;
  // A 0 in the chosen column means no token; the plain code is not tried instead.
  return scan == 0 ? NO_KEY : ExtendedKey(scan);
}

KeyToken EditingKeyToken(EditingKey key, PcModifiers m) {
  switch (key) {
    case EditingKey::ENTER:
      return m.alt ? NO_KEY : CharKey(m.ctrl ? 10 : 13);
    case EditingKey::ESCAPE:
      return m.alt ? NO_KEY : KEY_ESC;
    case EditingKey::BACKSPACE:
      return m.alt ? ExtendedKey(14) : CharKey(m.ctrl ? 127 : 8);
    case EditingKey::TAB:
      if (m.alt) return NO_KEY;
      if (m.ctrl) return ExtendedKey(148);
      return m.shift ? ExtendedKey(15) : KEY_TAB;
  }
  return NO_KEY;
}

KeyToken CtrlAltLetterToken(int letter, PcModifiers m) {
  if (letter < 0 || letter >= static_cast<int>(ALT_LETTER.size()) || m.ctrl == m.alt) return NO_KEY;
  // Letter 2 (c) gives character 3 with Ctrl and extended code 46 with Alt.
  return m.ctrl ? CharKey(letter + 1) : ExtendedKey(ALT_LETTER[static_cast<std::size_t>(letter)]);
}

KeyToken AltDigitToken(int digit, PcModifiers m) {
  if (digit < 0 || digit > 9 || !m.alt || m.ctrl) return NO_KEY;
  // Digits 1 to 9 give 120 to 128, and 0 follows 9 with 129.
  return ExtendedKey(digit == 0 ? 129 : 119 + digit);
}
