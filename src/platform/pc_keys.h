#pragma once
// The PC keyboard's tokens as both the desktop window and the browser page give them, whatever
// tells their keys apart (SDL's key codes, the page's KeyboardEvent). All inline: the window's
// module and the page each take them without a library of their own.
#include <array>

#include "machine/keyboard.h"

// The modifiers as the PC knows them: alt is the left Alt (AltGr types text instead).
struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The cursor block, and the keypad with NumLock off.
constexpr ScanCodes HOME_CODES{71, 71, 119, 151};
constexpr ScanCodes UP_CODES{72, 72, 141, 152};
constexpr ScanCodes PGUP_CODES{73, 73, 132, 153};
constexpr ScanCodes LEFT_CODES{75, 75, 115, 155};
constexpr ScanCodes RIGHT_CODES{77, 77, 116, 157};
constexpr ScanCodes END_CODES{79, 79, 117, 159};
constexpr ScanCodes DOWN_CODES{80, 80, 145, 154};
constexpr ScanCodes PGDN_CODES{81, 81, 118, 161};
constexpr ScanCodes INSERT_CODES{82, 82, 146, 162};
constexpr ScanCodes DELETE_CODES{83, 83, 147, 163};

// Alt with a letter gives the letter key's own scan code.
constexpr std::array<int, 26> ALT_LETTER_CODES = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                  36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                  31, 20, 22, 47, 17, 45, 21, 44};

// The token of a key with these scan codes: Alt before Ctrl before Shift; the empty token
// where the PC gives none.
inline KeyToken ScanCodeToken(const ScanCodes& codes, PcModifiers m) {
  int scan = codes.plain;
  if (m.alt)
    scan = codes.alt;
  else if (m.ctrl)
    scan = codes.ctrl;
  else if (m.shift)
    scan = codes.shift;
  return scan == 0 ? NO_KEY : ExtendedKey(scan);
}

// The keys that edit: the same token on every keyboard.
enum class EditingKey { ENTER, ESCAPE, BACKSPACE, TAB };
inline KeyToken EditingKeyToken(EditingKey key, PcModifiers m) {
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

// Ctrl or Alt with the letter 0..25 (a..z) or with the digit 0..9 of the top row; the empty
// token for a letter or digit without them, which types text, or with both.
inline KeyToken CtrlAltLetterToken(int letter, PcModifiers m) {
  if (letter < 0 || letter >= static_cast<int>(ALT_LETTER_CODES.size()) || m.ctrl == m.alt)
    return NO_KEY;
  return m.ctrl ? CharKey(letter + 1)
                : ExtendedKey(ALT_LETTER_CODES[static_cast<std::size_t>(letter)]);
}
inline KeyToken AltDigitToken(int digit, PcModifiers m) {
  if (digit < 0 || digit > 9 || !m.alt || m.ctrl) return NO_KEY;
  return ExtendedKey(digit == 0 ? 129 : 119 + digit);
}
