#include "platform/web_keys.h"

#include <gtest/gtest.h>

namespace {

constexpr WebModifiers NONE{};
constexpr WebModifiers SHIFT{.shift = true};
constexpr WebModifiers CTRL{.ctrl = true};
constexpr WebModifiers ALT{.alt = true};
constexpr WebModifiers CTRL_ALT{.ctrl = true, .alt = true};
// AltGr as Windows reports it: Ctrl and Alt held too.
constexpr WebModifiers ALT_GRAPH{.ctrl = true, .alt = true, .altGraph = true};

struct WebKeyCase {
  const char* code;
  const char* key;
  WebModifiers modifiers;
  KeyToken token;
};

// The cases a browser test cannot make with real key presses (AltGr, Ctrl with Alt, keys
// without a token); the browser test presses the others.
const WebKeyCase CASES[] = {
    {"KeyQ", "@", ALT_GRAPH, CharKey('@')},
    {"Digit2", "\xC2\xB2", ALT_GRAPH, CharKey(253)},  // superscript two
    {"KeyE", "e", CTRL_ALT, NO_KEY},
    {"Enter", "Enter", ALT, NO_KEY},
    {"Escape", "Escape", ALT, NO_KEY},
    {"Tab", "Tab", ALT, NO_KEY},
    {"Tab", "Tab", SHIFT, ExtendedKey(15)},
    {"Backspace", "Backspace", ALT, ExtendedKey(14)},
    {"Backspace", "Backspace", CTRL, CharKey(127)},
    {"PrintScreen", "PrintScreen", NONE, KEY_PRINT_SCREEN},
    {"PrintScreen", "PrintScreen", ALT, NO_KEY},
    {"Digit0", "0", ALT, ExtendedKey(129)},
    {"F11", "F11", CTRL, ExtendedKey(137)},
    {"Numpad5", "Clear", NONE, NO_KEY},
    {"ShiftLeft", "Shift", SHIFT, NO_KEY},
    {"Quote", "Dead", NONE, NO_KEY},
    {"KeyE", "\xE2\x82\xAC", ALT_GRAPH, NO_KEY},  // the euro sign has no code in 437
    {"Digit1", "1", CTRL, NO_KEY},
    {"KeyE", "\xD1\x83", CTRL, KEY_CTRL_E},  // Ctrl-E on a Cyrillic layout, by the key's place
};

TEST(WebKeys, KeysAsTheWindowGivesThem) {
  for (const WebKeyCase& c : CASES)
    EXPECT_EQ(WebKeyToken(c.code, c.key, c.modifiers), c.token) << c.code << " " << c.key;
}

}  // namespace
