// A whole-drawing dump read back by a small ESC/P reader of its own: the dots on the paper
// reproduce the screen's pixels band by band, and no dot is struck twice where bands overlap.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "printer/dump_keys.h"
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

TEST(EscPReader, WholeDrawingAreaReproducesTheScreen) {
  const struct {
    const char* answers;
    int mode, bytesPerPixel, passes;
    bool zeroPadded;
  } cases[] = {
      {"n 6 7", 3, 3, 3, false}, {"n 5 8", 3, 3, 3, true},  {"n 1 7", 1, 1, 2, false},
      {"n 4 7", 4, 1, 1, false}, {"n 4 8", 4, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    const HeadlessRun run =
        RunHeadless(std::string(TO_SKETCH) + Picture() + "F3 " + c.answers + " Ctrl-End Enter",
                    {"--printer", "out.prn"});
    std::vector<Strike> strikes;
    std::string error;
    ASSERT_TRUE(ReadEscP(run.File("out.prn"), strikes, error)) << error;

    // The picture: the screen without the sprite that sketch mode shows at the corner.
    ASSERT_EQ(run.screen.size(), 38400u);
    auto pixel = [&](int x, int y) {
      const bool sprite = x >= 631 && y >= 471;
      return run.Pixel(x, y) != (sprite ? 1 : 0);
    };
    const bool adjust = c.answers[4] == '7';
    const int bandPitch = adjust ? 21 : 24;  // 7/72 or 8/72 inch
    constexpr int BANDS = 59;
    ASSERT_EQ(strikes.size(), static_cast<std::size_t>(BANDS * c.passes));

    std::map<std::pair<int, int>, int> dots;  // (paper row in 1/72 inch, x): times struck
    for (std::size_t i = 0; i < strikes.size(); ++i) {
      const Strike& strike = strikes[i];
      const int band = static_cast<int>(i) / c.passes;
      const int pass = static_cast<int>(i) % c.passes;
      // Each pass strikes the band again 1/216 inch lower.
      ASSERT_EQ(strike.position, band * bandPitch + pass) << "band " << band;
      ASSERT_EQ(strike.mode, c.mode);
      ASSERT_EQ(strike.columns.size(), static_cast<std::size_t>(632 * c.bytesPerPixel));
      for (int x = 0; x < 632; ++x) {
        const std::uint8_t pins = strike.columns[c.bytesPerPixel * x];
        for (int copy = 1; copy < c.bytesPerPixel; ++copy)
          ASSERT_EQ(strike.columns[c.bytesPerPixel * x + copy], c.zeroPadded ? 0 : pins);
        ASSERT_EQ(pins, strikes[i - pass].columns[c.bytesPerPixel * x]) << "passes differ";
        if (pass > 0) continue;
        for (int k = 0; k < 8; ++k)
          if ((pins >> (7 - k)) & 1) ++dots[{strike.position / 3 + k, x}];
      }
    }
    // Every set pixel of the drawing area is a dot at its place on the paper, struck once.
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < 472; ++y)
      for (int x = 0; x < 632; ++x)
        if (pixel(x, y)) expected.insert({(y / 8) * bandPitch / 3 + y % 8, x});
    ASSERT_GT(expected.size(), 2000u);
    std::set<std::pair<int, int>> printed;
    for (const auto& [dot, times] : dots) {
      printed.insert(dot);
      EXPECT_EQ(times, 1) << "row " << dot.first << " x " << dot.second;
    }
    EXPECT_EQ(printed, expected);
  }
}

}  // namespace
