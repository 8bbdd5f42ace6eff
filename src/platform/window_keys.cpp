#include "platform/window_keys.h"

#include "machine/code_page.h"
#include "platform/pc_keys.h"

namespace {

// The cursor keys of the keypad (NumLock off) and of the separate block.
const ScanCodes* CursorKey(SDL_Keycode sym, SDL_Scancode scancode, bool numLock) {
  switch (sym) {
    case SDLK_HOME:
      return &HOME_CODES;
    case SDLK_UP:
      return &UP_CODES;
    case SDLK_PAGEUP:
      return &PGUP_CODES;
    case SDLK_LEFT:
      return &LEFT_CODES;
    case SDLK_RIGHT:
      return &RIGHT_CODES;
    case SDLK_END:
      return &END_CODES;
    case SDLK_DOWN:
      return &DOWN_CODES;
    case SDLK_PAGEDOWN:
      return &PGDN_CODES;
    case SDLK_INSERT:
      return &INSERT_CODES;
    case SDLK_DELETE:
      return &DELETE_CODES;
    default:
      break;
  }
  if (numLock) return nullptr;  // the keypad types its digits and point
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return &HOME_CODES;
    case SDL_SCANCODE_KP_8:
      return &UP_CODES;
    case SDL_SCANCODE_KP_9:
      return &PGUP_CODES;
    case SDL_SCANCODE_KP_4:
      return &LEFT_CODES;
    case SDL_SCANCODE_KP_6:
      return &RIGHT_CODES;
    case SDL_SCANCODE_KP_1:
      return &END_CODES;
    case SDL_SCANCODE_KP_2:
      return &DOWN_CODES;
    case SDL_SCANCODE_KP_3:
      return &PGDN_CODES;
    case SDL_SCANCODE_KP_0:
      return &INSERT_CODES;
    case SDL_SCANCODE_KP_PERIOD:
      return &DELETE_CODES;
    default:
      return nullptr;
  }
}

// The letter a..z of the key, by its symbol or, on other layouts, by its position.
int Letter(SDL_Keycode sym, SDL_Scancode scancode) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<int>(sym - SDLK_a);
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<int>(scancode - SDL_SCANCODE_A);
  return -1;
}

bool LeftAlt(Uint16 mod) {
  return (mod & KMOD_LALT) != 0;
}
bool Ctrl(Uint16 mod) {
  return (mod & KMOD_CTRL) != 0;
}
bool AltGr(Uint16 mod) {
  return (mod & (KMOD_RALT | KMOD_MODE)) != 0;
}

}  // namespace

KeyToken KeyPressToken(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  const bool alt = (mod & KMOD_ALT) != 0;
  const PcModifiers pc{.shift = (mod & KMOD_SHIFT) != 0, .ctrl = Ctrl(mod), .alt = alt};
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return ScanCodeToken(FUNCTION_KEY_CODES[static_cast<std::size_t>(sym - SDLK_F1)], pc);
  // With Alt the key is SysRq, which has no token.
  if (sym == SDLK_PRINTSCREEN) return alt ? NO_KEY : KEY_PRINT_SCREEN;
  // Shift turns the keypad digits back into cursor keys while NumLock is on, and the other way.
  const bool numLock = ((mod & KMOD_NUM) != 0) != pc.shift;
  if (const ScanCodes* codes = CursorKey(sym, scancode, numLock)) return ScanCodeToken(*codes, pc);
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return EditingKeyToken(EditingKey::ENTER, pc);
    case SDLK_ESCAPE:
      return EditingKeyToken(EditingKey::ESCAPE, pc);
    case SDLK_BACKSPACE:
      return EditingKeyToken(EditingKey::BACKSPACE, pc);
    case SDLK_TAB:
      return EditingKeyToken(EditingKey::TAB, pc);
    default:
      break;
  }
  if (scancode == SDL_SCANCODE_KP_ENTER) return CharKey(13);
  // AltGr alone types text; Ctrl and Alt are then no modifiers of a letter or digit.
  if (alt && !LeftAlt(mod)) return NO_KEY;
  const PcModifiers letterModifiers{.shift = pc.shift, .ctrl = pc.ctrl, .alt = LeftAlt(mod)};
  if (const KeyToken letter = CtrlAltLetterToken(Letter(sym, scancode), letterModifiers);
      !letter.Empty())
    return letter;
  if (sym >= SDLK_0 && sym <= SDLK_9)
    return AltDigitToken(static_cast<int>(sym - SDLK_0), letterModifiers);
  return NO_KEY;
}

bool TakesTypedText(Uint16 mod) {
  return AltGr(mod) || !(Ctrl(mod) || LeftAlt(mod));
}

void AppendTypedText(const char* utf8, std::vector<KeyToken>& out) {
  const std::string_view text(utf8);
  for (std::size_t i = 0; i < text.size();) {
    const int code = NextUtf8Cp437(text, i);
    if (code >= 32 && code != 127) out.push_back(CharKey(code));
  }
}
