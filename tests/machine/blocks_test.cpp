// Block capture and put on the packed screen bitmap.
#include "machine/blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/screen.h"
#include "support/record_error.h"

namespace {

class BlocksTest : public RecordErrorTest {
 protected:
  // The bitmap and the list of shown sprites are global and would carry over from the test before.
  void SetUp() override {
    RecordErrorTest::SetUp();
    std::memset(screenBitmap, 0, SCREEN_BYTES);
    ForgetSprites();
  }
};

// A block takes four header bytes and then whole bytes for each row: corners 0 and 14 make 15
// pixels, so 2 bytes a row, times 8 rows, plus 4, is 20.
TEST_F(BlocksTest, ArraySizeMatchesTheFormula) {
  EXPECT_EQ(BlockArraySize(0, 0, 7, 7), 12);
  EXPECT_EQ(BlockArraySize(0, 0, 14, 7), 20);
  EXPECT_EQ(BlockArraySize(0, 0, 16, 7), 28);
  EXPECT_EQ(BlockArraySize(0, 0, 32, 44), 229);
  EXPECT_EQ(BlockArraySize(0, 0, 631, 413), 32710);
}

// The corners are inclusive and may come in either order. Columns 3 to 12 are 10 pixels, so each
// row is shifted to the left edge as FF C0, after the width 10 and the height 2. The 0xAA filling
// shows that the six padding bits are written as zeros.
TEST_F(BlocksTest, CaptureOfAnUnalignedRectangleOfAFullScreen) {
  std::memset(screenBitmap, 0xFF, SCREEN_BYTES);
  for (const auto& corners : {std::vector<int>{3, 0, 12, 1}, std::vector<int>{12, 1, 3, 0}}) {
    ImageBuffer buffer(8, 0xAA);
    CaptureBlock(corners[0], corners[1], corners[2], corners[3], buffer);
    EXPECT_EQ(buffer, (ImageBuffer{0x0A, 0x00, 0x02, 0x00, 0xFF, 0xC0, 0xFF, 0xC0}));
  }
}

TEST_F(BlocksTest, CaptureIntoTooSmallABufferIsError5AndStoresNothing) {
  ImageBuffer buffer(7, 0xAA);
  CaptureBlock(3, 0, 12, 1, buffer);
  EXPECT_EQ(lastError, 5);
  EXPECT_EQ(buffer, ImageBuffer(7, 0xAA));
}

// Every action at every sub-byte offset, against a per-pixel model.
TEST_F(BlocksTest, PutCombinesOnlyTheRectangleAtEveryOffset) {
  unsigned seed = 12345;
  // A fixed seed gives the same bytes on every run; the byte is taken from bits 16 to 23 of the
  // state.
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0xFF; };
  for (int action : {BLOCK_OR, BLOCK_REPLACE, BLOCK_XOR}) {
    // Offsets 0 to 7 give every shift within a byte, and 8 is the next byte boundary.
    for (int x = 0; x < 9; ++x) {
      for (std::uint8_t& b : screenBitmap) b = static_cast<std::uint8_t>(next());
      std::vector<std::uint8_t> before(screenBitmap, screenBitmap + SCREEN_BYTES);
      const int w = 13, h = 3;
      ImageBuffer image = {w, 0, h, 0};
      for (int i = 0; i < 2 * h; ++i) image.push_back(static_cast<std::uint8_t>(next()));
      for (int r = 0; r < h; ++r) image[4 + 2 * r + 1] &= 0xF8;  // padding bits clear
      PutBlock(x, 10, image, action);
      ASSERT_EQ(lastError, 0);
      // The window reaches past the 13 by 3 rectangle on its right, above and below, so a pixel
      // changed outside it is caught too.
      for (int y = 0; y < 20; ++y)
        for (int px = 0; px < 40; ++px) {
          // Rows are 80 bytes and bit 7 is the leftmost pixel: column 10 is bit 5 of byte 1.
          const int s = (before[y * 80 + px / 8] >> (7 - px % 8)) & 1;
          int expected = s;
          if (px >= x && px < x + w && y >= 10 && y < 10 + h) {
            const int c = px - x;
            const int i = (image[4 + 2 * (y - 10) + c / 8] >> (7 - c % 8)) & 1;
            expected = action == BLOCK_OR ? (s | i) : action == BLOCK_XOR ? (s ^ i) : i;
          }
          ASSERT_EQ(ReadPixel(px, y), expected)
              << "action " << action << " x " << x << " at " << px << "," << y;
        }
    }
  }
}

TEST_F(BlocksTest, CaptureThenReplaceRoundTripsAndXorTwiceRestores) {
  for (int i = 0; i < SCREEN_BYTES; ++i) screenBitmap[i] = static_cast<std::uint8_t>(i * 7 + 3);
  std::vector<std::uint8_t> before(screenBitmap, screenBitmap + SCREEN_BYTES);
  ImageBuffer image = MakeImageBuffer(BlockArraySize(5, 7, 300, 200));
  CaptureBlock(5, 7, 300, 200, image);
  PutBlock(5, 7, image, BLOCK_REPLACE);
  EXPECT_EQ(std::vector<std::uint8_t>(screenBitmap, screenBitmap + SCREEN_BYTES), before);
  // Captured at shift 5 and put at shift 3, so the rows have to be realigned; the second put
  // cancels the first bit for bit.
  PutBlock(11, 3, image, BLOCK_XOR);
  PutBlock(11, 3, image, BLOCK_XOR);
  EXPECT_EQ(std::vector<std::uint8_t>(screenBitmap, screenBitmap + SCREEN_BYTES), before);
}

TEST_F(BlocksTest, SpriteAtTheLastCornerFitsAndOffTheScreenIsRefused) {
  const ImageBuffer sprite = {8, 0, 8, 0, 255, 255, 255, 255, 255, 255, 255, 255};
  // Eight columns from 631 end at 638 and eight rows from 472 end at 479, the last row. From 633
  // the columns would end at 640, one past the screen, and not even the part that fits is drawn.
  PutBlock(631, 472, sprite, BLOCK_XOR);
  EXPECT_EQ(lastError, 0);
  EXPECT_EQ(ReadPixel(638, 479), 1);
  EXPECT_EQ(ReadPixel(639, 479), 0);
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  PutBlock(633, 0, sprite, BLOCK_XOR);
  EXPECT_EQ(lastError, 5);
  for (int i = 0; i < SCREEN_BYTES; ++i) ASSERT_EQ(screenBitmap[i], 0);
}

// The sprites shown by exclusive-or puts, taken off the screen and put back at once; a sprite
// hidden again, or one forgotten, is not among them.
TEST_F(BlocksTest, TheShownSpritesComeOffThePictureAndBack) {
  for (int i = 0; i < SCREEN_BYTES; ++i) screenBitmap[i] = static_cast<std::uint8_t>(i * 13);
  const std::vector<std::uint8_t> picture(screenBitmap, screenBitmap + SCREEN_BYTES);
  const ImageBuffer sprite = {8, 0, 8, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const ImageBuffer wide = {15, 0, 2, 0, 0xFF, 0xFE, 0xFF, 0xFE};
  PutBlock(3, 5, sprite, BLOCK_XOR);
  PutBlock(100, 200, wide, BLOCK_XOR);
  PutBlock(3, 300, sprite, BLOCK_XOR);
  PutBlock(3, 300, sprite, BLOCK_XOR);  // hidden again
  const std::vector<std::uint8_t> shown(screenBitmap, screenBitmap + SCREEN_BYTES);
  ToggleShownSprites();
  EXPECT_EQ(std::vector<std::uint8_t>(screenBitmap, screenBitmap + SCREEN_BYTES), picture);
  ToggleShownSprites();
  EXPECT_EQ(std::vector<std::uint8_t>(screenBitmap, screenBitmap + SCREEN_BYTES), shown);
  // Put with the other actions, an image is part of the picture.
  PutBlock(300, 5, sprite, BLOCK_OR);
  // Both sprites were put back by the second toggle, so these puts hide them and leave just the
  // picture with the OR block.
  PutBlock(3, 5, sprite, BLOCK_XOR);
  PutBlock(100, 200, wide, BLOCK_XOR);
  const std::vector<std::uint8_t> drawn(screenBitmap, screenBitmap + SCREEN_BYTES);
  ToggleShownSprites();
  EXPECT_EQ(std::vector<std::uint8_t>(screenBitmap, screenBitmap + SCREEN_BYTES), drawn);
  PutBlock(3, 5, sprite, BLOCK_XOR);
  ForgetSprites();
  ToggleShownSprites();
  // The forgotten sprite is still on the screen, since the toggle passed it over; this put removes
  // its pixels by hand.
  PutBlock(3, 5, sprite, BLOCK_XOR);
  EXPECT_EQ(std::vector<std::uint8_t>(screenBitmap, screenBitmap + SCREEN_BYTES), drawn);
}

}  // namespace
