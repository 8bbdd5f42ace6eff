// Text output on both screens and cell recognition.
#include "machine/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/host.h"
#include "machine/screen.h"
#include "support/quiet_host.h"
#include "support/record_error.h"

namespace {

// host still points here after SetUp returns, so the object lives at namespace scope and not in
// the fixture, which is destroyed after each test.
QuietHost quietHost;

class TextTest : public RecordErrorTest {
 protected:
  void SetUp() override {
    RecordErrorTest::SetUp();
    host = &quietHost;
    EnterGraphicsScreen();
  }
};

TEST_F(TextTest, StatusLineTextReplacesWholeCells) {
  // Row 60 covers y = 472 to 479 at 80 bytes a line. It starts fully inked, so the blanks in the
  // text have to erase just as the letters have to draw.
  std::memset(screenBitmap + 472 * 80, 0xFF, 8 * 80);
  MoveTextCursor(60, 1);
  WriteText("SKETCH MODE .. Tab toggles speed           ");
  for (int y = 472; y < 480; ++y)
    for (int x = 0; x < 344; ++x) {
      const int col = x / 8;
      const char c = std::string("SKETCH MODE .. Tab toggles speed           ")[col];
      // Bit 7 is the leftmost pixel of a glyph row: x = 8 shifts by 7, x = 15 by 0.
      const int glyphBit =
          (SCREEN_FONT_8X8[static_cast<unsigned char>(c)][y - 472] >> (7 - x % 8)) & 1;
      ASSERT_EQ(ReadPixel(x, y), glyphBit) << x << "," << y;
    }
  EXPECT_EQ(ReadPixel(344, 472), 1);  // beyond the text nothing changed
}

TEST_F(TextTest, EightyBlanksOnTheStatusLineDoNotScroll) {
  SetPixel(5, 5);
  MoveTextCursor(60, 1);
  WriteText(std::string(80, ' '));
  EXPECT_EQ(ReadPixel(5, 5), 1);
  // Column 81 means that the row is full and the wrap is still pending.
  EXPECT_EQ(TextCursorColumn(), 81);
  // The next character wraps and scrolls the whole grid up by one row.
  WriteText("X");
  EXPECT_EQ(ReadPixel(5, 5), 0);
  EXPECT_EQ(ReadTextCell(60, 1), 'X');
}

TEST_F(TextTest, CellRecognition) {
  MoveTextCursor(60, 7);
  WriteText("A");
  EXPECT_EQ(ReadTextCell(60, 7), 65);
  EXPECT_EQ(ReadTextCell(60, 8), 32);  // blank reads as a blank, not as code 0
  // x = 55 is the last pixel of column 7 and y = 475 is glyph row 3. The pixel is set, then
  // cleared if the glyph has it set, so the cell differs from an A by exactly one pixel.
  SetPixel(6 * 8 + 7, 475);
  if (SCREEN_FONT_8X8[static_cast<unsigned char>('A')][3] & 1) ClearPixel(6 * 8 + 7, 475);
  EXPECT_EQ(ReadTextCell(60, 7), 32);
  MoveTextCursor(1, 1);
  WriteText("\xDB");
  EXPECT_EQ(ReadTextCell(1, 1), 219);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(ReadPixel(x, y), 1);
}

TEST_F(TextTest, NumbersInTheirForms) {
  const struct {
    int n, width;
    const char* field;
    const char* standard;
  } cases[] = {{5, 3, "  5", " 5 "},
               {320, 3, "320", " 320 "},
               {16, 2, "16", " 16 "},
               {-24, 3, "-24", "-24 "},
               {0, 2, " 0", " 0 "}};
  for (const auto& c : cases) {
    MoveTextCursor(60, 1);
    WriteNumberField(c.n, c.width);
    std::string shown;
    for (int col = 1; col <= c.width; ++col) shown += static_cast<char>(ReadTextCell(60, col));
    EXPECT_EQ(shown, c.field);
    MoveTextCursor(60, 10);
    WriteNumber(c.n);
    // Only the length of the standard form is checked: 320 takes five cells, so the cursor goes
    // from 10 to 15.
    EXPECT_EQ(TextCursorColumn(), 10 + static_cast<int>(std::string(c.standard).size()));
  }
}

TEST_F(TextTest, TextScreenWindowLineBreaksAndTabs) {
  RestoreTextScreen();
  MoveTextCursor(60, 1);
  EXPECT_EQ(lastError, 5);  // the text screen has 25 rows
  lastError = 0;
  MoveTextCursor(25, 1);
  WriteText(std::string(80, 'x'));
  WriteLine("");
  EXPECT_EQ(TextCursorRow(), 25);  // a full row ends the row; the break scrolls once
  // Index 23 is row 24. If the full row and the break each scrolled, the text would be at index
  // 22.
  EXPECT_EQ(textScreen[23][0], 'x');
  MoveTextCursor(3, 30);
  TabToColumn(20);  // already beyond: a line break first
  EXPECT_EQ(TextCursorRow(), 4);
  EXPECT_EQ(TextCursorColumn(), 20);
  SetTextWindow(5, 6);
  EXPECT_EQ(TextCursorRow(), 5);
  textScreen[0][0] = 'k';
  ClearScreen();  // blanks the window only
  EXPECT_EQ(textScreen[0][0], 'k');
  EXPECT_EQ(TextCursorRow(), 5);
}

TEST_F(TextTest, SetPixelOffTheScreenIsIgnored) {
  SetPixel(640, 10);
  SetPixel(-1, 0);
  EXPECT_EQ(ReadPixel(700, 0), -1);
  for (int i = 0; i < SCREEN_BYTES; ++i) ASSERT_EQ(screenBitmap[i], 0);
  // 30 + 256 * 30 + 65536 * 40: the last argument goes into the highest byte.
  EXPECT_EQ(ColourValue(30, 30, 40), 2629150);
}

}  // namespace
