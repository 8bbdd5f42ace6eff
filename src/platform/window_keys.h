#pragma once
// The keys of the desktop window as key tokens, the way a PC keyboard gives them.
#include <SDL.h>

#include <vector>

#include "machine/keyboard.h"

// The token of a key press. The empty token means the key has no token, or its character
// arrives as typed text (letters, digits, punctuation, Space, the keypad digits with NumLock).
KeyToken KeyPressToken(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

// Whether text typed with these modifiers held is taken: not with Ctrl or the left Alt, whose
// combinations come from KeyPressToken alone, but with AltGr.
bool TakesTypedText(Uint16 mod);

// Appends one character token per typed character that has a code-page-437 code.
void AppendTypedText(const char* utf8, std::vector<KeyToken>& out);
