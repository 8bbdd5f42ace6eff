// The tiled fill: a flood over the 64-pixel words of the packed bitmap. A word is taken in as a
// whole: the seeds that reach it are spread along their background runs at once with bit
// arithmetic, and on into the neighbouring words of the row; the words above and below are
// looked at later, from the work space. While it runs, every pixel of the region found so far
// is set in the bitmap, which marks it as visited; a tile with background bits is laid over the
// region at the end, from copies of the rows as they were before the fill.
#include "machine/fill_region.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "machine/errors.h"
#include "machine/screen.h"

namespace {

constexpr int WORDS_PER_ROW = SCREEN_WIDTH / 64;
constexpr std::size_t MAX_TILE_BYTES = 64;
constexpr std::uint64_t ALL = ~std::uint64_t{0};
constexpr std::uint64_t LEFTMOST = std::uint64_t{1} << 63;
constexpr std::uint64_t RIGHTMOST = 1;

static_assert(FILL_WORK_SPACE_WORDS == std::size_t{WORDS_PER_ROW} * SCREEN_HEIGHT);

std::uint32_t fillWorkSpace[FILL_WORK_SPACE_WORDS];
// The pixels of each word taken into the region whose rows above and below are still to be
// looked at; a word is in the work space exactly when its entry here is not zero.
std::uint64_t unspread[SCREEN_HEIGHT][WORDS_PER_ROW];
std::uint8_t savedRows[SCREEN_HEIGHT][BYTES_PER_ROW];
bool rowSaved[SCREEN_HEIGHT];

std::uint8_t* Row(int y) {
  return screenBitmap + y * BYTES_PER_ROW;
}

std::uint64_t LoadWord(const std::uint8_t* row, int w) {
  std::uint64_t word;
  std::memcpy(&word, row + 8 * w, sizeof word);
  return word;
}
void StoreWord(std::uint8_t* row, int w, std::uint64_t word) {
  std::memcpy(row + 8 * w, &word, sizeof word);
}
// Converts between memory order and pixel order, where bit 63 is the leftmost of the 64 pixels.
std::uint64_t Swapped(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}
// The background pixels of word w of row y not yet in the region, in pixel order.
std::uint64_t Free(int y, int w) {
  return ~Swapped(LoadWord(Row(y), w));
}
void SetPixels(int y, int w, std::uint64_t pixels) {
  std::uint8_t* row = Row(y);
  StoreWord(row, w, LoadWord(row, w) | Swapped(pixels));
}

bool RowIsEmpty(const std::uint8_t* row) {
  std::uint64_t drawn = 0;
  for (int w = 0; w < WORDS_PER_ROW; ++w) drawn |= LoadWord(row, w);
  return drawn == 0;
}

// The runs of free pixels through the seeds (seeds are free pixels): toward the left by the
// carry of an addition, toward the right by doubling shifts.
std::uint64_t RunsThrough(std::uint64_t seeds, std::uint64_t free) {
  const std::uint64_t left = (free & ~(free + seeds)) | seeds;
  std::uint64_t right = seeds, open = free;
  for (const int shift : {1, 2, 4, 8, 16}) {
    right |= open & (right >> shift);
    open &= open >> shift;
  }
  right |= open & (right >> 32);
  return left | right;
}

class Fill {
 public:
  Fill(std::span<std::uint32_t> workSpace, bool patterned)
      : pending_(workSpace), patterned_(patterned) {}

  // Fills the region through the background pixel (x, y). False: the work space ran out.
  bool Run(int x, int y) {
    if (!Take(y, x >> 6, LEFTMOST >> (x & 63))) return false;
    while (count_ > 0) {
      const std::uint32_t entry = pending_[--count_];
      if (!Spread(static_cast<int>(entry >> 4), static_cast<int>(entry & 15))) return false;
    }
    return true;
  }

 private:
  void SaveRow(int y) {
    if (!patterned_ || rowSaved[y]) return;
    std::memcpy(savedRows[y], Row(y), BYTES_PER_ROW);
    rowSaved[y] = true;
  }

  // Sets the pixels in the region and keeps them to be spread from.
  bool Keep(int y, int w, std::uint64_t pixels) {
    SetPixels(y, w, pixels);
    std::uint64_t& waiting = unspread[y][w];
    if (waiting == 0) {
      if (count_ == pending_.size()) return false;
      pending_[count_++] = static_cast<std::uint32_t>(y) << 4 | static_cast<std::uint32_t>(w);
    }
    waiting |= pixels;
    return true;
  }

  // Takes in the runs of row y through the given free pixels of word w, across word borders.
  bool Take(int y, int w, std::uint64_t seeds) {
    SaveRow(y);
    const std::uint64_t pixels = RunsThrough(seeds, Free(y, w));
    if (!Keep(y, w, pixels)) return false;
    bool reach = (pixels & RIGHTMOST) != 0;
    for (int v = w; reach && ++v < WORDS_PER_ROW;) {
      const int length = std::countl_one(Free(y, v));
      if (length == 0) break;
      const std::uint64_t run = ALL << (64 - length);  // length is 1..64
      if (!Keep(y, v, run)) return false;
      reach = length == 64;
    }
    reach = (pixels & LEFTMOST) != 0;
    for (int v = w; reach && --v >= 0;) {
      const int length = std::countr_one(Free(y, v));
      if (length == 0) break;
      const std::uint64_t run = length == 64 ? ALL : ~(ALL << length);
      if (!Keep(y, v, run)) return false;
      reach = length == 64;
    }
    return true;
  }

  // Rows wholly empty that follow a row wholly in the region in direction d are taken as one
  // block. Returns the last row taken (y when none).
  int TakeEmptyRows(int y, int d) {
    int r = y;
    while (r + d >= 0 && r + d < SCREEN_HEIGHT && RowIsEmpty(Row(r + d))) r += d;
    if (r == y) return y;
    const int first = std::min(y + d, r);
    const int count = std::abs(r - y);
    const auto bytes = static_cast<std::size_t>(count * BYTES_PER_ROW);
    if (patterned_) {  // an empty row has not been changed by the fill, so it is not saved yet
      std::memcpy(savedRows[first], Row(first), bytes);
      std::fill(rowSaved + first, rowSaved + first + count, true);
    }
    std::memset(Row(first), 0xFF, bytes);
    return r;
  }

  bool RowIsWhollyUnspread(int y) const {
    std::uint64_t all = ALL;
    for (int w = 0; w < WORDS_PER_ROW; ++w) all &= unspread[y][w];
    return all == ALL;
  }

  // Takes the rows beyond row y in direction d that hold the same free pixels of word w between
  // the same borders (a straight corridor); returns the last row taken. One test per row, in
  // memory order; a corridor longer than a few rows is tested four rows at a time.
  int FollowCorridor(int y, int w, std::uint64_t seeds, int d) {
    const bool patterned = patterned_;
    const std::uint64_t inside = Swapped(seeds);
    const std::uint64_t borders = Swapped(((seeds << 1) | (seeds >> 1)) & ~seeds);
    const std::uint64_t tested = inside | borders;
    const auto straight = [&](int r) {
      std::uint8_t* row = Row(r);
      const std::uint64_t word = LoadWord(row, w);
      if ((word & tested) != borders) return false;
      if (patterned) SaveRow(r);
      StoreWord(row, w, word | inside);
      return true;
    };
    int next = y + d;
    for (int taken = 0; taken < 4; ++taken, next += d)
      if (next < 0 || next >= SCREEN_HEIGHT || !straight(next)) return next - d;
    const int step = d * BYTES_PER_ROW;
    for (; next + 3 * d >= 0 && next + 3 * d < SCREEN_HEIGHT; next += 4 * d) {
      std::uint8_t* row = Row(next);
      const std::uint64_t w0 = LoadWord(row, w), w1 = LoadWord(row + step, w);
      const std::uint64_t w2 = LoadWord(row + 2 * step, w), w3 = LoadWord(row + 3 * step, w);
      if ((((w0 & tested) ^ borders) | ((w1 & tested) ^ borders) | ((w2 & tested) ^ borders) |
           ((w3 & tested) ^ borders)) != 0)
        break;
      if (patterned)
        for (int k = 0; k < 4; ++k) SaveRow(next + k * d);
      StoreWord(row, w, w0 | inside);
      StoreWord(row + step, w, w1 | inside);
      StoreWord(row + 2 * step, w, w2 | inside);
      StoreWord(row + 3 * step, w, w3 | inside);
    }
    while (next >= 0 && next < SCREEN_HEIGHT && straight(next)) next += d;
    return next - d;
  }

  // Follows the pixels of word w of row y into the rows in direction d. As long as they go on
  // straight, between borders (corridors), the rows are taken in a tight loop; where they
  // spread sideways the row is taken in as a whole.
  bool Follow(int y, int w, std::uint64_t pixels, int d) {
    const bool patterned = patterned_;
    for (int ny = y + d; ny >= 0 && ny < SCREEN_HEIGHT; ny += d) {
      const std::uint64_t free = Free(ny, w);
      const std::uint64_t seeds = pixels & free;
      if (seeds == 0) return true;
      bool sideways = (((seeds << 1) | (seeds >> 1)) & free & ~seeds) != 0;
      if (seeds & LEFTMOST) sideways = sideways || (w > 0 && (Free(ny, w - 1) & RIGHTMOST));
      if (seeds & RIGHTMOST)
        sideways = sideways || (w + 1 < WORDS_PER_ROW && (Free(ny, w + 1) & LEFTMOST));
      if (sideways) return Take(ny, w, seeds);
      if (patterned) SaveRow(ny);
      SetPixels(ny, w, seeds);
      pixels = seeds;
      if (seeds & (LEFTMOST | RIGHTMOST)) continue;
      ny = FollowCorridor(ny, w, seeds, d);
    }
    return true;
  }

  // Looks at the rows above and below the waiting pixels of word w of row y.
  bool Spread(int y, int w) {
    const std::uint64_t pixels = unspread[y][w];
    const bool wholeRow = pixels == ALL && RowIsWhollyUnspread(y);
    unspread[y][w] = 0;
    if (wholeRow) return SpreadWholeRow(y, w);
    return Follow(y, w, pixels, -1) && Follow(y, w, pixels, 1);
  }

  // A row wholly in the region: the empty rows beyond it are taken as blocks.
  bool SpreadWholeRow(int y, int w) {
    for (const int d : {-1, 1}) {
      const int r = TakeEmptyRows(y, d);
      if (r != y) {
        for (int v = 0; v < WORDS_PER_ROW; ++v)
          if (!Keep(r, v, ALL)) return false;
      } else if (!Follow(y, w, ALL, d)) {
        return false;
      }
    }
    return true;
  }

  std::span<std::uint32_t> pending_;
  std::size_t count_ = 0;
  bool patterned_;
};

// Every saved row becomes its old self plus the tile's colour-1 pixels in the region.
void LayTile(std::span<const std::uint8_t> tile) {
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (!rowSaved[y]) continue;
    const std::uint8_t pattern = tile[static_cast<std::size_t>(y) % tile.size()];
    std::uint8_t* row = Row(y);
    for (int b = 0; b < BYTES_PER_ROW; ++b)
      row[b] = static_cast<std::uint8_t>(savedRows[y][b] | (row[b] & pattern));
    rowSaved[y] = false;
  }
}

}  // namespace

void FillRegionInWorkSpace(int x, int y, std::span<const std::uint8_t> tile,
                           std::span<std::uint32_t> workSpace) {
  if (tile.empty() || tile.size() > MAX_TILE_BYTES) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  if (ReadPixel(x, y) != 0) return;  // off the screen or on a drawn pixel
  bool patterned = false;
  for (const std::uint8_t byte : tile) patterned = patterned || byte != 0xFF;
  const bool complete = Fill(workSpace, patterned).Run(x, y);
  if (!complete) std::memset(unspread, 0, sizeof unspread);
  if (patterned) LayTile(tile);
  MarkScreenChanged();
  if (!complete) ReportError(ERR_OUT_OF_MEMORY);
}

void FillRegion(int x, int y, std::span<const std::uint8_t> tile) {
  FillRegionInWorkSpace(x, y, tile, fillWorkSpace);
}
