#pragma once
// The PC keyboard's tokens as both the desktop window and the browser page give them, whatever
// tells their keys apart (SDL's key codes, the page's KeyboardEvent).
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

// The token of a key with these scan codes: Alt before Ctrl before Shift; the empty token
// where the PC gives none.
KeyToken ScanCodeToken(const ScanCodes& codes, PcModifiers m);

// The keys that edit: the same token on every keyboard.
enum class EditingKey { ENTER, ESCAPE, BACKSPACE, TAB };
KeyToken EditingKeyToken(EditingKey key, PcModifiers m);

// Ctrl or Alt with the letter 0..25 (a..z) or with the digit 0..9 of the top row; the empty
// token for a letter or digit without them, which types text, or with both.
KeyToken CtrlAltLetterToken(int letter, PcModifiers m);
KeyToken AltDigitToken(int digit, PcModifiers m);
