#pragma once
// The keys of the browser page as key tokens, the same tokens the desktop window gives for the
// same keys. A page's key press is told by its KeyboardEvent: `code` names the key's place on
// the keyboard ("KeyA", "F5", "Numpad7"), `key` what it means with the layout, NumLock and
// Shift ("a", "A", "Home", "Enter"; a typed character is the character itself).
#include <string_view>

#include "machine/keyboard.h"

struct WebModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // AltGr: what it types is taken as typed text
};

// The token of a key press, or the empty token for a key the program has no use for (a lone
// modifier, a dead key, a character outside code page 437).
KeyToken WebKeyToken(std::string_view code, std::string_view key, WebModifiers modifiers);
