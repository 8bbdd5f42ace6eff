#include "platform/paper.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The darkness of one strike where the dot covers a pixel wholly; strikes on top of each other
// let through (1 - INK_PER_STRIKE) of the light each, so ink builds up without ever quite
// reaching black.
constexpr double INK_PER_STRIKE = 0.6;
// The ink of a pixel is summed as -ln(light let through), in 1/INK_SCALE.
constexpr double INK_SCALE = 256.0;
constexpr int PHASES = 8;   // sub-pixel positions of a dot centre, per axis
constexpr int SAMPLES = 8;  // coverage samples per pixel, per axis

// The ink one strike leaves on the pixels around its centre, for each sub-pixel phase of the
// centre. The centre of phase (qx, qy) lies at (reach + qx / PHASES, reach + qy / PHASES) in
// the stamp; a stamp is side x side pixels.
struct Stamps {
  int dpi = 0;
  int reach = 0;
  int side = 0;
  std::vector<std::uint16_t> ink;  // PHASES x PHASES stamps of side x side

  std::uint16_t* Stamp(int qx, int qy) {
    return ink.data() + static_cast<std::size_t>((qy * PHASES + qx) * side * side);
  }
};

Stamps MakeStamps(int dpi) {
  Stamps s;
  s.dpi = dpi;
  const double radius = dpi / 144.0;  // 1/72 inch across
  s.reach = static_cast<int>(std::ceil(radius));
  s.side = 2 * s.reach + 1;
  s.ink.assign(static_cast<std::size_t>(PHASES * PHASES * s.side * s.side), 0);
  for (int qy = 0; qy < PHASES; ++qy) {
    for (int qx = 0; qx < PHASES; ++qx) {
      const double cx = s.reach + static_cast<double>(qx) / PHASES;
      const double cy = s.reach + static_cast<double>(qy) / PHASES;
      std::uint16_t* stamp = s.Stamp(qx, qy);
      for (int py = 0; py < s.side; ++py) {
        for (int px = 0; px < s.side; ++px) {
          int inside = 0;
          for (int sy = 0; sy < SAMPLES; ++sy) {
            for (int sx = 0; sx < SAMPLES; ++sx) {
              const double dx = px + (sx + 0.5) / SAMPLES - cx;
              const double dy = py + (sy + 0.5) / SAMPLES - cy;
              if (dx * dx + dy * dy <= radius * radius) ++inside;
            }
          }
          const double cover = static_cast<double>(inside) / (SAMPLES * SAMPLES);
          stamp[py * s.side + px] = static_cast<std::uint16_t>(
              std::lround(-std::log(1.0 - INK_PER_STRIKE * cover) * INK_SCALE));
        }
      }
    }
  }
  return s;
}

Stamps& StampsFor(int dpi) {
  static Stamps cached;
  if (cached.dpi != dpi) cached = MakeStamps(dpi);
  return cached;
}

// Grey levels of the summed ink.
const std::array<std::uint8_t, 65536>& GreyOfInk() {
  static const std::array<std::uint8_t, 65536> table = [] {
    std::array<std::uint8_t, 65536> t{};
    for (std::size_t i = 0; i < t.size(); ++i)
      t[i] = static_cast<std::uint8_t>(
          std::lround(255.0 * std::exp(-static_cast<double>(i) / INK_SCALE)));
    return t;
  }();
  return table;
}

// A position in 1/PHASES pixel, rounded: numerator / denominator pixels.
long long PhasePosition(long long numerator, long long denominator) {
  return (numerator * PHASES + denominator / 2) / denominator;
}

}  // namespace

namespace {

// The positions that are counted: a strike further off the paper leaves no ink on it.
int CountedAcross(const PaperSize& paper) {
  return paper.width + 2 * DOT_ACROSS;
}
int CountedDown(const PaperSize& paper) {
  return paper.length + 2 * DOT_DOWN;
}

}  // namespace

void CountStrikes(PaperSheet& sheet, const PaperSize& paper) {
  const std::size_t across = static_cast<std::size_t>(CountedAcross(paper));
  if (sheet.strikeCounts.empty())
    sheet.strikeCounts.assign(across * static_cast<std::size_t>(CountedDown(paper)), 0);
  for (const DotStrike& s : sheet.strikes) {
    if (s.x >= CountedAcross(paper) || s.y >= CountedDown(paper)) continue;
    std::uint16_t& count = sheet.strikeCounts[s.y * across + s.x];
    if (count < 65535) ++count;
  }
  sheet.strikes.clear();
}

bool BlankSheet(const PaperSheet& sheet) {
  return sheet.strikes.empty() && sheet.strikeCounts.empty();
}

namespace {

// Calls visit(strike, times) for every position of the sheet that was struck, listed or counted.
template <class Visit>
void ForEachStrike(const PaperSheet& sheet, const PaperSize& paper, Visit visit) {
  for (const DotStrike& strike : sheet.strikes) visit(strike, 1u);
  if (sheet.strikeCounts.empty()) return;
  const std::uint16_t* count = sheet.strikeCounts.data();
  for (int y = 0; y < CountedDown(paper); ++y)
    for (int x = 0; x < CountedAcross(paper); ++x, ++count)
      if (*count)
        visit(DotStrike{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)},
              static_cast<unsigned>(*count));
}

}  // namespace

InkedSheet InkSheet(const PaperSheet& sheet, const PaperSize& paper, int dpi) {
  dpi = std::clamp(dpi, MIN_PAPER_DPI, MAX_PAPER_DPI);
  InkedSheet out;
  out.dpi = dpi;
  GreyImage& page = out.image;
  page.width = (paper.width * dpi + UNITS_ACROSS - 1) / UNITS_ACROSS;
  page.height = (paper.length * dpi + UNITS_DOWN - 1) / UNITS_DOWN;
  page.grey.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height),
                   255);
  Stamps& stamps = StampsFor(dpi);
  const int side = stamps.side;
  // Where a strike's stamp goes: its top-left pixel and its phase.
  struct Placed {
    int left, top;
    const std::uint16_t* stamp;
  };
  auto place = [&](const DotStrike& strike) {
    // The centre (x + 5, y + 1.5) in pixels: (2x + 10) dpi / 1440 and (2y + 3) dpi / 432.
    const long long cx = PhasePosition((2LL * strike.x + DOT_ACROSS) * dpi, 2LL * UNITS_ACROSS);
    const long long cy = PhasePosition((2LL * strike.y + DOT_DOWN) * dpi, 2LL * UNITS_DOWN);
    return Placed{static_cast<int>(cx / PHASES) - stamps.reach,
                  static_cast<int>(cy / PHASES) - stamps.reach,
                  stamps.Stamp(static_cast<int>(cx % PHASES), static_cast<int>(cy % PHASES))};
  };
  // The ink is summed over the bounds of the stamps only.
  InkBounds& b = out.ink;
  if (BlankSheet(sheet)) return out;
  b = {page.width, page.height, 0, 0};
  ForEachStrike(sheet, paper, [&](const DotStrike& strike, unsigned) {
    const Placed p = place(strike);
    b.left = std::min(b.left, p.left);
    b.top = std::min(b.top, p.top);
    b.right = std::max(b.right, p.left + side);
    b.bottom = std::max(b.bottom, p.top + side);
  });
  b = {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, page.width),
       std::min(b.bottom, page.height)};
  if (b.left >= b.right || b.top >= b.bottom) {
    b = {};
    return out;
  }
  const int inkWidth = b.right - b.left, inkHeight = b.bottom - b.top;
  std::vector<std::uint16_t> ink(
      static_cast<std::size_t>(inkWidth) * static_cast<std::size_t>(inkHeight), 0);
  ForEachStrike(sheet, paper, [&](const DotStrike& strike, unsigned times) {
    const Placed p = place(strike);
    const int left = p.left - b.left, top = p.top - b.top;
    const int x0 = std::max(0, -left), x1 = std::min(side, inkWidth - left);
    const int y0 = std::max(0, -top), y1 = std::min(side, inkHeight - top);
    for (int sy = y0; sy < y1; ++sy) {
      std::uint16_t* row = ink.data() +
                           static_cast<std::size_t>(top + sy) * static_cast<std::size_t>(inkWidth) +
                           left;
      const std::uint16_t* weights = p.stamp + sy * side;
      // The sum stops at the darkest ink: it never wraps round to paper white.
      if (times == 1) {
        for (int sx = x0; sx < x1; ++sx) {
          const unsigned sum = static_cast<unsigned>(row[sx]) + weights[sx];
          row[sx] = static_cast<std::uint16_t>(sum > 65535u ? 65535u : sum);
        }
        continue;
      }
      for (int sx = x0; sx < x1; ++sx) {
        const unsigned sum = static_cast<unsigned>(row[sx]) + weights[sx] * times;
        row[sx] = static_cast<std::uint16_t>(sum > 65535u ? 65535u : sum);
      }
    }
  });
  const auto& grey = GreyOfInk();
  for (int y = b.top; y < b.bottom; ++y) {
    const std::uint16_t* from =
        ink.data() + static_cast<std::size_t>(y - b.top) * static_cast<std::size_t>(inkWidth);
    std::uint8_t* to = page.grey.data() +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) + b.left;
    for (int x = 0; x < inkWidth; ++x) to[x] = grey[from[x]];
  }
  return out;
}
