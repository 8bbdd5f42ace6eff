#include "platform/window_keys.h"

#include <array>

#include "machine/code_page.h"

namespace {

// The cursor keys' scan codes plain, with Shift, with Ctrl and with Alt.
constexpr ScanCodes HOME{71, 71, 119, 151};
constexpr ScanCodes UP{72, 72, 141, 152};
constexpr ScanCodes PGUP{73, 73, 132, 153};
constexpr ScanCodes LEFT{75, 75, 115, 155};
constexpr ScanCodes RIGHT{77, 77, 116, 157};
constexpr ScanCodes END{79, 79, 117, 159};
constexpr ScanCodes DOWN{80, 80, 145, 154};
constexpr ScanCodes PGDN{81, 81, 118, 161};
constexpr ScanCodes INSERT{82, 82, 146, 162};
constexpr ScanCodes DELETE{83, 83, 147, 163};

KeyToken Extended(const ScanCodes& codes, Uint16 mod) {
  int scan = codes.plain;
  if (mod & KMOD_ALT)
    scan = codes.alt;
  else if (mod & KMOD_CTRL)
    scan = codes.ctrl;
  else if (mod & KMOD_SHIFT)
    scan = codes.shift;
  return scan == 0 ? NO_KEY : ExtendedKey(scan);
}

// The cursor keys of the keypad (NumLock off) and of the separate block.
const ScanCodes* CursorKey(SDL_Keycode sym, SDL_Scancode scancode, bool numLock) {
  switch (sym) {
    case SDLK_HOME:
      return &HOME;
    case SDLK_UP:
      return &UP;
    case SDLK_PAGEUP:
      return &PGUP;
    case SDLK_LEFT:
      return &LEFT;
    case SDLK_RIGHT:
      return &RIGHT;
    case SDLK_END:
      return &END;
    case SDLK_DOWN:
      return &DOWN;
    case SDLK_PAGEDOWN:
      return &PGDN;
    case SDLK_INSERT:
      return &INSERT;
    case SDLK_DELETE:
      return &DELETE;
    default:
      break;
  }
  if (numLock) return nullptr;  // the keypad types its digits and point
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return &HOME;
    case SDL_SCANCODE_KP_8:
      return &UP;
    case SDL_SCANCODE_KP_9:
      return &PGUP;
    case SDL_SCANCODE_KP_4:
      return &LEFT;
    case SDL_SCANCODE_KP_6:
      return &RIGHT;
    case SDL_SCANCODE_KP_1:
      return &END;
    case SDL_SCANCODE_KP_2:
      return &DOWN;
    case SDL_SCANCODE_KP_3:
      return &PGDN;
    case SDL_SCANCODE_KP_0:
      return &INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return &DELETE;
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

// Alt with a letter gives the letter key's own scan code.
constexpr std::array<int, 26> ALT_LETTER = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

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
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return Extended(FUNCTION_KEY_CODES[static_cast<std::size_t>(sym - SDLK_F1)], mod);
  // With Alt the key is SysRq, which has no token.
  if (sym == SDLK_PRINTSCREEN) return (mod & KMOD_ALT) ? NO_KEY : KEY_PRINT_SCREEN;
  // Shift turns the keypad digits back into cursor keys while NumLock is on, and the other way.
  const bool numLock = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
  if (const ScanCodes* codes = CursorKey(sym, scancode, numLock)) return Extended(*codes, mod);
  const bool alt = (mod & KMOD_ALT) != 0;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return alt ? NO_KEY : CharKey(Ctrl(mod) ? 10 : 13);
    case SDLK_ESCAPE:
      return alt ? NO_KEY : KEY_ESC;
    case SDLK_BACKSPACE:
      return alt ? ExtendedKey(14) : CharKey(Ctrl(mod) ? 127 : 8);
    case SDLK_TAB:
      if (alt) return NO_KEY;
      if (Ctrl(mod)) return ExtendedKey(148);
      return (mod & KMOD_SHIFT) ? KEY_SHIFT_TAB : KEY_TAB;
    default:
      break;
  }
  if (scancode == SDL_SCANCODE_KP_ENTER) return CharKey(13);
  const int letter = Letter(sym, scancode);
  if (Ctrl(mod) && !alt && letter >= 0) return CharKey(letter + 1);
  if (LeftAlt(mod) && !Ctrl(mod) && letter >= 0) return ExtendedKey(ALT_LETTER[letter]);
  if (LeftAlt(mod) && !Ctrl(mod) && sym >= SDLK_0 && sym <= SDLK_9)
    return ExtendedKey(sym == SDLK_0 ? 129 : 119 + static_cast<int>(sym - SDLK_0));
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
