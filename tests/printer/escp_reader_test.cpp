// A whole-drawing dump read back by a small ESC/P reader of its own: the dots on the paper
// reproduce the screen's pixels band by band, and no dot is struck twice where bands overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "support/dump_keys.h"
#include "support/headless.h"

namespace {

// One bit-image line as the printer strikes it.
struct Strike {
  int position;  // of the top pin, in 1/216 inch from the top of the page
  int mode;      // m of ESC * m
  Bytes columns;
};

// Follows the paper through the commands of a 9-pin printer: ESC @ (line spacing 1/6 inch),
// ESC 3 n, ESC 1, ESC A n, ESC J n, ESC * m lo hi, CR and LF. Anything else is an error.
bool ReadEscP(const Bytes& s, std::vector<Strike>& strikes, std::string& error) {
  int position = 0;
  int spacing = 36;
  std::size_t i = 0;
  auto need = [&](std::size_t count) {
    if (i + count <= s.size()) return true;
    error = "the stream ends inside a command at byte " + std::to_string(i);
    return false;
  };
  while (i < s.size()) {
    if (s[i] == 13) {
      ++i;
    } else if (s[i] == 10) {
      position += spacing;
      ++i;
    } else if (s[i] == 27) {
      if (!need(2)) return false;
      const std::uint8_t command = s[i + 1];
      if (command == '@') {
        spacing = 36;
        i += 2;
      } else if (command == '1') {
        spacing = 21;
        i += 2;
      } else if (command == '3' || command == 'A' || command == 'J') {
        if (!need(3)) return false;
        const int n = s[i + 2];
        if (command == '3') spacing = n;
        if (command == 'A') spacing = 3 * n;
        if (command == 'J') position += n;
        i += 3;
      } else if (command == '*') {
        if (!need(5)) return false;
        const std::size_t n = s[i + 3] + 256u * s[i + 4];
        if (!need(5 + n)) return false;
        strikes.push_back({position, s[i + 2],
                           Bytes(s.begin() + static_cast<long>(i + 5),
                                 s.begin() + static_cast<long>(i + 5 + n))});
        i += 5 + n;
      } else {
        error = "unknown command ESC " + std::to_string(command);
        return false;
      }
    } else {
      error = "stray byte " + std::to_string(s[i]) + " at " + std::to_string(i);
      return false;
    }
  }
  return true;
}

// A picture that reaches every band and crosses every band boundary: the left edge, the top
// row, an 8-pixel staircase and a 1-pixel staircase.
std::string Picture() {
  std::string keys = "Ctrl-Home Insert Down*59 Ctrl-Home Right*79 Ctrl-Home ";
  for (int i = 0; i < 58; ++i) keys += "Right Down ";
  keys += "F12 Ctrl-Home Right*20 Tab Insert ";
  for (int i = 0; i < 440; ++i) keys += "Right Down ";
  return keys + "F12\n";
}

struct Style {
  const char* answers;
  int mode, bytesPerPixel, passes;
  bool zeroPadded;
};
const Style STYLES[] = {
    {"n 6 7", 3, 3, 3, false}, {"n 5 8", 3, 3, 3, true},  {"n 1 7", 1, 1, 2, false},
    {"n 4 7", 4, 1, 1, false}, {"n 4 8", 4, 1, 1, false},
};

// Dumps the picture with the corner marked at (cornerX, cornerY) by the keys and reads the
// stream back: every set pixel of columns 0..cornerX and rows 0..cornerY is a dot at its place
// on the paper, struck once, and there is no other dot. Returns those pixels as (x, y).
std::set<std::pair<int, int>> ExpectPrintedPicture(const Style& c, const std::string& cornerKeys,
                                                   int cornerX, int cornerY) {
  const HeadlessRun run = RunHeadless(
      std::string(TO_SKETCH) + Picture() + "F3 " + c.answers + " " + cornerKeys + " Enter",
      {"--printer", "out.prn"});
  std::vector<Strike> strikes;
  std::string error;
  EXPECT_TRUE(ReadEscP(run.File("out.prn"), strikes, error)) << error;

  // The picture: the screen without the sprite that sketch mode shows at the corner.
  EXPECT_EQ(run.screen.size(), 38400u);
  if (run.screen.size() != 38400u) return {};
  auto pixel = [&](int x, int y) {
    const bool sprite = x >= cornerX && x < cornerX + 8 && y >= cornerY && y < cornerY + 8;
    return run.Pixel(x, y) != (sprite ? 1 : 0);
  };
  const bool adjust = c.answers[4] == '7';
  const int bandPitch = adjust ? 21 : 24;  // 7/72 or 8/72 inch
  const int width = cornerX + 1;
  // The picture sets column 0 of every row, so no band is blank.
  EXPECT_EQ(strikes.size(), static_cast<std::size_t>((cornerY / 8 + 1) * c.passes));

  std::map<std::pair<int, int>, int> dots;  // (paper row in 1/72 inch, x): times struck
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    const Strike& strike = strikes[i];
    const int band = static_cast<int>(i) / c.passes;
    const int pass = static_cast<int>(i) % c.passes;
    // Each pass strikes the band again 1/216 inch lower.
    EXPECT_EQ(strike.position, band * bandPitch + pass) << "band " << band;
    EXPECT_EQ(strike.mode, c.mode);
    EXPECT_EQ(strike.columns.size(), static_cast<std::size_t>(width * c.bytesPerPixel));
    if (strike.columns.size() != static_cast<std::size_t>(width * c.bytesPerPixel)) return {};
    for (int x = 0; x < width; ++x) {
      const std::uint8_t pins = strike.columns[c.bytesPerPixel * x];
      for (int copy = 1; copy < c.bytesPerPixel; ++copy)
        EXPECT_EQ(strike.columns[c.bytesPerPixel * x + copy], c.zeroPadded ? 0 : pins);
      EXPECT_EQ(pins, strikes[i - pass].columns[c.bytesPerPixel * x]) << "passes differ";
      if (pass > 0) continue;
      for (int k = 0; k < 8; ++k)
        if ((pins >> (7 - k)) & 1) ++dots[{strike.position / 3 + k, x}];
    }
  }
  std::set<std::pair<int, int>> pixels, expected;
  for (int y = 0; y <= cornerY; ++y)
    for (int x = 0; x < width; ++x)
      if (pixel(x, y)) {
        pixels.insert({x, y});
        expected.insert({(y / 8) * bandPitch / 3 + y % 8, x});
      }
  std::set<std::pair<int, int>> printed;
  for (const auto& [dot, times] : dots) {
    printed.insert(dot);
    EXPECT_EQ(times, 1) << "row " << dot.first << " x " << dot.second;
  }
  EXPECT_EQ(printed, expected);
  return pixels;
}

TEST(EscPReader, WholeDrawingAreaReproducesTheScreen) {
  for (const Style& c : STYLES) {
    SCOPED_TRACE(c.answers);
    EXPECT_GT(ExpectPrintedPicture(c, "Ctrl-End", 631, 471).size(), 2000u);
  }
}

// Corners whose column is not the last of a byte and whose row is not the last of a band: the
// last column and the last row print too.
TEST(EscPReader, CornersOffTheByteAndBandBoundaries) {
  std::mt19937 random(20260112);
  std::vector<std::pair<int, int>> corners = {{8, 8}, {8, 471}, {631, 8}, {9, 17}};
  for (int i = 0; i < 4; ++i)
    corners.push_back({std::uniform_int_distribution<int>(0, 631)(random),
                       std::uniform_int_distribution<int>(0, 471)(random)});
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const int x = corners[i].first, y = corners[i].second;  // captured: not a structured binding
    // (8, 8) in every style, the others each in one.
    for (std::size_t s = 0; s < std::size(STYLES); ++s) {
      if (i > 0 && s != i % std::size(STYLES)) continue;
      const Style& c = STYLES[s];
      SCOPED_TRACE(std::string(c.answers) + " to " + std::to_string(x) + ", " + std::to_string(y));
      const auto pixels =
          ExpectPrintedPicture(c, "Ctrl-Home Tab " + Keys("Right", x) + Keys("Down", y), x, y);
      // The fixed corners hold set pixels in their last column and in their last row.
      if (i >= 4) continue;
      EXPECT_TRUE(
          std::any_of(pixels.begin(), pixels.end(), [&](const auto& p) { return p.first == x; }));
      EXPECT_TRUE(
          std::any_of(pixels.begin(), pixels.end(), [&](const auto& p) { return p.second == y; }));
    }
  }
}

}  // namespace
