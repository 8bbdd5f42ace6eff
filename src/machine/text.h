#pragma once
// Text output on both screens: the 80x60 grid of 8x8 cells over the drawing screen and the
// 80x25 text screen. Characters are code-page-437 bytes.
#include <cstdint>
#include <string_view>

constexpr int TEXT_COLUMNS = 80;
constexpr int GRID_ROWS = 60;         // on the drawing screen; row 60 is the status line
constexpr int TEXT_SCREEN_ROWS = 25;  // on the text screen
constexpr int STATUS_ROW = 60;

extern const unsigned char SCREEN_FONT_8X8[256][8];
extern const unsigned char TEXT_FONT_8X16[256][16];
// The Unicode character that each code-page-437 code shows.
extern const unsigned short CP437_UNICODE[256];

// The characters of the text screen, row-major, 25 x 80.
extern std::uint8_t textScreen[TEXT_SCREEN_ROWS][TEXT_COLUMNS];
// The text window, rows top..bottom of the current screen.
extern int textWindowTop;
extern int textWindowBottom;

int TextRows();  // 60 on the drawing screen, 25 on the text screen
void MoveTextCursor(int row, int column);
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
void WriteNumber(int n);
void WriteNumberField(int n, int width);
void TabToColumn(int column);
void SetTextWindow(int top, int bottom);
void ResetTextWindow();
int ReadTextCell(int row, int column);
// Whether the text cursor is shown at its cell (the window draws a blinking underline there);
// a field that reads typed text shows it while it is active, through ShowTextCursor.
extern bool textCursorVisible;
void ShowTextCursor(bool shown);
int TextCursorRow();
int TextCursorColumn();
// Put back by the screen switches: window the whole grid, cursor at row 1, column 1.
void ResetTextState();
