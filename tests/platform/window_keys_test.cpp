/*
 * Checks the two ways a window's keyboard input becomes key tokens: key presses, by symbol, place
 * and modifiers, and typed text, as UTF-8. A table drives KeyPressToken, and its NO_KEY rows
 * matter as much as the others, since a plain letter that gave a token there would arrive a second
 * time as text. TakesTypedText is tested on modifier masks alone, and AppendTypedText through a
 * helper that writes the resulting codes as a string. The tests pass plain SDL constants, so they
 * open no window and share no state but the constant table.
 */
#include "platform/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One key press as SDL describes it and the token it must give; the name only labels a failure.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  // The place of the key, needed beside the symbol: in the row with symbol 0x0443 only the
  // scancode says that this is the E key, and Ctrl must still give KEY_CTRL_E.
  SDL_Scancode scancode;
  Uint16 mod;
  KeyToken token;
};

// The SDL modifiers are bits that can be joined with |. These names stand for the left-hand keys;
// rows that need a right-hand key, such as Ctrl-F7, name its KMOD constant themselves.
constexpr Uint16 NONE = KMOD_NONE;
constexpr Uint16 CTRL = KMOD_LCTRL;
constexpr Uint16 SHIFT = KMOD_LSHIFT;
constexpr Uint16 ALT = KMOD_LALT;
// A lock state rather than a held key: it must not change F5 or the cursor keys, but it decides
// what the keypad means.
constexpr Uint16 NUM = KMOD_NUM;

// NO_KEY says that the press gives no token of its own. On the keypad Shift reverses NumLock: 8
// gives KEY_UP with both off or both on, and NO_KEY with just one of them on.
const KeyCase KEY_CASES[] = {
    {"F1", SDLK_F1, SDL_SCANCODE_F1, NONE, KEY_F1},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, NONE, KEY_F10},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, NONE, KEY_F11},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, NONE, KEY_F12},
    {"Ctrl-F1", SDLK_F1, SDL_SCANCODE_F1, CTRL, KEY_CTRL_F1},
    {"Ctrl-F7", SDLK_F7, SDL_SCANCODE_F7, KMOD_RCTRL, KEY_CTRL_F7},
    {"Ctrl-F10", SDLK_F10, SDL_SCANCODE_F10, CTRL, ExtendedKey(103)},
    {"Ctrl-F11", SDLK_F11, SDL_SCANCODE_F11, CTRL, ExtendedKey(137)},
    {"Ctrl-F12", SDLK_F12, SDL_SCANCODE_F12, CTRL, KEY_CTRL_F12},
    {"Shift-F1", SDLK_F1, SDL_SCANCODE_F1, SHIFT, ExtendedKey(84)},
    {"Alt-F12", SDLK_F12, SDL_SCANCODE_F12, ALT, ExtendedKey(140)},
    {"F5 with NumLock", SDLK_F5, SDL_SCANCODE_F5, NUM, KEY_F5},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, NONE, KEY_HOME},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, NONE, KEY_UP},
    {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, NONE, KEY_PGUP},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, NONE, KEY_LEFT},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, NONE, KEY_RIGHT},
    {"End", SDLK_END, SDL_SCANCODE_END, NONE, KEY_END},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, NONE, KEY_DOWN},
    {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, NONE, KEY_PGDN},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, NONE, KEY_INSERT},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, NONE, KEY_DELETE},
    {"Shift-Up", SDLK_UP, SDL_SCANCODE_UP, SHIFT, KEY_UP},
    {"Up with NumLock", SDLK_UP, SDL_SCANCODE_UP, NUM, KEY_UP},
    {"Ctrl-End", SDLK_END, SDL_SCANCODE_END, CTRL, KEY_CTRL_END},
    {"Ctrl-Home", SDLK_HOME, SDL_SCANCODE_HOME, CTRL, KEY_CTRL_HOME},
    {"Ctrl-PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, CTRL, ExtendedKey(132)},
    {"Ctrl-PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, CTRL, ExtendedKey(118)},
    {"Ctrl-Left", SDLK_LEFT, SDL_SCANCODE_LEFT, CTRL, ExtendedKey(115)},
    {"Ctrl-Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, CTRL, ExtendedKey(116)},
    // The keypad without NumLock is the cursor block; with NumLock its digits come as text.
    {"keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, NONE, KEY_UP},
    {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, NONE, KEY_HOME},
    {"keypad 3", SDLK_KP_3, SDL_SCANCODE_KP_3, NONE, KEY_PGDN},
    {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, NONE, KEY_INSERT},
    {"keypad point", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, NONE, KEY_DELETE},
    {"Ctrl-keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, CTRL, KEY_CTRL_END},
    {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, NONE, NO_KEY},
    {"keypad 8 with NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, NUM, NO_KEY},
    {"keypad point with NumLock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, NUM, NO_KEY},
    {"Shift-keypad 8 with NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, NUM | SHIFT, KEY_UP},
    {"Shift-keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, SHIFT, NO_KEY},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, NUM, KEY_ENTER},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, NONE, KEY_ENTER},
    {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, NONE, KEY_ESC},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, NONE, KEY_TAB},
    {"Shift-Tab", SDLK_TAB, SDL_SCANCODE_TAB, SHIFT, ExtendedKey(15)},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, NONE, KEY_BACKSPACE},
    {"Ctrl-A", SDLK_a, SDL_SCANCODE_A, CTRL, CharKey(1)},
    {"Ctrl-E", SDLK_e, SDL_SCANCODE_E, CTRL, KEY_CTRL_E},
    {"Ctrl-Shift-E", SDLK_e, SDL_SCANCODE_E, CTRL | SHIFT, KEY_CTRL_E},
    {"Ctrl-Z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, KEY_CTRL_Z},
    {"Ctrl-Y", SDLK_y, SDL_SCANCODE_Y, CTRL, KEY_CTRL_Y},
    {"Print", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, NONE, KEY_PRINT_SCREEN},
    {"Shift-Print", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, SHIFT, KEY_PRINT_SCREEN},
    {"Alt-Print (SysRq)", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, ALT, NO_KEY},
    {"Ctrl-E on another layout", 0x0443, SDL_SCANCODE_E, CTRL, KEY_CTRL_E},
    {"Alt-X", SDLK_x, SDL_SCANCODE_X, ALT, ExtendedKey(45)},
    {"Alt-1", SDLK_1, SDL_SCANCODE_1, ALT, ExtendedKey(120)},
    // Printable keys come as text only, so that they arrive once.
    {"e", SDLK_e, SDL_SCANCODE_E, NONE, NO_KEY},
    {"Shift-E", SDLK_e, SDL_SCANCODE_E, SHIFT, NO_KEY},
    {"AltGr-Q", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, NO_KEY},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, NONE, NO_KEY},
    {"1", SDLK_1, SDL_SCANCODE_1, NONE, NO_KEY},
    {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, SHIFT, NO_KEY},
};

TEST(WindowKeys, KeyPressesGiveThePcTokens) {
  for (const KeyCase& c : KEY_CASES) {
    const KeyToken token = KeyPressToken(c.sym, c.scancode, c.mod);
    // Size and code are compared apart, so that a failure shows which of the two is wrong.
    EXPECT_EQ(token.size, c.token.size) << c.name;
    EXPECT_EQ(token.code, c.token.code) << c.name;
  }
}

// The right Alt key wins over Ctrl: left Ctrl alone refuses text, left Ctrl with right Alt takes
// it. Left Alt refuses it, and Shift and the locks have no say.
TEST(WindowKeys, TextIsTakenUnlessCtrlOrAltMakesAKey) {
  EXPECT_TRUE(TakesTypedText(KMOD_NONE));
  EXPECT_TRUE(TakesTypedText(KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM));
  EXPECT_TRUE(TakesTypedText(KMOD_RALT));               // AltGr
  EXPECT_TRUE(TakesTypedText(KMOD_LCTRL | KMOD_RALT));  // AltGr as Ctrl+Alt
  EXPECT_FALSE(TakesTypedText(KMOD_LCTRL));
  EXPECT_FALSE(TakesTypedText(KMOD_RCTRL | KMOD_SHIFT));
  EXPECT_FALSE(TakesTypedText(KMOD_LALT));
}

// The codes in decimal with a space after each, so "Hi !" gives "72 105 32 33 " and text without a
// usable character gives an empty string.
std::string Codes(const char* utf8) {
  std::vector<KeyToken> tokens;
  AppendTypedText(utf8, tokens);
  std::string codes;
  for (const KeyToken& t : tokens) {
    // An EXPECT may stand in a function that returns a value; an ASSERT may not, because it
    // returns without one.
    EXPECT_TRUE(t.IsChar());
    codes += std::to_string(t.code) + " ";
  }
  return codes;
}

TEST(WindowKeys, TypedTextBecomesCodePage437) {
  EXPECT_EQ(Codes("a"), "97 ");
  EXPECT_EQ(Codes("Hi !"), "72 105 32 33 ");
  EXPECT_EQ(Codes("\xC3\xA9"), "130 ");  // é
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, the b would become part of \x9C.
  EXPECT_EQ(Codes("\xC3\x9C"
                  "b"),
            "154 98 ");                      // Üb
  EXPECT_EQ(Codes("\xE2\x96\x88"), "219 ");  // the full block
  EXPECT_EQ(Codes("\xE2\x82\xAC"
                  "x"),
            "120 ");                         // € has no code and is dropped
  EXPECT_EQ(Codes("\xF0\x9F\x98\x80"), "");  // nor has an emoji
  // A continuation byte with no lead byte, then a lead byte with no continuation: both are dropped
  // and the a between them survives as 97.
  EXPECT_EQ(Codes("\x80"
                  "a\xC3"),
            "97 ");  // broken sequences are dropped
}

}  // namespace
