// The netpbm reader: every format, plain and raw, with comments, 16-bit samples and the ways a
// file can be wrong; and the PBM writer read back.
#include "platform/netpbm.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(Netpbm, EveryFormatGivesTheSameGreys) {
  // Black, white, and a mid grey (a PBM has only the first two).
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> grey;
  };
  std::vector<std::uint8_t> raw16 = Bytes("P5 3 1 65535\n");
  for (const int v : {0, 65535, 32896})
    raw16.insert(raw16.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
  std::vector<std::uint8_t> rawColour = Bytes("P6\n3 1\n255\n");
  rawColour.insert(rawColour.end(), {0, 0, 0, 255, 255, 255, 255, 0, 0});
  const Case cases[] = {
      {"plain PBM, digits run together",
       Bytes("P1\n# a comment\n3 2 0 10\n111"),
       {255, 0, 255, 0, 0, 0}},
      {"raw PBM with padding bits", Bytes("P4 3 2\n\x40\xFF"), {255, 0, 255, 0, 0, 0}},
      {"plain PGM of maxval 4", Bytes("P2 3 1 4 0 4 2"), {0, 255, 128}},
      {"raw PGM of 16-bit samples", raw16, {0, 255, 128}},
      {"plain PPM", Bytes("P3 3 1 255  0 0 0  255 255 255  128 128 128"), {0, 255, 128}},
      {"raw PPM, red by luma", rawColour, {0, 255, 76}},
  };
  for (const Case& c : cases) {
    GreyImage image;
    std::string problem;
    ASSERT_TRUE(DecodeNetpbm(c.file, image, problem)) << c.what << ": " << problem;
    EXPECT_EQ(image.grey, c.grey) << c.what;
    EXPECT_EQ(image.width * image.height, static_cast<int>(c.grey.size())) << c.what;
  }
}

TEST(Netpbm, DamagedFilesAreRefusedWithAReason) {
  const char* cases[][2] = {
      {"", "not a PBM"},
      {"P7 1 1 255\n\x01", "not a PBM"},
      {"P5 3", "width and height"},
      {"P5 0 4 255\n", "width and height"},
      {"P5 2 2 0\n", "maxval"},
      {"P5 2 2 70000\n", "maxval"},
      {"P5 2 2 255\n\x01\x02\x03", "ends"},
      {"P4 9 2\n\xFF\xFF\xFF", "ends"},
      {"P1 2 2 1 0 1", "ends"},
      {"P2 2 1 10 3 11", "larger than the maxval"},
      {"P5 100000 100000 255\n", "too large"},
  };
  for (const auto& c : cases) {
    GreyImage image;
    std::string problem;
    EXPECT_FALSE(DecodeNetpbm(Bytes(c[0]), image, problem)) << c[0];
    EXPECT_NE(problem.find(c[1]), std::string::npos) << c[0] << ": " << problem;
    EXPECT_TRUE(image.grey.empty());
  }
}

TEST(Netpbm, WrittenPbmReadsBack) {
  // Rows 2 bytes apart in memory, only the first byte of each in the picture.
  const std::uint8_t rows[] = {0xA5, 0x77, 0x0F, 0x77};
  const auto pbm = EncodePbm(8, 2, rows, 2);
  EXPECT_EQ(pbm, Bytes("P4\n8 2\n\xA5\x0F"));
  GreyImage image;
  std::string problem;
  ASSERT_TRUE(DecodeNetpbm(pbm, image, problem));
  const std::vector<std::uint8_t> expected = {0,   255, 0,   255, 255, 0, 255, 0,
                                              255, 255, 255, 255, 0,   0, 0,   0};
  EXPECT_EQ(image.grey, expected);
}

}  // namespace
