// F3 end to end: the dialogue and the byte stream that reaches the printer destination.
#include <gtest/gtest.h>

#include "support/dump_keys.h"
#include "support/headless.h"

namespace {

const std::vector<std::string> TO_FILE = {"--printer", "out.prn"};

const Bytes RESET = {27, 64};
const Bytes PASS_END = {27, 51, 1, 13, 10};  // 1/216 inch down for the next pass

// The columns of the band of (0, 0) and (7, 7) marked at (7, 7).
const Bytes TWO_PIXELS = {128, 0, 0, 0, 0, 0, 0, 1};

Bytes Triple(const Bytes& columns, bool zeroPadded) {
  Bytes out;
  for (const std::uint8_t c : columns) {
    out.push_back(c);
    out.push_back(zeroPadded ? 0 : c);
    out.push_back(zeroPadded ? 0 : c);
  }
  return out;
}

HeadlessRun Dump(const std::vector<std::pair<int, int>>& pixels, const std::string& answers, int x,
                 int y) {
  return RunHeadless(TO_SKETCH + SetPixelsKeys(pixels) + DumpKeys(answers, x, y), TO_FILE);
}

TEST(ScreenDump, TheTwoPixelScreenInEveryStyle) {
  const Bytes bits1 = Cat({{27, 42, 1, 8, 0}, TWO_PIXELS, PASS_END});
  const Bytes bits3 = Cat({{27, 42, 3, 24, 0}, Triple(TWO_PIXELS, false), PASS_END});
  const Bytes bits5 = Cat({{27, 42, 3, 24, 0}, Triple(TWO_PIXELS, true), PASS_END});
  const struct {
    const char* answers;
    Bytes stream;
  } cases[] = {
      {"n 1 8", Cat({RESET, Repeat(bits1, 2), {27, 74, 22}, RESET})},
      {"n 1 7", Cat({RESET, Repeat(bits1, 2), {27, 74, 19}, RESET})},
      {"n 3 8", Cat({RESET, Repeat(bits3, 2), {27, 74, 22}, RESET})},
      {"n 5 8", Cat({RESET, Repeat(bits5, 3), {27, 74, 21}, RESET})},
      {"n 6 7", Cat({RESET, Repeat(bits3, 3), {27, 74, 18}, RESET})},
      // Style 4 sends the band on the data channel alone.
      {"n 4 7", Cat({RESET, {27, 65, 7, 27, 42, 4, 8, 0}, TWO_PIXELS, {13, 10}, RESET})},
      {"n 4 8", Cat({RESET, {27, 65, 8, 27, 42, 4, 8, 0}, TWO_PIXELS, {13, 10}, RESET})},
      // Y: a feed of 4/216 inch between two resets; wrong keys and lower case on the way.
      {"x Y 2 1 9 8",
       Cat({RESET, {27, 64, 27, 51, 4, 13, 10, 27, 64}, Repeat(bits1, 2), {27, 74, 22}, RESET})},
  };
  for (const auto& c : cases) {
    const HeadlessRun run = Dump({{0, 0}, {7, 7}}, c.answers, 7, 7);
    EXPECT_EQ(run.File("out.prn"), c.stream) << c.answers;
    EXPECT_EQ(run.StatusLine().substr(0, 11), "SKETCH MODE") << c.answers;
  }
}

TEST(ScreenDump, RowsBelowTheMarkedCornerPrintBlank) {
  // Marked at y = 3: one band of rows 0..3; (0, 4) is not printed.
  const HeadlessRun run = Dump({{0, 3}, {0, 4}}, "n 1 8", 7, 3);
  const Bytes bits = Cat({{27, 42, 1, 8, 0}, {16, 0, 0, 0, 0, 0, 0, 0}, PASS_END});
  EXPECT_EQ(run.File("out.prn"), Cat({RESET, Repeat(bits, 2), {27, 74, 22}, RESET}));
}

TEST(ScreenDump, BlankBands) {
  // Only (0, 8) set: the first band is blank and moves the paper by the band's height.
  const Bytes second = Cat({{27, 42, 1, 8, 0}, {128, 0, 0, 0, 0, 0, 0, 0}, PASS_END});
  EXPECT_EQ(Dump({{0, 8}}, "n 1 8", 7, 15).File("out.prn"),
            Cat({RESET, {27, 64, 27, 65, 8, 13, 10}, Repeat(second, 2), {27, 74, 22}, RESET}));
  EXPECT_EQ(Dump({{0, 8}}, "n 1 7", 7, 15).File("out.prn"),
            Cat({RESET, {27, 64, 27, 49, 13, 10}, Repeat(second, 2), {27, 74, 19}, RESET}));

  // (5, 7), a blank band, then (5, 16): after the blank band the first pass strikes the top dot;
  // the second pass compares with the band printed last and leaves it out.
  const HeadlessRun run = Dump({{5, 7}, {5, 16}}, "n 1 7", 7, 23);
  const Bytes gfx = {27, 42, 1, 8, 0};
  EXPECT_EQ(run.File("out.prn"), Cat({RESET,
                                      Repeat(Cat({gfx, {0, 0, 0, 0, 0, 1, 0, 0}, PASS_END}), 2),
                                      {27, 74, 19},
                                      {27, 64, 27, 49, 13, 10},  // the blank band
                                      gfx,
                                      {0, 0, 0, 0, 0, 128, 0, 0},
                                      PASS_END,  // first pass
                                      gfx,
                                      {0, 0, 0, 0, 0, 0, 0, 0},
                                      PASS_END,
                                      {27, 74, 19},
                                      RESET}));
}

TEST(ScreenDump, OverlapOfTwoPrintedBands) {
  const Bytes gfx = {27, 42, 1, 8, 0};
  const struct {
    std::vector<std::pair<int, int>> pixels;
    Bytes firstBand, secondBand;
  } cases[] = {
      // The bottom dot of the first band lies under the top dot of the second: struck once.
      {{{5, 7}, {5, 8}}, {0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      // Nothing under it: the top dot is struck.
      {{{0, 0}, {5, 8}}, {128, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 128, 0, 0}},
  };
  for (const auto& c : cases) {
    const Bytes first = Cat({gfx, c.firstBand, PASS_END});
    const Bytes second = Cat({gfx, c.secondBand, PASS_END});
    EXPECT_EQ(Dump(c.pixels, "n 1 7", 7, 15).File("out.prn"),
              Cat({RESET, first, first, {27, 74, 19}, second, second, {27, 74, 19}, RESET}));
  }
  // With Screen Duplication the bands abut and nothing is left out.
  const Bytes first = Cat({gfx, {0, 0, 0, 0, 0, 1, 0, 0}, PASS_END});
  const Bytes second = Cat({gfx, {0, 0, 0, 0, 0, 128, 0, 0}, PASS_END});
  EXPECT_EQ(Dump({{5, 7}, {5, 8}}, "n 1 8", 7, 15).File("out.prn"),
            Cat({RESET, first, first, {27, 74, 22}, second, second, {27, 74, 22}, RESET}));
}

// The bottom pins of the band printed last carry over into the next dump: its first pass is
// struck in full, its second leaves out the top dot over the earlier bottom dot.
TEST(ScreenDump, BottomPinsCarryOverToTheNextDump) {
  const std::string dump = DumpKeys("n 1 7", 7, 7);
  const HeadlessRun run =
      RunHeadless(TO_SKETCH + SetPixelsKeys({{0, 0}, {0, 7}}) + dump + dump, TO_FILE);
  const Bytes gfx = {27, 42, 1, 8, 0};
  const Bytes full = Cat({gfx, {129, 0, 0, 0, 0, 0, 0, 0}, PASS_END});
  const Bytes overlapped = Cat({gfx, {1, 0, 0, 0, 0, 0, 0, 0}, PASS_END});
  EXPECT_EQ(run.File("out.prn"), Cat({RESET,
                                      full,
                                      full,
                                      {27, 74, 19},
                                      RESET,  // first dump
                                      RESET,
                                      full,
                                      overlapped,
                                      {27, 74, 19},
                                      RESET}));
}

// The widest dump, 632 columns: n = 1,896 is sent as lo = 104, hi = 7. The sprite at the
// corner (631, 7) is not printed.
TEST(ScreenDump, FullWidth) {
  Bytes columns(632, 0);
  columns[0] = 128;
  for (const char* style : {"3", "5", "6"}) {
    const HeadlessRun run = Dump({{0, 0}}, std::string("n ") + style + " 8", 631, 7);
    const Bytes bits = Cat({{27, 42, 3, 104, 7}, Triple(columns, style[0] == '5'), PASS_END});
    const int passes = style[0] == '3' ? 2 : 3;
    EXPECT_EQ(
        run.File("out.prn"),
        Cat({RESET, Repeat(bits, passes), {27, 74, static_cast<std::uint8_t>(24 - passes)}, RESET}))
        << style;
  }
  const HeadlessRun run = Dump({{0, 0}}, "n 4 8", 631, 7);
  EXPECT_EQ(run.File("out.prn"),
            Cat({RESET, {27, 65, 8, 27, 42, 4, 120, 2}, columns, {13, 10}, RESET}));
}

TEST(ScreenDump, DialogueAndEsc) {
  const struct {
    const char* keys;
    const char* statusLine;  // while the dump waits, how the status line begins
    Bytes stream;            // what the printer got once Esc ended the dump
  } cases[] = {
      {"F3", " HAVE YOU JUST TURNED THE PRINTER ON and/or MOVED THE PRINTER KNOB ?  y / n", RESET},
      {"F3 n", " 1=Condensed   3=HorBold   4=CRTDump   5=VertBold   6=SuperBold", RESET},
      {"F3 y",
       " 1=Condensed   3=HorBold   4=CRTDump   5=VertBold   6=SuperBold",
       {27, 64, 27, 64, 27, 51, 4, 13, 10, 27, 64}},
      {"F3 n 1", " (7)=Adjust for Circles     (8)=Screen Duplication", RESET},
      {"F3 n 1 8", " Mark Lower-Right-Corner..<enter>", RESET},
  };
  const std::string picture = TO_SKETCH + SetPixelsKeys({{3, 3}, {9, 9}});
  const HeadlessRun before = RunHeadless(picture);
  for (const auto& c : cases) {
    const std::string keys = c.keys;
    const HeadlessRun waiting = RunHeadless(picture + keys, TO_FILE);
    EXPECT_EQ(waiting.StatusLine().substr(0, std::string(c.statusLine).size()), c.statusLine)
        << keys;
    // Esc leaves the dump: the picture and the sprite are as before, the bytes sent stay sent.
    const HeadlessRun left = RunHeadless(picture + keys + " Esc", TO_FILE);
    EXPECT_EQ(left.File("out.prn"), c.stream) << keys;
    EXPECT_EQ(left.screen, before.screen) << keys;
    EXPECT_EQ(left.StatusLine(), before.StatusLine()) << keys;
  }
  // A dump marked where the cursor stands leaves the picture and the sprite as they were.
  const HeadlessRun dumped = RunHeadless(picture + "F3 n 6 7 Enter", TO_FILE);
  EXPECT_EQ(dumped.screen, before.screen);
  EXPECT_EQ(dumped.StatusLine(), before.StatusLine());
}

int Beeps(const HeadlessRun& run) {
  int beeps = 0;
  for (const std::string& line : run.log) beeps += line == "beep";
  return beeps;
}

TEST(ScreenDump, TheFinalBeepSoundsAlsoWithSoundOff) {
  const std::string soundOff = "C Space 0\n";
  const int startup = Beeps(RunHeadless(soundOff));
  EXPECT_EQ(Beeps(RunHeadless(soundOff + DumpKeys("n 1 8", 7, 7), TO_FILE)), startup + 1);
  // A dump left with Esc does not beep.
  EXPECT_EQ(Beeps(RunHeadless(soundOff + "F3 n 1 8 Esc", TO_FILE)), startup);
}

TEST(ScreenDump, WithoutTheOptionBytesAreAppendedToLpt1Prn) {
  const std::string dir = ScratchDirectory().string();
  WriteFileBytes(std::string(dir) + "/LPT1.PRN", {1, 2, 3});
  const HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "F3 Esc", {}, dir);
  EXPECT_EQ(run.File("LPT1.PRN"), (Bytes{1, 2, 3, 27, 64}));
}

}  // namespace
