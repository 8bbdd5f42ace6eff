#pragma once
// Key tokens: empty, one character, or NUL followed by the scan code of an extended key.
#include <cstdint>

struct KeyToken {
  std::uint8_t size = 0;  // 0 empty, 1 character, 2 extended
  std::uint8_t code = 0;  // the character, or the scan code of an extended key
  friend bool operator==(KeyToken, KeyToken) = default;
  bool Empty() const { return size == 0; }
  bool IsChar() const { return size == 1; }
  bool IsExtended() const { return size == 2; }
};

constexpr KeyToken NO_KEY{};
constexpr KeyToken CharKey(int c) {
  return KeyToken{1, static_cast<std::uint8_t>(c)};
}
constexpr KeyToken ExtendedKey(int scan) {
  return KeyToken{2, static_cast<std::uint8_t>(scan)};
}

constexpr KeyToken KEY_CTRL_E = CharKey(5);
constexpr KeyToken KEY_BACKSPACE = CharKey(8);
constexpr KeyToken KEY_TAB = CharKey(9);
constexpr KeyToken KEY_ENTER = CharKey(13);
constexpr KeyToken KEY_CTRL_Y = CharKey(25);
constexpr KeyToken KEY_CTRL_Z = CharKey(26);
constexpr KeyToken KEY_ESC = CharKey(27);
constexpr KeyToken KEY_F1 = ExtendedKey(59);
constexpr KeyToken KEY_F2 = ExtendedKey(60);
constexpr KeyToken KEY_F3 = ExtendedKey(61);
constexpr KeyToken KEY_F4 = ExtendedKey(62);
constexpr KeyToken KEY_F5 = ExtendedKey(63);
constexpr KeyToken KEY_F6 = ExtendedKey(64);
constexpr KeyToken KEY_F7 = ExtendedKey(65);
constexpr KeyToken KEY_F8 = ExtendedKey(66);
constexpr KeyToken KEY_F9 = ExtendedKey(67);
constexpr KeyToken KEY_F10 = ExtendedKey(68);
constexpr KeyToken KEY_HOME = ExtendedKey(71);
constexpr KeyToken KEY_UP = ExtendedKey(72);
constexpr KeyToken KEY_PGUP = ExtendedKey(73);
constexpr KeyToken KEY_LEFT = ExtendedKey(75);
constexpr KeyToken KEY_RIGHT = ExtendedKey(77);
constexpr KeyToken KEY_END = ExtendedKey(79);
constexpr KeyToken KEY_DOWN = ExtendedKey(80);
constexpr KeyToken KEY_PGDN = ExtendedKey(81);
constexpr KeyToken KEY_INSERT = ExtendedKey(82);
constexpr KeyToken KEY_DELETE = ExtendedKey(83);
constexpr KeyToken KEY_CTRL_F1 = ExtendedKey(94);
constexpr KeyToken KEY_CTRL_F2 = ExtendedKey(95);
constexpr KeyToken KEY_CTRL_F3 = ExtendedKey(96);
constexpr KeyToken KEY_CTRL_F7 = ExtendedKey(100);
constexpr KeyToken KEY_CTRL_END = ExtendedKey(117);
constexpr KeyToken KEY_CTRL_HOME = ExtendedKey(119);
constexpr KeyToken KEY_F11 = ExtendedKey(133);
constexpr KeyToken KEY_F12 = ExtendedKey(134);
constexpr KeyToken KEY_CTRL_F12 = ExtendedKey(138);
// The Print Screen key (its own scan code). It is never a key of the program: PollKey and
// WaitKey hand it to the print-screen service and go on as if it had not been pressed.
constexpr KeyToken KEY_PRINT_SCREEN = ExtendedKey(55);

// Never waits: the next key waiting, or the empty token.
KeyToken PollKey();
// Waits for a key and returns one character; an extended key arrives as NUL, then its scan code.
int WaitKey();
// Waits for one key and takes an extended key whole, so that its scan code does not reach the
// next reader.
void WaitWholeKey();
// What Print Screen does; without a service it does nothing.
void InstallPrintScreenService(void (*service)());
// How many times PollKey and WaitKey have been called: a failure that comes back before the
// keyboard was read again belongs to the same attempt.
unsigned long KeyboardReads();
