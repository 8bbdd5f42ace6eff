#pragma once
// Key tokens: empty, one character, or NUL followed by the scan code of an extended key.
#include <array>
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

// The scan codes that a PC keyboard gives for one key plain, with Shift, with Ctrl and with Alt;
// 0 where it gives none.
struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// The one table of the function keys' scan codes: F1..F12 at 0..11.
constexpr int FUNCTION_KEY_COUNT = 12;
constexpr std::array<ScanCodes, FUNCTION_KEY_COUNT> FUNCTION_KEY_CODES = {{
    {59, 84, 94, 104},
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};
// The token of Fn, n 1..12, plain or with the modifier named (&ScanCodes::shift, ctrl, alt).
constexpr KeyToken FunctionKeyToken(int n, std::uint8_t ScanCodes::*modifier = &ScanCodes::plain) {
  return ExtendedKey(FUNCTION_KEY_CODES[static_cast<std::size_t>(n - 1)].*modifier);
}

constexpr KeyToken KEY_CTRL_E = CharKey(5);
constexpr KeyToken KEY_BACKSPACE = CharKey(8);
constexpr KeyToken KEY_TAB = CharKey(9);
constexpr KeyToken KEY_ENTER = CharKey(13);
constexpr KeyToken KEY_CTRL_Y = CharKey(25);
constexpr KeyToken KEY_CTRL_Z = CharKey(26);
constexpr KeyToken KEY_ESC = CharKey(27);
constexpr KeyToken KEY_F1 = FunctionKeyToken(1);
constexpr KeyToken KEY_F2 = FunctionKeyToken(2);
constexpr KeyToken KEY_F3 = FunctionKeyToken(3);
constexpr KeyToken KEY_F4 = FunctionKeyToken(4);
constexpr KeyToken KEY_F5 = FunctionKeyToken(5);
constexpr KeyToken KEY_F6 = FunctionKeyToken(6);
constexpr KeyToken KEY_F7 = FunctionKeyToken(7);
constexpr KeyToken KEY_F8 = FunctionKeyToken(8);
constexpr KeyToken KEY_F9 = FunctionKeyToken(9);
constexpr KeyToken KEY_F10 = FunctionKeyToken(10);
constexpr KeyToken KEY_SHIFT_TAB = ExtendedKey(15);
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
constexpr KeyToken KEY_SHIFT_F4 = FunctionKeyToken(4, &ScanCodes::shift);
constexpr KeyToken KEY_CTRL_F1 = FunctionKeyToken(1, &ScanCodes::ctrl);
constexpr KeyToken KEY_CTRL_F2 = FunctionKeyToken(2, &ScanCodes::ctrl);
constexpr KeyToken KEY_CTRL_F3 = FunctionKeyToken(3, &ScanCodes::ctrl);
constexpr KeyToken KEY_CTRL_F7 = FunctionKeyToken(7, &ScanCodes::ctrl);
constexpr KeyToken KEY_CTRL_END = ExtendedKey(117);
constexpr KeyToken KEY_CTRL_HOME = ExtendedKey(119);
constexpr KeyToken KEY_F11 = FunctionKeyToken(11);
constexpr KeyToken KEY_F12 = FunctionKeyToken(12);
constexpr KeyToken KEY_CTRL_F12 = FunctionKeyToken(12, &ScanCodes::ctrl);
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
