// The companion record, the image size of a rectangle and the kind rule.
#include "files/drawing_files.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawingFiles, RecordIsXXYYLeastSignificantByteFirst) {
  const BlockSpec corners{8, 23, 8, 9};
  EXPECT_EQ(PackBlockSpec(corners), (Record{0x08, 0x00, 0x17, 0x00, 0x08, 0x00, 0x09, 0x00}));
  // 639 is 0x027F and 472 is 0x01D8, so the low byte of each word comes first.
  EXPECT_EQ(PackBlockSpec({0, 639, 0, 472}),
            (Record{0x00, 0x00, 0x7F, 0x02, 0x00, 0x00, 0xD8, 0x01}));
  // Words are read back signed: FF FF gives -1 and 00 80 gives -32768, so a record can hold
  // corners off the screen.
  const BlockSpec back = UnpackBlockSpec(Record{0xFF, 0xFF, 0x00, 0x80, 0x10, 0x00, 0x20, 0x00});
  EXPECT_EQ(back.leftX, -1);
  EXPECT_EQ(back.rightX, -32768);
  EXPECT_EQ(back.topY, 16);
  EXPECT_EQ(back.bottomY, 32);
}

TEST(DrawingFiles, ImageSizeAndKind) {
  struct Case {
    BlockSpec corners;
    std::int32_t size;
    bool block;
  };
  // A size is 4 bytes plus the bytes of a row times the rows, corners included: 8 to 23 is 16
  // pixels or 2 bytes, times 2 rows, plus 4 is 8. The reversed case has width -49 and height -99;
  // (-49 + 7) / 8 rounds down to -6, and -6 * -99 + 4 is 598.
  const Case cases[] = {
      {{8, 23, 8, 9}, 8, true},
      {{0, 631, 0, 472}, 37371, false},
      {{0, 631, 0, 413}, 32710, true},
      {{0, 631, 0, 414}, 32789, false},
      {{0, 639, 0, 408}, 32724, true},
      {{0, 639, 0, 409}, 32804, false},
      {{0, 639, 0, 472}, 37844, false},
      {{0, 0, 0, 0}, 5, false},
      {{0, 0, 0, 1}, 6, true},
      {{100, 50, 100, 0}, 598, true},  // reversed corners can give a block size
      {{-32768, 32767, -32768, 32767}, 0, false},
      {{32767, -32768, 32767, -32768}, 0, false},
  };
  for (const Case& c : cases) {
    // Sizes past 2^24 are not exact in single precision; only their kind counts (0 below).
    if (c.size != 0) {
      EXPECT_EQ(ImageSize(c.corners), c.size) << c.corners.leftX << " " << c.corners.bottomY;
    }
    EXPECT_EQ(IsBlockImageSize(ImageSize(c.corners)), c.block)
        << c.corners.leftX << " " << c.corners.bottomY;
  }
  // The limit itself already counts as a screen.
  EXPECT_FALSE(IsBlockImageSize(BLOCK_SIZE_LIMIT));
  EXPECT_TRUE(IsBlockImageSize(BLOCK_SIZE_LIMIT - 1));
}

// A sum of exactly 0 still marks version 1, while 1 does not.
TEST(DrawingFiles, Version1SignIsASixteenBitSumBelowOne) {
  EXPECT_TRUE(MarksVersion1File({0, 0, 0, 0}));
  EXPECT_TRUE(MarksVersion1File({-10, 10, 0, 0}));
  EXPECT_TRUE(MarksVersion1File({0, 30000, 0, 30000}));  // 60,000 wraps below zero
  EXPECT_FALSE(MarksVersion1File({0, 0, 0, 1}));
  EXPECT_FALSE(MarksVersion1File({0, 639, 0, 472}));
}

// Both ends are inclusive and a single pixel is in order; each refused case breaks just one rule.
TEST(DrawingFiles, CornersOnTheScreenAndInOrder) {
  EXPECT_TRUE(OnScreenInOrder({0, 639, 0, 479}));
  EXPECT_TRUE(OnScreenInOrder({5, 5, 7, 7}));
  EXPECT_FALSE(OnScreenInOrder({23, 8, 8, 9}));
  EXPECT_FALSE(OnScreenInOrder({8, 23, 9, 8}));
  EXPECT_FALSE(OnScreenInOrder({-1, 10, 0, 10}));
  EXPECT_FALSE(OnScreenInOrder({0, 640, 0, 10}));
  EXPECT_FALSE(OnScreenInOrder({0, 10, 0, 480}));
}

}  // namespace
